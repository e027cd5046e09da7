// The statements that define the program's constants, as the walk meets
// them: #Name = expression, an Enumeration block's statements and items,
// and the UseModule / UnuseModule that make a module's constants seen.
#pragma once

#include <string_view>

namespace quorvane::compiler_reading {

struct ConstantStatement {
  enum Kind {
    kNone,
    kDefine,            // #name = expression
    kItem,              // #name alone: an Enumeration's next item
    kOpenEnumeration,   // Enumeration / EnumerationBinary, rest: what follows
    kCloseEnumeration,  // EndEnumeration
    kUseModule,         // name: the module
    kUnuseModule,
  } kind = kNone;
  bool binary = false;          // kOpenEnumeration: EnumerationBinary
  std::string_view name;        // without '#', with its '$' if it has one
  std::string_view expression;  // kDefine: blanks trimmed; kOpenEnumeration: the rest
};

// What a statement (its code, no comment, blanks trimmed or not) is.
ConstantStatement ConstantStatementOf(std::string_view statement);

}  // namespace quorvane::compiler_reading
