// The program's constants as the compiler knows them at each point of the
// compile: fed in compile order by the walk (definitions, Enumeration
// blocks, module statements, procedures), asked for values and for
// Defined() by the conditions and include names that follow.
#pragma once

#include <cstddef>
#include <functional>
#include <memory_resource>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/compiler_reading/constant_expression.h"
#include "core/compiler_reading/constant_value.h"

namespace quorvane::compiler_reading {

// What became of a definition.
enum class Definition {
  kDefined,
  // Defined before with the same value where both stand: accepted.
  kSameAgain,
  // Defined before with another value: the first one kept (warn).
  kClash,
  // Given from outside with another value: the given one kept (warn).
  kClashWithGiven,
};

class ConstantTable final : public ExpressionNames {
 public:
  // Without follows_program the table is told only the constants given
  // from outside: what it is not told it does not know (Defined() of the
  // program's items stays undecided).
  explicit ConstantTable(Places& places, bool follows_program = true)
      : places_(places), follows_program_(follows_program) {}

  // A constant given from outside (--constant, a project's target):
  // defined in the main code before the first line, everywhere. name may
  // begin with '#'. A later one of the same name replaces it.
  void Give(std::string_view name, Scalar value);

  // The program defines a constant of this name somewhere (in any branch of
  // any file read so far): it is none of the compiler's, whose built-in
  // ones a definition would clash with.
  void NoteProgramConstant(std::string_view name);

  // A compiler constant whose value the walk knows (#PB_Compiler_FilePath,
  // #PB_Compiler_Home, #PB_Compiler_IsMainFile, ...), from here on.
  void SetCompilerConstant(std::string_view name, Value value);

  // Module statements, where they are compiled. The scope they open holds
  // until CloseModule; UseModule imports a module's public constants into
  // the current scope.
  void OpenDeclareModule(std::string_view module, Place place);
  void OpenModule(std::string_view module);
  void CloseModule();
  void UseModule(std::string_view module);
  void UnuseModule(std::string_view module);

  // #name = expression, in the current scope, compiled at place.
  Definition Define(std::string_view name, std::string_view expression, Place place);
  // A definition under a condition the tool cannot decide: whether and how
  // the constant is defined after it is not known.
  void DefineUnknown(std::string_view name, Place place);

  // Enumeration / EnumerationBinary with the statement's rest (name, start,
  // Step), its items (expression empty: the next value; unknown: under an
  // undecided condition) and EndEnumeration.
  void OpenEnumeration(std::string_view rest, bool binary, Place place);
  Definition EnumerationItem(std::string_view name, std::string_view expression, Place place,
                             bool unknown = false);
  void CloseEnumeration();
  bool InEnumeration() const { return !open_enumeration_.empty(); }
  // Whether the program defined anything here yet (what is given from
  // outside holds alike everywhere and from the start).
  bool HasProgramItems() const {
    return !constants_.empty() || !procedures_.empty() || !noted_procedures_.empty() ||
           !modules_.empty() ||
           !enumeration_names_.empty();
  }

  // A procedure defined in the current scope, at place.
  void NoteProcedure(std::string_view name, Place place);

  // Folds expression in the current scope where place holds.
  Evaluation Evaluate(std::string_view expression, Place place);

  Places& places() { return places_; }

  // The names Defined(name, #PB_Constant) left undecided, as perhaps the
  // compiler's, that the program defines after all: a walk that knows them
  // from the start decides those.
  std::vector<std::string> NamesDefinedLate() const;
  // Those names are kept only while asked to: a walk keeps them for the
  // conditions whose answer matters to a list.
  void KeepNamesAsked(bool keep) { keep_asked_ = keep; }

  // Whether the current scope is a module's (constants given from outside
  // are not known to be seen there).
  bool InModule() const { return scope_.kind != Scope::kMain; }

  // ExpressionNames
  Value Constant(std::string_view module, std::string_view name) override;
  Value Defined(std::string_view name, std::string_view type) override;

