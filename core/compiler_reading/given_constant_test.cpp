#include "core/compiler_reading/given_constant.h"

#include <gtest/gtest.h>

namespace quorvane::compiler_reading {
namespace {

TEST(ParseGivenConstant, TheValueIsTheExpressionOrTheTextAsWritten) {
  const struct {
    std::string_view given;
    std::string_view name;
    Scalar::Kind kind;
    std::int64_t number = 0;
    std::string_view text = {};
  } cases[] = {
      {"CompileWindows=1", "CompileWindows", Scalar::kNumber, 1},
      {"#DEBUG=0", "DEBUG", Scalar::kNumber, 0},
      {"Mask=$FF | %1", "Mask", Scalar::kNumber, 255},
      {"Limit=2 * (3 + 4)", "Limit", Scalar::kNumber, 14},
      {"Title$=\"Demo\"", "Title$", Scalar::kString, 0, "Demo"},
      {"Line$=~\"a\\tb\"", "Line$", Scalar::kString, 0, "a\tb"},
      // The IDE passes a project's value with its quotes stripped: what is
      // no expression is the string as written.
      {"BUILD_DIRECTORY=..\\Build\\x64\\ide\\", "BUILD_DIRECTORY", Scalar::kString, 0,
       "..\\Build\\x64\\ide\\"},
      {"Name=hello world", "Name", Scalar::kString, 0, "hello world"},
      {"Empty=", "Empty", Scalar::kString, 0, ""},
      {"A=1=2", "A", Scalar::kNumber, 0},  // the first '=' parts name and value
      {"Path=C:\\x", "Path", Scalar::kString, 0, "C:\\x"},
      {"Open=\"abc", "Open", Scalar::kString, 0, "\"abc"},
      // An expression the tool does not fold: its value is unknown, not the text.
      {"Size=SizeOf(Integer)", "Size", Scalar::kUnknown},
      {"Ratio=1.5", "Ratio", Scalar::kUnknown},
  };
  for (const auto& c : cases) {
    GivenConstant constant;
    std::string error;
    ASSERT_TRUE(ParseGivenConstant(c.given, &constant, &error)) << c.given;
    EXPECT_EQ(constant.name, c.name) << c.given;
    EXPECT_EQ(constant.value.kind, c.kind) << c.given;
    if (c.kind == Scalar::kNumber) {
      EXPECT_EQ(constant.value.number, c.number) << c.given;
    }
    if (c.kind == Scalar::kString) {
      EXPECT_EQ(constant.value.text, c.text) << c.given;
    }
  }
}

TEST(ParseGivenConstant, NoNameOrNoEqualsSign) {
  for (std::string_view given : {"DEBUG", "", "=1", "#=1", "1A=1", "A B=1", "A-B=1", "A$$=1",
                                 "#", "A::B=1"}) {
    GivenConstant constant;
    std::string error;
    EXPECT_FALSE(ParseGivenConstant(given, &constant, &error)) << given;
    EXPECT_FALSE(error.empty()) << given;
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
