// The font family and font size lists that every page fills the same way.
#pragma once

#include <QComboBox>
#include <QStringList>
#include <string>

namespace qm::ui {

// The sizes offered, in points, in list order.
inline constexpr int kFontSizes[] = {6, 8, 10, 12, 14, 18, 20, 24, 30, 36, 48, 72, 96};

// Adds every font family of the system once, in alphabetical order, and
// selects the first entry from entry 1 onward (entry 0 last) that begins
// with `face`, without regard to case; none when there is no such entry.
void FillFontList(QComboBox* combo, const std::u16string& face);

// The same with a given list of families (tests).
void FillFontList(QComboBox* combo, const std::u16string& face, QStringList families);

// Adds the sizes with their number as item data and selects "10".
void FillSizeList(QComboBox* combo);

// The entry a face name finds, as FillFontList searches; -1 for none.
int FindFontEntry(const QComboBox* combo, const QString& face);

}  // namespace qm::ui
