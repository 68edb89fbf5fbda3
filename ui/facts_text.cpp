// SPDX-License-Identifier: Apache-2.0
#include "ui/facts_text.h"

#include "core/symbology.h"

namespace qm::ui {

QString FactsText(int16_t codeType) {
  const Symbology* row = FindSymbology(codeType);
  if (row == nullptr) return {};
  // The facts are passed as pointer and length, so no terminating null is needed.
  return QString::fromUtf8(row->facts.data(), static_cast<qsizetype>(row->facts.size()));
}

}  // namespace qm::ui
