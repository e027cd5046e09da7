// Putting a new list into the declare file so that, whatever happens, the
// file holds either its old bytes or the whole new list: the one file the
// program writes into a user's project is never left cut or lost.
#pragma once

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

// The temporary file beside the declare file: a hidden name no user file has,
// ".<name>" + kTemporaryMark + six letters and digits.
inline constexpr std::string_view kTemporaryMark = ".quorvane-";

// Writes text into the declare file at path. A regular file is replaced in
// one step by a new file written beside it (beside a link's target, for a
// link), after the checks that it may be written and holds a declare list,
// and keeps its permission bits or attributes. A device or pipe is written
// in place, unchecked; a pipe that nobody reads is not opened.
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
