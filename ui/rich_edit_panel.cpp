#include "ui/rich_edit_panel.h"

#include <richedit.h>
#include <uxtheme.h>

#include <algorithm>
#include <cstring>

#include "core/text/wide_text_win32.h"
#include "ui/panel_border.h"

namespace quorvane::ui {
namespace {

// The class to create, or nullptr. Version 2.0 turns the CR LF that a line
// break is streamed in as into its own paragraph mark and hands CR LF back,
// version 1.0 keeps it as given; 1.0 is the fallback for systems without
// RICHED20.DLL.
const char* LoadRichEditClass(RichEditVersion version) {
  if (version == RichEditVersion::kBest && LoadLibraryA("RICHED20.DLL")) return RICHEDIT_CLASSA;
  if (LoadLibraryA("RICHED32.DLL")) return RICHEDIT_CLASS10A;
  return nullptr;
}

// Hands a text to EM_STREAMIN piece by piece: bytes, or UTF-16 characters
// of unit bytes each.
struct StreamSource {
  std::string_view text;
  std::size_t unit = 1;
  std::size_t at = 0;
};

bool EndsWithCarriageReturn(const StreamSource& source, std::size_t end) {
  if (source.unit == 1) return source.text[end - 1] == '\r';
  wchar_t last;
  std::memcpy(&last, source.text.data() + end - source.unit, sizeof last);
  return last == L'\r';
}

DWORD CALLBACK ReadStreamPiece(DWORD_PTR cookie, LPBYTE buffer, LONG size, LONG* taken) {
  auto* source = reinterpret_cast<StreamSource*>(cookie);
  std::size_t left = source->text.size() - source->at;
  std::size_t count = std::min(left, static_cast<std::size_t>(size));
  count -= count % source->unit;  // no character cut in two
  // A CR LF split between two pieces would be read as two line breaks.
  if (count > source->unit && count < left && EndsWithCarriageReturn(*source, source->at + count))
    count -= source->unit;
  std::memcpy(buffer, source->text.data() + source->at, count);
  source->at += count;
  *taken = static_cast<LONG>(count);
  return 0;
}

}  // namespace

bool RichEditPanel::Create(int gadget, HWND parent, int x, int y, int width, int height,
                           RichEditVersion version) {
  gadget_ = gadget;
  const char* class_name = LoadRichEditClass(version);
  if (!class_name) return false;
  version1_ = class_name == std::string_view(RICHEDIT_CLASS10A);
  // The wide class of the same library; version 1.0 has none.
  if (WideText()) class_name = "RichEdit20W";
  themed_ = IsAppThemed() != FALSE;
  spec_ = {class_name,
           WS_CHILD | WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE |
               ES_AUTOVSCROLL | ES_AUTOHSCROLL | ES_NOHIDESEL | ES_WANTRETURN,
           // With a visual style the themed border takes the place of the sunken edge.
           static_cast<DWORD>(themed_ ? 0 : WS_EX_CLIENTEDGE), x, y, width, height, ""};
  return MakeControl(parent) != nullptr;
}

HWND RichEditPanel::MakeControl(HWND parent) const {
  HWND control = CreateGadget(gadget_, parent, spec_);
  if (!control) return nullptr;
  SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(-1), 0);
  // A control that keeps that limit as a negative count refuses every
  // character the user types (Wine's does); the largest positive count is
  // as good as no limit.
  if (static_cast<LONG>(SendMessageA(control, EM_GETLIMITTEXT, 0, 0)) < 0)
    SendMessageA(control, EM_EXLIMITTEXT, 0, 0x7FFFFFFE);
  // Long lines scroll sideways instead of wrapping.
  if (!version1_) SendMessageA(control, EM_SETTARGETDEVICE, 0, 1);
  if (themed_) DrawThemedBorder(control);
  return control;
}

bool RichEditPanel::ControlMayHoldText() const {
  HWND control = Control();
  return control && (handed_over_ || IsWindowVisible(control));
}

