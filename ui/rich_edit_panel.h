// The include panel and the declaration panel as Rich Edit controls.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "core/text/text_panel.h"
#include "ui/gadgets.h"

namespace quorvane::ui {

enum class RichEditVersion { kBest, kOnlyVersion1 };

// What the panel's lines are: the ANSI code page's bytes, shown and handed
// back as they are (the declaration list), or UTF-8 shown as the characters
// it stands for (the include panel's paths, which may lie outside that code
// page).
enum class PanelText { kAnsiBytes, kUtf8 };

// The control's own text is the panel's content: what the user types into
// it is what Text() returns. Lines appended during one command are gathered
// and handed to the control in one piece before anything reads the text or
// the next event is taken, because Wine's Rich Edit takes seconds for what
// one insertion does in milliseconds. Until the window has been shown and
// nothing has been handed over, nobody can have typed into the control, and
// the gathered lines are the whole content: a batch run never fills the
// control at all.
class RichEditPanel : public TextPanel {
 public:
  explicit RichEditPanel(PanelText text = PanelText::kAnsiBytes)
      : utf8_(text == PanelText::kUtf8) {}

  // Creates the control as gadget `gadget` of parent; false when no Rich
  // Edit class could be loaded or the control not be made. Without a control
  // the panel keeps its lines itself.
  bool Create(int gadget, HWND parent, int x, int y, int width, int height,
              RichEditVersion version = RichEditVersion::kBest);

  void Clear() override;
  void AppendLine(std::string_view line) override;
  std::string Text() const override;

  // Hands the gathered lines to the control, and shows its text from the
  // start: first line, first column.
  void Flush() const;

 private:
  HWND Control() const { return GadgetHandle(gadget_); }
  bool HoldsText() const;
  // Whether the control can hold text of its own: lines handed over, or
  // typed by a user who saw it.
  bool ControlMayHoldText() const;
  HWND MakeControl(HWND parent) const;

  // Whether lines go in and come out as UTF-8, through a wide control.
  bool WideText() const { return utf8_ && !version1_; }

  bool utf8_ = false;
  int gadget_ = -1;
  GadgetSpec spec_{};
  bool version1_ = false;
  bool themed_ = false;  // a visual style draws the border
  // The empty-line note: 0 none, 1 one empty line while the text is still
  // empty, 2 that line has since been ended by a line break.
  int empty_line_note_ = 0;
  mutable std::string pending_;  // CR LF-separated, not yet in the control
  mutable bool handed_over_ = false;
};

}  // namespace quorvane::ui
