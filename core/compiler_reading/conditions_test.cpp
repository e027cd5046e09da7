#include "core/compiler_reading/conditions.h"

#include <gtest/gtest.h>

namespace quorvane::compiler_reading {
namespace {

constexpr auto kPlatform = ConditionKind::kPlatform;
constexpr auto kDecided = ConditionKind::kDecided;
constexpr auto kUnknown = ConditionKind::kUnknown;

TEST(ClassifyCondition, PlatformDecidedOrUnknown) {
  struct Case {
    std::string_view condition;
    bool main_file;
    ConditionKind kind;
    bool holds;
    std::string_view text = {};  // kPlatform: what is written, when not the condition
    bool value_list = false;
  };
  const Case cases[] = {
      {"#PB_Compiler_OS = #PB_OS_Windows", false, kPlatform, false},
      {"#PB_Compiler_OS <> #PB_OS_MacOS And #PB_Compiler_Processor = #PB_Processor_x64", false,
       kPlatform, false},
      {"(#PB_Compiler_Version >= 600) Or Not #PB_Compiler_Unicode", false, kPlatform, false},
      {"#PB_Compiler_Backend = #PB_Backend_C", false, kPlatform, false},
      {"#PB_Compiler_ExecutableFormat = #PB_Compiler_DLL", false, kPlatform, false},
      {"#PB_OS_Windows, #PB_OS_Linux", false, kPlatform, false, {}, true},
      {"#PB_OS_Windows, #PB_OS_Linux", false, kUnknown, false},
      {"#PB_OS_Windows,", false, kUnknown, false, {}, true},
      {"0", false, kPlatform, false},
      {"#PB_Compiler_IsMainFile", true, kDecided, true},
      {"#PB_Compiler_IsMainFile", false, kDecided, false},
      {"#PB_Compiler_IsIncludeFile", false, kDecided, true},
      {"Not #PB_Compiler_IsMainFile", true, kDecided, false},
      {"#PB_Compiler_IsMainFile = #False", false, kDecided, true},
      {"#PB_Compiler_IsMainFile And (1 Or 0)", true, kDecided, true},
      {"#PB_Compiler_IsMainFile XOr #PB_Compiler_IsIncludeFile", true, kDecided, true},
      // The parts the tool decides are decided, the rest is the platform's.
      {"#PB_Compiler_IsMainFile And #PB_Compiler_OS = #PB_OS_Linux", true, kPlatform, false,
       "#True And #PB_Compiler_OS = #PB_OS_Linux"},
      {"#PB_Compiler_IsMainFile And #PB_Compiler_OS = #PB_OS_Linux", false, kDecided, false},
      {"(#PB_Compiler_OS = #PB_OS_Linux) Or #pb_compiler_isincludefile", false, kDecided, true},
      {"#PB_Compiler_OS = #PB_OS_Linux XOr #PB_Compiler_IsMainFile", false, kPlatform, false,
       "#PB_Compiler_OS = #PB_OS_Linux XOr #False"},
      {"#PB_Compiler_64Bit", false, kPlatform, false},
      // Folded as the compiler folds constants: Not takes the comparison
      // after it; arithmetic, literals and strings are expressions too.
      {"Not #PB_Compiler_IsIncludeFile = 5", true, kDecided, true},
      {"#PB_Compiler_IsMainFile * 2 + $10 = 18", true, kDecided, true},
      {"#PB_Compiler_Version + 10 >= 600", false, kPlatform, false},
      {"\"a\" < \"b\" And #PB_Compiler_Unicode", false, kPlatform, false},
      {"#PB_Compiler_IsMainFile And #PB_Compiler_Version >= $258", true, kPlatform, false,
       "#True And #PB_Compiler_Version >= $258"},
      {"#PB_OS_Windows, #PB_Compiler_IsMainFile", true, kPlatform, false,
       "#PB_OS_Windows, #True", true},
      {"\"a\"", false, kUnknown, false},
      {"1 / 0 = 1", false, kUnknown, false},
      {"#PB_Compiler_32Bit And #PB_Compiler_Optimizer", false, kPlatform, false},
      {"#PB_Compiler_DPIAware Or #PB_Compiler_LineNumbering Or #PB_Compiler_InlineAssembly", false,
       kPlatform, false},
      // An expression that does not parse is no condition the list can hold.
      {"=", false, kUnknown, false},
      {")(", false, kUnknown, false},
      {"1 1", false, kUnknown, false},
      {"#PB_Compiler_OS =", false, kUnknown, false},
      {"(#PB_Compiler_OS = #PB_OS_Linux", false, kUnknown, false},
      {"#PB_Compiler_OS >< 1", false, kUnknown, false},
      {"Not", false, kUnknown, false},
      {"Defined(Helper, #PB_Procedure)", false, kUnknown, false},
      {"Not Defined(X, #PB_Module)", false, kUnknown, false},
      {"#Enable_Feature", false, kUnknown, false},
      {"#PB_Compiler_EnableExplicit", false, kUnknown, false},  // changes with EnableExplicit
      {"qAES::#Enable_SmartFileCoder", false, kUnknown, false},
      {"SizeOf(Integer) = 8", false, kUnknown, false},
      {"#PB_Compiler_IsMainFile And", true, kUnknown, false},
      {"", false, kUnknown, false},
  };
  for (const Case& c : cases) {
    const Condition condition = ClassifyCondition(c.condition, c.main_file, c.value_list);
    EXPECT_EQ(condition.kind, c.kind) << c.condition;
    if (c.kind == kDecided) {
      EXPECT_EQ(condition.holds, c.holds) << c.condition;
    }
    if (c.kind == kPlatform) {
      EXPECT_EQ(condition.text, c.text) << c.condition;
    }
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
