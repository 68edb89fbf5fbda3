#include "engine/records.h"

#include "core/text_codec.h"

namespace qm {

namespace {

void Release(SymbolRecords& r) {
  ReleaseSymbolText(r.pdf417.data, r.pdf417.dataLength);
  ReleaseSymbolText(r.dataMatrix.data, r.dataMatrix.dataLength);
  ReleaseSymbolText(r.qrCode.data, r.qrCode.dataLength);
}

}  // namespace

SymbolRecords::SymbolRecords() { SetDefaultSettings(linear, pdf417, dataMatrix, qrCode); }

SymbolRecords::~SymbolRecords() { Release(*this); }

void SymbolRecords::Reset(const SymbolRecords& start) {
  *this = start;
  Release(*this);
}

SymbolSettings SymbolRecords::Settings() const {
  return {linear.codeType, &linear, &pdf417, &dataMatrix, &qrCode, &output};
}

}  // namespace qm
