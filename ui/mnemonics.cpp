// SPDX-License-Identifier: Apache-2.0
#include "ui/mnemonics.h"

#include <QAbstractButton>
#include <QLabel>
#include <cstring>

namespace qm::ui {

namespace {

// A control's text with its letter marked. For a label without an id of its
// own, `text` names it and `buddy` is the control it moves to.
struct Mnemonic {
  int templateId;
  int id;            // kNoId for a label
  const char* text;  // the label's template text, for a label
  const char* marked;
  int buddy;
};

// Main dialog: C, S, P, O, R (and F for the preview's fit switch).
// Linear page: D, Y, A, H, K, I, W, G, T, E, N.
// PDF417 page: D, H, M, T, W, E, N. Data Matrix page: D, H, M, N, G.
// QR Code page: D, H, M, E, V, L, U, N, G.
constexpr Mnemonic kMnemonics[] = {
    {102, 1001, nullptr, "&Copy to Clipboard", kNoId},
    {102, 1002, nullptr, "&Save as TIFF...", kNoId},
    {102, 1019, nullptr, "&Print...", kNoId},
    {102, 1018, nullptr, "Cl&ose", kNoId},
    {102, kNoId, "Resolution", "&Resolution", 1016},

    {129, kNoId, "Data to encode", "&Data to encode", 1002},
    {129, kNoId, "Codetype", "Codet&ype", 1003},
    {129, kNoId, "AddOn", "&AddOn", 1004},
    {129, 1005, nullptr, "Display &Human Readable Text", kNoId},
    {129, 1006, nullptr, "Display Chec&ksum", kNoId},
    {129, 1007, nullptr, "D&isplay Start / Stop chars", kNoId},
    {129, kNoId, "Module width", "Module &width", 1008},
    {129, kNoId, "Module height", "Module hei&ght", 1009},
    {129, kNoId, "Ratio", "Ra&tio", 1010},
    {129, 1013, nullptr, "Ch&ecksum", kNoId},
    {129, kNoId, "points", "poi&nts", 1012},

    {130, kNoId, "Data to encode", "&Data to encode", 1002},
    {130, 1005, nullptr, "Display &Human Readable Text", kNoId},
    {130, kNoId, "Module width", "&Module width", 1008},
    {130, kNoId, "Ratio", "Ra&tio", 1010},
    {130, kNoId, "Rows", "Ro&ws", 1013},
    {130, kNoId, "ECC Level", "&ECC Level", 1014},
    {130, kNoId, "points", "poi&nts", 1012},

    {131, kNoId, "Data to encode", "&Data to encode", 1002},
    {131, 1005, nullptr, "Display &Human Readable Text", kNoId},
    {131, kNoId, "Module size", "&Module size", 1008},
    {131, kNoId, "points", "poi&nts", 1012},
    {131, 1006, nullptr, "&GS1", kNoId},

    {132, kNoId, "Data to encode", "&Data to encode", 1002},
    {132, 1005, nullptr, "Display &Human Readable Text", kNoId},
    {132, kNoId, "Module size", "&Module size", 1008},
    {132, kNoId, "Error correction", "&Error correction", 1013},
    {132, kNoId, "Version", "&Version", 1014},
    {132, 1015, nullptr, "Raise &level if it fits", kNoId},
    {132, 1016, nullptr, "ECI &UTF-8", kNoId},
    {132, kNoId, "points", "poi&nts", 1012},
    {132, 1017, nullptr, "&GS1", kNoId},
};

}  // namespace

void ApplyMnemonics(const DialogTemplate& tmpl, const DialogControls& controls) {
  const std::vector<QWidget*>& widgets = controls.InOrder();
  for (const Mnemonic& m : kMnemonics) {
    if (m.templateId != tmpl.id) continue;
    if (m.id != kNoId) {
      if (auto* button = controls.As<QAbstractButton>(m.id)) {
        button->setText(QString::fromUtf8(m.marked));
      }
      continue;
    }
    for (size_t i = 0; i < widgets.size() && i < tmpl.controls.size(); ++i) {
      const ControlEntry& c = tmpl.controls[i];
      auto* label = qobject_cast<QLabel*>(widgets[i]);
      if (label == nullptr || c.text == nullptr || std::strcmp(c.text, m.text) != 0) continue;
      QWidget* buddy = controls.Get(m.buddy);
      if (buddy == nullptr) continue;
      label->setText(QString::fromUtf8(m.marked));
      label->setBuddy(buddy);
    }
  }
}

}  // namespace qm::ui
