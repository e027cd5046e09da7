#include "core/compiler_reading/conditions.h"

#include <span>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_constants.h"
#include "core/compiler_reading/constant_expression.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// The names a condition may hold at the top of the program: the compiler's
// platform constants, and the two the tool decides itself, knowing which
// file is the main file.
class ConditionNames final : public ExpressionNames {
 public:
  explicit ConditionNames(bool in_main_file) : in_main_file_(in_main_file) {}

  // A constant the tool decides was named.
  bool decided = false;

  Value Constant(std::string_view module, std::string_view name) override {
    if (!module.empty()) return Value::Of(Scalar::Unknown("a module's constant"));
    const bool main = EqualsAnyCase(name, "PB_COMPILER_ISMAINFILE");
    if (main || EqualsAnyCase(name, "PB_COMPILER_ISINCLUDEFILE")) {
      decided = true;
      const bool holds = main == in_main_file_;
      // Written so in the list, which is an included file of its own.
      Scalar value = Scalar::Number(holds ? 1 : 0);
      value.text = holds ? "#True" : "#False";
      return Value::Of(std::move(value));
    }
    if (IsPlatformConstant(name)) {
      std::string written(1, '#');
      return Value::Of(Scalar::Platform(written.append(name)));
    }
    return Value::Of(Scalar::Unknown("the program's constant"));
  }
  Value Defined(std::string_view, std::string_view) override {
    return Value::Of(Scalar::Unknown("Defined()"));
  }

 private:
  bool in_main_file_;
};

// The values of a CompilerCase list, split at the commas outside literals
// and parentheses.
std::vector<std::string_view> SplitValues(std::string_view list) {
  std::vector<std::string_view> values;
  std::size_t depth = 0, begin = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = list.find(c, i + 1);
      if (close == std::string_view::npos) break;
      i = close;
    } else if (c == '(') {
      ++depth;
    } else if (c == ')') {
      if (depth > 0) --depth;
    } else if (c == ',' && depth == 0) {
      values.push_back(list.substr(begin, i - begin));
      begin = i + 1;
    }
  }
  values.push_back(list.substr(begin));
  return values;
}

const Condition kUnknownCondition{ConditionKind::kUnknown, false, {}};

}  // namespace

Condition ClassifyCondition(std::string_view expression, bool in_main_file, bool value_list) {
  ConditionNames names(in_main_file);
  OnePlace places;
  // What the condition is needs no text; the text is asked for only where
  // the tool decided part of it and the list writes the rest.
  const auto fold = [&](std::string_view text, bool with_text, Scalar* value) {
    Evaluation e = EvaluateConstant(text, names, places, kEverywhere, with_text);
    if (!e.parsed) return false;
    *value = std::move(e.value.alternatives.front().value);
    return value->kind != Scalar::kUnknown && value->kind != Scalar::kString;
  };
  Scalar value;
  std::vector<std::string_view> split;
  const std::string_view whole[] = {expression};
  std::span<const std::string_view> values = whole;
  if (value_list && expression.find(',') != std::string_view::npos)
    values = split = SplitValues(expression);
  for (std::string_view v : values)
    if (!fold(v, false, &value)) return kUnknownCondition;
  if (!names.decided) return {ConditionKind::kPlatform, false, {}};
  // Which of several values: for a CompilerCase, never decided.
  if (values.size() == 1 && value.kind == Scalar::kNumber)
    return {ConditionKind::kDecided, value.number != 0, {}};
  std::string text;  // the values as written, with what the tool decided in place
  for (std::size_t i = 0; i < values.size(); ++i) {
    fold(values[i], true, &value);
    if (i > 0) text.append(1, ',').append(values[i].substr(0, LeadingBlanks(values[i])));
    text += value.kind == Scalar::kPlatform ? value.text : Literal(value);
  }
  return {ConditionKind::kPlatform, false, std::move(text)};
}

}  // namespace quorvane::compiler_reading
