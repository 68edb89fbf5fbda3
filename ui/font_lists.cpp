// SPDX-License-Identifier: Apache-2.0
#include "ui/font_lists.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <algorithm>

namespace qm::ui {

namespace {

// Item data of an entry: 4 for a scalable (TrueType-like) family, 1 for a
// bitmap one. Nothing reads it back; it keeps what the list knew.
int FontTypeBits(const QString& family) {
  return QFontDatabase::isSmoothlyScalable(family) ? 4 : 1;
}

// "C059 [urw]" -> "C059".
QString WithoutFoundry(const QString& name) {
  const qsizetype open = name.lastIndexOf(u'[');
  if (open <= 0 || !name.endsWith(u']')) return name;
  return name.left(open).trimmed();
}

}  // namespace

QStringList OneEntryPerFamily(const QStringList& listed,
                              const std::function<QStringList(const QString&)>& stylesOf) {
  QStringList names;
  for (const QString& name : listed) names << WithoutFoundry(name);
  names.removeDuplicates();
  QStringList families;
  for (const QString& name : names) {
    const bool cut = std::any_of(names.begin(), names.end(), [&](const QString& base) {
      if (base.size() + 1 >= name.size() || !name.startsWith(base + u' ')) return false;
      const QString rest = name.mid(base.size() + 1);
      const QStringList styles = stylesOf(base);
      return std::any_of(styles.begin(), styles.end(), [&](const QString& style) {
        return style.split(u' ', Qt::SkipEmptyParts).contains(rest, Qt::CaseInsensitive);
      });
    });
    if (!cut) families << name;
  }
  return families;
}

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

QStringList InstalledFamilies(const std::u16string& face) {
  QStringList families = OneEntryPerFamily(QFontDatabase::families(), [](const QString& family) {
    return QFontDatabase::styles(family);
  });
  const QString name(reinterpret_cast<const QChar*>(face.data()),
                     static_cast<qsizetype>(face.size()));
  // A name like "Arial" is no family here, but fontconfig draws it with its
  // metric twin (Liberation Sans); list it as the family it stands for, so
  // the stored face shows in the list as it would where Arial is installed.
  if (!name.isEmpty() && !families.contains(name, Qt::CaseInsensitive)) {
    const QString drawnWith = QFontInfo(QFont(name)).family();
    const bool prefixOfFamily =
        std::any_of(families.begin(), families.end(),
                    [&](const QString& f) { return f.startsWith(name, Qt::CaseInsensitive); });
    // A name fontconfig does not know at all gets the generic fallback.
    const QString fallback = QFontInfo(QFont(QStringLiteral("Quellmark No Such Family"))).family();
    if (!prefixOfFamily && families.contains(drawnWith) && drawnWith != fallback) {
      families << name;
    }
  }
  return families;
}

void FillFontList(QComboBox* combo, const std::u16string& face) {
  FillFontList(combo, face, InstalledFamilies(face));
}

void FillSizeList(QComboBox* combo) {
  for (int size : kFontSizes) combo->addItem(QString::number(size), size);
  combo->setCurrentIndex(2);
}

bool TakeChosenFace(const QComboBox* fonts, char16_t (&face)[kFontFaceUnits]) {
  if (fonts->currentIndex() < 0) return false;
  const std::u16string chosen = fonts->itemText(fonts->currentIndex()).toStdU16String();
  SetFontFace(face, chosen.c_str());
  return true;
}

bool TakeChosenSize(const QComboBox* sizes, int32_t& size) {
  if (sizes->currentIndex() < 0) return false;
  size = sizes->currentData().toInt();
  return true;
}

}  // namespace qm::ui
