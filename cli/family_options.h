// SPDX-License-Identifier: Apache-2.0
// The options of the families that came after the window's first pages
// (DataBar, Aztec, Micro QR and rMQR, MaxiCode) and the newer choices of
// Data Matrix and PDF417: how their values are read and how they go into
// the records. cli/options.cpp calls these; nothing else does.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "cli/options.h"
#include "core/symbology.h"
#include "engine/records.h"

namespace qm::cli {

// The records one request writes: a holder's own or the process-wide ones.
struct RecordRefs {
  LinearSettings& linear;
  Pdf417Settings& pdf417;
  DataMatrixSettings& dataMatrix;
  QrCodeSettings& qrCode;
  OutputSettings& output;
  MicroQrSettings& microQr;
  DataBarSettings& dataBar;
  AztecSettings& aztec;
  MaxiCodeSettings& maxiCode;
};

// The value of one of these options into the request: nothing when `name`
// is none of them, else empty or the reason the value is not taken.
std::optional<std::string> SetFamilyValue(CliRequest& request, std::string_view name,
                                          const char* value);

// Whether the request's data goes into its record as UTF-8 as typed (a QR
// Code, Data Matrix or PDF417 with --eci utf8, an Aztec Code with ECI 26)
// rather than in Windows-1252.
bool StoresUtf8(const CliRequest& request, const RecordRefs& records);

// The request into the record of the newer family `row` (and the newer
// fields of Data Matrix and PDF417, `row` being theirs). `font` is the
// typed family in UTF-16 (empty when none was given). Returns an empty
// string or a one-line reason naming the bound broken.
std::string ApplyFamilyRequest(const CliRequest& request, const Symbology& row,
                               const std::u16string& font, const std::u16string& data,
                               RecordRefs& records);

// Millimetres as the pages store them (cli/options.cpp).
bool MmToHundredths(double mm, long lo, long hi, int32_t& out);
std::string MmBoundError(const char* option, double mm, long hi);
// The largest module of the two-dimensional types, in hundredths of a
// millimetre (10 m).
constexpr long kMaxMatrixModule = 1000000;

}  // namespace qm::cli
