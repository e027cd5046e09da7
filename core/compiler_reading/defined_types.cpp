#include "core/compiler_reading/defined_types.h"

#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

constexpr DefinedTypeRow kRows[] = {
    // Thousands built in (#PB_..., and on Windows the API's #WM_... among
    // them); the program's #Name = and Enumeration lines are followed.
    {"PB_Constant", DefinedType::kConstant, true, true},
    // Variables, arrays, lists, maps and labels are the program's only, but
    // the tool does not follow them (Define, Global, Dim, NewList, ...).
    {"PB_Variable", DefinedType::kVariable, false, false},
    {"PB_Array", DefinedType::kArray, false, false},
    {"PB_List", DefinedType::kList, false, false},
    {"PB_Map", DefinedType::kMap, false, false},
    // Structures and interfaces: many built in (Point, Rect, the API's).
    {"PB_Structure", DefinedType::kStructure, true, false},
    {"PB_Interface", DefinedType::kInterface, true, false},
    // The program's own: seen, but the declaration list declares procedures
    // at the top of the program, so before a definition the answer may be
    // the list's.
    {"PB_Procedure", DefinedType::kProcedure, false, true},
    // The libraries' functions and the system's.
    {"PB_Function", DefinedType::kFunction, true, false},
    {"PB_OSFunction", DefinedType::kOSFunction, true, false},
    {"PB_Label", DefinedType::kLabel, false, false},
    {"PB_Prototype", DefinedType::kPrototype, false, false},
    // DeclareModule and Enumeration Name are seen, and none is built in.
    {"PB_Module", DefinedType::kModule, false, true},
    {"PB_Enumeration", DefinedType::kEnumeration, false, true},
};

}  // namespace

std::span<const DefinedTypeRow> DefinedTypes() { return kRows; }

const DefinedTypeRow* FindDefinedType(std::string_view constant) {
  for (const DefinedTypeRow& row : kRows) {
    if (constant.size() != row.constant.size()) continue;
    bool same = true;
    for (std::size_t i = 0; i < constant.size() && same; ++i)
      same = (constant[i] | 0x20) == (row.constant[i] | 0x20);
    if (same) return &row;
  }
  return nullptr;
}

}  // namespace quorvane::compiler_reading
