// Putting a new list into the declare file so that, whatever happens, the
// file holds either its old bytes or the whole new list: the one file the
// program writes into a user's project is never left cut or lost.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/declare_file/declare_file_calls.h"

namespace quorvane {

enum class DeclareFileResult {
  kWritten,     // the file now holds the text
  kUnchanged,   // it held exactly the text already and was not touched
  kNotOpened,   // it could not be opened for writing, or no file can be made beside it
  kNotWritten,  // the new bytes could not all be stored; the file is as it was
  kNotAList,    // it holds something other than a declare list and was left alone
};

// The temporary file beside the declare file: a hidden name no user file
// has, of one length whatever the declare file's name, which may itself be
// as long as the system allows: kTemporaryMark, eight hexadecimal digits of
// a hash of the declare file's name (see TemporaryPrefix), '-' and six
// letters and digits chosen at random.
inline constexpr std::string_view kTemporaryMark = ".quorvane-";
inline constexpr std::size_t kTemporaryNameLength = kTemporaryMark.size() + 8 + 1 + 6;

// What the temporary files of the declare file named name (its file-name
// part) begin with: kTemporaryMark, the hash and '-'. The hash is of the
// name with ASCII letters in lower case, as Windows takes the name.
std::string TemporaryPrefix(std::string_view name);

// A temporary file that no run holds, unchanged for this long, is one a
// killed run left. A run holds its own from right after it creates it: the
// time covers that moment.
inline constexpr std::int64_t kStaleTemporarySeconds = 10;

// Writes text into the declare file at path. A regular file is replaced in
// one step by a new file written beside it (beside a link's target, for a
// link), after the checks that it may be written and holds a declare list,
// and keeps its permission bits or attributes. A device or pipe is written
// in place, unchecked; a pipe that nobody reads is not opened. Before a new
// file is made, the temporary files of this declare file that killed runs
// left beside it are removed.
// Every file call goes through calls.
DeclareFileResult WriteDeclareFile(const std::string& path, std::string_view text,
                                   DeclareFileCalls& calls = SystemDeclareFileCalls());

// What WriteDeclareFile would do, found by the same checks without writing
// anything: kUnchanged when the file holds text already; kWritten when it
// would be written (it holds another list, or there is no file yet, or it is
// a device or pipe), and then *now gets the bytes it holds (none where
// there is no file or a device); kNotOpened or kNotAList when the write
// would be refused. Whether the directory takes a new file is not tried,
// since trying makes one.
DeclareFileResult ProbeDeclareFile(const std::string& path, std::string_view text,
                                   std::string* now,
                                   DeclareFileCalls& calls = SystemDeclareFileCalls());

}  // namespace quorvane
