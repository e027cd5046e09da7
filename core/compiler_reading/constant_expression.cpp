#include "core/compiler_reading/constant_expression.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// The language's own constants, the same in every program.
struct LanguageConstant {
  std::string_view upper_name;
  bool is_string;
  std::int64_t number;
};
constexpr LanguageConstant kLanguageConstants[] = {
    {"TRUE", false, 1},
    {"FALSE", false, 0},
    {"NULL", false, 0},
    {"EMPTY$", true, 0},
};

// The binary operators, one row each: how they are written and how tightly
// they bind (the language's table: 8 is the unary ~ and -, 1 the logical
// operators). Longer spellings come first, so that "<<" is not read as "<".
enum class Op { kShl, kShr, kNe, kLe, kGe, kLt, kGt, kEq, kMod, kXorBits, kOr, kAnd, kMul,
                kDiv, kAdd, kSub, kLogicalAnd, kLogicalOr, kLogicalXor };
struct BinaryOperator {
  std::string_view spelling;  // a word's in upper case
  bool word;
  int level;
  Op op;
};
constexpr BinaryOperator kBinaryOperators[] = {
    {"<<", false, 7, Op::kShl},  {">>", false, 7, Op::kShr},  {"<>", false, 3, Op::kNe},
    {"<=", false, 3, Op::kLe},   {"=<", false, 3, Op::kLe},   {">=", false, 3, Op::kGe},
    {"=>", false, 3, Op::kGe},   {"<", false, 3, Op::kLt},    {">", false, 3, Op::kGt},
    {"=", false, 3, Op::kEq},    {"%", false, 7, Op::kMod},   {"!", false, 7, Op::kXorBits},
    {"|", false, 6, Op::kOr},    {"&", false, 6, Op::kAnd},   {"*", false, 5, Op::kMul},
    {"/", false, 5, Op::kDiv},   {"+", false, 4, Op::kAdd},   {"-", false, 4, Op::kSub},
    {"AND", true, 1, Op::kLogicalAnd}, {"OR", true, 1, Op::kLogicalOr},
    {"XOR", true, 1, Op::kLogicalXor},
};
constexpr int kNotLevel = 2;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
int HexDigit(char c) {
  if (IsDigit(c)) return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

Scalar Unknown(std::string_view why) { return Scalar::Unknown(std::string(why)); }

// Numbers and platform values carry how they are written, so that a
// condition the platform decides is written as it stands, with only the
// program's constants replaced by their values.
bool Written(const Scalar& s) { return s.kind == Scalar::kNumber || s.kind == Scalar::kPlatform; }

// s's text, taken from it (a long chain of operators must not copy it at
// every step).
std::string TakeText(Scalar& s) {
  if (s.kind == Scalar::kPlatform || !s.text.empty()) return std::move(s.text);
  return Literal(s);
}

// The text of an operation's result, or its value alone when too long.
void SetText(Scalar* s, std::string text) {
  if (!Written(*s)) return;
  if (text.size() <= kLongestString) s->text = std::move(text);
  else if (s->kind == Scalar::kPlatform) *s = Unknown("too long");
  else s->text.clear();
}

// The first unknown of two, or a platform value made of both, or false
// when both are numbers or strings.
bool Unfoldable(const Scalar& a, const Scalar& b, Scalar* result) {
  if (a.kind == Scalar::kUnknown) return *result = a, true;
  if (b.kind == Scalar::kUnknown) return *result = b, true;
  if (a.kind != Scalar::kPlatform && b.kind != Scalar::kPlatform) return false;
  if (a.kind == Scalar::kString || b.kind == Scalar::kString)
    return *result = Unknown("a string with a platform constant"), true;
  *result = Scalar::Platform({});
  return true;
}

Scalar Truthy(bool b) { return Scalar::Number(b ? 1 : 0); }

// One binary operator on two scalars' values.
Scalar Fold(Op op, Scalar a, Scalar b) {
  const bool logical = op == Op::kLogicalAnd || op == Op::kLogicalOr || op == Op::kLogicalXor;
  if (logical) {
    if (a.kind == Scalar::kString || b.kind == Scalar::kString)
      return Unknown("And, Or and XOr take no strings");
    // A known side may decide alone: #False And x, #True Or x.
    const auto decides = [op](const Scalar& s) {
      return s.kind == Scalar::kNumber &&
             ((op == Op::kLogicalAnd && s.number == 0) || (op == Op::kLogicalOr && s.number != 0));
    };
    if (decides(a)) return Truthy(a.number != 0);
    if (decides(b)) return Truthy(b.number != 0);
    Scalar result;
    if (Unfoldable(a, b, &result)) return result;
    const bool x = a.number != 0, y = b.number != 0;
    return Truthy(op == Op::kLogicalAnd ? x && y : op == Op::kLogicalOr ? x || y : x != y);
  }
  Scalar result;
  if (Unfoldable(a, b, &result)) return result;
  const bool comparison = op == Op::kEq || op == Op::kNe || op == Op::kLt || op == Op::kGt ||
                          op == Op::kLe || op == Op::kGe;
  if (a.kind == Scalar::kString || b.kind == Scalar::kString) {
    if (comparison) {
      if (a.kind != b.kind) return Unknown("a string compared with a number");
      const int c = a.text.compare(b.text);  // bytewise: case-sensitive, by code point
      return Truthy(op == Op::kEq   ? c == 0
                    : op == Op::kNe ? c != 0
                    : op == Op::kLt ? c < 0
                    : op == Op::kGt ? c > 0
                    : op == Op::kLe ? c <= 0
                                    : c >= 0);
    }
    if (op != Op::kAdd || a.kind != Scalar::kString)
      return Unknown("an operator that takes no string");
    // A number added to a string is written as Str() writes it.
    std::string tail = b.kind == Scalar::kString ? std::move(b.text) : std::to_string(b.number);
    if (a.text.size() + tail.size() > kLongestString) return Unknown("a string too long");
    a.text += tail;
    return a;
  }
  const std::int64_t x = a.number, y = b.number;
  std::int64_t r = 0;
  switch (op) {
    case Op::kEq: return Truthy(x == y);
    case Op::kNe: return Truthy(x != y);
    case Op::kLt: return Truthy(x < y);
    case Op::kGt: return Truthy(x > y);
    case Op::kLe: return Truthy(x <= y);
    case Op::kGe: return Truthy(x >= y);
    case Op::kAdd:
      if (__builtin_add_overflow(x, y, &r)) return Unknown("an overflow");
      return Scalar::Number(r);
    case Op::kSub:
      if (__builtin_sub_overflow(x, y, &r)) return Unknown("an overflow");
      return Scalar::Number(r);
    case Op::kMul:
      if (__builtin_mul_overflow(x, y, &r)) return Unknown("an overflow");
      return Scalar::Number(r);
    case Op::kDiv:
    case Op::kMod:
      if (y == 0) return Unknown("a division by zero");
      if (x == INT64_MIN && y == -1) return Unknown("an overflow");
      return Scalar::Number(op == Op::kDiv ? x / y : x % y);
    case Op::kShl:
    case Op::kShr:
      if (y < 0 || y > 63) return Unknown("a shift by more than 63 bits");
      // Bits shifted out are lost; a right shift keeps the sign.
      return Scalar::Number(op == Op::kShl
                                ? static_cast<std::int64_t>(static_cast<std::uint64_t>(x) << y)
                                : x >> y);
    case Op::kOr: return Scalar::Number(x | y);
    case Op::kAnd: return Scalar::Number(x & y);
    case Op::kXorBits: return Scalar::Number(x ^ y);
    default: break;
  }
  return Unknown("an operator");
}

// One binary operator on two scalars; between is the source text between
// the operands (the operator and its blanks), for the result's text.
Scalar Apply(Op op, Scalar a, Scalar b, std::string_view between) {
  std::string text;
  if (Written(a) && Written(b)) {
    text = TakeText(a);
    text.append(between);
    text.append(TakeText(b));
  }
  Scalar result = Fold(op, std::move(a), std::move(b));
  if (!text.empty()) SetText(&result, std::move(text));
  return result;
}

enum class Prefix { kNegate, kComplement, kNot };

// A prefix operator on a scalar's value (its text is the caller's).
Scalar ApplyPrefix(Prefix prefix, Scalar s) {
  if (s.kind == Scalar::kUnknown || s.kind == Scalar::kPlatform) return s;
  if (s.kind == Scalar::kString) return Unknown("an operator that takes no string");
  switch (prefix) {
    case Prefix::kNegate:
      if (s.number == INT64_MIN) return Unknown("an overflow");
      return Scalar::Number(-s.number);
    case Prefix::kComplement:
      return Scalar::Number(~s.number);
    case Prefix::kNot:
      return Truthy(s.number == 0);
  }
  return s;
}

// An operand as parsed: its value and where it stands in the text.
struct Node {
  Value value;
  std::size_t begin = 0, end = 0;
};

class Parser {
 public:
  Parser(std::string_view text, ExpressionNames& names, Places& places, Place place,
         bool with_text)
      : text_(text), names_(names), places_(places), place_(place), with_text_(with_text) {}

  Evaluation Run() {
    Node node = Logical();
    Blanks();
    if (!failed_ && !gave_up_ && at_ < text_.size()) failed_ = true;  // "1 1", "1)"
    if (failed_) return {false, Value::Of(Unknown("no constant expression"), place_)};
    if (gave_up_) return {true, Value::Of(Unknown(why_), place_)};
    if (node.value.alternatives.empty()) return {true, Value::Of(Unknown("no value here"), place_)};
    return {true, std::move(node.value)};
  }

 private:
  static constexpr std::size_t kMostDepth = 256;

  bool Stopped() const { return failed_ || gave_up_; }
  void Fail() { failed_ = true; }
  void GiveUp(std::string_view why) {
    if (!gave_up_) why_ = std::string(why);
    gave_up_ = true;
  }
  void Blanks() {
    while (at_ < text_.size() && (text_[at_] == ' ' || text_[at_] == '\t')) ++at_;
  }
  Value Here(Scalar s) const { return Value::Of(std::move(s), place_); }

  // The binary operator at the current place of at least level min_level,
  // or null. Each level asks at the same place: it is looked up once.
  const BinaryOperator* PeekOperator(int min_level) {
    Blanks();
    if (peek_at_ != at_) {
      peek_at_ = at_;
      peeked_ = nullptr;
      const std::string_view rest = text_.substr(at_);
      // Only a word beginning with A, O or X, or one of the operators'
      // characters, can be one.
      const char c = rest.empty() ? '\0' : static_cast<char>(rest[0] | (IsWordByte(rest[0]) ? 0x20 : 0));
      const bool word = c == 'a' || c == 'o' || c == 'x';
      if (word || (c != '\0' && std::string_view("<>=%!|&*/+-").find(c) != std::string_view::npos)) {
        const std::string_view first = word ? FirstWord(rest) : std::string_view();
        for (const BinaryOperator& o : kBinaryOperators) {
          if (o.word != word) continue;
          if (word ? EqualsAnyCase(first, o.spelling)
                   : rest.substr(0, o.spelling.size()) == o.spelling) {
            peeked_ = &o;
            break;
          }
        }
      }
    }
    return peeked_ != nullptr && peeked_->level >= min_level ? peeked_ : nullptr;
  }

  Node Binary(Node left, const BinaryOperator& o, Node right) {
    const std::string_view between = text_.substr(left.end, right.begin - left.end);
    Node node;
    node.begin = left.begin;
    node.end = right.end;
    node.value = Combine(std::move(left.value), std::move(right.value), places_,
                         [&](Scalar a, Scalar b) {
                           return with_text_ ? Apply(o.op, std::move(a), std::move(b), between)
                                             : Fold(o.op, std::move(a), std::move(b));
                         });
    return node;
  }

  Node Logical() { return Climb(1); }

  // Levels 1 to 7 by precedence climbing: an operand, then each operator
  // binding at least as tightly as min_level with its right side, which
  // binds more tightly; so each level goes from the left.
  Node Climb(int min_level) {
    Node left = min_level <= kNotLevel ? NotOperand() : UnaryLevel();
    while (!Stopped()) {
      const BinaryOperator* o = PeekOperator(min_level);
      if (o == nullptr) break;
      at_ += o->spelling.size();
      Node right = Climb(o->level + 1);
      if (Stopped()) break;
      left = Binary(std::move(left), *o, std::move(right));
    }
    return left;
  }

  // Level 2: Not before a comparison (Not a = b is Not (a = b)).
  Node NotOperand() {
    std::vector<std::size_t> nots;  // where each begins
    for (;;) {
      Blanks();
      const std::string_view word = FirstWord(text_.substr(at_));
      if (!EqualsAnyCase(word, "NOT")) break;
      nots.push_back(at_);
      at_ += word.size();
    }
    if (nots.empty()) return UnaryLevel();
    Node node = Climb(kNotLevel + 1);
    return Prefixed(std::move(node), nots, std::vector<Prefix>(nots.size(), Prefix::kNot));
  }

  // Level 8: ~ and unary -, any number of them.
  Node UnaryLevel() {
    std::vector<std::size_t> places;
    std::vector<Prefix> prefixes;
    for (;;) {
      Blanks();
      if (at_ < text_.size() && (text_[at_] == '-' || text_[at_] == '~') &&
          !(text_[at_] == '~' && at_ + 1 < text_.size() && text_[at_ + 1] == '"')) {
        places.push_back(at_);
        prefixes.push_back(text_[at_] == '-' ? Prefix::kNegate : Prefix::kComplement);
        ++at_;
      } else {
        break;
      }
    }
    Node node = Primary();
    return Prefixed(std::move(node), places, prefixes);
  }

  // Applies prefixes, written at places, to node, the innermost first.
  Node Prefixed(Node node, const std::vector<std::size_t>& where,
                const std::vector<Prefix>& prefixes) {
    if (Stopped() || where.empty()) return node;
    // The prefixes stand together before the operand: written as they are.
    const std::string_view written = text_.substr(where.front(), node.begin - where.front());
    for (Alternative& a : node.value.alternatives) {
      std::string text;
      if (with_text_ && Written(a.value)) text = std::string(written) + TakeText(a.value);
      for (std::size_t i = where.size(); i-- > 0;)
        a.value = ApplyPrefix(prefixes[i], std::move(a.value));
      if (with_text_) SetText(&a.value, std::move(text));
    }
    node.begin = where.front();
    return node;
  }

  Node Primary() {
    Blanks();
    Node node;
    node.begin = at_;
    if (at_ >= text_.size()) return Fail(), node;
    const char c = text_[at_];
    if (c == '(') {
      if (++depth_ > kMostDepth) return GiveUp("nested too deeply"), node;
      ++at_;
      Node inner = Logical();
      --depth_;
      Blanks();
      if (Stopped()) return node;
      if (at_ >= text_.size() || text_[at_] != ')') return Fail(), node;
      ++at_;
      node.end = at_;
      node.value = Wrapped(std::move(inner), node.begin, node.end);
      return node;
    }
    if (IsDigit(c)) {
      node.value = Here(AsWritten(Decimal(), node.begin));
    } else if (c == '$' || (c == '%' && at_ + 1 < text_.size() &&
                            (text_[at_ + 1] == '0' || text_[at_ + 1] == '1'))) {
      node.value = Here(AsWritten(Radix(c == '$' ? 4 : 1), node.begin));
    } else if (c == '\'') {
      node.value = Here(AsWritten(Character(), node.begin));
    } else if (c == '"' || (c == '~' && at_ + 1 < text_.size() && text_[at_ + 1] == '"')) {
      node.value = Here(String());
    } else if (c == '#') {
      ++at_;
      node.value = ConstantNamed({});
    } else if (IsWordByte(c)) {
      node.value = Word();
    } else {
      Fail();
    }
    node.end = at_;
    return node;
  }

  // A number as written from begin to here.
  Scalar AsWritten(Scalar s, std::size_t begin) const {
    if (with_text_ && s.kind == Scalar::kNumber) s.text = std::string(text_.substr(begin, at_ - begin));
    return s;
  }

  // A parenthesised node's value: its text keeps its parentheses.
  Value Wrapped(Node inner, std::size_t open, std::size_t close) {
    if (!with_text_) return std::move(inner.value);
    const std::string_view before = text_.substr(open, inner.begin - open);
    const std::string_view after = text_.substr(inner.end, close - inner.end);
    for (Alternative& a : inner.value.alternatives) {
      if (!Written(a.value)) continue;
      std::string text(before);
      text += TakeText(a.value);
      text += after;
      SetText(&a.value, std::move(text));
    }
    return std::move(inner.value);
  }

  Scalar Decimal() {
    std::int64_t n = 0;
    bool too_big = false;
    while (at_ < text_.size() && IsDigit(text_[at_])) {
      if (__builtin_mul_overflow(n, 10, &n) || __builtin_add_overflow(n, text_[at_] - '0', &n))
        too_big = true;
      ++at_;
    }
    // A decimal fraction or an exponent: a float, which the tool does not fold.
    if (at_ < text_.size() && (text_[at_] == '.' || text_[at_] == 'e' || text_[at_] == 'E')) {
      if (text_[at_] == '.') ++at_;
      while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
      if (at_ < text_.size() && (text_[at_] == 'e' || text_[at_] == 'E')) {
        ++at_;
        if (at_ < text_.size() && (text_[at_] == '+' || text_[at_] == '-')) ++at_;
        if (at_ >= text_.size() || !IsDigit(text_[at_])) return Fail(), Scalar();
        while (at_ < text_.size() && IsDigit(text_[at_])) ++at_;
      }
      if (at_ < text_.size() && IsWordByte(text_[at_])) return Fail(), Scalar();
      return Unknown("a decimal fraction");
    }
    if (at_ < text_.size() && IsWordByte(text_[at_])) return Fail(), Scalar();  // 12abc
    if (too_big) return Unknown("a number too big");
    return Scalar::Number(n);
  }

  // $hex (4 bits a digit) or %binary (1 bit): 64 bits at most, read as the
  // quad they fill ($FFFFFFFFFFFFFFFF is -1).
  Scalar Radix(int bits) {
    ++at_;
    const std::size_t first = at_;
    std::uint64_t n = 0;
    bool too_big = false;
    while (at_ < text_.size()) {
      const int d = bits == 4 ? HexDigit(text_[at_]) : (text_[at_] == '0' || text_[at_] == '1')
                                                          ? text_[at_] - '0'
                                                          : -1;
      if (d < 0) break;
      if (n >> (64 - bits) != 0) too_big = true;
      n = (n << bits) | static_cast<std::uint64_t>(d);
      ++at_;
    }
    if (at_ == first || (at_ < text_.size() && IsWordByte(text_[at_]))) return Fail(), Scalar();
    if (too_big) return Unknown("a number too big");
    return Scalar::Number(static_cast<std::int64_t>(n));
  }

  // 'c': the character's code (UTF-8 read as one code point).
  Scalar Character() {
    ++at_;
    const std::size_t close = text_.find('\'', at_);
    if (close == std::string_view::npos || close == at_) return Fail(), Scalar();
    const std::string_view inside = text_.substr(at_, close - at_);
    at_ = close + 1;
    std::uint32_t code = 0;
    std::size_t length = 0;
    const unsigned char lead = static_cast<unsigned char>(inside[0]);
    if (lead < 0x80) code = lead, length = 1;
    else if ((lead & 0xE0) == 0xC0) code = lead & 0x1F, length = 2;
    else if ((lead & 0xF0) == 0xE0) code = lead & 0x0F, length = 3;
    else if ((lead & 0xF8) == 0xF0) code = lead & 0x07, length = 4;
    else return Unknown("a character that is no UTF-8");
    if (inside.size() < length) return Unknown("a character that is no UTF-8");
    for (std::size_t i = 1; i < length; ++i) {
      const unsigned char b = static_cast<unsigned char>(inside[i]);
      if ((b & 0xC0) != 0x80) return Unknown("a character that is no UTF-8");
      code = (code << 6) | (b & 0x3F);
    }
    if (inside.size() > length) return Unknown("more than one character");
    return Scalar::Number(code);
  }

  Scalar String() {
    const bool escapes = text_[at_] == '~';
    at_ += escapes ? 2 : 1;
    std::string value;
    while (at_ < text_.size() && text_[at_] != '"') {
      char c = text_[at_++];
      if (escapes && c == '\\') {
        if (at_ >= text_.size()) break;
        switch (text_[at_++]) {
          case 'a': c = '\a'; break;
          case 'b': c = '\b'; break;
          case 'f': c = '\f'; break;
          case 'n': c = '\n'; break;
          case 'r': c = '\r'; break;
          case 't': c = '\t'; break;
          case 'v': c = '\v'; break;
          case '"': c = '"'; break;
          case '\\': c = '\\'; break;
          default: return Fail(), Scalar();  // no such escape
        }
      }
      value += c;
    }
    if (at_ >= text_.size()) return Fail(), Scalar();  // not closed
    ++at_;
    if (value.size() > kLongestString) return Unknown("a string too long");
    return Scalar::String(std::move(value));
  }

  // A name after '#': the language's constants here, the rest the names'.
  Value ConstantNamed(std::string_view module) {
    const std::size_t first = at_;
    while (at_ < text_.size() && IsWordByte(text_[at_])) ++at_;
    if (at_ == first || IsDigit(text_[first])) return Fail(), Value();
    if (at_ < text_.size() && text_[at_] == '$') ++at_;
    const std::string_view name = text_.substr(first, at_ - first);
    if (module.empty()) {
      for (const LanguageConstant& k : kLanguageConstants)
        if (EqualsAnyCase(name, k.upper_name))
          return Here(k.is_string ? Scalar::String({})
                                  : AsWritten(Scalar::Number(k.number), first - 1));
    }
    return Cover(names_.Constant(module, name), place_, places_, "not defined here");
  }

  // A word in an operand's place: module::#name, Bool(...), Defined(...),
  // or a function of some other kind.
  Value Word() {
    const std::size_t word_begin = at_;
    const std::string_view word = FirstWord(text_.substr(at_));
    at_ += word.size();
    if (text_.substr(at_, 3) == "::#") {
      at_ += 3;
      return ConstantNamed(word);
    }
    Blanks();
    if (at_ >= text_.size() || text_[at_] != '(') return Fail(), Value();  // a variable
    if (EqualsAnyCase(word, "BOOL")) {
      ++at_;
      if (++depth_ > kMostDepth) return GiveUp("nested too deeply"), Value();
      Node inner = Logical();
      --depth_;
      Blanks();
      if (Stopped()) return Value();
      if (at_ >= text_.size() || text_[at_] != ')') return Fail(), Value();
      ++at_;
      // Bool(x) is 1 or 0; a platform one keeps its text, Bool( ) included.
      Value value = Wrapped(std::move(inner), word_begin, at_);
      for (Alternative& a : value.alternatives) {
        if (a.value.kind == Scalar::kNumber) a.value.number = a.value.number != 0;
        else if (a.value.kind == Scalar::kString) a.value = Unknown("Bool() of a string");
      }
      return value;
    }
    if (EqualsAnyCase(word, "DEFINED")) return DefinedCall();
    // SizeOf, OffsetOf, TypeOf, Subsystem, a procedure: skipped to its ')'.
    if (!SkipArguments()) return Fail(), Value();
    return Here(Scalar::Unknown(std::string(word) + "()"));
  }

  // Defined(name, #type), at its '('.
  Value DefinedCall() {
    ++at_;
    Blanks();
    const std::size_t first = at_;
    while (at_ < text_.size() && (IsWordByte(text_[at_]) || text_[at_] == ':' ||
                                  text_[at_] == '$'))
      ++at_;
    const std::string_view name = text_.substr(first, at_ - first);
    Blanks();
    if (name.empty() || at_ >= text_.size() || text_[at_] != ',') return Fail(), Value();
    ++at_;
    Blanks();
    if (at_ >= text_.size() || text_[at_] != '#') return Fail(), Value();
    ++at_;
    const std::string_view type = FirstWord(text_.substr(at_));
    at_ += type.size();
    Blanks();
    if (type.empty() || at_ >= text_.size() || text_[at_] != ')') return Fail(), Value();
    ++at_;
    return Cover(names_.Defined(name, type), place_, places_, "not known here");
  }

  // From a '(' to its ')', past literals; false when it is not closed.
  bool SkipArguments() {
    std::size_t depth = 0;
    while (at_ < text_.size()) {
      const char c = text_[at_];
      if (c == '"' || (c == '\'')) {
        const std::size_t close = text_.find(c, at_ + 1);
        if (close == std::string_view::npos) return false;
        at_ = close + 1;
        continue;
      }
      if (c == '~' && at_ + 1 < text_.size() && text_[at_ + 1] == '"') {
        at_ += 2;
        while (at_ < text_.size() && text_[at_] != '"') at_ += text_[at_] == '\\' ? 2 : 1;
        if (at_ >= text_.size()) return false;
        ++at_;
        continue;
      }
      ++at_;
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) return true;
    }
    return false;
  }

  std::string_view text_;
  ExpressionNames& names_;
  Places& places_;
  Place place_;
  bool with_text_;
  std::size_t at_ = 0, depth_ = 0;
  std::size_t peek_at_ = std::string_view::npos;
  const BinaryOperator* peeked_ = nullptr;
  bool failed_ = false, gave_up_ = false;
  std::string why_;
};

}  // namespace

Value NoNames::Constant(std::string_view module, std::string_view name) {
  std::string written(module);
  if (!module.empty()) written += "::";
  written += '#';
  written += name;
  written += " is not known";
  return Value::Of(Scalar::Unknown(std::move(written)));
}

Value NoNames::Defined(std::string_view name, std::string_view) {
  std::string written = "Defined(";
  written += name;
  written += ')';
  return Value::Of(Scalar::Unknown(std::move(written)));
}

Evaluation EvaluateConstant(std::string_view expression, ExpressionNames& names, Places& places,
                            Place place, bool with_text) {
  return Parser(expression, names, places, place, with_text).Run();
}

}  // namespace quorvane::compiler_reading
