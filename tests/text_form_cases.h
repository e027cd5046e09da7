// The text forms every panel must give for the same appends and clears, for
// the in-memory panel and the Rich Edit panel alike.
#pragma once

#include <string>
#include <vector>

#include "core/text/text_panel.h"

namespace quorvane::testing {

struct TextFormCase {
  std::vector<std::string> steps;  // lines to append; kClear clears
  std::string text;
};

inline constexpr char kClear[] = "\x01";

inline const std::vector<TextFormCase>& TextFormCases() {
  static const std::vector<TextFormCase> cases = {
      {{}, ""},
      {{"a", "b"}, "a\r\nb"},
      {{"a", ""}, "a\r\n"},
      {{"", "x"}, "\r\nx"},
      {{"", kClear, "x"}, "x"},
      {{"", ""}, "\r\n"},
      {{""}, ""},
      {{"", "", "y"}, "\r\n\r\ny"},
      {{"a", "b", kClear}, ""},
      {{"a", kClear, "", "b"}, "\r\nb"},
      {{"caf\xE9", "\xFC\t&x"}, "caf\xE9\r\n\xFC\t&x"},
  };
  return cases;
}

inline void ApplySteps(TextPanel& panel, const std::vector<std::string>& steps) {
  for (const std::string& step : steps) {
    if (step == kClear)
      panel.Clear();
    else
      panel.AppendLine(step);
  }
}

}  // namespace quorvane::testing
