/*
 * Keeps each constant as a list of slots, a value and the place where it holds, and folds
 * expressions against them. A definition fills only places no earlier slot covers, so the first
 * one wins, and a lookup joins the slots into one value with a "missing" answer for the places
 * left over. The current scope, set by the module statements, picks the key a name is stored under
 * and the imports it may be found through. Evaluate passes the table itself to EvaluateConstant,
 * which asks back through Constant and Defined. Calls must therefore come in compile order: an
 * expression sees just what was defined before it.
 */
#include "core/compiler_reading/constant_table.h"

#include <algorithm>
#include <tuple>
#include <utility>

#include "core/compiler_reading/compiler_constants.h"
#include "core/compiler_reading/defined_types.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

std::string_view WithoutHash(std::string_view name) {
  return !name.empty() && name.front() == '#' ? name.substr(1) : name;
}

// Splits "module::name"; module empty when there is no "::".
std::pair<std::string_view, std::string_view> Qualified(std::string_view name) {
  const std::size_t colons = name.find("::");
  if (colons == std::string_view::npos) return {{}, name};
  return {name.substr(0, colons), name.substr(colons + 2)};
}

// Where the word Step stands in an Enumeration statement's rest, outside
// literals and parentheses; npos when it does not.
std::size_t FindStep(std::string_view rest) {
  // A Step inside parentheses or a literal belongs to the start expression. In "20 Step 3" the
  // result is 3, the offset of the S.
  std::size_t depth = 0;
  for (std::size_t i = 0; i < rest.size(); ++i) {
    const char c = rest[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = rest.find(c, i + 1);
      // An unclosed literal takes in the rest of the text, so no Step can follow it.
      if (close == std::string_view::npos) return std::string_view::npos;
      i = close;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      // A stray ')' is passed over: the depth is unsigned and would wrap to a huge value, hiding a
      // Step after it.
      if (depth > 0) --depth;
    } else if (depth == 0 && IsWordByte(c) && (i == 0 || !IsWordByte(rest[i - 1]))) {
      const std::string_view word = FirstWord(rest.substr(i));
      if (EqualsAnyCase(word, "STEP")) return i;
      i += word.size() - 1;
    }
  }
  return std::string_view::npos;
}

Scalar One() { return Scalar::Number(1); }

}  // namespace

std::string ConstantTable::Upper(std::string_view text) {
  // Changes ASCII letters only and asks no locale, so the bytes of other characters stay as they
  // are. Keys are built from names in this form and compared byte by byte.
  std::string out(text);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return out;
}

