#include "core/scan/line_count.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "core/scan/cpu.h"
#include "tests/support/reference_rules.h"

namespace quorvane {
namespace {

// The terminators of a text are those of its lines as the plain rules split
// them: one each, but for a last line that ends with the text.
std::size_t ReferenceCount(std::string_view text) {
  const std::size_t lines = reference::SplitLines(text).size();
  const bool open_end =
      !text.empty() && text.back() != '\n' && text.back() != '\r' && text.back() != '\0';
  return lines - (open_end ? 1 : 0);
}

// Each path, on texts of the bytes that matter around the vector width, cut
// in two at every kind of place (a CR LF split between the two parts too).
TEST(CountTerminators, EveryPathAsTheLinesSplit) {
  using Count = std::size_t (*)(const char*, std::size_t, bool*);
  std::vector<std::pair<const char*, Count>> paths = {{"plain", plain::CountTerminators},
                                                      {"chosen", CountTerminators}};
  if (CpuHasAvx2()) paths.push_back({"avx2", avx2::CountTerminators});
  const std::string_view pieces[] = {"\r\n", "\r",           "\n", std::string_view("\0", 1),
                                     "x",    "Procedure A()"};
  std::mt19937 random(11);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    // Now and then long enough for the vector sums to be added up on the way.
    const std::size_t length = round % 100 == 0 ? 20000 + random() % 20000 : random() % 200;
    while (text.size() < length) text += pieces[random() % std::size(pieces)];
    const std::size_t cut = text.empty() ? 0 : random() % text.size();
    for (const auto& [name, count] : paths) {
      bool after_cr = false;
      std::size_t counted = count(text.data(), cut, &after_cr);
      EXPECT_EQ(after_cr, cut > 0 && text[cut - 1] == '\r') << name << " " << round;
      counted += count(text.data() + cut, text.size() - cut, &after_cr);
      ASSERT_EQ(counted, ReferenceCount(text)) << name << " " << round;
    }
  }
}

}  // namespace
}  // namespace quorvane
