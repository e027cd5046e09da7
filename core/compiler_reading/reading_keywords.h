// The words that begin the statements the compiler-rules reading looks at,
// one row each: how the word is spelled, which part of it the line search
// looks for, what may follow it, where the walk wants it and what it does.
// The line search (keyword_filter) and the walk's dispatch both read the
// rows, so a keyword is added by adding its row and handling its action.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/scan/bytes.h"

namespace quorvane::compiler_reading {

// What a statement beginning with the keyword does in the walk.
enum class KeywordAction : std::uint8_t {
  kProcedure,  // a procedure's definition: its Declare line
  kRuntime,    // Runtime Procedure X(): a definition, whose Declare does not carry it
  kDeclare,    // a Declare statement: the procedure it names is declared already
  kIncludeFile,
  kXIncludeFile,
  kIncludePath,
  kModule,
  kEndModule,
  kDeclareModule,
  kEndDeclareModule,
  kMacro,
  kEndMacro,
  kEnumeration,
  kEnumerationBinary,
  kEndEnumeration,
  kUseModule,
  kUnuseModule,
  kCompilerIf,
  kCompilerSelect,
  kCompilerElseIf,
  kCompilerElse,
  kCompilerCase,
  kCompilerDefault,
  kCompilerEndIf,
  kCompilerEndSelect,
};

// Where the walk looks for a keyword; the line search passes over the lines
// that hold none of the keywords looked for where the walk stands.
enum KeywordPlace : unsigned {
  kInEveryBranch = 1,    // in branches never compiled too: only their nesting counts there
  kInCompiledCode = 2,   // wherever code is compiled
  kWhereListed = 4,      // where a procedure's definition gives a Declare line
  kInModules = 8,        // in a DeclareModule block and in a module's body
  kEveryPlace = 15,
  // Not a keyword's place: where the line search also stops at a '#' that
  // may begin a statement (#Name = ..., an Enumeration's #Name), as the
  // program's constants are followed there.
  kDefinitionLines = 16,
};

// What must follow the spelling for the word to be the keyword.
enum class Follow : std::uint8_t {
  kWordEnd,  // no letter, digit or '_'
  // One of the procedure kinds (below), then a blank or the dot of a return
  // type: "ProcedureC.s X()", "Declare X()". ProcedureReturn is another
  // keyword, ProcedureIndex a variable.
  kKindAndHeader,
};

// The kinds of procedure, spelled the same behind Procedure and Declare
// (ProcedureCDLL, DeclareCDLL), longest first.
inline constexpr std::string_view kProcedureKinds[] = {"CDLL", "DLL", "C", ""};

struct ReadingKeyword {
  std::string_view spelling;  // in capitals, A to Z
  // The part of the spelling the line search looks for, at least four
  // letters long; rows that share it share the search's bit. Empty: the
  // keyword behind it on its line is found instead.
  std::string_view searched;
  Follow follow;
  KeywordPlace place;
  KeywordAction action;
};

// clang-format off
inline constexpr ReadingKeyword kReadingKeywords[] = {
    // spelling           searched     follow                  place            action
    {"PROCEDURE",         "PROCEDURE", Follow::kKindAndHeader, kWhereListed,    KeywordAction::kProcedure},
    // found by the Procedure behind it
    {"RUNTIME",           "",          Follow::kWordEnd,       kWhereListed,    KeywordAction::kRuntime},
    {"DECLARE",           "DECLARE",   Follow::kKindAndHeader, kInModules,      KeywordAction::kDeclare},
    {"INCLUDEFILE",       "INCLUDE",   Follow::kWordEnd,       kInCompiledCode, KeywordAction::kIncludeFile},
    {"XINCLUDEFILE",      "INCLUDE",   Follow::kWordEnd,       kInCompiledCode, KeywordAction::kXIncludeFile},
    {"INCLUDEPATH",       "INCLUDE",   Follow::kWordEnd,       kInCompiledCode, KeywordAction::kIncludePath},
    {"MODULE",            "MODULE",    Follow::kWordEnd,       kInCompiledCode, KeywordAction::kModule},
    {"ENDMODULE",         "MODULE",    Follow::kWordEnd,       kInCompiledCode, KeywordAction::kEndModule},
    {"DECLAREMODULE",     "MODULE",    Follow::kWordEnd,       kInCompiledCode, KeywordAction::kDeclareModule},
    {"ENDDECLAREMODULE",  "MODULE",    Follow::kWordEnd,       kInCompiledCode, KeywordAction::kEndDeclareModule},
    {"USEMODULE",         "MODULE",    Follow::kWordEnd,       kInCompiledCode, KeywordAction::kUseModule},
    {"UNUSEMODULE",       "MODULE",    Follow::kWordEnd,       kInCompiledCode, KeywordAction::kUnuseModule},
    {"ENUMERATION",       "ENUMERATION", Follow::kWordEnd,     kInCompiledCode, KeywordAction::kEnumeration},
    {"ENUMERATIONBINARY", "ENUMERATION", Follow::kWordEnd,     kInCompiledCode, KeywordAction::kEnumerationBinary},
    {"ENDENUMERATION",    "ENUMERATION", Follow::kWordEnd,     kInCompiledCode, KeywordAction::kEndEnumeration},
    {"MACRO",             "MACRO",     Follow::kWordEnd,       kInCompiledCode, KeywordAction::kMacro},
    {"ENDMACRO",          "MACRO",     Follow::kWordEnd,       kInCompiledCode, KeywordAction::kEndMacro},
    {"COMPILERIF",        "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerIf},
    {"COMPILERSELECT",    "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerSelect},
    {"COMPILERELSEIF",    "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerElseIf},
    {"COMPILERELSE",      "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerElse},
    {"COMPILERCASE",      "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerCase},
    {"COMPILERDEFAULT",   "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerDefault},
    {"COMPILERENDIF",     "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerEndIf},
    {"COMPILERENDSELECT", "COMPILER",  Follow::kWordEnd,       kInEveryBranch,  KeywordAction::kCompilerEndSelect},
};
// clang-format on
inline constexpr std::size_t kKeywordCount = std::size(kReadingKeywords);

// The row of the keyword that begins text as a whole word, with what may
// follow it; nullptr when none does. This tells what a statement does.
const ReadingKeyword* KeywordOf(std::string_view text);

// Whether text spells the upper-case word at at, in any letter case. Each
// candidate of the line search and each statement is tried against several
// spellings: the letters are compared four or eight at a time, the last
// load overlapping the one before it (SameLetter for each byte: bit 5 set
// in both).
inline bool SpelledAt(std::string_view text, std::size_t at, std::string_view upper) {
  const std::size_t n = upper.size();
  if (text.size() - at < n) return false;
  const char* t = text.data() + at;
  const char* u = upper.data();
  if (n < 4) {
    for (std::size_t i = 0; i < n; ++i)
      if (!SameLetter(t[i], u[i])) return false;
    return true;
  }
  if (n < 8) return FoldedQuad(t) == FoldedQuad(u) && FoldedQuad(t + n - 4) == FoldedQuad(u + n - 4);
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (FoldedWord(t + i) != FoldedWord(u + i)) return false;
  return FoldedWord(t + n - 8) == FoldedWord(u + n - 8);
}

// Whether row's keyword stands at `at` (at most text's size) in text, in
// any letter case, with what may follow it. (Whether a word byte stands
// before it is the caller's to tell.)
inline bool RowStandsAt(const ReadingKeyword& row, std::string_view text, std::size_t at) {
  if (!SpelledAt(text, at, row.spelling)) return false;
  const std::size_t after = at + row.spelling.size();
  if (row.follow == Follow::kWordEnd) return after == text.size() || !IsWordByte(text[after]);
  for (const std::string_view kind : kProcedureKinds) {
    const std::size_t end = after + kind.size();
    if (SpelledAt(text, after, kind) && end < text.size() &&
        (text[end] == ' ' || text[end] == '\t' || text[end] == '.'))
      return true;
  }
  return false;
}

}  // namespace quorvane::compiler_reading
