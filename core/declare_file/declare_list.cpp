#include "core/declare_file/declare_list.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "core/scan/bytes.h"
#include "core/scan/keyword_search.h"

namespace quorvane {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The statements of conditional compilation that a declare list may carry
// around its Declare lines.
constexpr std::string_view kCompilerWords[] = {
    "COMPILERIF",     "COMPILERELSEIF", "COMPILERELSE",    "COMPILERENDIF",
    "COMPILERSELECT", "COMPILERCASE",   "COMPILERDEFAULT", "COMPILERENDSELECT",
};

// word is upper case ASCII letters.
bool StartsWithWord(std::string_view text, std::string_view word) {
  if (text.size() < word.size()) return false;
  for (std::size_t i = 0; i < word.size(); ++i)
    if (!SameLetter(text[i], word[i])) return false;
  return true;
}

constexpr std::size_t kCompareBlock = 64 * 1024;

}  // namespace

bool IsDeclareListLine(std::string_view line) {
  if (line.find('\0') != std::string_view::npos) return false;
  const std::size_t first = line.find_first_not_of(" \t");
  if (first == std::string_view::npos) return true;
  const std::string_view rest = line.substr(first);
  if (rest[0] == ';') return true;
  // The generator writes "Declare" and then whatever followed "Procedure",
  // so any word that begins with it is one of its lines.
  if (StartsWithWord(rest, "DECLARE")) return true;
  for (std::string_view word : kCompilerWords)
    if (StartsWithWord(rest, word) &&
        (rest.size() == word.size() || !IsWordByte(rest[word.size()])))
      return true;
  return false;
}

void DeclareListCheck::Feed(std::string_view block) {
  if (bom_pending_) {
    while (!block.empty() && bom_size_ < kByteOrderMark.size() &&
           block[0] == kByteOrderMark[bom_size_]) {
      bom_[bom_size_++] = block[0];
      block.remove_prefix(1);
    }
    if (block.empty() && bom_size_ < kByteOrderMark.size()) return;  // may still become the mark
    bom_pending_ = false;
    if (bom_size_ < kByteOrderMark.size()) Take({bom_, bom_size_});  // only its beginning: text
  }
  Take(block);
}

// Only a line's head decides; behind it the line is passed over up to its
// end in one search.
void DeclareListCheck::Take(std::string_view bytes) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    for (; i < bytes.size() && (in_blanks_ || head_size_ < kDeclareListLineHead); ++i) {
      const char c = bytes[i];
      if (IsTerminator(c)) break;
      if (in_blanks_ && (c == ' ' || c == '\t')) continue;
      in_blanks_ = false;
      head_[head_size_++] = c;
    }
    const std::size_t end = FindLineEnd(bytes, i);
    if (end == bytes.size()) return;
    if (bytes[end] == '\0') {
      failed_ = true;
    } else {
      EndLine();
    }
    i = end + 1;
  }
}

void DeclareListCheck::EndLine() {
  if (!IsDeclareListLine({head_, head_size_})) failed_ = true;
  in_blanks_ = true;
  head_size_ = 0;
}

bool DeclareListCheck::Passed() {
  if (bom_pending_) {
    bom_pending_ = false;
    if (bom_size_ < kByteOrderMark.size()) Take({bom_, bom_size_});
  }
  EndLine();  // the last line has no terminator; an empty rest passes
  return !failed_;
}

ListCheck CheckDeclareFile(RawFile file, std::string_view expected, DeclareFileCalls& calls) {
  const std::int64_t size = calls.SizeOf(file);
  bool same = size == static_cast<std::int64_t>(expected.size());
  std::unique_ptr<char[]> buffer(new char[kCompareBlock]);
  DeclareListCheck check;
  std::int64_t read = 0;
  bool failed = false;
  for (;;) {
    std::size_t got = calls.Read(file, buffer.get(), kCompareBlock, &failed);
    if (got == 0) break;
    const std::size_t at = static_cast<std::size_t>(read);
    if (same &&
        (at + got > expected.size() || std::memcmp(buffer.get(), expected.data() + at, got) != 0))
      same = false;
    read += static_cast<std::int64_t>(got);
    check.Feed({buffer.get(), got});
    if (check.Failed()) return ListCheck::kNotAList;
  }
  // A file that changed size while it was read is no file to compare with.
  if (failed || size < 0 || read != size) return ListCheck::kUnreadable;
  if (!check.Passed()) return ListCheck::kNotAList;
  return same ? ListCheck::kSameList : ListCheck::kOtherList;
}

}  // namespace quorvane