void ConstantTable::UpperInto(std::string_view text, std::string* out) {
  out->assign(text);
  for (char& c : *out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
}

void ConstantTable::NoteName(std::string_view upper_name) {
  // The name is recorded without its scope: a constant defined inside a module counts as the
  // program's in the main code too, which is what lets Defined() answer 0 there.
  name_.assign(upper_name);
  program_names_.insert(name_);
}

ConstantTable::Slots& ConstantTable::SlotsHere(SlotMap& map, std::string_view upper_name) {
  // Overwrites key_, which Visible uses too, so no view of key_ may be kept across a call. The
  // reference returned stays good when the map grows, since its nodes do not move.
  key_.clear();
  AppendKey(upper_name, &key_);
  return map.try_emplace(key_).first->second;
}

template <typename String>
void ConstantTable::AppendKey(std::string_view upper_name, String* key) const {
  // The first character keeps the scopes apart: #A is "=A" in the main code, "+MOD:A" in
  // DeclareModule Mod and "-MOD:A" in its Module body. PublicKey must write the same "+" form.
  key->push_back(scope_.kind == Scope::kMain            ? '='
                 : scope_.kind == Scope::kDeclareModule ? '+'
                                                        : '-');
  if (scope_.kind != Scope::kMain) key->append(scope_.module).append(1, ':');
  key->append(upper_name);
}

std::string ConstantTable::KeyHere(std::string_view upper_name) const {
  std::string key;
  key.reserve(2 + scope_.module.size() + upper_name.size());
  AppendKey(upper_name, &key);
  return key;
}

// Both arguments must be in upper case already; nothing here converts them.
std::string ConstantTable::PublicKey(std::string_view module, std::string_view upper_name) {
  std::string key = "+";
  return key.append(module).append(1, ':').append(upper_name);
}

// Looks in the scope's own names, then in the module's DeclareModule block, then in the imports in
// the order they were added. The first list with a slot is the whole answer; lists are not joined.
const ConstantTable::Slots* ConstantTable::Visible(std::string_view upper_name,
                                                    bool* given_hidden) const {
  *given_hidden = false;
  // An entry without slots counts as no definition, so the search goes on past it.
  const auto slots_of = [this](std::string_view key) -> const Slots* {
    const auto found = constants_.find(key);
    return found == constants_.end() || found->second.empty() ? nullptr : &found->second;
  };
  const Slots* own = nullptr;
  const std::string& import_key = ImportKey();
  const auto own_slots = [&]() {
    key_.clear();
    AppendKey(upper_name, &key_);
    return slots_of(key_);
  };
  if (scope_.kind == Scope::kMain) {
    own = own_slots();
  } else {
    // A module's body sees its own and its DeclareModule block's.
    if (scope_.kind == Scope::kModule) own = own_slots();
    // Within the DeclareModule block itself this is the block's own key, so that case needs no
    // lookup before it.
    if (own == nullptr) own = slots_of(PublicKey(scope_.module, upper_name));
    *given_hidden = given_.count(std::string(upper_name)) > 0;
  }
  if (own != nullptr) return own;
  const auto imports = imports_.find(import_key);
  if (imports == imports_.end()) return nullptr;
  for (const std::string& module : imports->second)
    if (const Slots* slots = slots_of(PublicKey(module, upper_name))) return slots;
  return nullptr;
}

// A module's DeclareModule block and its body share one import list, and closing the module does
// not clear it. The main code's key is a static because a reference is returned.
const std::string& ConstantTable::ImportKey() const {
  static const std::string kMain(1, '=');
  return scope_.kind == Scope::kMain ? kMain : scope_.module;
}

Value ConstantTable::AsValue(const Slots& slots, const Scalar& missing) const {
  // Put keeps the slots' places apart, so each slot can be one alternative. Rest is what they
  // leave uncovered: with a single slot 5 on Windows, the value is 5 there and missing on the
  // other platforms.
  Value pieces;
  Place rest = kAllPlaces;
  bool any_rest = true;
  for (const Slot& slot : slots) {
    pieces.alternatives.push_back(
        {slot.place, slot.perhaps ? Scalar::Unknown("defined under a condition not decided")
                                  : slot.value});
    if (any_rest) any_rest = places_.Without(rest, slot.place, &rest);
  }
  if (any_rest) pieces.alternatives.push_back({rest, missing});
  Value value;
  Merge(&value, std::move(pieces), places_);
  return value;
}

// With #P 10 on Windows and 20 elsewhere, defining 30 on Windows and Linux is a clash and stores
// nothing, while 20 on Mac is the same again. The outcome covers the whole place, and one clash
// outweighs any agreement.
Definition ConstantTable::Put(Slots* slots, Value value, Place place, bool perhaps) {
  Definition outcome = Definition::kDefined;
  Place rest = place;
  bool any_rest = true;
  for (const Slot& slot : *slots) {
    Place both;
    if (!places_.Both(slot.place, place, &both)) continue;
    // Only two settled values can be compared; an undecided definition or an unknown value on
    // either side gives no verdict.
    if (!perhaps && !slot.perhaps && slot.value.known()) {
      for (const Alternative& a : Restrict(value, both, places_).alternatives) {
        if (!a.value.known()) continue;
        if (!a.value.SameAs(slot.value)) outcome = Definition::kClash;
        else if (outcome == Definition::kDefined) outcome = Definition::kSameAgain;
      }
    }
    // An undecided slot takes its place as well: a plain definition after it is not stored there,
    // because the earlier one may have come first.
    if (any_rest) any_rest = places_.Without(rest, slot.place, &rest);
  }
  if (!any_rest) return outcome;
  // A name's first definition: its value lies where it is defined already.
  Value kept = slots->empty() ? std::move(value) : Restrict(value, rest, places_);
  for (Alternative& a : kept.alternatives) {
    Place both;
    // Cutting each alternative down to the free places keeps the slots from overlapping, which
    // AsValue relies on.
    if (!places_.Both(a.place, rest, &both)) continue;
    a.place = both;
    if (a.value.kind == Scalar::kString || a.value.kind == Scalar::kPlatform) {
      // Text is counted here, when a slot is about to hold it, so a definition whose place is
      // covered already costs nothing against the bound.
      if (string_bytes_ + a.value.text.size() > kMostStringBytes)
        a.value = Scalar::Unknown("the program's strings too long");
      else
        string_bytes_ += a.value.text.size();
    }
    // Stored as a value: how the definition wrote it is no atom to put
    // into another expression's text.
    if (a.value.kind == Scalar::kNumber) a.value.text.clear();
    slots->push_back({a.place, perhaps, std::move(a.value)});
  }
  // A name defined at very many places apart: no longer followed.
  if (slots->size() > kMostAlternatives) {
    // The one slot left spans the places of all the old ones, and being undecided it makes both
    // the value and Defined() unknown there.
    Place all = (*slots)[0].place;
    for (std::size_t i = 1; i < slots->size(); ++i) all = places_.Either(all, (*slots)[i].place);
    *slots = {Slot{all, true, Scalar::Unknown("defined at too many places")}};
  }
  return outcome;
}

void ConstantTable::Give(std::string_view name, Scalar value) {
  const std::string upper = Upper(WithoutHash(name));
  // As in Put, the written form is dropped so that the number itself goes into another
  // expression's text.
  if (value.kind == Scalar::kNumber) value.text.clear();
  if ((value.kind == Scalar::kString) && string_bytes_ + value.text.size() > kMostStringBytes)
    value = Scalar::Unknown("the program's strings too long");
  else if (value.kind == Scalar::kString)
    string_bytes_ += value.text.size();
  given_[upper] = std::move(value);
  NoteName(upper);
}

void ConstantTable::NoteProgramConstant(std::string_view name) {
  NoteName(Upper(WithoutHash(name)));
}

void ConstantTable::SetCompilerConstant(std::string_view name, Value value) {
  compiler_[Upper(WithoutHash(name))] = std::move(value);
}

void ConstantTable::OpenDeclareModule(std::string_view module, Place place) {
  scope_ = {Scope::kDeclareModule, Upper(module)};
  // Only DeclareModule records the module for Defined(, #PB_Module), and only at its place;
  // OpenModule changes nothing but the scope.
  Put(&modules_[scope_.module], Value::Of(One(), place), place, false);
}

void ConstantTable::OpenModule(std::string_view module) {
  scope_ = {Scope::kModule, Upper(module)};
}

// Returns straight to the main code: one scope is held, not a stack, so module blocks cannot nest.
void ConstantTable::CloseModule() { scope_ = {}; }

void ConstantTable::UseModule(std::string_view module) {
  std::vector<std::string>& list = imports_[ImportKey()];
  std::string upper = Upper(module);
  // A module is listed once, so a single UnuseModule undoes any number of UseModule calls. The
  // order kept is the one Visible searches in.
  if (std::find(list.begin(), list.end(), upper) == list.end()) list.push_back(std::move(upper));
}

void ConstantTable::UnuseModule(std::string_view module) {
  std::vector<std::string>& list = imports_[ImportKey()];
  list.erase(std::remove(list.begin(), list.end(), Upper(module)), list.end());
}

Definition ConstantTable::Define(std::string_view name, std::string_view expression,
                                 Place place) {
  UpperInto(WithoutHash(name), &upper_);
  const std::string& upper = upper_;
  NoteName(upper);
  // Evaluated before anything is stored, so the name within its own expression means an earlier
  // definition or none. The lookups this sets off use asked_upper_, which leaves upper_ intact for
  // the lines below.
  Value value = Evaluate(expression, place).value;
  if (scope_.kind == Scope::kMain) {
    const auto given = given_.find(upper);
    if (given != given_.end()) {
      // The given value holds at every place, so each alternative has to match it. Given 1, a
      // definition of 0 on Linux alone is a clash; either way no slot is stored.
      for (const Alternative& a : value.alternatives)
        if (!a.value.SameAs(given->second)) return Definition::kClashWithGiven;
      return Definition::kSameAgain;
    }
  }
  return Put(&SlotsHere(constants_, upper), std::move(value), place, false);
}

void ConstantTable::DefineUnknown(std::string_view name, Place place) {
  UpperInto(WithoutHash(name), &upper_);
  const std::string& upper = upper_;
  NoteName(upper);
  // A constant given from outside is settled for the main code, so an undecided definition cannot
  // make it unknown.
  if (scope_.kind == Scope::kMain && given_.count(upper) > 0) return;
  // Put fills free places only: a constant already known to be 1 stays 1.
  Put(&SlotsHere(constants_, upper), Value::Of(Scalar::Unknown("not decided"), place), place, true);
}

void ConstantTable::OpenEnumeration(std::string_view rest, bool binary, Place place) {
  Enumeration e;
  e.binary = binary;
  e.place = place;
  rest = TrimBlanks(rest);
  // A name first: a word that is no expression's beginning.
  const std::string_view word = FirstWord(rest);
  if (!word.empty() && !(word[0] >= '0' && word[0] <= '9') && !EqualsAnyCase(word, "STEP")) {
    const std::string_view after = TrimBlanks(rest.substr(word.size()));
    // In "Gadget 10 Step 5" Gadget is the name and "10 Step 5" remains. In "SizeOf(Integer)" the
    // parenthesis shows that the word begins the start expression, and a colon does the same for a
    // module's prefix.
    if (after.empty() || (after[0] != '(' && after[0] != ':')) {
      e.name = Upper(word);
      rest = after;
    }
  }
  const std::size_t step = FindStep(rest);
  // Without a Step the length is npos, and substr then takes the whole rest.
  const std::string_view start = TrimBlanks(rest.substr(0, step));
  const NamedEnumeration* before = nullptr;
  if (!e.name.empty()) {
    const auto found = named_enumerations_.find(e.name);
    if (found != named_enumerations_.end()) before = &found->second;
    Put(&enumeration_names_[e.name], Value::Of(One(), place), place, false);
  }
  // What the block before left, where this one stands.
  const auto covering = [&](const Value& v) {
    return Cover(v, place, places_, "not continued here");
  };
  // A start that is written wins, then the point where the block of the same name stopped, then 0,
  // or 1 for a binary block. After "Gadget 10 Step 5" with one item, a plain "Gadget" goes on at
  // 15 and keeps the step of 5.
  if (!start.empty()) e.next = Evaluate(start, place).value;
  else if (before != nullptr) e.next = covering(before->next);
  else e.next = Value::Of(Scalar::Number(binary ? 1 : 0), place);
  if (step != std::string_view::npos) e.step = Evaluate(rest.substr(step + 4), place).value;
  else if (before != nullptr) e.step = covering(before->step);
  else e.step = Value::Of(One(), place);
  // Stored only after start and step are evaluated, so #PB_Compiler_EnumerationValue in them still
  // means the block before. After a closed block of two items from 0, it gives 2.
  open_enumeration_.assign(1, std::move(e));
}

Value ConstantTable::Advance(const Enumeration& e, const Value& value) {
  if (e.binary) {
    Value next = value;
    for (Alternative& a : next.alternatives) {
      // A power of two has no bit in common with the number below it: 32 & 31 is 0, so 64 follows,
      // but 5 & 4 is 4 and the next value is unknown.
      const bool power = a.value.kind == Scalar::kNumber && a.value.number > 0 &&
                         (a.value.number & (a.value.number - 1)) == 0;
      // The bound is 2^62 - 1, so 2^62 is the first power refused: doubled, it would no longer fit
      // in 64 signed bits.
      if (!power) a.value = Scalar::Unknown("a binary enumeration after a value of many bits");
      else if (a.value.number > INT64_MAX / 2) a.value = Scalar::Unknown("an overflow");
      else a.value.number *= 2;
    }
    return next;
  }
  // Adds value and step where their places meet, as each may differ from one platform to another.
  return Combine(value, e.step, places_, [](Scalar a, Scalar b) {
    std::int64_t sum;
    if (a.kind != Scalar::kNumber || b.kind != Scalar::kNumber)
      return Scalar::Unknown("an enumeration of values not folded");
    if (__builtin_add_overflow(a.number, b.number, &sum)) return Scalar::Unknown("an overflow");
    return Scalar::Number(sum);
  });
}

Definition ConstantTable::EnumerationItem(std::string_view name, std::string_view expression,
                                          Place place, bool unknown) {
  // With no block open the item is an ordinary definition, of 0 when it has no expression.
  if (open_enumeration_.empty()) {
    if (unknown) return DefineUnknown(name, place), Definition::kDefined;
    return Define(name, expression.empty() ? std::string_view("0") : expression, place);
  }
  Enumeration& e = open_enumeration_.front();
  // Where the item is not compiled the count must not move. After #A everywhere and #B on Windows
  // only, the next value is 2 on Windows and 1 elsewhere.
  Value rest = Exclude(e.next, place, places_);
  if (unknown) {
    DefineUnknown(name, place);
    // Whether the item took a number is open, so the count stays unknown at this place until an
    // item with a known value of its own sets it again.
    Merge(&rest, Value::Of(Scalar::Unknown("an item not decided"), place), places_);
    e.next = std::move(rest);
    return Definition::kDefined;
  }
  UpperInto(WithoutHash(name), &upper_);
  const std::string& upper = upper_;
  Value value = expression.empty() ? Restrict(e.next, place, places_)
                                   : Evaluate(expression, place).value;
  Definition outcome;
  NoteName(upper);
  const auto given = scope_.kind == Scope::kMain ? given_.find(upper) : given_.end();
  if (given != given_.end()) {
    outcome = Definition::kSameAgain;
    for (const Alternative& a : value.alternatives)
      if (!a.value.SameAs(given->second)) outcome = Definition::kClashWithGiven;
  } else {
    // The value is passed as a copy because Advance still needs it below.
    outcome = Put(&SlotsHere(constants_, upper), value, place, false);
  }
  // Counting goes on from the block's own value, even where a given constant or an earlier
  // definition is the one kept.
  Merge(&rest, Advance(e, value), places_);
  e.next = std::move(rest);
  return outcome;
}

void ConstantTable::CloseEnumeration() {
  if (open_enumeration_.empty()) return;
  Enumeration& e = open_enumeration_.front();
  // Copied into the named entry before the move below empties it. A block without a name is
  // remembered only as the last one.
  if (!e.name.empty()) named_enumerations_[e.name] = {e.next, e.step};
  last_enumeration_next_ = std::move(e.next);
  open_enumeration_.clear();
}

void ConstantTable::NoteProcedure(std::string_view name, Place place) {
  UpperInto(name, &upper_);
  if (!procedures_asked_) {
    // Kept in one buffer: a note costs no allocation of its own.
    const std::size_t begin = noted_keys_.size();
    // The key is built now because it depends on the scope the procedure stands in, which will
    // have changed by the time Defined() asks. The note holds an offset, not a pointer, since the
    // buffer moves as it grows.
    AppendKey(upper_, &noted_keys_);
    noted_procedures_.push_back({begin, noted_keys_.size() - begin, place});
    return;
  }
  Put(&procedures_[KeyHere(upper_)], Value::Of(One(), place), place, false);
}

Evaluation ConstantTable::Evaluate(std::string_view expression, Place place) {
  // Most definitions give a plain decimal number: taken as it stands (18
  // digits fit in 64 bits), without the folder.
  if (!expression.empty() && expression.size() <= 18 &&
      std::all_of(expression.begin(), expression.end(),
                  [](char c) { return c >= '0' && c <= '9'; })) {
    std::int64_t number = 0;
    for (const char c : expression) number = number * 10 + (c - '0');
    return {true, Value::Of(Scalar::Number(number), place)};
  }
  // The folder calls back into Constant and Defined for the names it meets, in the scope open at
  // this moment.
  return EvaluateConstant(expression, *this, places_, place);
}

Value ConstantTable::Constant(std::string_view module, std::string_view name) {
  // Asked for every name an expression holds: the upper-case name in a
  // buffer kept for it (nothing here asks for a constant again).
  UpperInto(name, &asked_upper_);
  const std::string& upper = asked_upper_;
  if (!module.empty()) {
    // Only the "+" key is looked up, so a constant private to the module's body is not found by
    // its qualified name, not even from inside the module.
    const auto found = constants_.find(PublicKey(Upper(module), upper));
    if (found == constants_.end()) return Value::Of(Scalar::Unknown("not defined"));
    return AsValue(found->second, Scalar::Unknown("not defined here"));
  }
  if (upper == "PB_COMPILER_ENUMERATIONVALUE") {
    if (!open_enumeration_.empty()) return open_enumeration_.front().next;
    // No alternatives means that no block has been closed yet, and the answer is then 0.
    if (!last_enumeration_next_.alternatives.empty()) return last_enumeration_next_;
    return Value::Of(Scalar::Number(0));
  }
  if (const auto found = compiler_.find(upper); found != compiler_.end()) return found->second;
  // Kept as a name rather than a number, so that it can stand as written in a platform condition.
  if (IsPlatformConstant(name)) return Value::Of(Scalar::Platform("#" + std::string(name)));
  // Given constants come before the slots, but only in the main code; inside a module they merely
  // change the reason for an unknown answer.
  if (scope_.kind == Scope::kMain) {
    if (const auto found = given_.find(upper); found != given_.end())
      return Value::Of(found->second);
  }
  bool given_hidden = false;
  const Slots* slots = Visible(upper, &given_hidden);
  const Scalar missing = Scalar::Unknown(
      given_hidden ? "given from outside, perhaps not seen inside a module" : "not defined");
  if (slots == nullptr) return Value::Of(missing);
  return AsValue(*slots, missing);
}

std::vector<std::string> ConstantTable::NamesDefinedLate() const {
  std::vector<std::string> late;
  // A name counts as late when it was asked for before the program's definition of it was noted.
  // The set has no fixed order, so the result is sorted to be the same on each run.
  for (const std::string& name : asked_unknown_)
    if (program_names_.count(name) > 0) late.push_back(name);
  std::sort(late.begin(), late.end());
  return late;
}

Value ConstantTable::Defined(std::string_view name, std::string_view type) {
  const DefinedTypeRow* row = FindDefinedType(type);
  if (row == nullptr) return Value::Of(Scalar::Unknown("a type Defined() does not know"));
  if (!follows_program_ && row->type != DefinedType::kConstant)
    return Value::Of(Scalar::Unknown("the program's items are not followed"));
  const auto [module, item] = Qualified(name);
  const std::string upper = Upper(item);
  // Defined where a slot is, perhaps where one perhaps is, and elsewhere
  // missing.
  const auto defined = [this](const Slots* slots, const Scalar& missing) {
    if (slots == nullptr || slots->empty()) return Value::Of(missing);
    // The copy of a pmr vector takes the default memory resource, not the table's arena, so asking
    // repeatedly does not make the arena grow.
    Slots ones = *slots;
    // The perhaps flags stay, so AsValue still answers unknown where a definition is undecided.
    for (Slot& slot : ones) slot.value = One();
    return AsValue(ones, missing);
  };
  const auto find = [](const auto& map, const std::string& key) -> const Slots* {
    const auto found = map.find(key);
    return found == map.end() ? nullptr : &found->second;
  };
  switch (row->type) {
    case DefinedType::kConstant: {
      // A name the program defines nowhere may be one of the compiler's.
      // The compiler's own names begin with PB_: one of them a program
      // defines under a guard may still be built into another version.
      const bool compilers = upper.rfind("PB_", 0) == 0;
      const bool program = follows_program_ && program_names_.count(upper) > 0 && !compilers;
      if (keep_asked_ && follows_program_ && !program && !compilers && !IsIdeConstant(upper) &&
          asked_unknown_.size() < kMostAlternatives * 1024)
        asked_unknown_.insert(upper);
      // For a name noted as the program's, such as DEMO, a place without a definition answers 0.
      // For an unnoted name, or one of the IDE's, it stays unknown.
      const Scalar missing = program && !IsIdeConstant(upper)
                                 ? Scalar::Number(0)
                                 : Scalar::Unknown("perhaps one of the compiler's constants");
      if (!module.empty()) return defined(find(constants_, PublicKey(Upper(module), upper)), missing);
      // #PB_Compiler_OS and the like; not every #PB_OS_... value, which the
      // reading writes as it stands without knowing them all.
      if (compiler_.count(upper) > 0 || (IsPlatformConstant(item) && upper.rfind("PB_COMPILER_", 0) == 0))
        return Value::Of(One());
      if (scope_.kind == Scope::kMain && given_.count(upper) > 0) return Value::Of(One());
      bool given_hidden = false;
      const Slots* slots = Visible(upper, &given_hidden);
      // Inside a module, a constant given from outside may or may not be seen, so places without a
      // slot cannot answer 0.
      return defined(slots, given_hidden ? Scalar::Unknown("given from outside") : missing);
    }
    case DefinedType::kModule:
      // Modules and enumerations are keyed by bare name, whatever the scope, and one not met so
      // far is answered with 0.
      return defined(find(modules_, upper), Scalar::Number(0));
    case DefinedType::kEnumeration:
      return defined(find(enumeration_names_, upper), Scalar::Number(0));
    case DefinedType::kProcedure:
      // Before its definition the declaration list may declare it.
      if (!module.empty()) break;
      if (!procedures_asked_) {
        // The notes are turned into slots once, in the order they were made; from here on
        // NoteProcedure writes slots directly.
        procedures_asked_ = true;
        for (const NotedProcedure& note : noted_procedures_)
          Put(&procedures_[noted_keys_.substr(note.begin, note.size)], Value::Of(One(), note.place),
              note.place, false);
        noted_procedures_ = {};
        noted_keys_ = {};
      }
      return defined(find(procedures_, KeyHere(upper)),
                     Scalar::Unknown("perhaps declared by the declaration list"));
    default:
      break;
  }
  return Value::Of(Scalar::Unknown("Defined() of a kind the tool does not follow"));
}

}  // namespace quorvane::compiler_reading
