// Bytes -> lines. The first byte picks keywords for the block scanner and
// when to detach; the rest is the file. The fuzz build reads in blocks of a
// few bytes, so lines and CR LF pairs straddle block ends everywhere.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/scan/line_reader.h"
#include "core/scan/line_scan.h"
#include "core/text/text.h"
#include "fuzz/fuzz_support.h"
#include "tests/support/reference_rules.h"

namespace quorvane::fuzz {
namespace {

// The bytes with every terminator (CR LF counting as one) written as LF and
// a final terminator dropped: what joining the lines with LF must give.
std::string Normalised(const std::string& bytes) {
  std::string out;
  std::size_t begin = 0;
  for (;;) {
    std::size_t end = bytes.find_first_of(std::string_view("\r\n\0", 3), begin);
    out.append(bytes, begin, end == std::string::npos ? std::string::npos : end - begin);
    if (end == std::string::npos) break;
    out += '\n';
    begin = end + 1;
    if (bytes[end] == '\r' && begin < bytes.size() && bytes[begin] == '\n') ++begin;
  }
  if (!out.empty() && out.back() == '\n') out.pop_back();
  return out;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += '\n';
    out += lines[i];
  }
  return out;
}

}  // namespace
}  // namespace quorvane::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace quorvane;
  using namespace quorvane::fuzz;
  if (size < 1) return 0;
  static const Keywords kKeywords[] = {
      {"PROCEDURE", ""}, {"INCLUDEFILE", "PROCEDURE"}, {"AB", ""}, {"XY", "AB"}};
  const Keywords keywords = kKeywords[data[0] & 0x03];
  const std::size_t detach_at = data[0] >> 4;  // 15: never
  const std::string bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  const std::string path = ScratchDir() + "lines.pb";
  WriteBytes(path, bytes);

  const std::vector<std::string> expected = reference::SplitLines(bytes);

  // Every line, the way the rules read a file.
  std::vector<std::string> lines;
  LineReader reader;
  FUZZ_CHECK(reader.Open(path));
  while (!reader.AtEnd()) {
    if (lines.size() == detach_at) reader.Detach();
    lines.push_back(reader.ReadLine());
  }
  reader.Close();
  for (const std::string& line : lines)
    FUZZ_CHECK(line.find_first_of(std::string("\r\n\0", 3)) == std::string::npos);
  FUZZ_CHECK(Joined(lines) == Normalised(bytes));
  FUZZ_CHECK(lines == expected);

  // Only the lines holding a keyword, through the block scanner.
  std::vector<std::string> wanted;
  for (const std::string& line : expected) {
    const std::string upper = UpperCase(line);
    if (FindText(upper, keywords.first, 1) > 0 ||
        (!keywords.second.empty() && FindText(upper, keywords.second, 1) > 0))
      wanted.push_back(line);
  }
  std::vector<std::string> found;
  FUZZ_CHECK(reader.Open(path));
  std::string line;
  while (NextLineHolding(reader, keywords, &line)) {
    found.push_back(line);
    if (found.size() == detach_at) reader.Detach();
  }
  FUZZ_CHECK(reader.AtEnd());
  reader.Close();
  FUZZ_CHECK(found == wanted);
  return 0;
}
