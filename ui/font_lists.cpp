#include "ui/font_lists.h"

#include <QFontDatabase>
#include <algorithm>

namespace qm::ui {

namespace {

// Item data of an entry: 4 for a scalable (TrueType-like) family, 1 for a
// bitmap one. Nothing reads it back; it keeps what the list knew.
int FontTypeBits(const QString& family) {
  return QFontDatabase::isSmoothlyScalable(family) ? 4 : 1;
}

}  // namespace

int FindFontEntry(const QComboBox* combo, const QString& face) {
  const int count = combo->count();
  for (int n = 1; n <= count; ++n) {
    const int i = n % count;
    if (combo->itemText(i).startsWith(face, Qt::CaseInsensitive)) return i;
  }
  return -1;
}

void FillFontList(QComboBox* combo, const std::u16string& face, QStringList families) {
  families.removeDuplicates();
  std::stable_sort(families.begin(), families.end(), [](const QString& a, const QString& b) {
    return QString::compare(a, b, Qt::CaseInsensitive) < 0;
  });
  for (const QString& family : families) combo->addItem(family, FontTypeBits(family));
  const QString name(reinterpret_cast<const QChar*>(face.data()),
                     static_cast<qsizetype>(face.size()));
  combo->setCurrentIndex(FindFontEntry(combo, name));
}

void FillFontList(QComboBox* combo, const std::u16string& face) {
  FillFontList(combo, face, QFontDatabase::families());
}

void FillSizeList(QComboBox* combo) {
  for (int size : kFontSizes) combo->addItem(QString::number(size), size);
  combo->setCurrentIndex(2);
}

}  // namespace qm::ui
