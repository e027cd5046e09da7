#include "core/compiler_reading/constant_table.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "core/compiler_reading/defined_types.h"
#include "tests/support/platform_places.h"

namespace quorvane::compiler_reading {
namespace {

using test_places::kLinux;
using test_places::kMac;
using test_places::kWindows;
using test_places::PlatformSet;

// What an expression is on each platform: a number, "s:" and a string, or
// "?" when unknown.
std::map<unsigned, std::string> On(ConstantTable& table, std::string_view expression,
                                   Place place = kAllPlaces) {
  std::map<unsigned, std::string> out;
  const Evaluation e = table.Evaluate(expression, place);
  for (const Alternative& a : e.value.alternatives) {
    for (unsigned p : {kWindows, kLinux, kMac}) {
      if ((PlatformSet::Of(a.place) & p) == 0) continue;
      EXPECT_EQ(out.count(p), 0u) << expression << ": two values on one platform";
      out[p] = a.value.kind == Scalar::kNumber   ? std::to_string(a.value.number)
               : a.value.kind == Scalar::kString ? "s:" + a.value.text
                                                 : "?";
    }
  }
  return out;
}
std::map<unsigned, std::string> Everywhere(std::string value) {
  return {{kWindows, value}, {kLinux, value}, {kMac, value}};
}
std::map<unsigned, std::string> Each(std::string windows, std::string linux, std::string mac) {
  return {{kWindows, windows}, {kLinux, linux}, {kMac, mac}};
}

// A flags file as real cross-platform projects write it: under
// CompilerSelect #PB_Compiler_OS, each case defines every switch.
void FlagsFile(ConstantTable& table) {
  const struct {
    unsigned place;
    std::string_view windows, linux, mac, separator;
  } cases[] = {
      {kWindows, "1", "0", "0", "\"\\\""},
      {kLinux, "0", "1", "0", "\"/\""},
      {kMac, "0", "0", "1", "\"/\""},
  };
  for (const auto& c : cases) {
    table.Define("#CompileWindows", c.windows, c.place);
    table.Define("#CompileLinux", c.linux, c.place);
    table.Define("#CompileMac", c.mac, c.place);
    table.Define("#Separator", c.separator, c.place);
  }
}

TEST(ConstantTable, FlagsUnderAPlatformBranchHaveAValuePerPlatform) {
  PlatformSet places;
  ConstantTable table(places);
  // Before the flags file, a flag is not defined yet.
  EXPECT_EQ(On(table, "#CompileWindows"), Everywhere("?"));
  FlagsFile(table);
  EXPECT_EQ(On(table, "#CompileWindows"), Each("1", "0", "0"));
  EXPECT_EQ(On(table, "#CompileWindows | #CompileMac"), Each("1", "0", "1"));
  EXPECT_EQ(On(table, "Not #SpiderBasic"), Everywhere("?"));
  EXPECT_EQ(On(table, "\"..\" + #Separator + \"DialogManager\""),
            Each("s:..\\DialogManager", "s:../DialogManager", "s:../DialogManager"));
  // Under a Linux branch, only Linux's value counts.
  EXPECT_EQ(On(table, "#CompileLinux", kLinux), (std::map<unsigned, std::string>{{kLinux, "1"}}));
  // A flag defined on Windows only is not defined elsewhere.
  table.Define("#WindowsOnly", "5", kWindows);
  EXPECT_EQ(On(table, "#WindowsOnly"), Each("5", "?", "?"));
}

TEST(ConstantTable, DefinitionsInCompileOrder) {
  const struct {
    std::string_view name, expression;
    unsigned place;
    Definition outcome;
  } steps[] = {
      {"#A", "1", kAllPlaces, Definition::kDefined},
      {"#A", "2 - 1", kAllPlaces, Definition::kSameAgain},
      {"#A", "2", kAllPlaces, Definition::kClash},
      {"#B", "#A + 1", kAllPlaces, Definition::kDefined},
      {"#P", "10", kWindows, Definition::kDefined},
      {"#P", "20", kLinux | kMac, Definition::kDefined},  // a place apart: no clash
      {"#P", "20", kMac, Definition::kSameAgain},
      {"#P", "30", kWindows | kLinux, Definition::kClash},
      // A cycle cannot form in compile order: the first names a constant
      // not defined yet.
      {"#C1", "#C2", kAllPlaces, Definition::kDefined},
      {"#C2", "#C1", kAllPlaces, Definition::kDefined},
      {"#Name$", "\"x\" + #A", kAllPlaces, Definition::kDefined},
  };
  PlatformSet places;
  ConstantTable table(places);
  for (const auto& s : steps)
    EXPECT_EQ(table.Define(s.name, s.expression, s.place), s.outcome) << s.name << s.expression;
  EXPECT_EQ(On(table, "#A"), Everywhere("1"));  // the first value kept
  EXPECT_EQ(On(table, "#B"), Everywhere("2"));
  EXPECT_EQ(On(table, "#P"), Each("10", "20", "20"));
  EXPECT_EQ(On(table, "#C1 + #C2"), Everywhere("?"));
  EXPECT_EQ(On(table, "#name$"), Everywhere("s:x1"));
  // A value stands in a platform condition as a number, not as its
  // definition wrote it ("1 + 1 * ..." would be another condition).
  table.Define("#Sum", "1 + 1", kAllPlaces);
  const Evaluation e = table.Evaluate("#Sum * #PB_Compiler_Version > 1000", kAllPlaces);
  ASSERT_EQ(e.value.alternatives.size(), 1u);
  EXPECT_EQ(e.value.alternatives[0].value.text, "2 * #PB_Compiler_Version > 1000");
  EXPECT_EQ(On(table, "#Name"), Everywhere("?"));
}

TEST(ConstantTable, UnderAnUndecidedBranchUnknownAfterIt) {
  PlatformSet places;
  ConstantTable table(places);
  table.Define("#Known", "1", kAllPlaces);
  table.DefineUnknown("#Maybe", kAllPlaces);
  table.DefineUnknown("#Known", kAllPlaces);  // defined already: stays
  EXPECT_EQ(On(table, "#Maybe"), Everywhere("?"));
  EXPECT_EQ(On(table, "Defined(Maybe, #PB_Constant)"), Everywhere("?"));
  EXPECT_EQ(On(table, "#Known"), Everywhere("1"));
  // Perhaps defined on Windows, surely not on the others.
  table.NoteProgramConstant("#Half");
  table.DefineUnknown("#Half", kWindows);
  EXPECT_EQ(On(table, "Defined(Half, #PB_Constant)"), Each("?", "0", "0"));
}

TEST(ConstantTable, DefaultsThatABuildMayGiveFromOutside) {
  // CompilerIf Defined(DEMO, #PB_Constant) = 0 : #DEMO = 0 : CompilerEndIf,
  // the definition seen when its file is read.
  const std::string_view condition = "Defined(DEMO, #PB_Constant) = 0";
  {
    PlatformSet places;
    ConstantTable table(places);
    table.NoteProgramConstant("DEMO");
    EXPECT_EQ(On(table, condition), Everywhere("1"));
    EXPECT_EQ(table.Define("#DEMO", "0", kAllPlaces), Definition::kDefined);
    EXPECT_EQ(On(table, "#DEMO"), Everywhere("0"));
    EXPECT_EQ(On(table, condition), Everywhere("0"));
  }
  {
    PlatformSet places;
    ConstantTable table(places);
    table.Give("DEMO", Scalar::Number(1));
    EXPECT_EQ(On(table, condition), Everywhere("0"));
    EXPECT_EQ(On(table, "#DEMO"), Everywhere("1"));
  }
  {
    // The IDE gives some builds constants of its own: whether this one has
    // them is not known, even where the program defines a default.
    PlatformSet places;
    ConstantTable table(places);
    table.NoteProgramConstant("PB_Editor_CreateExecutable");
    EXPECT_EQ(On(table, "Defined(PB_Editor_CreateExecutable, #PB_Constant)"), Everywhere("?"));
    table.Give("PB_Editor_CreateExecutable", Scalar::Number(1));
    EXPECT_EQ(On(table, "Defined(PB_Editor_CreateExecutable, #PB_Constant)"), Everywhere("1"));
  }
  {
    // Never defined by the program: perhaps one of the compiler's.
    PlatformSet places;
    ConstantTable table(places);
    EXPECT_EQ(On(table, condition), Everywhere("?"));
    EXPECT_EQ(On(table, "Defined(PB_Compiler_OS, #PB_Constant)"), Everywhere("1"));
  }
}

TEST(ConstantTable, GivenConstantsWinOverTheSource) {
  PlatformSet places;
  ConstantTable table(places);
  table.Give("#CompileWindows", Scalar::Number(1));
  table.Give("BUILD_DIRECTORY", Scalar::String("..\\Build\\x64\\ide\\"));
  EXPECT_EQ(table.Define("#CompileWindows", "1", kWindows), Definition::kSameAgain);
  EXPECT_EQ(table.Define("#CompileWindows", "0", kLinux), Definition::kClashWithGiven);
  EXPECT_EQ(On(table, "#CompileWindows"), Everywhere("1"));
  EXPECT_EQ(On(table, "#BUILD_DIRECTORY + \"x\""), Everywhere("s:..\\Build\\x64\\ide\\x"));
  // A later one replaces an earlier one of the same name.
  table.Give("#CompileWindows", Scalar::Number(0));
  EXPECT_EQ(On(table, "#CompileWindows"), Everywhere("0"));
}

TEST(ConstantTable, ModuleScopes) {
  PlatformSet places;
  ConstantTable table(places);
  table.Give("Given", Scalar::Number(7));
  table.Define("#Main", "1", kAllPlaces);
  table.OpenDeclareModule("Mod", kAllPlaces);
  table.Define("#Pub", "2", kAllPlaces);
  EXPECT_EQ(On(table, "#Main"), Everywhere("?"));
  table.CloseModule();
  table.OpenModule("Mod");
  table.Define("#Priv", "3", kAllPlaces);
  const struct {
    std::string_view expression, value;
  } inside[] = {
      {"#Pub + #Priv", "5"},
      {"#Main", "?"},
      // The main code's constant is the program's, so not the compiler's:
      // not defined here.
      {"Defined(Main, #PB_Constant)", "0"},
      {"Defined(Pub, #PB_Constant)", "1"},
      // Whether a module sees a constant given from outside is not known.
      {"#Given", "?"},
      {"Defined(Given, #PB_Constant)", "?"},
      {"Mod::#Pub", "2"},
  };
  for (const auto& c : inside) EXPECT_EQ(On(table, c.expression), Everywhere(std::string(c.value)))
      << c.expression;
  table.CloseModule();
  const struct {
    std::string_view expression, value;
  } outside[] = {
      {"#Pub", "?"},
      {"#Priv", "?"},
      {"Mod::#Pub", "2"},
      {"MOD::#pub", "2"},
      {"Mod::#Priv", "?"},
      {"Defined(Mod::Pub, #PB_Constant)", "1"},
      {"#Given + #Main", "8"},
  };
  for (const auto& c : outside) EXPECT_EQ(On(table, c.expression), Everywhere(std::string(c.value)))
      << c.expression;
  table.UseModule("Mod");
  EXPECT_EQ(On(table, "#Pub"), Everywhere("2"));
  EXPECT_EQ(On(table, "#Priv"), Everywhere("?"));
  table.UnuseModule("mod");
  EXPECT_EQ(On(table, "#Pub"), Everywhere("?"));
  // A module imports another's public constants with UseModule in its body.
  table.OpenModule("Other");
  EXPECT_EQ(On(table, "#Pub"), Everywhere("?"));
  table.UseModule("Mod");
  EXPECT_EQ(On(table, "#Pub"), Everywhere("2"));
  table.CloseModule();
  EXPECT_EQ(On(table, "#Pub"), Everywhere("?"));
}

// Enumeration blocks, each a statement and its items ("#Name" or
// "#Name = expression"), and the values the items get.
TEST(ConstantTable, Enumerations) {
  struct Block {
    std::string_view rest;
    bool binary;
    std::vector<std::string_view> items;
  };
  const struct {
    std::vector<Block> blocks;
    std::string_view expression;
    std::string_view value;
  } cases[] = {
      {{{"", false, {"#A", "#B", "#C"}}}, "#A * 100 + #B * 10 + #C", "12"},
      {{{"20 Step 3", false, {"#A", "#B", "#C"}}}, "#C", "26"},
      {{{"5 step -1", false, {"#A", "#B"}}}, "#B", "4"},
      {{{"", false, {"#A", "#B = 15", "#C"}}}, "#C", "16"},
      {{{"Gadget", false, {"#A", "#B", "#C"}},
        {"Window", false, {"#W1", "#W2"}},
        {"Gadget", false, {"#D"}}},
       "#D * 10 + #W2",
       "31"},
      {{{"Gadget 10 Step 5", false, {"#A"}}, {"Gadget", false, {"#B"}}}, "#B", "15"},
      {{{"", true, {"#F1", "#F2", "#F3", "#F4"}}}, "#F4", "8"},
      {{{"", true, {"#F1", "#F2 = 32", "#F3"}}}, "#F3", "64"},
      {{{"", true, {"#F1 = 5", "#F2"}}}, "#F2", "?"},
      {{{"", false, {"#A", "#B", "#C"}}}, "#PB_Compiler_EnumerationValue", "3"},
      {{{"#PB_Compiler_EnumerationValue", false, {"#A"}}}, "#A", "0"},
      {{{"", false, {"#A", "#B"}}, {"#PB_Compiler_EnumerationValue", false, {"#C"}}}, "#C", "2"},
      {{{"SizeOf(Integer)", false, {"#A", "#B"}}}, "#B", "?"},
      {{{"(2) Step 2", false, {"#A", "#B"}}}, "#B", "4"},
      {{{"Gadget", false, {"#A"}}}, "Defined(Gadget, #PB_Enumeration) * 2 + "
                                      "Defined(Window, #PB_Enumeration)", "2"},
  };
  for (const auto& c : cases) {
    PlatformSet places;
    ConstantTable table(places);
    for (const Block& b : c.blocks) {
      table.OpenEnumeration(b.rest, b.binary, kAllPlaces);
      for (std::string_view item : b.items) {
        const std::size_t equals = item.find('=');
        const std::string_view name = item.substr(0, item.find(' '));
        table.EnumerationItem(name, equals == std::string_view::npos ? "" : item.substr(equals + 1),
                              kAllPlaces);
      }
      table.CloseEnumeration();
    }
    EXPECT_EQ(On(table, c.expression), Everywhere(std::string(c.value)))
        << c.blocks.front().rest << " / " << c.expression;
  }
}

TEST(ConstantTable, EnumerationItemUnderAPlatformBranch) {
  // Enumeration : #A : CompilerIf Windows : #B : CompilerEndIf : #C
  PlatformSet places;
  ConstantTable table(places);
  table.OpenEnumeration("", false, kAllPlaces);
  table.EnumerationItem("#A", "", kAllPlaces);
  table.EnumerationItem("#B", "", kWindows);
  table.EnumerationItem("#C", "", kAllPlaces);
  table.EnumerationItem("#D", "", kAllPlaces, /*unknown=*/true);
  table.EnumerationItem("#E", "", kAllPlaces);
  table.CloseEnumeration();
  EXPECT_EQ(On(table, "#B"), Each("1", "?", "?"));
  EXPECT_EQ(On(table, "#C"), Each("2", "1", "1"));
  EXPECT_EQ(On(table, "#D"), Everywhere("?"));
  EXPECT_EQ(On(table, "#E"), Everywhere("?"));
}

TEST(ConstantTable, DefinedOfEachType) {
  PlatformSet places;
  ConstantTable table(places);
  const auto defined = [&](std::string_view name, std::string_view type) {
    return On(table, "Defined(" + std::string(name) + ", #" + std::string(type) + ")");
  };
  EXPECT_EQ(defined("Tools", "PB_Module"), Everywhere("0"));
  table.OpenDeclareModule("Tools", kLinux);
  table.CloseModule();
  EXPECT_EQ(defined("tools", "pb_module"), Each("0", "1", "0"));
  // A procedure: defined after its definition; before it, the declaration
  // list may declare it.
  EXPECT_EQ(defined("Helper", "PB_Procedure"), Everywhere("?"));
  table.NoteProcedure("Helper", kAllPlaces);
  EXPECT_EQ(defined("Helper", "PB_Procedure"), Everywhere("1"));
  table.OpenModule("Tools");
  EXPECT_EQ(defined("Helper", "PB_Procedure"), Everywhere("?"));
  table.CloseModule();
  for (std::string_view type : {"PB_Variable", "PB_Array", "PB_List", "PB_Map", "PB_Structure",
                                "PB_Interface", "PB_Function", "PB_OSFunction", "PB_Label",
                                "PB_Prototype", "PB_NoSuchType"})
    EXPECT_EQ(defined("Helper", type), Everywhere("?")) << type;
}

// The reference's list of Defined() types, written out here: each has a row.
TEST(DefinedTypes, EveryTypeOfTheReferenceHasARow) {
  const std::set<std::string_view> reference = {
      "PB_Constant",  "PB_Variable", "PB_Array",      "PB_List",     "PB_Map",
      "PB_Structure", "PB_Interface", "PB_Procedure", "PB_Function", "PB_OSFunction",
      "PB_Label",     "PB_Prototype", "PB_Module",    "PB_Enumeration"};
  std::set<std::string_view> rows;
  for (const DefinedTypeRow& row : DefinedTypes()) {
    rows.insert(row.constant);
    EXPECT_EQ(FindDefinedType(row.constant), &row);
  }
  EXPECT_EQ(rows, reference);
  EXPECT_NE(FindDefinedType("pb_constant"), nullptr);
  EXPECT_EQ(FindDefinedType("PB_Constants"), nullptr);
}

TEST(ConstantTable, HostileSizes) {
  PlatformSet places;
  ConstantTable table(places);
  // 100,000 constants, each from the one before.
  table.Define("#C0", "1", kAllPlaces);
  for (int i = 1; i < 100000; ++i)
    table.Define("#C" + std::to_string(i), "#C" + std::to_string(i - 1) + " + 1", kAllPlaces);
  EXPECT_EQ(On(table, "#C99999"), Everywhere("100000"));
  // A string doubled line by line stops being followed at the bound.
  table.Define("#S0$", "\"" + std::string(1000, 'x') + "\"", kAllPlaces);
  for (int i = 1; i <= 40; ++i)
    table.Define("#S" + std::to_string(i) + "$",
                 "#S" + std::to_string(i - 1) + "$ + #S" + std::to_string(i - 1) + "$",
                 kAllPlaces);
  EXPECT_EQ(On(table, "#S40$"), Everywhere("?"));
  // Copies of a long string: all the table holds stays bounded.
  table.Define("#Big$", "#S10$", kAllPlaces);  // 1,024,000 characters
  for (int i = 0; i < 200; ++i) table.Define("#Copy" + std::to_string(i) + "$", "#Big$", kAllPlaces);
  EXPECT_EQ(On(table, "Bool(#Copy0$ = #Big$)"), Everywhere("1"));
  EXPECT_EQ(On(table, "#Copy199$"), Everywhere("?"));
}

}  // namespace
}  // namespace quorvane::compiler_reading
