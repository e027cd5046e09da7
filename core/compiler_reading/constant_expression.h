// Folding a constant expression as the compiler does: numbers (decimal,
// $hex, %binary, 'c'), strings ("..." and ~"..." with escapes), constants,
// the operators of the language's precedence table, parentheses, Bool() and
// Defined(). Whatever else an expression holds (SizeOf, OffsetOf, TypeOf,
// Subsystem, a procedure call, a decimal fraction) leaves its value unknown.
#pragma once

#include <string_view>

#include "core/compiler_reading/constant_value.h"

namespace quorvane::compiler_reading {

// What the names in an expression stand for where it is evaluated.
class ExpressionNames {
 public:
  virtual ~ExpressionNames() = default;
  // A constant: #name, or module::#name (module empty for the first). The
  // name is as written, without '#' and with its '$' if it has one.
  virtual Value Constant(std::string_view module, std::string_view name) = 0;
  // Defined(name, #type): the name as written (perhaps module::name), the
  // type's constant without '#' (PB_Constant, PB_Procedure, ...); a number
  // 1 or 0 where it is known.
  virtual Value Defined(std::string_view name, std::string_view type) = 0;
};

// Names that stand for nothing: every constant but the language's own
// (#True, #False, #Null, #Empty$) is unknown.
class NoNames final : public ExpressionNames {
 public:
  Value Constant(std::string_view, std::string_view) override;
  Value Defined(std::string_view, std::string_view) override;
};

struct Evaluation {
  // False when the text is no expression at all (a path, a word, "1 1",
  // an unclosed string): value is then unknown.
  bool parsed = false;
  Value value;  // over place, its alternatives at places apart
};

// Folds expression where place holds. The names' values are taken where
// place holds; cost is linear in the expression's length (times the
// alternatives, at most kMostAlternatives each side of an operator), and
// nesting deeper than a few hundred levels gives an unknown value.
// Without with_text, platform values and numbers carry no text: for a
// caller that needs only to know what the expression is.
Evaluation EvaluateConstant(std::string_view expression, ExpressionNames& names, Places& places,
                            Place place = kAllPlaces, bool with_text = true);

}  // namespace quorvane::compiler_reading
