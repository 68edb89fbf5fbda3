// SPDX-License-Identifier: Apache-2.0
// The font family and font size lists that every page fills the same way.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <string>

#include "core/settings.h"

namespace qm::ui {

// The sizes offered, in points, in list order.
inline constexpr int kFontSizes[] = {6, 8, 10, 12, 14, 18, 20, 24, 30, 36, 48, 72, 96};

// Adds every font family of the system once, in alphabetical order, and
// selects the first entry from entry 1 onward (entry 0 last) that begins
// with `face`, without regard to case; none when there is no such entry.
void FillFontList(QComboBox* combo, const std::u16string& face);

// The families the font list offers: every installed family once, and the
// face name itself when fontconfig draws it with an installed metric twin.
QStringList InstalledFamilies(const std::u16string& face);

// One name per family from what the font database lists: the foundry that
// tells apart the copies of a family ("C059 [urw]", "C059 [UKWN]") is
// dropped, and a name that is a family with one of its own styles
// ("DejaVu Sans Condensed" beside "DejaVu Sans", whose styles include
// "Condensed") stands for a cut of that family, not a family. `stylesOf`
// gives the style names of a family.
QStringList OneEntryPerFamily(const QStringList& listed,
                              const std::function<QStringList(const QString&)>& stylesOf);

// The same with a given list of families (tests).
void FillFontList(QComboBox* combo, const std::u16string& face, QStringList families);

// Adds the sizes with their number as item data and selects "10".
void FillSizeList(QComboBox* combo);

// The entry a face name finds, as FillFontList searches; -1 for none.
int FindFontEntry(const QComboBox* combo, const QString& face);

// A page's record takes the family or the size chosen in its list; false,
// and nothing stored, when no entry is chosen.
bool TakeChosenFace(const QComboBox* fonts, char16_t (&face)[kFontFaceUnits]);
bool TakeChosenSize(const QComboBox* sizes, int32_t& size);

}  // namespace qm::ui
