// Collecting the files a main file pulls in with IncludeFile lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/scan/keyword_search.h"
#include "core/text/text.h"
#include "core/default_reading/default_reading.h"
#include "core/workspace.h"

namespace quorvane {

// Is text an include line? On true, open_quote and close_quote are the
// 1-based positions of the quotes around the file name.
bool IsIncludeLine(std::string_view text, Position* open_quote, Position* close_quote);

bool IsListed(IncludeList& list, const std::string& path);

// Is text a line whose first word (after spaces and tabs) is XIncludeFile,
// in any letter case? Such a line is never an include line here, though the
// compiler follows it.
bool IsXIncludeLine(std::string_view text);

// A second scan made in the same pass over the files the walk reads, so that
// a declaration run reads each file once. Files are numbered in the order
// the walk opens them, and `opened` learns each one's size (-1: unknown);
// `line` gets each of their lines that holds keyword, with where the search
// found its first occurrence (npos where lines come without a search, see
// AsciiFoldingMatchesUpperCase: then every line comes), but for lines whose
// first keyword is this one and stands otherwise than `standing` wants;
// `failed` is told of a file whose reading failed before its end.
struct SideScan {
  std::string_view keyword;
  Standing standing;
  std::function<void(const std::string& path, std::int64_t size)> opened;
  std::function<void(std::size_t file, std::string_view line, std::size_t keyword_at)> line;
  std::function<void(std::size_t file)> failed;
  // The file changed while it was read: its lines may mix two states of it
  // (see LineReader::changed).
  std::function<void(std::size_t file)> changed;
  // The file begins with a UTF-8 byte-order mark; told at the end of its
  // read. May be left empty.
  std::function<void(std::size_t file)> marked = {};
};

// Extends the include list by the files that path includes, depth first, in
// discovery order. Files that cannot be opened are passed over silently. A
// file whose reading fails in the middle gives the includes of the lines
// read before the failure, and no more.
void CollectIncludes(const Workspace& workspace, DefaultReading& reading, const std::string& path,
                     SideScan* side = nullptr);

// Lists the main file's include tree afresh in the include list; does
// nothing and returns false unless the main file is valid.
bool RebuildIncludeList(const Workspace& workspace, DefaultReading& reading,
                        SideScan* side = nullptr);

}  // namespace quorvane
