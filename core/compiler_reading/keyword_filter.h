// Finding the next place where a statement of interest to the compiler-rules
// reading may stand: one pass for all of its keywords, so that the lines
// without any of them are passed over at little more than the cost of the
// default reading's search for one keyword.
#pragma once

#include <cstddef>
#include <string_view>

#include "core/compiler_reading/reading_keywords.h"

namespace quorvane::compiler_reading {

// Position (0-based) of the first place at or after from where the searched
// part of a keyword (see reading_keywords.h) looked for in `places` stands
// in text, in any letter case, such that the keyword's row stands there as
// a word: so that a statement the reading looks at may begin with it.
// npos when there is none. A line without such a place holds no such
// statement; EndProcedure, ProcedureReturn, #PB_Compiler_OS, ModuleEx and
// IncludeBinary are passed over, which are most of the places the searched
// parts stand.
std::size_t FindReadingKeyword(std::string_view text, std::size_t from,
                               unsigned places = kEveryPlace);

// Where in [from, to) the first '#' stands that may begin a constant's
// definition (see kDefinitionLines); npos when none does.
std::size_t FindConstantDefinition(std::string_view text, std::size_t from, std::size_t to);

// The search a processor without AVX2 runs, which passes over most places
// without looking at them.
std::size_t FindReadingKeywordSkipping(std::string_view text, std::size_t from,
                                       unsigned places = kEveryPlace);

// The search place by place: the tests hold the others against it.
std::size_t FindReadingKeywordPlain(std::string_view text, std::size_t from,
                                    unsigned places = kEveryPlace);

}  // namespace quorvane::compiler_reading
