/*
 * Checks the rules by which path spellings are taken as one file or told apart. The first test
 * compares pairs of FileKey results, the second the exact text of a key, and the last
 * IsAbsolutePath and WithFinalSeparator; every path is a literal and no file is opened.
 */
#include "core/compiler_reading/paths.h"

#include <gtest/gtest.h>

#include <utility>

namespace quorvane::compiler_reading {
namespace {

TEST(FileKey, OneFileTwoSpellings) {
  struct Case {
    std::string_view a, b;
    bool case_blind;
    bool same;
  };
  const Case cases[] = {
      {"/p/x.pbi", "/p//x.pbi", false, true},
      {"C:\\p\\x.pbi", "C:/p/x.pbi", false, true},
      {"/p/lib/../x.pbi", "/p/./x.pbi", false, true},
      {"../x.pbi", "a/../../x.pbi", false, true},
      {"/p/X.pbi", "/p/x.pbi", false, false},
      {"C:\\P\\X.PBI", "c:/p/x.pbi", true, true},
      {"/p/x.pbi", "/q/x.pbi", true, false},
      {"/../x.pbi", "/x.pbi", false, true},
      {"x.pbi", "/x.pbi", false, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FileKey(c.a, c.case_blind) == FileKey(c.b, c.case_blind), c.same)
        << c.a << " " << c.b;
}

// The key itself, where parts go back off and where they cannot.
TEST(FileKey, KeysOfAwkwardPaths) {
  // Only a named part can be taken back: in a/../../b the first '..' removes a, the second finds
  // nothing left and is kept, giving ../b. Under a leading separator such a '..' is dropped, so
  // /.. gives /.
  const std::pair<std::string_view, std::string_view> cases[] = {
      {"a/b/../c", "a/c"},
      {"a/../../b", "../b"},
      {"../../a/..", "../.."},
      {"a/b/../..", ""},
      {"/a/../..//b/.", "/b"},
      {"/..", "/"},
      {"C:\\a\\..\\B", "C:/B"},
      {"./x/", "x"},
      {"a/b/c/../../d", "a/d"},
  };
  for (const auto& [path, key] : cases) EXPECT_EQ(FileKey(path, false), key) << path;
}

TEST(Paths, AbsoluteNamesAndFinalSeparators) {
  EXPECT_TRUE(IsAbsolutePath("/usr/x.pbi"));
  EXPECT_TRUE(IsAbsolutePath("\\\\server\\x.pbi"));
  EXPECT_TRUE(IsAbsolutePath("C:\\x.pbi"));
  EXPECT_FALSE(IsAbsolutePath("lib\\x.pbi"));
  // A digit before the ':' is no drive letter.
  EXPECT_FALSE(IsAbsolutePath("1:x"));
  EXPECT_EQ(WithFinalSeparator("C:\\inc"), "C:\\inc\\");
  EXPECT_EQ(WithFinalSeparator("/p/inc"), "/p/inc/");
  EXPECT_EQ(WithFinalSeparator("/p/inc/"), "/p/inc/");
  EXPECT_EQ(WithFinalSeparator(""), "");
}

}  // namespace
}  // namespace quorvane::compiler_reading
