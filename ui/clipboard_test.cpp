#include "ui/clipboard.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace quorvane::ui {
namespace {

// The clipboard's CF_TEXT, or nothing when it holds none.
bool ReadClipboard(std::string* text) {
  if (!OpenClipboard(nullptr)) return false;
  HANDLE data = GetClipboardData(CF_TEXT);
  bool found = false;
  if (data) {
    if (const char* bytes = static_cast<const char*>(GlobalLock(data))) {
      *text = bytes;
      found = true;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return found;
}

TEST(PutTextOnClipboard, ReadsBackUnchanged) {
  const std::string texts[] = {
      "; header\r\n\r\n; --- m.pb\r\nDeclare A()",
      "Umlaute \xE4\xF6\xFC, a tab\tand trailing spaces  ",
      "",
  };
  for (const std::string& text : texts) {
    PutTextOnClipboard(text);
    std::string back = "not read";
    ASSERT_TRUE(ReadClipboard(&back)) << text;
    EXPECT_EQ(back, text);
  }
}

// While another thread holds the clipboard open, the old content stays.
TEST(PutTextOnClipboard, BusyClipboardKeepsItsContent) {
  PutTextOnClipboard("before");
  HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  HANDLE done = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  std::thread holder([&] {
    if (OpenClipboard(nullptr)) {
      SetEvent(opened);
      WaitForSingleObject(done, 10000);
      CloseClipboard();
    }
  });
  ASSERT_EQ(WaitForSingleObject(opened, 10000), WAIT_OBJECT_0);
  // Wine 8 lets a second thread open a clipboard that another thread holds
  // open, where Windows refuses; there is then no busy clipboard to test.
  if (OpenClipboard(nullptr)) {
    CloseClipboard();
    SetEvent(done);
    holder.join();
    GTEST_SKIP() << "the system let a second thread open the clipboard";
  }
  PutTextOnClipboard("after");
  SetEvent(done);
  holder.join();
  CloseHandle(opened);
  CloseHandle(done);
  std::string back;
  ASSERT_TRUE(ReadClipboard(&back));
  EXPECT_EQ(back, "before");
}

}  // namespace
}  // namespace quorvane::ui
