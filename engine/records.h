// SPDX-License-Identifier: Apache-2.0
// One symbol's settings records, owned outright: what the window keeps
// process-wide, held by a library Symbol, a batch worker or a test. The one
// holder of the records outside the window.
#pragma once

#include "aztec/aztec_settings.h"
#include "core/settings.h"
#include "databar/databar.h"
#include "maxicode/maxicode_settings.h"
#include "output/active_symbol.h"
#include "qrcode/micro_renderer.h"

namespace qm {

struct SymbolRecords {
  LinearSettings linear{};
  Pdf417Settings pdf417{};
  DataMatrixSettings dataMatrix{};
  QrCodeSettings qrCode{};
  OutputSettings output{};
  // The families after the window's first pages start from their records'
  // own initial values, as SetDefaultFamilySettings gives them.
  MicroQrSettings microQr{};
  DataBarSettings dataBar{};
  AztecSettings aztec{};
  MaxiCodeSettings maxiCode{};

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
