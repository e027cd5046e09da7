/*
 * Checks which kind a compile-time condition falls into, whether a decided one holds and what text
 * a platform one is rewritten to. Two tables of rows drive this. The first passes only the
 * main-file flag, so the program's own constants stay unknown; the second passes a context whose
 * ConstantTable was filled beforehand, so they can decide a branch or split it by platform. Order
 * matters in the second: its rows run before a module is opened, and the closing checks repeat
 * lookups inside the module and after it.
 */
#include "core/compiler_reading/conditions.h"

#include <gtest/gtest.h>

#include <map>

#include "core/compiler_reading/constant_table.h"
#include "tests/support/platform_places.h"

namespace quorvane::compiler_reading {
namespace {

// Short names for the rows below. Scalar::kPlatform, used further down, is a different enumerator:
// it marks a value, not a condition.
constexpr auto kPlatform = ConditionKind::kPlatform;
constexpr auto kDecided = ConditionKind::kDecided;
constexpr auto kUnknown = ConditionKind::kUnknown;

TEST(ClassifyCondition, PlatformDecidedOrUnknown) {
  struct Case {
    std::string_view condition;
    bool main_file;
    ConditionKind kind;
    // Compared for kDecided rows only; in the others false is a filler.
    bool holds;
    std::string_view text = {};  // kPlatform: what is written, when not the condition
    // Commas are accepted only when this is set: the same two-platform list is kPlatform with it
    // and kUnknown without it. A list ending in a comma is unknown even so.
    bool value_list = false;
  };
  // Two rows worked through. In the main file, IsMainFile * 2 + $10 = 18 is 1 * 2 + 16 = 18, so it
  // holds. Not IsIncludeFile = 5 is Not (0 = 5), which is 1; were Not to bind first, 1 = 5 would
  // give 0, so the row pins the precedence. A bare 0 stays kPlatform, because no main-file
  // constant took part.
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
    // An empty expected text is checked too: it demands that the condition be left as written.
    if (c.kind == kPlatform) {
      EXPECT_EQ(condition.text, c.text) << c.condition;
    }
  }
}

// With the program's constants: decided where they decide it alike
// wherever the statement is compiled, per place where they differ.
TEST(ClassifyCondition, WithTheProgramsConstants) {
  using test_places::kLinux;
  using test_places::kMac;
  using test_places::kWindows;
  using test_places::PlatformSet;
  // Declared before the table built on it, so that it is destroyed after it.
  PlatformSet places;
  ConstantTable table(places);
  for (unsigned p : {kWindows, kLinux, kMac}) {
    // One definition per platform gives the same name different values: #CompileWindows is 1 on
    // Windows and 0 on Linux and macOS. This is what makes the per-place rows differ.
    table.Define("#CompileWindows", p == kWindows ? "1" : "0", p);
    table.Define("#CompileMac", p == kMac ? "1" : "0", p);
  }
  table.Define("#DEBUG", "0", kAllPlaces);
  table.Give("BUILD", Scalar::Number(7));
  // Noted but never defined, so Defined(DEMO, ...) is expected to be a known 0. Other, which is
  // not noted, stays unknown.
  table.NoteProgramConstant("DEMO");

  // Per platform: "1", "0", "p:TEXT" or "?".
  using PerPlatform = std::map<unsigned, std::string>;
  const struct {
    std::string_view condition;
    // Platforms combine with |. With kLinux | kMac the expected map has no Windows entry. There
    // #CompileMac And #PB_Compiler_64Bit is 0 on Linux, since 0 And anything is 0, while on macOS
    // the 1 decides nothing and the platform's text remains.
    Place place;
    ConditionKind kind;
    bool holds = false;
    std::string_view text = {};
    // Left empty, it also demands that the condition's per_place flag be false.
    PerPlatform per_place = {};
  } cases[] = {
      {"#DEBUG", kAllPlaces, kDecided, false},
      {"#DEBUG = 0 And #BUILD >= 7", kAllPlaces, kDecided, true},
      {"Defined(DEMO, #PB_Constant) = 0", kAllPlaces, kDecided, true},
      {"Defined(BUILD, #PB_Constant)", kAllPlaces, kDecided, true},
      {"#DEBUG Or #PB_Compiler_64Bit", kAllPlaces, kPlatform, false, "0 Or #PB_Compiler_64Bit"},
      {"#PB_Compiler_OS = #PB_OS_Linux", kAllPlaces, kPlatform, false},
      // Compiled on Linux only: there the flag is known.
      {"#CompileWindows", kLinux, kDecided, false},
      {"#CompileWindows", kAllPlaces, kUnknown, false, {},
       {{kWindows, "1"}, {kLinux, "0"}, {kMac, "0"}}},
      {"#CompileWindows | #CompileMac", kAllPlaces, kUnknown, false, {},
       {{kWindows, "1"}, {kLinux, "0"}, {kMac, "1"}}},
      {"#CompileMac And #PB_Compiler_64Bit", kLinux | kMac, kUnknown, false, {},
       {{kLinux, "0"}, {kMac, "p:1 And #PB_Compiler_64Bit"}}},
      {"#NeverDefined", kAllPlaces, kUnknown, false},
      {"Defined(Other, #PB_Constant)", kAllPlaces, kUnknown, false},
      {"#DEBUG$", kAllPlaces, kUnknown, false},
  };
  for (const auto& c : cases) {
    const ConditionContext context{&table, c.place};
    const Condition condition = ClassifyCondition(c.condition, false, false, &context);
    // Names the row in each failure below, so the checks need no message of their own.
    SCOPED_TRACE(std::string(c.condition));
    EXPECT_EQ(condition.kind, c.kind);
    EXPECT_EQ(condition.per_place, !c.per_place.empty());
    if (c.kind == kDecided) {
      EXPECT_EQ(condition.holds, c.holds);
    }
    if (c.kind == kPlatform) {
      EXPECT_EQ(condition.text, c.text);
    }
    // Flattened to one entry per platform, so the comparison does not depend on how alternatives
    // are grouped: a 0 shared by Linux and macOS gives the same map from one alternative or two.
    // If two cover the same platform, the later one overwrites the earlier.
    PerPlatform per_place;
    for (const Alternative& a : condition.value.alternatives)
      for (unsigned p : {kWindows, kLinux, kMac})
        if (PlatformSet::Of(a.place) & p)
          per_place[p] = a.value.kind == Scalar::kNumber     ? std::to_string(a.value.number)
                         : a.value.kind == Scalar::kPlatform ? "p:" + a.value.text
                                                             : "?";
    // Other rows may carry alternatives as well, which are not compared. A row that wrongly lacks
    // the flag has already failed above.
    if (condition.per_place) {
      EXPECT_EQ(per_place, c.per_place);
    }
  }
  // Inside a module a constant given from outside is not known to be seen.
  table.OpenModule("M");
  // Holds a pointer to the table, so this one context sees the module both open and closed.
  const ConditionContext context{&table, kAllPlaces};
  EXPECT_EQ(ClassifyCondition("#BUILD = 7", false, false, &context).kind, kUnknown);
  EXPECT_EQ(ClassifyCondition("#DEBUG", false, false, &context).kind, kUnknown);
  table.CloseModule();
  // Decided again once the module is closed, which shows that the unknown results came from the
  // open module and not from a lost value.
  EXPECT_EQ(ClassifyCondition("#BUILD = 7", false, false, &context).kind, kDecided);
}

}  // namespace
}  // namespace quorvane::compiler_reading
