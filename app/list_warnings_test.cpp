#include "app/list_warnings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorvane {
namespace {

using Kind = RunWarning::Kind;

// Each kind of warning as a list's comment line, in a list of the code page
// and in one that begins with a byte-order mark: the words in that list's
// encoding, the file as its section names it, no line number.
TEST(ListWarningLines, EachKindInBothEncodings) {
  const std::vector<RunSection> sections = {{"/p/main.pb", "Declare A()"},
                                            {"/p/lib/util.pbi", ""},
                                            {"/p/other/util.pbi", "", "other/util.pbi"}};
  const std::vector<RunWarning> warnings = {
      {Kind::kConditionNotEvaluated, "/p/main.pb", 12, "CompilerIf #Demo"},
      {Kind::kUnreadableFile, "/p/lib/util.pbi", 0, ""},
      {Kind::kIncludeNotEvaluated, "/p/other/util.pbi", 3, "IncludeFile #Dir + \"a.pbi\""},
      {Kind::kMarkerNotTaken, "/p/main.pb", 40, "XIncludeFile \"d.pbi\" ; %DECLAREFILE"},
  };
  struct Case {
    bool utf8_list;
    std::string o_umlaut;  // how the words' "ö" stands in the list
  };
  for (const Case& c : {Case{false, "\xF6"}, Case{true, "\xC3\xB6"}}) {
    SCOPED_TRACE(c.utf8_list);
    EXPECT_EQ(ListWarningLines(warnings, sections, c.utf8_list),
              (std::vector<std::string>{
                  "; ACHTUNG: Bedingung nicht ausgewertet: main.pb: CompilerIf #Demo",
                  "; ACHTUNG: Datei util.pbi konnte nicht gelesen werden!",
                  "; ACHTUNG: Include-Anweisung nicht ausgewertet: other/util.pbi: "
                  "IncludeFile #Dir + \"a.pbi\"",
                  "; ACHTUNG: %DECLAREFILE hier nicht m" + c.o_umlaut +
                      "glich, als Include gelesen: main.pb: XIncludeFile \"d.pbi\" ; "
                      "%DECLAREFILE"}));
  }
}

// A file no section lists (a module's list names only the files that give
// it a line) is named by its name; a statement's bytes stay as its file
// wrote them, but for what would end the comment line or the declare list;
// the default reading's XIncludeFile hint is no line of the list.
TEST(ListWarningLines, NamesStatementsAndTheHint) {
  const std::vector<RunWarning> warnings = {
      {Kind::kConditionNotEvaluated, "C:\\p\\m\xFC.pb", 2,
       std::string("CompilerIf #A\r\n  Or #B\0x", 24)},
      {Kind::kXIncludeLinesPassed, "", 5, ""},
      {Kind::kUnreadableFile, "/p/x\ny.pbi", 0, ""},
  };
  EXPECT_EQ(ListWarningLines(warnings, {}, false),
            (std::vector<std::string>{
                "; ACHTUNG: Bedingung nicht ausgewertet: m\xFC.pb: CompilerIf #A??  Or #B?x",
                "; ACHTUNG: Datei x?y.pbi konnte nicht gelesen werden!"}));
  EXPECT_TRUE(ListWarningLines({}, {}, true).empty());
}

// The notice's line counts the program's list, which holds every warning,
// and names each declare file that holds some.
TEST(WarningsNoticeLine, CountAndFiles) {
  struct Case {
    std::vector<ListForFile> lists;
    std::string line;
  };
  const Case cases[] = {
      {{{"C:\\p\\declares.pbi", "", 0}}, ""},
      {{}, ""},
      {{{"C:\\p\\declares.pbi", "", 1}}, "1 Warnung als ACHTUNG-Zeile in declares.pbi"},
      {{{"/p/declares.pbi", "", 3}, {"/p/a_declares.pbi", "", 0}, {"/p/m/b.pbi", "", 2}},
       "3 Warnungen als ACHTUNG-Zeilen in declares.pbi, b.pbi"},
  };
  for (const Case& c : cases) EXPECT_EQ(WarningsNoticeLine(c.lists), c.line);
}

}  // namespace
}  // namespace quorvane
