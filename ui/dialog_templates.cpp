// SPDX-License-Identifier: Apache-2.0
// The program's dialog templates. Positions are x, y, width, height in
// dialog units; the order is the template order and the tab order.
#include <cstdio>
#include <cstdlib>

#include "quellmark/version.h"
#include "ui/dialog_layout.h"

namespace qm::ui {

namespace {

using K = ControlKind;

// Controls with kNoId cannot be looked up, so only the OK button can be reached by id. The version
// line is joined from adjacent string literals at compile time, which works only while
// QUELLMARK_VERSION is itself a string literal. The button keeps 7 units to the dialog's edges:
// 183 + 50 = 233 of 240 across, 84 + 16 = 100 of 107 down.
constexpr ControlEntry kAbout[] = {
    {kNoId, K::kStaticText, "Quellmark V2.3 Win32 Port", 7, 7, 120, 8, kStyleNoPrefix},
    {kNoId, K::kStaticText, "Version " QUELLMARK_VERSION ": barcodes at true size, for labels.", 7,
     22, 206, 8, kStyleNone},
    {kIdOk, K::kDefPushButton, "OK", 183, 84, 50, 16, kStyleNone},
};

// Ids need to be unique only within one template, since each dialog has its own DialogControls:
// 1002 is the TIFF button here and the data edit on the pages. Close stands first and so leads the
// tab order, although it sits at the bottom. A group box encloses by coordinates alone, as every
// control is a child of the dialog: frame 1014 spans 14 to 260 across, inside the Preview box's 7
// to 268.
constexpr ControlEntry kMain[] = {
    {1018, K::kPushButton, "Close", 333, 314, 50, 14, kStyleNone},
    {1000, K::kTabControl, "", 7, 7, 376, 170, kStyleNone},
    {kNoId, K::kGroupBox, " Output", 279, 195, 104, 87, kStyleNone},
    {1001, K::kPushButton, "Copy to Clipboard", 287, 243, 87, 12, kStyleNone},
    {1002, K::kPushButton, "Save as TIFF...", 287, 263, 87, 12, kStyleNone},
    {kNoId, K::kGroupBox, " Preview ", 7, 195, 261, 87, kStyleNone},
    {1014, K::kStaticBlackFrame, "", 14, 205, 246, 71, kStyleNone},
    {kNoId, K::kGroupBox, " Facts about this barcode type ", 7, 288, 316, 40, kStyleNone},
    {1015, K::kStaticText, "Static", 15, 297, 300, 24, kStyleNone},
    {1016, K::kEdit, "", 287, 221, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "dpi", 336, 222, 10, 8, kStyleNone},
    {1019, K::kPushButton, "Print...", 333, 292, 50, 14, kStyleNone},
    {kNoId, K::kStaticText, "Resolution", 288, 208, 34, 8, kStyleNone},
};

// A combo's height is that of its dropped list, so it may overlap its neighbours or pass the
// page's end: 1011 reaches 112 + 100 = 212 on a page 164 high. Combo 1003 must stay unsorted
// because CLinearDlg turns its list index into a code. Size list 1012 must too: FillSizeList
// selects index 2 for "10", but in alphabetical order that entry would be "14". Check box 1013
// comes last in the tab order although it sits at the top of the Settings box.
constexpr ControlEntry kLinear[] = {
    {1002, K::kMultiLineEdit, "", 115, 19, 249, 44, kStyleNone},
    {kNoId, K::kStaticText, "Data to encode", 115, 7, 50, 8, kStyleNone},
    {kNoId, K::kStaticText, "Codetype", 7, 7, 32, 8, kStyleNone},
    {1003, K::kDropDownCombo, "", 7, 19, 96, 87, kStyleNone},
    {kNoId, K::kGroupBox, " Human Readable Text ", 115, 103, 249, 54, kStyleNone},
    {kNoId, K::kStaticText, "AddOn", 115, 68, 23, 8, kStyleNone},
    {1004, K::kEdit, "", 115, 80, 40, 14, kStyleNone},
    {1005, K::kCheckBox, "Display Human Readable Text", 123, 113, 111, 10, kStyleNone},
    {1006, K::kCheckBox, "Display Checksum", 123, 127, 73, 10, kStyleNone},
    {1007, K::kCheckBox, "Display Start / Stop chars", 123, 141, 97, 10, kStyleNone},
    {kNoId, K::kGroupBox, " Settings ", 7, 41, 96, 116, kStyleNone},
    {kNoId, K::kStaticText, "Module width", 16, 66, 43, 8, kStyleNone},
    {1008, K::kEdit, "", 16, 76, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "mm", 62, 78, 12, 8, kStyleNone},
    {kNoId, K::kStaticText, "Module height", 16, 96, 46, 8, kStyleNone},
    {1009, K::kEdit, "", 16, 106, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "mm", 62, 108, 12, 8, kStyleNone},
    {kNoId, K::kStaticText, "Ratio", 16, 126, 18, 8, kStyleNone},
    {1010, K::kEdit, "", 16, 136, 40, 14, kStyleNone},
    {1011, K::kDropDownCombo, "", 252, 112, 102, 100, kStyleSorted | kStyleVScroll},
    {1012, K::kDropDownCombo, "", 283, 136, 48, 51, kStyleNone},
    {kNoId, K::kStaticText, "points", 335, 138, 20, 8, kStyleNone},
    {1013, K::kCheckBox, "Checksum", 15, 52, 48, 10, kStyleNone},
};

// Here 1013 and 1014 are edits, while the QR page uses the same ids for combos, so code that
// fetches a control by id and type must know which page it is on. The ranges in brackets are plain
// labels; changing one changes no limit.
constexpr ControlEntry kPdf417[] = {
    {1002, K::kMultiLineEdit, "", 115, 19, 249, 74, kStyleNone},
    {kNoId, K::kStaticText, "Data to encode", 115, 7, 50, 8, kStyleNone},
    {kNoId, K::kGroupBox, " Human Readable Text ", 115, 103, 249, 54, kStyleNone},
    {1005, K::kCheckBox, "Display Human Readable Text", 123, 113, 111, 10, kStyleNone},
    {kNoId, K::kStaticText, "Module width", 16, 28, 43, 8, kStyleNone},
    {1008, K::kEdit, "", 16, 39, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "mm", 62, 40, 12, 8, kStyleNone},
    {kNoId, K::kStaticText, "Ratio", 16, 58, 18, 8, kStyleNone},
    {1010, K::kEdit, "", 16, 69, 40, 14, kStyleNone},
    {1011, K::kDropDownCombo, "", 252, 112, 102, 100, kStyleSorted | kStyleVScroll},
    {1012, K::kDropDownCombo, "", 283, 136, 48, 51, kStyleNone},
    {kNoId, K::kStaticText, "points", 335, 138, 20, 8, kStyleNone},
    {kNoId, K::kGroupBox, " Settings ", 7, 17, 96, 140, kStyleNone},
    {kNoId, K::kStaticText, "(1 - 9)", 62, 71, 21, 8, kStyleNone},
    {kNoId, K::kStaticText, "Rows", 16, 88, 18, 8, kStyleNone},
    {1013, K::kEdit, "", 16, 99, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "(2 - 90)", 62, 101, 25, 8, kStyleNone},
    {kNoId, K::kStaticText, "ECC Level", 16, 118, 33, 8, kStyleNone},
    {1014, K::kEdit, "", 16, 129, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "(2 - 9)", 62, 131, 21, 8, kStyleNone},
};

// Id 1006 is the GS1 box on this page but the checksum display box on the linear page; the QR page
// has its GS1 box at 1017.
constexpr ControlEntry kDataMatrix[] = {
    {1002, K::kMultiLineEdit, "", 115, 19, 249, 74, kStyleNone},
    {kNoId, K::kStaticText, "Data to encode", 115, 7, 50, 8, kStyleNone},
    {kNoId, K::kGroupBox, " Human Readable Text ", 115, 103, 249, 54, kStyleNone},
    {1005, K::kCheckBox, "Display Human Readable Text", 123, 113, 111, 10, kStyleNone},
    {kNoId, K::kStaticText, "Module size", 16, 28, 38, 8, kStyleNone},
    {1008, K::kEdit, "", 16, 39, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "mm", 62, 40, 12, 8, kStyleNone},
    {1006, K::kCheckBox, "GS1", 16, 62, 40, 10, kStyleNone},
    {1011, K::kDropDownCombo, "", 252, 112, 102, 100, kStyleSorted | kStyleVScroll},
    {1012, K::kDropDownCombo, "", 283, 136, 48, 51, kStyleNone},
    {kNoId, K::kStaticText, "points", 335, 138, 20, 8, kStyleNone},
    {kNoId, K::kGroupBox, " Settings ", 7, 16, 96, 140, kStyleNone},
};

// Version list 1014 has a scroll bar but no sort style, so its entries stay in the order they are
// added. The three check boxes step by 14 units from 112, and the last ends at 140 + 10 = 150,
// inside the Settings box that ends at 16 + 140 = 156.
constexpr ControlEntry kQrCode[] = {
    {1002, K::kMultiLineEdit, "", 115, 19, 249, 74, kStyleNone},
    {kNoId, K::kStaticText, "Data to encode", 115, 7, 50, 8, kStyleNone},
    {kNoId, K::kGroupBox, " Human Readable Text ", 115, 103, 249, 54, kStyleNone},
    {1005, K::kCheckBox, "Display Human Readable Text", 123, 113, 111, 10, kStyleNone},
    {kNoId, K::kStaticText, "Module size", 16, 26, 38, 8, kStyleNone},
    {1008, K::kEdit, "", 16, 36, 40, 14, kStyleNone},
    {kNoId, K::kStaticText, "mm", 62, 37, 12, 8, kStyleNone},
    {kNoId, K::kStaticText, "Error correction", 16, 54, 60, 8, kStyleNone},
    {1013, K::kDropDownCombo, "", 16, 64, 78, 60, kStyleNone},
    {kNoId, K::kStaticText, "Version", 16, 82, 30, 8, kStyleNone},
    {1014, K::kDropDownCombo, "", 16, 92, 78, 100, kStyleVScroll},
    {1015, K::kCheckBox, "Raise level if it fits", 14, 112, 86, 10, kStyleNone},
    {1016, K::kCheckBox, "ECI UTF-8", 14, 126, 86, 10, kStyleNone},
    {1017, K::kCheckBox, "GS1", 14, 140, 86, 10, kStyleNone},
    {1011, K::kDropDownCombo, "", 252, 112, 102, 100, kStyleSorted | kStyleVScroll},
    {1012, K::kDropDownCombo, "", 283, 136, 48, 51, kStyleNone},
    {kNoId, K::kStaticText, "points", 335, 138, 20, 8, kStyleNone},
    {kNoId, K::kGroupBox, " Settings ", 7, 16, 96, 140, kStyleNone},
};

// Each row views its control array through a span, which takes the length from the array, so
// adding a control needs no count changed here. The arrays have static storage, which keeps the
// spans valid for the whole run.
constexpr DialogTemplate kTemplates[] = {
    {100, "About Quellmark", 240, 107, kAbout},
    {102, "Quellmark", 390, 335, kMain},
    {129, "", 371, 164, kLinear},
    {130, "", 371, 165, kPdf417},
    {131, "", 371, 164, kDataMatrix},
    {132, "", 371, 164, kQrCode},
};

}  // namespace

// Returns a reference into the static table, so callers may keep it and have no null case to
// handle. With duplicate ids the first row would win.
const DialogTemplate& DialogTemplateById(int id) {
  for (const DialogTemplate& t : kTemplates) {
    if (t.id == id) return t;
  }
  // Unlike an assert, this check also stays in builds that define NDEBUG.
  std::fprintf(stderr, "quellmark: no dialog template %d\n", id);
  std::abort();
}

}  // namespace qm::ui