bool RichEditPanel::HoldsText() const {
  if (!pending_.empty()) return true;
  return ControlMayHoldText() && GetWindowTextLengthA(Control()) > 0;
}

void RichEditPanel::Clear() {
  pending_.clear();
  empty_line_note_ = 0;
  HWND control = Control();
  if (!control || !ControlMayHoldText() || GetWindowTextLengthA(control) == 0) {
    handed_over_ = false;
    return;
  }
  // Emptying a large Rich Edit text costs minutes under Wine; a new control
  // costs milliseconds. It takes the old one's place in the tab order.
  HWND parent = GetParent(control);
  HWND before = GetWindow(control, GW_HWNDPREV);
  bool had_focus = GetFocus() == control;
  HWND fresh = MakeControl(parent);
  if (!fresh) {
    SetGadgetNumber(gadget_, control);
    SetWindowTextA(control, "");
    return;
  }
  DestroyWindow(control);
  handed_over_ = false;
  SetWindowPos(fresh, before ? before : HWND_TOP, 0, 0, 0, 0,
               SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  if (had_focus) SetFocus(fresh);
}

void RichEditPanel::AppendLine(std::string_view line) {
  bool held_text = HoldsText();
  if (empty_line_note_ == 1) {
    pending_ += "\r\n";
    empty_line_note_ = 2;
  }
  if (held_text) {
    pending_ += "\r\n";
  } else if (line.empty() && empty_line_note_ == 0) {
    empty_line_note_ = 1;
  }
  pending_.append(line);
}

void RichEditPanel::Flush() const {
  HWND control = Control();
  if (!control || pending_.empty()) return;
  std::string piece;
  piece.swap(pending_);
  std::wstring wide;
  if (WideText()) {
    wide = WideFromUtf8(piece);
  } else if (utf8_) {
    std::string ansi;  // what of it the code page holds, in a control without wide text
    if (AnsiFromUtf8(piece, &ansi)) piece.swap(ansi);
  }
  SendMessageA(control, EM_HIDESELECTION, TRUE, 0);
  // Character positions: version 2.0 counts a line break as one, version
  // 1.0 holds the CR LF it was given.
  GETTEXTLENGTHEX how = {GTL_DEFAULT, static_cast<UINT>(WideText() ? 1200 : CP_ACP)};
  LRESULT length =
      version1_ ? GetWindowTextLengthA(control)
                : SendMessageA(control, EM_GETTEXTLENGTHEX, reinterpret_cast<WPARAM>(&how), 0);
  CHARRANGE end = {static_cast<LONG>(length), static_cast<LONG>(length)};
  SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&end));
  // Streamed in rather than inserted with EM_REPLACESEL: Wine's control
  // takes a minute to insert 50,000 lines with empty ones among them, and
  // seconds to stream them in.
  StreamSource source{piece};
  WPARAM format = SF_TEXT | SFF_SELECTION;
  if (WideText()) {
    source = {
        std::string_view(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t)),
        sizeof(wchar_t)};
    format |= SF_UNICODE;
  }
  EDITSTREAM stream = {reinterpret_cast<DWORD_PTR>(&source), 0, ReadStreamPiece};
  SendMessageA(control, EM_STREAMIN, format, reinterpret_cast<LPARAM>(&stream));
  handed_over_ = true;
  // A list is read from its head: the caret at the start, and the view
  // with it, not at the end where the last line went in.
  CHARRANGE start = {0, 0};
  SendMessageA(control, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(&start));
  SendMessageA(control, WM_VSCROLL, SB_TOP, 0);
  SendMessageA(control, WM_HSCROLL, SB_LEFT, 0);
  SendMessageA(control, EM_HIDESELECTION, FALSE, 0);
}

std::string RichEditPanel::Text() const {
  if (!ControlMayHoldText()) return pending_;
  Flush();
  if (WideText()) return WindowTextUtf8(Control());
  if (utf8_) return Utf8FromWide(WideFromAnsi(WindowText(Control())));
  return WindowText(Control());
}

}  // namespace quorvane::ui
