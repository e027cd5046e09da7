// The types Defined(Name, Type) asks about, one row each: whether the
// compiler can have one of that name built in, and whether the tool sees
// the program's own definitions of it. Defined() is decided only where
// both answers make the result certain.
#pragma once

#include <span>
#include <string_view>

namespace quorvane::compiler_reading {

enum class DefinedType {
  kConstant,
  kVariable,
  kArray,
  kList,
  kMap,
  kStructure,
  kInterface,
  kProcedure,
  kFunction,
  kOSFunction,
  kLabel,
  kPrototype,
  kModule,
  kEnumeration,
};

struct DefinedTypeRow {
  std::string_view constant;  // the type's constant, as the reference writes it, without '#'
  DefinedType type;
  // The compiler (or the system's libraries) may define one of that name:
  // then "not defined by the program" does not mean "not defined".
  bool built_in;
  // The tool follows the program's definitions of this kind.
  bool seen;
};

std::span<const DefinedTypeRow> DefinedTypes();

// The row of a type's constant name (any letter case), or null.
const DefinedTypeRow* FindDefinedType(std::string_view constant);

}  // namespace quorvane::compiler_reading
