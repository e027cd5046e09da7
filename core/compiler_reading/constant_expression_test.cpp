/*
 * Folds tables of expression texts through EvaluateConstant and compares the outcome with
 * hand-computed results, then does the same with random expressions whose value a second, separate
 * evaluator works out. Names reach the folding through a table-backed ExpressionNames, so a test
 * decides which constants are numbers, strings, platform values or unknown. The tables for one
 * place go through a shared checking helper, while values that differ by platform are first spread
 * out into a map with an entry per platform. The last part builds a tree, computes its value
 * directly, writes it as text and folds that text: a wrong precedence or associativity shows as
 * two different numbers.
 */
#include "core/compiler_reading/constant_expression.h"

#include <gtest/gtest.h>

#include <functional>

#include <cstdint>
#include <map>
#include <optional>
#include <random>
#include <string>

#include "tests/support/platform_places.h"

namespace quorvane::compiler_reading {
namespace {

using test_places::PlatformSet;
using test_places::kAll;
using test_places::kLinux;
using test_places::kMac;
using test_places::kWindows;

// Names as a test gives them: constants by upper-case name ("M::X" for a
// module's), each a value over the platforms.
class TableNames final : public ExpressionNames {
 public:
  // Keys must be upper case, "$" included: Constant() raises the looked-up name before searching,
  // so an entry "Debug" would not be found, while "DEBUG" answers both #Debug and #debug.
  std::map<std::string, Value> constants;
  // Matched exactly, without the case folding that constants gets, and with no blank after the
  // comma: "Foo,PB_Constant" answers Defined( Foo , #PB_Constant ) only because the names arrive
  // trimmed.
  std::map<std::string, Value> defined;  // by "NAME,TYPE"

