/*
 * Checks path keys on pairs of spellings, and the absolute-name and final-separator helpers on
 * single names.
 */
#include "core/compiler_reading/paths.h"

#include <gtest/gtest.h>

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
  // Only whether the two keys are equal is checked, not their text; rows with same false catch
  // keys that merge different files, such as x.pbi and /x.pbi.
  for (const Case& c : cases)
    EXPECT_EQ(FileKey(c.a, c.case_blind) == FileKey(c.b, c.case_blind), c.same)
        << c.a << " " << c.b;
}

TEST(Paths, AbsoluteNamesAndFinalSeparators) {
  EXPECT_TRUE(IsAbsolutePath("/usr/x.pbi"));
  EXPECT_TRUE(IsAbsolutePath("\\\\server\\x.pbi"));
  EXPECT_TRUE(IsAbsolutePath("C:\\x.pbi"));
  EXPECT_FALSE(IsAbsolutePath("lib\\x.pbi"));
  // A digit before the colon is no drive letter.
  EXPECT_FALSE(IsAbsolutePath("1:x"));
  EXPECT_EQ(WithFinalSeparator("C:\\inc"), "C:\\inc\\");
  EXPECT_EQ(WithFinalSeparator("/p/inc"), "/p/inc/");
  EXPECT_EQ(WithFinalSeparator("/p/inc/"), "/p/inc/");
  // An empty base must stay empty: a separator added here would make a relative name joined to it
  // a rooted one.
  EXPECT_EQ(WithFinalSeparator(""), "");
}

}  // namespace
}  // namespace quorvane::compiler_reading
