// SPDX-License-Identifier: Apache-2.0
#include "engine/records.h"

#include "core/text_codec.h"

namespace qm {

namespace {

// Fills one symbol's settings records with start values, empties the data they carry on reset and
// destruction, and hands the records out as a bundle of pointers.
void Release(SymbolRecords& r) {
  ReleaseSymbolText(r.pdf417.data, r.pdf417.dataLength);
  ReleaseSymbolText(r.dataMatrix.data, r.dataMatrix.dataLength);
  ReleaseSymbolText(r.qrCode.data, r.qrCode.dataLength);
  ReleaseSymbolText(r.dataBar.data, r.dataBar.dataLength);
  r.microQr.data.clear();
  r.aztec.data.clear();
  r.maxiCode.data.clear();
  r.maxiCode.postalCode.clear();
}

}  // namespace

SymbolRecords::SymbolRecords() { SetDefaultSettings(linear, pdf417, dataMatrix, qrCode); }

SymbolRecords::~SymbolRecords() { Release(*this); }

void SymbolRecords::Reset(const SymbolRecords& start) {
  *this = start;
  // Must follow the copy, which brings in the data of `start` too.
  Release(*this);
}

SymbolSettings SymbolRecords::Settings() const {
  // The result points into this object and must not outlive it.
  SymbolSettings settings{linear.codeType, &linear, &pdf417, &dataMatrix, &qrCode, &output};
  settings.microQr = &microQr;
  settings.dataBar = &dataBar;
  settings.aztec = &aztec;
  settings.maxiCode = &maxiCode;
  return settings;
}

}  // namespace qm
