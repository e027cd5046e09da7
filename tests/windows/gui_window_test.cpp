// The window itself: its panels' borders, the lists shown from their start,
// maximising, and closing it in its three states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/temp_dir.h"

#include "tests/windows/gui_fixture.h"

namespace quorvane::gui_test {
namespace {

using Window = WindowTest;

// The gadgets' rectangles in the window's client coordinates, indexed by gadget number from 0 to
// kCompilerRules, so that two calls can be compared place by place.
std::vector<RECT> GadgetPlaces(const RunningProgram& program) {
  std::vector<RECT> places;
  for (int gadget = 0; gadget <= kCompilerRules; ++gadget) {
    RECT place = {};
    HWND control = program.Gadget(gadget);
    GetWindowRect(control, &place);
    // A RECT is mapped as two points, hence the 2. Going from screen to client coordinates takes
    // the window's own position out, which maximising changes.
    MapWindowPoints(nullptr, program.window(), reinterpret_cast<POINT*>(&place), 2);
    places.push_back(place);
  }
  return places;
}

bool SamePlaces(const std::vector<RECT>& a, const std::vector<RECT>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (!EqualRect(&a[i], &b[i])) return false;
  return true;
}

TEST_F(Window, StartsWithEmptyFieldsAndEndsWithExitCode0) {
  EXPECT_EQ(program.Text(kFilePath), "");
  EXPECT_EQ(program.Text(kIncludePanel), "");
  EXPECT_EQ(program.Text(kDeclarationPanel), "");
  // Posted, not sent, so the test does not wait inside the window's handling of the close;
  // WaitForExit does the waiting, with a time limit.
  PostMessageA(program.window(), WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// A frame on every side, as the path field has: the client area lies inside
// the control's rectangle (empty panels have no scroll bars under Wine).
TEST_F(Window, PanelsHaveABorderOnEverySide) {
  for (int gadget : {kIncludePanel, kDeclarationPanel}) {
    SCOPED_TRACE("gadget " + std::to_string(gadget));
    HWND panel = program.Gadget(gadget);
    RECT outer = {}, client = {};
    GetWindowRect(panel, &outer);
    GetClientRect(panel, &client);
    // GetClientRect counts from the panel's own corner (left and top are 0), GetWindowRect from
    // the screen's. Only after this mapping can the sides be compared; each must then differ by at
    // least one pixel.
    MapWindowPoints(panel, nullptr, reinterpret_cast<POINT*>(&client), 2);
    EXPECT_GT(client.left, outer.left);
    EXPECT_GT(client.top, outer.top);
    EXPECT_LT(client.right, outer.right);
    EXPECT_LT(client.bottom, outer.bottom);
  }
}

// More lines than the panels show, the last ones wider than the panels:
// twenty includes and sixty procedures.
std::string WriteLongLists(const testing::TempDir& dir) {
  // Only the last include and the last procedure get the 120 letters. A panel left at the end of
  // its list could thus be scrolled sideways as well as down, and ShowsStart looks at both.
  const std::string wide(120, 'w');
  std::string main;
  for (int i = 0; i < 20; ++i) {
    std::string name = "inc" + std::to_string(i) + (i == 19 ? wide : "") + ".pbi";
    main += "IncludeFile \"" + name + "\"\r\n";
    dir.Write(name, "Procedure InInclude" + std::to_string(i) + "()\r\n");
  }
  for (int i = 0; i < 60; ++i)
    main += "Procedure Main" + std::to_string(i) + (i == 59 ? wide : "") + "()\r\n";
  return testing::Backslashed(dir.Write("main.pb", main));
}

// A plain TEST, not the fixture, because the program must be started with an argument. dir is
// declared before program, so the program is ended before the directory object goes.
TEST(WindowLists, AppearFromTheirStartAtStartAndAfterFilter) {
  testing::TempDir dir;
  const std::string main_file = WriteLongLists(dir);
  // One argument and no declare file: the window opens with both lists.
  RunningProgram program(" \"" + main_file + "\"");
  ASSERT_NE(program.window(), nullptr);
  // Shows that the list reached its last procedure; an empty panel would also be at its start and
  // prove nothing.
  ASSERT_NE(program.Text(kDeclarationPanel).find("Main59"), std::string::npos);
  EXPECT_TRUE(program.ShowsStart(kIncludePanel));
  EXPECT_TRUE(program.ShowsStart(kDeclarationPanel));
  program.Press(kFilter);
  ASSERT_NE(program.Text(kDeclarationPanel).find("Main59"), std::string::npos);
  EXPECT_TRUE(program.ShowsStart(kIncludePanel));
  EXPECT_TRUE(program.ShowsStart(kDeclarationPanel));
}

TEST_F(Window, MaximisingFillsTheScreenAndKeepsTheGadgetsInPlace) {
  ChooseAndFilterWorkedExample();
  // Taken after the lists are filled, so that maximising is the only change between the two
  // measurements.
  const std::vector<RECT> before = GadgetPlaces(program);
  PostMessageA(program.window(), WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  ASSERT_TRUE(WaitFor([&] { return IsZoomed(program.window()) != 0; }));
  // The window may count as zoomed while messages from the size change still wait; the places are
  // read once those are handled.
  ASSERT_TRUE(program.Settle());
  RECT client = {};
  GetClientRect(program.window(), &client);
  EXPECT_GT(client.right, GetSystemMetrics(SM_CXSCREEN) / 2);
  EXPECT_GT(client.bottom, 362);
  EXPECT_TRUE(SamePlaces(GadgetPlaces(program), before));
  EXPECT_EQ(program.Text(kDeclarationPanel), WorkedDeclarations());
}

// CaseName uses the values of Shape and Close as array indexes, so a new or moved enumerator needs
// the same change in its name lists.
enum class Shape { kNormal, kMaximised, kMinimised };
enum class Close { kCloseBox, kAltF4, kSystemMenu };

// The point of the caption's close box, in screen coordinates.
bool CloseBoxPoint(HWND window, POINT* point) {
  RECT frame = {};
  GetWindowRect(window, &frame);
  // Asks the window itself what lies at each point of a grid: 20 rows down from the top edge, 30
  // columns leftwards from the right edge, two pixels apart. That finds the box without knowing
  // the theme's sizes, with at most 600 queries.
  for (int y = frame.top; y < frame.top + 40; y += 2) {
    for (int x = frame.right - 1; x > frame.right - 60; x -= 2) {
      DWORD_PTR hit = 0;
      SendMessageTimeoutA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y), SMTO_NORMAL, 1000, &hit);
      if (hit == HTCLOSE) {
        *point = {x, y};
        return true;
      }
    }
  }
  return false;
}

// Real mouse input goes to whatever lies under the pointer, so the window must be in front. Both
// button events go in one SendInput call, which keeps other input from falling between them.
void ClickAt(POINT point) {
  SetCursorPos(point.x, point.y);
  INPUT inputs[2] = {};
  inputs[0].type = inputs[1].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  SendInput(2, inputs, sizeof(INPUT));
}

struct CloseCase {
  Shape shape;
  Close close;
};

// The fixture's program is a member, so each case closes a freshly started one.
class WindowClose : public WindowTest, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(WindowClose, EndsTheProgramWithExitCode0) {
  HWND window = program.window();
  ASSERT_TRUE(program.Activate());
  if (GetParam().shape != Shape::kNormal) {
    bool maximise = GetParam().shape == Shape::kMaximised;
    PostMessageA(window, WM_SYSCOMMAND, maximise ? SC_MAXIMIZE : SC_MINIMIZE, 0);
    // The shape change was only posted, so its effect is polled for before the closing starts.
    ASSERT_TRUE(WaitFor([&] { return (maximise ? IsZoomed(window) : IsIconic(window)) != 0; }));
    ASSERT_TRUE(program.Settle());
  }
  switch (GetParam().close) {
    case Close::kCloseBox: {
      POINT point = {};
      ASSERT_TRUE(CloseBoxPoint(window, &point)) << "no close box found";
      ClickAt(point);
      break;
    }
    case Close::kAltF4:
      // Keys go to the foreground window, and a window that has just been minimised has given that
      // place up.
      ASSERT_TRUE(program.Activate());
      // Again when the system let go of Alt before the F4 was taken.
      PressKeyUntil(VK_F4, {VK_MENU}, [&] { return !IsWindow(window); });
      break;
    case Close::kSystemMenu:
      // What the system menu's close item sends.
      PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
      break;
  }
  // Decides for all three ways: if the process is still running at the time limit, WaitForExit
  // gives STILL_ACTIVE, which is not 0. A window that vanished while its process lived on fails
  // here too.
  EXPECT_EQ(program.WaitForExit(), 0u);
}

// Builds the case's part of the test name: kMinimised (2) with kAltF4 (1) gives "MinimisedAltF4".
// Names must be unique within the suite.
std::string CaseName(const ::testing::TestParamInfo<CloseCase>& info) {
  static const char* const shapes[] = {"Normal", "Maximised", "Minimised"};
  static const char* const ways[] = {"CloseBox", "AltF4", "SystemMenu"};
  return std::string(shapes[static_cast<int>(info.param.shape)]) +
         ways[static_cast<int>(info.param.close)];
}

// Eight of the nine pairs: kMinimised with kCloseBox is left out, since that way needs a caption
// on the screen to click.
INSTANTIATE_TEST_SUITE_P(AllWays, WindowClose,
                         ::testing::Values(CloseCase{Shape::kNormal, Close::kCloseBox},
                                           CloseCase{Shape::kNormal, Close::kAltF4},
                                           CloseCase{Shape::kNormal, Close::kSystemMenu},
                                           CloseCase{Shape::kMaximised, Close::kCloseBox},
                                           CloseCase{Shape::kMaximised, Close::kAltF4},
                                           CloseCase{Shape::kMaximised, Close::kSystemMenu},
                                           CloseCase{Shape::kMinimised, Close::kAltF4},
                                           CloseCase{Shape::kMinimised, Close::kSystemMenu}),
                         CaseName);

}  // namespace
}  // namespace quorvane::gui_test
