// One symbol's settings records, owned outright: what the window keeps
// process-wide, held by a library Symbol, a batch worker or a test. The one
// holder of the records outside the window.
#pragma once

#include "core/settings.h"
#include "output/active_symbol.h"

namespace qm {

struct SymbolRecords {
  LinearSettings linear{};
  Pdf417Settings pdf417{};
  DataMatrixSettings dataMatrix{};
  QrCodeSettings qrCode{};
  OutputSettings output{};

  // The start values of every record, as the window starts.
  SymbolRecords();
  SymbolRecords(const SymbolRecords& other) = default;
  SymbolRecords& operator=(const SymbolRecords& other) = default;
  ~SymbolRecords();

  // The start values again, without any record's data (a batch worker's
  // next line).
  void Reset(const SymbolRecords& start);

  // The symbol these records describe, codeType from the linear record.
  SymbolSettings Settings() const;
};

}  // namespace qm