 private:
  struct Scope {
    enum Kind { kMain, kDeclareModule, kModule } kind = kMain;
    std::string module;  // upper case
  };
  // One place where a name is defined (or perhaps defined).
  struct Slot {
    Place place = kAllPlaces;
    bool perhaps = false;
    Scalar value;
  };
  using Slots = std::pmr::vector<Slot>;
  struct Enumeration {
    std::string name;  // upper case; empty: none
    bool binary = false;
    Place place = kAllPlaces;
    Value next;  // the value the next item gets, per place
    Value step;
  };
  struct NamedEnumeration {
    Value next, step;
  };

  // The maps keyed by a program's names, looked up by any string's
  // view of them.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept {
      return std::hash<std::string_view>{}(name);
    }
  };
  struct NameEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept { return a == b; }
  };
  using SlotMap = std::pmr::unordered_map<std::pmr::string, Slots, NameHash, NameEqual>;
  using NameSet = std::pmr::unordered_set<std::pmr::string, NameHash, NameEqual>;

  static std::string Upper(std::string_view text);
  static void UpperInto(std::string_view text, std::string* out);
  // The slots of a name in the current scope, made empty where there are
  // none yet; the key is built in key_ and copied only for a new name.
  Slots& SlotsHere(SlotMap& map, std::string_view upper_name);
  // A name among the program's (see program_names_).
  void NoteName(std::string_view upper_name);
  // The keys of the maps below: where a name belongs.
  std::string KeyHere(std::string_view upper_name) const;
  template <typename String>
  void AppendKey(std::string_view upper_name, String* key) const;
  // The imports of the current scope: the main code's, or its module's.
  const std::string& ImportKey() const;
  static std::string PublicKey(std::string_view module, std::string_view upper_name);
  // The slots a name seen from the current scope stands for (null: none).
  const Slots* Visible(std::string_view upper_name, bool* given_hidden) const;
  // Defines slots at place (outside those already there); the outcome
  // compared with what stood there.
  Definition Put(Slots* slots, Value value, Place place, bool perhaps);
  // The slots as a value over everywhere; where none stands, missing.
  Value AsValue(const Slots& slots, const Scalar& missing) const;
  Value Advance(const Enumeration& e, const Value& value);

  Places& places_;
  const bool follows_program_;
  // Where the constants' names and nodes lie: a program defines thousands,
  // each a bump of a pointer here, all freed together with the table.
  std::pmr::monotonic_buffer_resource arena_;
  Scope scope_;
  SlotMap constants_{&arena_};  // by KeyHere
  std::unordered_map<std::string, Scalar> given_;     // by upper name
  std::unordered_map<std::string, Value> compiler_;   // by upper name
  NameSet program_names_{&arena_};  // upper case
  std::unordered_set<std::string> asked_unknown_;  // see NamesDefinedLate
  bool keep_asked_ = true;
  std::unordered_map<std::string, Slots> modules_;    // upper name: where its DeclareModule is
  std::unordered_map<std::string, std::vector<std::string>> imports_;  // scope key: modules
  std::unordered_map<std::string, Slots> procedures_;  // by KeyHere
  // The procedures noted before Defined(, #PB_Procedure) was first asked,
  // by KeyHere, to be put into procedures_ then: most programs never ask,
  // and a note costs less than a slot.
  struct NotedProcedure {
    std::size_t begin, size;  // the key in noted_keys_
    Place place;
  };
  std::vector<NotedProcedure> noted_procedures_;
  std::string noted_keys_;
  bool procedures_asked_ = false;
  std::vector<Enumeration> open_enumeration_;          // one at most
  std::unordered_map<std::string, NamedEnumeration> named_enumerations_;
  std::unordered_map<std::string, Slots> enumeration_names_;  // Defined(, #PB_Enumeration)
  Value last_enumeration_next_;
  // Buffers reused from one definition to the next.
  std::string upper_, asked_upper_;
  // Keys of the maps above, each hashed once where it is new.
  mutable std::pmr::string key_;
  std::pmr::string name_;
  std::size_t string_bytes_ = 0;  // held in slots, against kMostStringBytes
};

// All the strings the constants of one run may hold: past this, a new
// string constant is unknown (a source that doubles a string line by line
// must not take the machine's memory).
inline constexpr std::size_t kMostStringBytes = std::size_t{64} << 20;

}  // namespace quorvane::compiler_reading
