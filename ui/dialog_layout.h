// SPDX-License-Identifier: Apache-2.0
// Dialogs described as data: every control with its id, kind, text and
// position in dialog units, turned into Qt widgets in template order (which
// is also the keyboard tab order).
#pragma once

#include <QFont>
#include <QSize>
#include <QWidget>
#include <functional>
#include <map>
#include <span>
#include <vector>

namespace qm::ui {

// Controls without an id of their own.
constexpr int kNoId = -1;
// The OK button's id.
constexpr int kIdOk = 1;

enum class ControlKind {
  kPushButton,
  kDefPushButton,
  kGroupBox,
  kStaticText,        // left aligned
  kStaticBlackFrame,  // a frame with nothing in it
  kEdit,              // single line with border, scrolls horizontally
  kMultiLineEdit,     // with border, scrolls vertically
  kCheckBox,          // automatic check box
  kDropDownCombo,     // editable field and a list; height is the list's
  kTabControl,
};

// Extra styles a few controls carry.
enum ControlStyle : unsigned {
  kStyleNone = 0,
  kStyleSorted = 1,    // combo list kept in alphabetical order
  kStyleVScroll = 2,   // combo list with a vertical scroll bar
  kStyleNoPrefix = 4,  // static text shows '&' as it is
};

struct ControlEntry {
  int id;
  ControlKind kind;
  const char* text;
  int x, y, width, height;  // dialog units
  unsigned style;
};

struct DialogTemplate {
  int id;
  const char* caption;  // empty for child pages
  int width, height;    // dialog units
  std::span<const ControlEntry> controls;
};

// The program's templates: 100 About box, 102 main dialog, 129 linear page,
// 130 PDF417 page, 131 Data Matrix page. Aborts on an unknown id, which is
// a programming error.
const DialogTemplate& DialogTemplateById(int id);

// The 8-point dialog font every template uses.
QFont DialogFont();

// Dialog base units of a font: the average width of the 52 letters and the
// line height, in pixels on the device the widget shows on.
struct BaseUnits {
  int cx = 0;
  int cy = 0;
  int X(int dialogUnits) const;  // dialogUnits x cx / 4, rounded
  int Y(int dialogUnits) const;  // dialogUnits x cy / 8, rounded
  QRect Rect(int x, int y, int width, int height) const;
  QSize Size(int width, int height) const;
};
BaseUnits BaseUnitsOf(const QFont& font);

// The widgets of one dialog, by id; controls without an id are kept too so
// that nothing is orphaned, but cannot be looked up.
class DialogControls {
 public:
  QWidget* Get(int id) const;
  template <typename T>
  T* As(int id) const {
    return dynamic_cast<T*>(Get(id));
  }
  void Add(int id, QWidget* widget);

  // Every control, with or without an id, in template order.
  const std::vector<QWidget*>& InOrder() const { return inOrder_; }

 private:
  std::map<int, QWidget*> byId_;
  std::vector<QWidget*> inOrder_;
};

// Makes a widget for a control itself, or returns null to leave it to the
// default kind.
using ControlFactory = std::function<QWidget*(const ControlEntry&, QWidget* parent)>;

// Sets the dialog font on `dialog`, sizes it to the template and creates
// every control as a child in template order.
DialogControls BuildDialog(QWidget* dialog, const DialogTemplate& tmpl,
                           const ControlFactory& factory = {});

}  // namespace qm::ui
