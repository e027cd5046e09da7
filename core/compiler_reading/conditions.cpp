#include "core/compiler_reading/conditions.h"

#include <span>
#include <string>
#include <vector>

#include "core/compiler_reading/compiler_constants.h"
#include "core/compiler_reading/constant_expression.h"
#include "core/compiler_reading/constant_table.h"
#include "core/compiler_reading/statements.h"

namespace quorvane::compiler_reading {
namespace {

// The names a condition may hold at the top of the program: the compiler's
// platform constants, and the two the tool decides itself, knowing which
// file is the main file.
class ConditionNames final : public ExpressionNames {
 public:
  ConditionNames(bool in_main_file, ConstantTable* table)
      : in_main_file_(in_main_file), table_(table) {}

  // A constant the tool decides was named (the main file's two, or the
  // program's from the table).
  bool decided = false;
  // The program's constants or Defined() were asked.
  bool program = false;

  Value Constant(std::string_view module, std::string_view name) override {
    const bool main = module.empty() && EqualsAnyCase(name, "PB_COMPILER_ISMAINFILE");
    if (main || (module.empty() && EqualsAnyCase(name, "PB_COMPILER_ISINCLUDEFILE"))) {
      decided = true;
      const bool holds = main == in_main_file_;
      // Written so in the list, which is an included file of its own.
      Scalar value = Scalar::Number(holds ? 1 : 0);
      value.text = holds ? "#True" : "#False";
      return Value::Of(std::move(value));
    }
    if (module.empty() && IsPlatformConstant(name)) {
      std::string written(1, '#');
      return Value::Of(Scalar::Platform(written.append(name)));
    }
    if (table_ == nullptr) return Value::Of(Scalar::Unknown("the program's constant"));
    decided = program = true;
    return table_->Constant(module, name);
  }
  Value Defined(std::string_view name, std::string_view type) override {
    if (table_ == nullptr) return Value::Of(Scalar::Unknown("Defined()"));
    decided = program = true;
    return table_->Defined(name, type);
  }

 private:
  bool in_main_file_;
  ConstantTable* table_;
};

const Condition kUnknownCondition{ConditionKind::kUnknown, false, {}, false, {}};

}  // namespace

namespace {

Condition Classify(std::string_view expression, bool value_list,
                   const ConditionContext* context, ConditionNames& names) {
  OnePlace one_place;
  Places& places = context != nullptr && context->constants != nullptr
                       ? context->constants->places()
                       : static_cast<Places&>(one_place);
  const Place place = context != nullptr ? context->place : kAllPlaces;
  std::vector<std::string_view> split;
  const std::string_view whole[] = {expression};
  std::span<const std::string_view> values = whole;
  if (value_list && expression.find(',') != std::string_view::npos)
    values = split = SplitCaseValues(expression);
  // What the condition is needs no text; the text is asked for only where
  // the tool decided part of it and the list writes the rest.
  Value value;
  const auto fold = [&](std::string_view text, bool with_text) {
    Evaluation e = EvaluateConstant(text, names, places, place, with_text);
    value = std::move(e.value);
    if (!e.parsed) return false;
    for (const Alternative& a : value.alternatives)
      if (a.value.kind == Scalar::kString) return false;
    return true;
  };
  for (std::string_view v : values)
    if (!fold(v, false)) return kUnknownCondition;
  if (!names.decided) {
    // The platform's alone (with no constant the tool decides, the value
    // is the same everywhere): written as it stands.
    for (const Alternative& a : value.alternatives)
      if (a.value.kind == Scalar::kUnknown) return kUnknownCondition;
    return {ConditionKind::kPlatform, false, {}, false, {}};
  }
  if (values.size() == 1) {
    fold(values[0], true);
    if (value.alternatives.size() != 1)
      return {ConditionKind::kUnknown, false, {}, true, std::move(value)};
    Scalar& only = value.alternatives.front().value;
    if (only.kind == Scalar::kUnknown) return kUnknownCondition;
    if (only.kind == Scalar::kNumber) return {ConditionKind::kDecided, only.number != 0, {}, false, {}};
    return {ConditionKind::kPlatform, false, std::move(only.text), false, {}};
  }
  // Which of several values: for a CompilerCase, never decided; written
  // with what the tool decided in place, where that is the same everywhere.
  std::string text;
  for (std::size_t i = 0; i < values.size(); ++i) {
    fold(values[i], true);
    if (value.alternatives.size() != 1 || value.alternatives.front().value.kind == Scalar::kUnknown)
      return kUnknownCondition;
    const Scalar& only = value.alternatives.front().value;
    if (i > 0) text.append(1, ',').append(values[i].substr(0, LeadingBlanks(values[i])));
    text += only.kind == Scalar::kPlatform ? only.text : Literal(only);
  }
  return {ConditionKind::kPlatform, false, std::move(text), false, {}};
}

}  // namespace

std::vector<std::string_view> SplitCaseValues(std::string_view list, bool* complete) {
  std::vector<std::string_view> values;
  std::size_t depth = 0, begin = 0;
  if (complete != nullptr) *complete = true;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const char c = list[i];
    if (c == '"' || c == '\'') {
      const std::size_t close = list.find(c, i + 1);
      if (close == std::string_view::npos) {
        if (complete != nullptr) *complete = false;
        break;
      }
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

Condition ClassifyCondition(std::string_view expression, bool in_main_file, bool value_list,
                            const ConditionContext* context) {
  ConditionNames names(in_main_file, context != nullptr ? context->constants : nullptr);
  Condition condition = Classify(expression, value_list, context, names);
  condition.program = names.program;
  return condition;
}

}  // namespace quorvane::compiler_reading
