/*
 * Checks that KeywordOf tells a statement by its first word and what follows it. One test goes
 * through statements as they are written, with near misses among them; the other goes through the
 * keyword table itself, so a row added there is tried without a new case here.
 */
#include "core/compiler_reading/reading_keywords.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace quorvane::compiler_reading {
namespace {

using Action = KeywordAction;

// What a statement does is told by its first word and what follows it, in
// any letter case; a longer word, or one that merely begins so, does
// nothing.
TEST(KeywordOf, TheStatementsFirstWordAndWhatFollows) {
  // An action of nullopt means that KeywordOf must return nullptr.
  struct Case {
    std::string_view statement;
    std::optional<Action> action;
  };
  // Several rows can begin alike, and what follows decides. "DeclareModule M" is tried against
  // DECLARE first, which fails because M is neither a blank nor a dot, and then matches
  // DECLAREMODULE. "ProcedureCD X()" fails for every kind: after C comes D, and after the empty
  // kind comes C. "Runtime" may end the text, but "Procedure" may not, as its header has to
  // follow.
  const Case cases[] = {
      {"Procedure X()", Action::kProcedure},
      {"procedurecdll.i X()", Action::kProcedure},
      {"ProcedureDLL\tX()", Action::kProcedure},
      {"ProcedureC. s X()", Action::kProcedure},
      {"ProcedureReturn x", std::nullopt},
      {"ProcedureIndex = 1", std::nullopt},
      {"ProcedureCD X()", std::nullopt},
      {"Procedure", std::nullopt},
      {"Runtime Procedure X()", Action::kRuntime},
      {"Runtime", Action::kRuntime},
      {"RuntimeX = 1", std::nullopt},
      {"Declare.s X()", Action::kDeclare},
      {"DECLARECDLL X()", Action::kDeclare},
      {"Declare", std::nullopt},
      {"Declared = 1", std::nullopt},
      {"DeclareModule M", Action::kDeclareModule},
      {"EndDeclareModule", Action::kEndDeclareModule},
      {"XIncludeFile\"a.pbi\"", Action::kXIncludeFile},
      {"includefile #PB_Compiler_FilePath + \"a\"", Action::kIncludeFile},
      {"IncludePath \"inc\"", Action::kIncludePath},
      {"IncludeBinary \"a.png\"", std::nullopt},
      {"Module M", Action::kModule},
      {"ModuleEx::Set()", std::nullopt},
      {"UseModule M", Action::kUseModule},
      {"unusemodule M", Action::kUnuseModule},
      {"UseModuleX()", std::nullopt},
      {"Enumeration 1 Step 2", Action::kEnumeration},
      {"EnumerationBinary Flags", Action::kEnumerationBinary},
      {"EndEnumeration", Action::kEndEnumeration},
      {"EnumerationValue = 1", std::nullopt},
      {"#X = 1", std::nullopt},
      {"EndModule", Action::kEndModule},
      {"Macro M(x)", Action::kMacro},
      {"Macros = 1", std::nullopt},
      {"EndMacro", Action::kEndMacro},
      {"CompilerIf #X", Action::kCompilerIf},
      {"CompilerElse", Action::kCompilerElse},
      {"CompilerElseIf #X", Action::kCompilerElseIf},
      {"compilerselect #X", Action::kCompilerSelect},
      {"CompilerCase 1", Action::kCompilerCase},
      {"CompilerDefault", Action::kCompilerDefault},
      {"CompilerEndIf", Action::kCompilerEndIf},
      {"CompilerEndSelect", Action::kCompilerEndSelect},
      {"CompilerEndIfX", std::nullopt},
      {"Compiler", std::nullopt},
      {"#PB_Compiler_OS", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    const ReadingKeyword* keyword = KeywordOf(c.statement);
    // This must stop the test on a mismatch: past it, a keyword that was found is sure to have an
    // action to compare with.
    ASSERT_EQ(keyword != nullptr, c.action.has_value()) << c.statement;
    if (keyword != nullptr) {
      EXPECT_EQ(keyword->action, *c.action) << c.statement;
    }
  }
}

// No row hides another: each keyword, in lower case and followed as it may
// be, is told as its own row.
TEST(KeywordOf, EveryRowIsReached) {
  for (const ReadingKeyword& row : kReadingKeywords) {
    std::string lower;
    // Setting bit 5 makes a capital A to Z lower case, 0x41 to 0x61 for A.
    for (const char c : row.spelling) lower += static_cast<char>(c | 0x20);
    const std::string follows = row.follow == Follow::kKindAndHeader ? ".s X()" : " X";
    // The addresses are compared, so a different row with the same action would not pass.
    EXPECT_EQ(KeywordOf(lower + follows), &row) << lower;
    // An underscore is a word byte and no procedure kind, so it spoils the match under both follow
    // rules.
    EXPECT_EQ(KeywordOf(lower + "_" + follows), nullptr) << lower;
  }
}

}  // namespace
}  // namespace quorvane::compiler_reading
