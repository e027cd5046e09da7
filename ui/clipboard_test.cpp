#include "ui/clipboard.h"

#include <windows.h>
#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "core/text/wide_text_win32.h"

namespace quorvane::ui {
namespace {

// The clipboard's text in a format, as bytes (CF_TEXT) or as UTF-8
// (CF_UNICODETEXT); false when it holds none.
bool ReadClipboard(UINT format, std::string* text) {
  if (!OpenClipboard(nullptr)) return false;
  HANDLE data = GetClipboardData(format);
  bool found = false;
  if (data) {
    if (const void* bytes = GlobalLock(data)) {
      *text = format == CF_UNICODETEXT ? Utf8FromWide(static_cast<const wchar_t*>(bytes))
                                       : std::string(static_cast<const char*>(bytes));
      found = true;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return found;
}

bool ReadClipboard(std::string* text) { return ReadClipboard(CF_TEXT, text); }

// UTF-8 in, the same text out as CF_UNICODETEXT, and as CF_TEXT in the
// ANSI code page (Windows-1252 here), a character it lacks as '?'.
TEST(PutTextOnClipboard, UnicodeAndCodePageText) {
  struct Case {
    std::string text;  // UTF-8
    std::string ansi;  // as CF_TEXT holds it
  };
  const Case cases[] = {
      {"; header\r\n\r\n; --- m.pb\r\nDeclare A()", "; header\r\n\r\n; --- m.pb\r\nDeclare A()"},
      {"Declare Greet(name.s = \"J\xC3\xBCrgen\")", "Declare Greet(name.s = \"J\xFCrgen\")"},
      {"Umlaute \xC3\xA4\xC3\xB6\xC3\xBC \xE2\x82\xAC, a tab\tand trailing spaces  ",
       "Umlaute \xE4\xF6\xFC \x80, a tab\tand trailing spaces  "},
      {"Declare \xC5\x81\xC3\xB3\x64\xC5\xBA() ; \xE4\xB8\xAD", "Declare ?\xF3\x64?() ; ?"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    PutTextOnClipboard(c.text);
    std::string unicode = "not read", ansi = "not read";
    ASSERT_TRUE(ReadClipboard(CF_UNICODETEXT, &unicode));
    ASSERT_TRUE(ReadClipboard(CF_TEXT, &ansi));
    EXPECT_EQ(unicode, c.text);
    EXPECT_EQ(ansi, c.ansi);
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