  // Answers in a fixed order: the platform prefixes first, then the table, then unknown. A table
  // entry under PB_COMPILER_ or PB_OS_ would therefore not be reached. A module's name is joined
  // in front, so M::#X is looked up as "M::X" and does not fall back to a plain "X".
  Value Constant(std::string_view module, std::string_view name) override {
    std::string key = module.empty() ? "" : std::string(module) + "::";
    key += name;
    // std::toupper is undefined for negative values other than EOF, which a plain char can hold
    // for a byte above 127, hence the cast to unsigned char.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    // rfind from position 0 can match only at the start, so this is a prefix test. The test uses
    // the raised key, but the value is built from the name as written, because the expected
    // platform texts keep the spelling "#PB_Compiler_OS".
    if (key.rfind("PB_COMPILER_", 0) == 0 || key.rfind("PB_OS_", 0) == 0)
      return Value::Of(Scalar::Platform(std::string(1, '#').append(name)));
    const auto found = constants.find(key);
    // A missing constant is unknown and not 0, so that a misspelt name in a test cannot pass for a
    // false condition.
    if (found == constants.end()) return Value::Of(Scalar::Unknown("not defined"));
    return found->second;
  }
  Value Defined(std::string_view name, std::string_view type) override {
    const auto found = defined.find(std::string(name) + "," + std::string(type));
    if (found == defined.end()) return Value::Of(Scalar::Unknown("Defined"));
    return found->second;
  }
};

// The outcome a case expects. kUnknown and kNoExpression both mean an unknown value; they differ
// in whether the text parsed. The number counts only for kNumber, the text only for kString and
// kPlatform.
struct Expected {
  enum Kind { kNumber, kString, kPlatform, kUnknown, kNoExpression } kind;
  std::int64_t number = 0;
  std::string text;
};
Expected N(std::int64_t n) { return {Expected::kNumber, n, {}}; }
Expected S(std::string s) { return {Expected::kString, 0, std::move(s)}; }
Expected P(std::string s) { return {Expected::kPlatform, 0, std::move(s)}; }
const Expected kUnknown{Expected::kUnknown, 0, {}};
const Expected kNoExpression{Expected::kNoExpression, 0, {}};

// Folds one expression where there is a single place and compares parsed, kind and content. It
// suits only names whose values do not vary by place, since it insists on exactly one alternative.
void ExpectValue(std::string_view expression, ExpressionNames& names, const Expected& expected) {
  OnePlace places;
  const Evaluation e = EvaluateConstant(expression, names, places);
  SCOPED_TRACE(std::string(expression));
  // Checked for each kind of expectation, so an unknown value such as that of "1 / 0" must still
  // come from a text that parsed.
  EXPECT_EQ(e.parsed, expected.kind != Expected::kNoExpression);
  // A fatal check, because the next line indexes the first alternative. It leaves this helper
  // only, and the caller's loop goes on with its remaining cases.
  ASSERT_EQ(e.value.alternatives.size(), 1u);
  const Scalar& s = e.value.alternatives[0].value;
  switch (expected.kind) {
    case Expected::kNumber:
      EXPECT_EQ(s.kind, Scalar::kNumber) << s.text;
      EXPECT_EQ(s.number, expected.number);
      break;
    case Expected::kString:
      EXPECT_EQ(s.kind, Scalar::kString) << s.text;
      EXPECT_EQ(s.text, expected.text);
      break;
    case Expected::kPlatform:
      EXPECT_EQ(s.kind, Scalar::kPlatform) << s.text;
      EXPECT_EQ(s.text, expected.text);
      break;
    // The value looks the same in both cases; the check of parsed above has already told them
    // apart.
    case Expected::kUnknown:
    case Expected::kNoExpression:
      EXPECT_EQ(s.kind, Scalar::kUnknown);
      break;
  }
}

// Most cases are chosen so that a wrong grouping gives another number. "1 | 2 * 4" is (1 | 2) * 4
// = 12, where C would give 9; "1 << 2 + 1" is 4 + 1 = 5, not 8; "1 Or 0 And 0" goes left to right,
// (1 Or 0) And 0 = 0, not 1. Hex digits fill all 64 bits, so sixteen Fs are -1, but a decimal
// number or an arithmetic result past the signed range is unknown instead of wrapping.
TEST(EvaluateConstant, NumbersOperatorsAndTheirPrecedence) {
  const struct {
    std::string_view expression;
    Expected expected;
  } cases[] = {
      {"1 + 2 * 3", N(7)},
      {"(1 + 2) * 3", N(9)},
      // | and & bind tighter than * and /, and <<, >>, %, ! tighter still.
      {"1 | 2 * 4", N(12)},
      {"3 & 1 + 1", N(2)},
      {"1 << 2 + 1", N(5)},
      {"2 * 1 << 3", N(16)},
      {"10 % 4 * 2", N(4)},
      {"7 ! 2", N(5)},
      {"12 - 4 - 2", N(6)},
      {"64 / 4 / 2", N(8)},
      {"-2 * 3", N(-6)},
      {"- -3", N(3)},
      {"~0", N(-1)},
      {"~%1000 & %1111", N(7)},
      {"$FF + $ff", N(510)},
      {"%101", N(5)},
      {"5 %10", N(5)},  // after an operand, % is the modulo
      {"$FFFFFFFFFFFFFFFF", N(-1)},
      {"$8000000000000000", N(INT64_MIN)},
      {"'A'", N(65)},
      {"'\xC3\xA9'", N(0xE9)},
      {"'\xE2\x82\xAC' = 8364", N(1)},
      {"7 / 2", N(3)},
      {"-7 / 2", N(-3)},
      {"-7 % 3", N(-1)},
      {"1 << 63", N(INT64_MIN)},
      {"-8 >> 1", N(-4)},
      {"9223372036854775807", N(INT64_MAX)},
      {"-9223372036854775807 - 1", N(INT64_MIN)},
      // Comparisons, all spellings.
      {"1 = 1", N(1)},
      {"1 <> 1", N(0)},
      {"2 > 1", N(1)},
      {"2 < 1", N(0)},
      {"2 >= 2", N(1)},
      {"2 => 3", N(0)},
      {"2 <= 1", N(0)},
      {"2 =< 2", N(1)},
      // Not takes the comparison after it; And, Or and XOr share one level.
      {"Not 0 = 5", N(1)},
      {"Not 1 And 0", N(0)},
      {"NOT 0 or 0", N(1)},
      {"1 Or 0 And 0", N(0)},
      {"0 And 1 Or 1", N(1)},
      {"1 XOr 1", N(0)},
      {"1 xor 0", N(1)},
      {"Not Not 7", N(1)},
      {"Bool(2 > 1) + Bool(1 > 2)", N(1)},
      {"Bool (5)", N(1)},
      {"#True + #False + #Null", N(1)},
      {"#true * 3", N(3)},
      {"#Empty$ = \"\"", N(1)},
      {"  ( ( 4 ) )  ", N(4)},
      // What leaves the value unknown, though the text is an expression.
      {"9223372036854775807 + 1", kUnknown},
      {"-9223372036854775807 - 2", kUnknown},
      {"4294967296 * 4294967296", kUnknown},
      {"9223372036854775808", kUnknown},
      {"-(-9223372036854775807 - 1)", kUnknown},
      {"(-9223372036854775807 - 1) / -1", kUnknown},
      {"$10000000000000000", kUnknown},
      {"1 / 0", kUnknown},
      {"5 % (2 - 2)", kUnknown},
      {"1 << 64", kUnknown},
      {"1 >> -1", kUnknown},
      {"'ab'", kUnknown},
      {"1.5", kUnknown},
      {"2e10 > 1", kUnknown},
      {"SizeOf(Integer) = 8", kUnknown},
      {"OffsetOf(Point\\y)", kUnknown},
      {"TypeOf(x) = #PB_Long", kUnknown},
      {"Subsystem(\"OpenGL\")", kUnknown},
      {"MyProc(1, \")\", ')') + 1", kUnknown},
      {"#NotDefinedAnywhere", kUnknown},
      // A side that decides alone decides, whatever the other.
      {"0 And SizeOf(x)", N(0)},
      {"SizeOf(x) And 0", N(0)},
      {"1 Or SizeOf(x)", N(1)},
      {"SizeOf(x) Or 0", kUnknown},
      {"1 XOr SizeOf(x)", kUnknown},
      // No expression at all.
      {"", kNoExpression},
      {"   ", kNoExpression},
      {"1 1", kNoExpression},
      {"(1", kNoExpression},
      {"1)", kNoExpression},
      {"1 +", kNoExpression},
      {"* 2", kNoExpression},
      {"''", kNoExpression},
      {"'a", kNoExpression},
      {"12abc", kNoExpression},
      {"$", kNoExpression},
      {"$FG", kNoExpression},
      {"abc", kNoExpression},
      {"Not", kNoExpression},
      {"..\\Build\\x64\\ide\\", kNoExpression},
      {"#", kNoExpression},
      {"#1", kNoExpression},
      {"Defined(X)", kNoExpression},
      {"Bool(1", kNoExpression},
      {"F(1", kNoExpression},
      {"1 >< 2", kNoExpression},
  };
  // Left empty: #True, #False, #Null and #Empty$ must fold although this table would answer
  // unknown for them.
  TableNames names;
  for (const auto& c : cases) ExpectValue(c.expression, names, c.expected);
}

// A string on the left of + takes a number as its decimal text, so "v" + 5 + "-" + -2 grows from
// left to right into v5--2, whereas 5 + "v" is unknown. In ~"abc\" the backslash claims the last
// quote, which leaves the string unclosed and the text no expression. An escape that is not known,
// such as \q, is refused in the same way.
TEST(EvaluateConstant, Strings) {
  const struct {
    std::string_view expression;
    Expected expected;
  } cases[] = {
      {"\"a\" + \"b\"", S("ab")},
      {"\"a;b:c\"", S("a;b:c")},
      {"\"v\" + 5 + \"-\" + -2", S("v5--2")},
      {"\"a\\n\"", S("a\\n")},  // no escapes without ~
      {"~\"x\\ty\"", S("x\ty")},
      {"~\"\\a\\b\\f\\n\\r\\t\\v\\\"\\\\\"", S("\a\b\f\n\r\t\v\"\\")},
      {"~\"a\\\"b\" + \"c\"", S("a\"bc")},
      {"~\"\"", S("")},
      {"\"a\" < \"b\"", N(1)},
      {"\"B\" < \"a\"", N(1)},  // case-sensitive, by character code
      {"\"a\" = \"A\"", N(0)},
      {"\"ab\" > \"a\"", N(1)},
      {"\"x\" <> \"x\"", N(0)},
      {"Bool(\"a\" = \"a\")", N(1)},
      {"\"a\" = 1", kUnknown},
      {"1 < \"a\"", kUnknown},
      {"5 + \"v\"", kUnknown},
      {"\"a\" - \"b\"", kUnknown},
      {"\"a\" * 2", kUnknown},
      {"Not \"a\"", kUnknown},
      {"-\"a\"", kUnknown},
      {"\"a\" And 1", kUnknown},
      {"\"a\" XOr \"b\"", kUnknown},
      {"~\"\\q\"", kNoExpression},
      {"\"abc", kNoExpression},
      {"~\"abc\\\"", kNoExpression},
  };
  TableNames names;
  for (const auto& c : cases) ExpectValue(c.expression, names, c.expected);
}

// A condition on the platform folds to text that the compiler can still evaluate. With DEBUG at 1,
// "... And #Debug" ends in "And 1"; with OFF at 0 the whole condition is 0, as that side decides
// alone. A negative constant is put in parentheses, so #Min becomes (-5). Blanks, hex spelling and
// parentheses of the source stay as they were.
TEST(EvaluateConstant, NamesAndPlatformConditions) {
  TableNames names;
  names.constants["A"] = Value::Of(Scalar::Number(41));
  names.constants["DEBUG"] = Value::Of(Scalar::Number(1));
  names.constants["OFF"] = Value::Of(Scalar::Number(0));
  names.constants["MIN"] = Value::Of(Scalar::Number(-5));
  // The key carries the "$", which is why #S$ finds this entry and #S does not.
  names.constants["S$"] = Value::Of(Scalar::String("ab"));
  names.constants["M::X"] = Value::Of(Scalar::Number(3));
  names.defined["Foo,PB_Constant"] = Value::Of(Scalar::Number(1));
  names.defined["M::Bar,PB_Procedure"] = Value::Of(Scalar::Number(0));
  const struct {
    std::string_view expression;
    Expected expected;
  } cases[] = {
      {"#A + 1", N(42)},
      {"#a + #A", N(82)},
      {"#S$ + \"x\"", S("abx")},
      {"#S + \"x\"", kUnknown},  // the '$' is part of the name
      {"M::#X * 2", N(6)},
      {"m::#x", N(3)},
      {"N::#X", kUnknown},
      {"Defined(Foo, #PB_Constant) And Not Defined(M::Bar, #PB_Procedure)", N(1)},
      {"Defined( Foo , #PB_Constant )", N(1)},
      {"Defined(Other, #PB_Constant)", kUnknown},
      // The platform's constants stay for the compiler; the program's are
      // written as their values.
      {"#PB_Compiler_OS = #PB_OS_Windows", P("#PB_Compiler_OS = #PB_OS_Windows")},
      {"#PB_Compiler_OS = #PB_OS_Windows And #Debug",
       P("#PB_Compiler_OS = #PB_OS_Windows And 1")},
      {"#PB_Compiler_OS = #PB_OS_Windows And #Off", N(0)},
      {"#Debug Or #PB_Compiler_64Bit", N(1)},
      {"(#PB_Compiler_64Bit)", P("(#PB_Compiler_64Bit)")},
      {"Not  #PB_Compiler_64Bit", P("Not  #PB_Compiler_64Bit")},
      {"-#PB_Compiler_Version", P("-#PB_Compiler_Version")},
      {"Bool(#PB_Compiler_64Bit) * #A", P("Bool(#PB_Compiler_64Bit) * 41")},
      {"#PB_Compiler_Version >= #Min", P("#PB_Compiler_Version >= (-5)")},
      {"#PB_Compiler_Version >= 600 Or SizeOf(x)", kUnknown},
      // Written as they stand, only the program's constants replaced.
      {"#PB_Compiler_Version >= $258 And (#PB_Compiler_OS = #PB_OS_Linux Or #False)",
       P("#PB_Compiler_Version >= $258 And (#PB_Compiler_OS = #PB_OS_Linux Or #False)")},
      {"(1 + 2) * #PB_Compiler_64Bit", P("(1 + 2) * #PB_Compiler_64Bit")},
      {"Not Not -~#PB_Compiler_64Bit", P("Not Not -~#PB_Compiler_64Bit")},
      {"#A + 1 > #PB_Compiler_Version", P("41 + 1 > #PB_Compiler_Version")},
      {"'a' < #PB_Compiler_Version", P("'a' < #PB_Compiler_Version")},
      {"#PB_Compiler_OS + \"x\"", kUnknown},
  };
  for (const auto& c : cases) ExpectValue(c.expression, names, c.expected);
}

// The alternatives of a value, by platform: what each platform gets.
std::map<unsigned, std::string> ByPlatform(const Value& value) {
  std::map<unsigned, std::string> out;
  for (const Alternative& a : value.alternatives) {
    for (unsigned p : {kWindows, kLinux, kMac}) {
      // One alternative may cover several platforms, so it is entered once for each platform whose
      // bit its place has. A platform that no alternative covers gets no entry, and the comparison
      // with the expected map then fails.
      if ((PlatformSet::Of(a.place) & p) == 0) continue;
      EXPECT_EQ(out.count(p), 0u) << "two alternatives for one platform";
      const Scalar& s = a.value;
      // Each kind but the number has a prefix, so the number 1 and the string "1" cannot be taken
      // for each other in the map.
      out[p] = s.kind == Scalar::kNumber     ? std::to_string(s.number)
               : s.kind == Scalar::kPlatform ? "platform: " + s.text
               : s.kind == Scalar::kString   ? "string: " + s.text
                                             : "unknown";
    }
  }
  return out;
}

// Each platform's result comes from that platform's own operand values. For "#CompileWindows |
// #CompileMac" this gives 1 | 0 on Windows, 0 | 0 on Linux and 0 | 1 on Mac. Operands are thus
// paired only where their places meet; a Windows value combined with a Linux one would add results
// that belong to no platform.
TEST(EvaluateConstant, ValuesPerPlatform) {
  PlatformSet places;
  TableNames names;
  // As a flags file under CompilerSelect #PB_Compiler_OS sets them.
  const auto flag = [](unsigned where) {
    // Three alternatives, one per platform, even though two of them are 0. The input is left
    // unmerged, so any sharing found in a result comes from the folding.
    Value v;
    for (unsigned p : {kWindows, kLinux, kMac})
      v.alternatives.push_back({p, Scalar::Number(p == where ? 1 : 0)});
    return v;
  };
  names.constants["COMPILEWINDOWS"] = flag(kWindows);
  names.constants["COMPILEMAC"] = flag(kMac);
  // A string this time, with one alternative spanning two platforms: Linux and Mac share "/" while
  // Windows has its own.
  Value separator;
  separator.alternatives.push_back({kWindows, Scalar::String("\\")});
  separator.alternatives.push_back({kLinux | kMac, Scalar::String("/")});
  names.constants["SEPARATOR"] = separator;
  names.constants["ONE"] = Value::Of(Scalar::Number(1));

  const struct {
    std::string_view expression;
    // Where the expression stands. Platforms outside it must be absent from the result, not merely
    // unknown, as the maps are compared whole.
    Place place;
    std::map<unsigned, std::string> expected;
  } cases[] = {
      {"#CompileWindows | #CompileMac", kAllPlaces,
       {{kWindows, "1"}, {kLinux, "0"}, {kMac, "1"}}},
      {"Not #CompileWindows", kAllPlaces, {{kWindows, "0"}, {kLinux, "1"}, {kMac, "1"}}},
      {"#CompileWindows And #CompileMac", kAllPlaces,
       {{kWindows, "0"}, {kLinux, "0"}, {kMac, "0"}}},
      {"\"..\" + #Separator + \"Common.pb\"", kAllPlaces,
       {{kWindows, "string: ..\\Common.pb"}, {kLinux, "string: ../Common.pb"},
        {kMac, "string: ../Common.pb"}}},
      {"#CompileWindows And #PB_Compiler_64Bit", kAllPlaces,
       {{kWindows, "platform: 1 And #PB_Compiler_64Bit"}, {kLinux, "0"}, {kMac, "0"}}},
      {"#One + #CompileMac", kAllPlaces, {{kWindows, "1"}, {kLinux, "1"}, {kMac, "2"}}},
      // Taken where the statement stands: under a Linux branch only Linux's.
      {"#CompileWindows", kLinux, {{kLinux, "0"}}},
      {"1 + 1", kLinux | kMac, {{kLinux, "2"}, {kMac, "2"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.expression));
    const Evaluation e = EvaluateConstant(c.expression, names, places, c.place);
    EXPECT_TRUE(e.parsed);
    EXPECT_EQ(ByPlatform(e.value), c.expected);
  }
  // Equal values share one alternative, so that a condition the same on
  // several platforms is one place.
  const Evaluation either =
      EvaluateConstant("#CompileWindows | #CompileMac", names, places, kAllPlaces);
  // Windows and Mac both give 1 and Linux gives 0, so three platforms come down to two
  // alternatives.
  EXPECT_EQ(either.value.alternatives.size(), 2u);
}

// Values with many alternatives: combined pairwise, never more than the
// bound, and an unknown value when the bound is passed.
TEST(EvaluateConstant, ManyAlternativesStayBounded) {
  PlatformSet places(/*platforms=*/30);
  TableNames names;
  Value wide;
  // Platform i has bit i and the value i, so the thirty places do not overlap and no two values
  // are equal.
  for (unsigned i = 0; i < 30; ++i) wide.alternatives.push_back({1u << i, Scalar::Number(i)});
  names.constants["WIDE"] = wide;
  // On platform i the sum would be i + 2i + i = 4i, thirty different numbers that cannot share an
  // alternative. The checks below expect a single unknown value in their place.
  const Evaluation e = EvaluateConstant("#Wide + #Wide * 2 + #Wide", names, places);
  ASSERT_TRUE(e.parsed);
  EXPECT_LE(e.value.alternatives.size(), kMostAlternatives);
  EXPECT_EQ(e.value.alternatives.size(), 1u);
  EXPECT_EQ(e.value.alternatives[0].value.kind, Scalar::kUnknown);
  // A condition that is the same on all of them is decided at once.
  const Evaluation same = EvaluateConstant("#Wide >= 0", names, places);
  // The values run from 0 to 29, so the comparison gives 1 on each platform and the thirty equal
  // results merge into one.
  ASSERT_EQ(same.value.alternatives.size(), 1u);
  EXPECT_EQ(same.value.alternatives[0].value.number, 1);
}

// Hostile sizes: each must come out (no crash, no deep recursion), and the
// cost stay linear.
TEST(EvaluateConstant, HostileShapes) {
  TableNames names;
  OnePlace places;
  const std::string long_text(100000, 'x');
  {
    const Evaluation e = EvaluateConstant("\"" + long_text + "\" + \"!\"", names, places);
    ASSERT_EQ(e.value.alternatives[0].value.kind, Scalar::kString);
    EXPECT_EQ(e.value.alternatives[0].value.text.size(), 100001u);
  }
  {
    // Nesting past the depth limit costs the value but not the parse: the closing parentheses
    // still have to be matched for parsed to be true. The ten levels tried afterwards are within
    // the limit and fold to 1.
    std::string deep(100000, '(');
    deep += "1" + std::string(100000, ')');
    const Evaluation e = EvaluateConstant(deep, names, places);
    EXPECT_TRUE(e.parsed);
    EXPECT_EQ(e.value.alternatives[0].value.kind, Scalar::kUnknown);
    const Evaluation shallow = EvaluateConstant("((((((((((1))))))))))", names, places);
    EXPECT_EQ(shallow.value.alternatives[0].value.number, 1);
  }
  {
    // One leading 1 and 50000 additions make 50001. A chain of equal operators is long but not
    // nested, so it must keep its value where the parentheses above lose theirs.
    std::string sum = "1";
    for (int i = 0; i < 50000; ++i) sum += "+1";
    EXPECT_EQ(EvaluateConstant(sum, names, places).value.alternatives[0].value.number, 50001);
  }
  {
    std::string nots;
    // The count is odd on purpose: an even number of Nots turns 0 back into 0, so 100001 of them
    // must give 1. A chain of prefix operators has to fold fully, however long.
    for (int i = 0; i < 100001; ++i) nots += "Not ";
    EXPECT_EQ(EvaluateConstant(nots + "0", names, places).value.alternatives[0].value.number, 1);
    // An even number of minus signs cancels out, leaving 5.
    EXPECT_EQ(EvaluateConstant(std::string(100000, '-') + "5", names, places)
                  .value.alternatives[0]
                  .value.number,
              5);
  }
  {
    // A string doubled past the bound is unknown, not a gigabyte.
    names.constants["BIG$"] = Value::Of(Scalar::String(std::string(kLongestString / 2 + 1, 'y')));
    // Each half is just over half the bound, so both together pass it by one or two characters:
    // the smallest such doubling.
    const Evaluation e = EvaluateConstant("#Big$ + #Big$", names, places);
    EXPECT_EQ(e.value.alternatives[0].value.kind, Scalar::kUnknown);
  }
}

// The precedence table stated as a rule about parentheses: a random
// expression tree written with only the parentheses the table needs (a
// child binding less tightly than its operator, or as tightly on the
// right) must fold to the tree's own value.
struct Tree {
  int op = -1;  // -1: a number leaf; else an index into kOps
  // Used by leaves only; left and right are used by operators only.
  std::int64_t number = 0;
  // Indices into the vector that holds the nodes, not pointers, since the vector moves its
  // elements as it grows.
  int left = -1, right = -1;
};
// An operator with two operands, as the check's own precedence table lists it. The levels matter
// only by comparison with each other.
struct OracleOp {
  std::string_view text;
  int level;  // 8: tightest ... 1: loosest
};
// Kept apart from the table used by the folding, so that an error there is not repeated here. A
// change to the language's precedence has to be made in both.
constexpr OracleOp kOps[] = {
    {"<<", 7}, {">>", 7}, {"%", 7}, {"!", 7}, {"|", 6}, {"&", 6}, {"*", 5}, {"/", 5},
    {"+", 4},  {"-", 4},  {"<", 3}, {"=", 3}, {"<>", 3}, {">=", 3}, {"And", 1}, {"Or", 1},
    {"XOr", 1},
};

// The tree's value by plain recursion, with no text or precedence involved. Empty means undefined:
// a division by zero, a shift outside 0..63 or a result beyond 64 bits, here or in any subtree.
std::optional<std::int64_t> OracleValue(const std::vector<Tree>& trees, int at) {
  const Tree& t = trees[at];
  if (t.op < 0) return t.number;
  const auto a = OracleValue(trees, t.left), b = OracleValue(trees, t.right);
  // Both sides must have a value, even for And and Or. A tree for 0 And (1 / 0) is therefore empty
  // here while the folding gives 0, a difference the test has to allow for.
  if (!a || !b) return std::nullopt;
  const std::string_view op = kOps[t.op].text;
  // In 128 bits the sum, difference or product of two 64-bit numbers is exact, and so is INT64_MIN
  // / -1. Overflow can then be seen in the range check at the end instead of being undefined
  // behaviour.
  const __int128 x = *a, y = *b;
  __int128 r;
  if (op == "<<" || op == ">>") {
    // Must come before the shift, which C++ leaves undefined for a count that is negative or 64
    // and more.
    if (y < 0 || y > 63) return std::nullopt;
    // Shifted as unsigned 64 bits and then read as signed: bits pushed out at the top are dropped
    // and do not count as overflow, so 1 << 63 is INT64_MIN. The right shift works on the signed
    // number and keeps its sign, -8 >> 1 being -4.
    r = op == "<<" ? static_cast<std::int64_t>(static_cast<std::uint64_t>(*a) << *b) : *a >> *b;
  } else if (op == "%" || op == "/") {
    if (y == 0) return std::nullopt;
    r = op == "%" ? x % y : x / y;
  } else if (op == "!") r = x ^ y;
  else if (op == "|") r = x | y;
  else if (op == "&") r = x & y;
  else if (op == "*") r = x * y;
  else if (op == "+") r = x + y;
  else if (op == "-") r = x - y;
  else if (op == "<") r = x < y;
  else if (op == "=") r = x == y;
  else if (op == "<>") r = x != y;
  else if (op == ">=") r = x >= y;
  else if (op == "And") r = x != 0 && y != 0;
  else if (op == "Or") r = x != 0 || y != 0;
  else r = (x != 0) != (y != 0);
  if (r > INT64_MAX || r < INT64_MIN) return std::nullopt;
  return static_cast<std::int64_t>(r);
}

// A leaf ranks above every operator, so a number is never put in parentheses.
int LevelOf(const std::vector<Tree>& trees, int at) {
  return trees[at].op < 0 ? 9 : kOps[trees[at].op].level;
}

std::string Written(const std::vector<Tree>& trees, int at) {
  const Tree& t = trees[at];
  if (t.op < 0) return std::to_string(t.number);
  const int level = kOps[t.op].level;
  std::string left = Written(trees, t.left), right = Written(trees, t.right);
  // Two comparisons side by side would be a chain the compiler may refuse:
  // the oracle writes them apart.
  if (LevelOf(trees, t.left) < level || (level == 3 && LevelOf(trees, t.left) == 3))
    left = "(" + left + ")";
  // Equal levels need parentheses on the right, because the text is read from the left: 12 - (4 -
  // 2) is 10, but without them it would be (12 - 4) - 2 = 6. On the left an equal level reads
  // correctly as it stands, apart from comparisons.
  if (LevelOf(trees, t.right) <= level) right = "(" + right + ")";
  return left + " " + std::string(kOps[t.op].text) + " " + right;
}

TEST(EvaluateConstant, PrecedenceAgainstExpressionTrees) {
  // A fixed seed, so a failing expression turns up again on the next run.
  std::mt19937 random(20270104);
  TableNames names;
  OnePlace places;
  int compared = 0;
  for (int round = 0; round < 3000; ++round) {
    std::vector<Tree> trees;
    // Builds a tree of up to five operators over numbers 0..9.
    std::function<int(int)> build = [&](int depth) {
      Tree t;
      // Depth 0 forces a leaf, which ends the recursion; above it one node in three is a leaf, so
      // the trees vary in shape.
      if (depth == 0 || random() % 3 == 0) {
        t.number = static_cast<std::int64_t>(random() % 10);
      } else {
        t.op = static_cast<int>(random() % std::size(kOps));
        t.left = build(depth - 1);
        t.right = build(depth - 1);
      }
      // Added after its children, so the node's index is the last one. It is filled as a local
      // until then, because building the children grows the vector and would invalidate a
      // reference into it.
      trees.push_back(t);
      return static_cast<int>(trees.size()) - 1;
    };
    const int root = build(4);
    const std::string text = Written(trees, root);
    const std::optional<std::int64_t> expected = OracleValue(trees, root);
    const Evaluation e = EvaluateConstant(text, names, places);
    ASSERT_TRUE(e.parsed) << text;
    const Scalar& s = e.value.alternatives[0].value;
    if (expected) {
      ASSERT_EQ(s.kind, Scalar::kNumber) << text;
      ASSERT_EQ(s.number, *expected) << text;
      ++compared;
    } else {
      // A division by zero or a shift out of range somewhere: unknown,
      // unless an And / Or side decided alone.
      if (s.kind == Scalar::kNumber) {
        EXPECT_TRUE(text.find("And") != std::string::npos || text.find("Or") != std::string::npos)
            << text;
      }
    }
  }
  // Guards against a hollow pass: if most trees were undefined, the loop would compare hardly any
  // numbers and still succeed.
  EXPECT_GT(compared, 2000);
}

}  // namespace
}  // namespace quorvane::compiler_reading
