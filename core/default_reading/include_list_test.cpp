#include "core/default_reading/include_list.h"

#include <gtest/gtest.h>

namespace quorvane {
namespace {

std::vector<std::string> Walk(IncludeList& list) {
  std::vector<std::string> paths;
  list.ResetPosition();
  while (list.NextEntry()) paths.push_back(list.CurrentPath());
  return paths;
}

void Add(IncludeList& list, const std::string& path) {
  list.AddEntry();
  list.SetCurrentPath(path);
}

TEST(IncludeList, PositionRules) {
  IncludeList list;
  EXPECT_FALSE(list.NextEntry());
  EXPECT_FALSE(list.HasCurrent());
  Add(list, "a");
  Add(list, "c");
  list.ResetPosition();
  list.NextEntry();
  Add(list, "b");  // after the current entry, not at the end
  EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(list.CurrentPath(), "c");  // a complete walk leaves the last entry current
  EXPECT_FALSE(list.NextEntry());
  EXPECT_EQ(list.CurrentPath(), "c");

  list.ResetPosition();
  Add(list, "front");
  EXPECT_EQ(Walk(list).front(), "front");

  list.ResetPosition();
  list.NextEntry();
  list.RemoveCurrentEntry();  // the first entry: position moves before the first
  EXPECT_FALSE(list.HasCurrent());
  list.LastEntry();
  list.RemoveCurrentEntry();
  EXPECT_EQ(list.CurrentPath(), "b");
  EXPECT_EQ(Walk(list), (std::vector<std::string>{"a", "b"}));
  list.ClearEntries();
  EXPECT_EQ(list.size(), 0u);
  EXPECT_FALSE(list.HasCurrent());
}

// Lookups must stay exact while entries are inserted, renamed and removed in
// the middle, where the index has to be rebuilt.
TEST(IncludeList, FindMatchesBytewiseAndTracksEdits) {
  IncludeList list;
  Add(list, "m.pb");
  Add(list, "a.pbi");
  Add(list, "b.pbi");
  EXPECT_TRUE(list.Find("a.pbi"));
  EXPECT_EQ(list.CurrentPath(), "a.pbi");
  EXPECT_FALSE(list.Find("A.pbi"));
  EXPECT_FALSE(list.Find("a.pbi "));
  EXPECT_EQ(list.CurrentPath(), "b.pbi");  // no match leaves the last entry current

  list.Find("a.pbi");
  Add(list, "x.pbi");  // lands in the middle
  list.Find("m.pb");
  list.SetCurrentPath("main.pb");
  EXPECT_FALSE(list.Find("m.pb"));
  EXPECT_TRUE(list.Find("main.pb"));
  EXPECT_TRUE(list.Find("x.pbi"));
  list.RemoveCurrentEntry();
  EXPECT_FALSE(list.Find("x.pbi"));
  EXPECT_TRUE(list.Find("b.pbi"));
  EXPECT_EQ(Walk(list), (std::vector<std::string>{"main.pb", "a.pbi", "b.pbi"}));

  // A duplicate: the first one is found, and removing the later one keeps it.
  list.LastEntry();
  Add(list, "a.pbi");
  list.RemoveCurrentEntry();
  EXPECT_TRUE(list.Find("a.pbi"));
  list.LastEntry();
  Add(list, "a.pbi");
  list.Find("a.pbi");
  list.RemoveCurrentEntry();
  EXPECT_TRUE(list.Find("a.pbi"));
  EXPECT_EQ(Walk(list), (std::vector<std::string>{"main.pb", "b.pbi", "a.pbi"}));
}

}  // namespace
}  // namespace quorvane
