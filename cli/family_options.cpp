// SPDX-License-Identifier: Apache-2.0
#include "cli/family_options.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/text_codec.h"
#include "datamatrix/size_table.h"
#include "qrcode/rmqr_version_table.h"

namespace qm::cli {

namespace {

// Reads the options that belong to particular symbol families and later writes them into the
// settings records. SetFamilyValue checks one value and stores it in the request, where an unset
// optional means the option was not given. Once the request is complete, ApplyFamilyRequest picks
// the record by family and overwrites just the fields that were asked for, leaving the others as
// they were. In both steps an empty string means success and other text is the refusal. A refusal
// can come after some fields are written, so the record is fit for use only on success.
bool Whole(const char* text, int& value) {
  // strtol sets errno on failure but does not clear it on success, so an old error would otherwise
  // refuse a good number.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  // The test of *end refuses trailing text such as "12x", and the int limits matter where long is
  // wider than int. On failure value is left alone.
  if (errno != 0 || end == text || *end != '\0' || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max()) {
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

std::string Lower(const char* text) {
  std::string lower(text);
  // tolower is defined only for unsigned char values and EOF, so a negative char has to be
  // converted first.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

// A whole number in [lo, hi], or "auto" for `autoValue` when the option has
// an automatic choice.
bool Bounded(const char* value, int lo, int hi, int& out, std::optional<int> autoValue = {}) {
  if (autoValue && Lower(value) == "auto") {
    out = *autoValue;
    return true;
  }
  // A number outside the range has already been written to out when this returns false, so callers
  // use out only after true.
  return Whole(value, out) && out >= lo && out <= hi;
}

// "RxC" (rows by columns) as two whole numbers.
bool Dimensions(std::string_view text, int& rows, int& columns) {
  const size_t x = text.find_first_of("xX");
  if (x == std::string_view::npos) return false;
  const std::string first(text.substr(0, x));
  const std::string second(text.substr(x + 1));
  // Digits are checked before Whole is called, because Whole alone would accept a sign or leading
  // space. A second x, as in "8x18x2", fails the same check. Both outputs are set together or not
  // at all.
  return !first.empty() && !second.empty() && first.find_first_not_of("0123456789") == first.npos &&
         second.find_first_not_of("0123456789") == second.npos && first.size() < 6 &&
         second.size() < 6 && Whole(first.c_str(), rows) && Whole(second.c_str(), columns);
}

std::string Not(const std::string& what, const char* value) { return what + ", not " + value; }

}  // namespace

// Three results are told apart: nullopt when the name is no family option, an empty string when
// the value was stored, and a message when it was refused. Each field is set after its checks, so
// a refused value leaves the request as it was, and a repeated option replaces the earlier value.
std::optional<std::string> SetFamilyValue(CliRequest& r, std::string_view name, const char* value) {
  int n = 0;
  const std::string lower = Lower(value);
  if (name == "segments") {
    if (!Whole(value, n) || n < 2 || n > 20 || n % 2 != 0)
      return Not("--segments takes an even number of segments a row from 2 to 20", value);
    r.segments = n;
  } else if (name == "aztec-ecc") {
    if (!Bounded(value, 5, 95, n))
      return Not("--aztec-ecc takes a percentage of check words from 5 to 95", value);
    r.aztecEcc = n;
  } else if (name == "aztec-layers") {
    if (!Bounded(value, 0, 32, n, 0))
      return Not("--aztec-layers takes 1 to 32 layers, or 0 (auto)", value);
    r.aztecLayers = n;
  } else if (name == "micro-version") {
    // M3 and 3 both store 3, while 0 and auto store 0. "M0" fits neither form and is refused.
    if (lower.size() == 2 && lower[0] == 'm' && lower[1] >= '1' && lower[1] <= '4') {
      n = lower[1] - '0';
    } else if (!Bounded(value, 0, 4, n, 0)) {
      return Not("--micro-version takes M1, M2, M3 or M4, or auto", value);
    }
    r.microVersion = n;
  } else if (name == "rmqr-size") {
    int rows = 0;
    int columns = 0;
    // -1 marks "no size found", since 0 already stands for auto.
    n = -1;
    if (lower == "auto" || lower == "0") {
      n = 0;
    } else if (lower.size() > 1 && lower[0] == 'r' &&
               Dimensions(std::string_view(lower).substr(1), rows, columns)) {
      // The stored value is the row of the version table, not the dimensions: R7x43 is split into
      // 7 and 43 and both must match one row. A well-formed size that is not in the table leaves n
      // at -1.
      for (int v = 1; v <= kRmqrVersions; ++v) {
        if (RmqrVersionTable(v).height == rows && RmqrVersionTable(v).width == columns) n = v;
      }
    }
    if (n < 0) {
      return Not("--rmqr-size takes an rMQR size from R7x43 to R17x139 (see the manual), or auto",
                 value);
    }
    r.rmqrVersion = n;
  } else if (name == "rmqr-height") {
    // Bounded lets every number from 0 to 17 through; the second test then leaves 0 and the odd
    // heights from 7 up.
    if (!Bounded(value, 0, 17, n, 0) || (n != 0 && (n < 7 || n % 2 == 0)))
      return Not("--rmqr-height takes 7, 9, 11, 13, 15 or 17 modules, or 0 (any)", value);
    r.rmqrHeight = n;
  } else if (name == "maxicode-mode") {
    // Mode 1 lies inside the range passed to Bounded, so it has to be turned away separately.
    if (!Bounded(value, 0, 6, n, 0) || n == 1)
      return Not("--maxicode-mode takes a mode from 2 to 6, or 0 (auto)", value);
    r.maxiMode = n;
  } else if (name == "postal-code") {
    r.postalCode = value;
  } else if (name == "country" || name == "service-class") {
    if (!Bounded(value, 0, 999, n))
      return Not("--" + std::string(name) + " takes a number from 0 to 999", value);
    (name == "country" ? r.country : r.serviceClass) = n;
  } else if (name == "maxicode-append") {
    const char* slash = std::strchr(value, '/');
    int position = 0;
    int total = 0;
    const bool none = lower == "none" || lower == "0";
    if (!none) {
      // Whole needs a string that ends after the number, so the part before the slash is copied;
      // the part after it already ends with the argument. "2/4" gives position 2 of 4, and "2/4/5"
      // fails because Whole accepts no trailing text.
      const std::string first = slash != nullptr ? std::string(value, slash) : std::string();
      if (slash == nullptr || !Whole(first.c_str(), position) || !Whole(slash + 1, total) ||
          total < 2 || total > 8 || position < 1 || position > total) {
        return Not(
            "--maxicode-append takes N/M, symbol N of M with M from 2 to 8 and N from 1 to M, "
            "or none",
            value);
      }
    }
    // "none" stores the pair 0 and 0 instead of leaving the option unset, so that it replaces an
    // append position the record already holds.
    r.maxiAppend = std::make_pair(position, total);
  } else if (name == "dm-size") {
    int rows = 0;
    int columns = 0;
    if (lower == "auto" || lower == "auto-square") {
      r.dmSizeChoice = kDataMatrixSquare;
    } else if (lower == "auto-rectangular") {
      r.dmSizeChoice = kDataMatrixRectangular;
    } else if (lower == "auto-any") {
      r.dmSizeChoice = kDataMatrixAnyShape;
    } else if (Dimensions(lower, rows, columns) && FindDataMatrixSize(rows, columns) != nullptr) {
      // The choice and the dimensions go together: 10x10 stores the fixed-size choice and the pair
      // 10, 10. The automatic choices above set no dimensions.
      r.dmSizeChoice = kDataMatrixFixedSize;
      r.dmFixedSize = std::make_pair(rows, columns);
    } else {
      return Not(
          "--dm-size takes auto, auto-rectangular, auto-any or a Data Matrix size as rows x "
          "columns, from 10x10 to 144x144, 8x18 to 16x48 or the DMRE sizes 8x48 to 26x64",
          value);
    }
  } else if (name == "columns") {
    if (!Bounded(value, 0, 30, n, 0))
      return Not("--columns takes 1 to 30 data columns, or 0 (auto)", value);
    r.pdf417Columns = n;
  } else if (name == "pdf417-aspect") {
    errno = 0;
    char* end = nullptr;
    const double aspect = lower == "auto" ? 0 : std::strtod(value, &end);
    // For auto, strtod is not called and end stays null, so this test has to come first. Writing
    // !(aspect >= 0) also refuses "nan", which strtod accepts and which a plain aspect < 0 would
    // let through.
    if (lower != "auto" &&
        (errno != 0 || end == value || *end != '\0' || !(aspect >= 0) || aspect > 1000)) {
      return Not("--pdf417-aspect takes a ratio of rows to columns from 0 (auto) to 1000", value);
    }
    r.pdf417Aspect = aspect;
  } else {
    return std::nullopt;
  }
  return std::string();
}

bool StoresUtf8(const CliRequest& r, const RecordRefs& records) {
  // What the request says outranks the record; without a request, any ECI other than 0 in the
  // record counts as UTF-8 for these three types.
  if (r.codeType == kQrCode) return r.eciUtf8.value_or(records.qrCode.eci != 0);
  if (r.codeType == kDataMatrix) return r.eciUtf8.value_or(records.dataMatrix.eci != 0);
  if (r.codeType == kPdf417) return r.eciUtf8.value_or(records.pdf417.eci != 0);
  if (r.codeType != kAztecCode) return false;
  int eci = records.aztec.eci;
  if (r.eciUtf8) eci = *r.eciUtf8 ? 26 : kAztecNoEci;
  // The explicit number comes last and so wins over eciUtf8. ApplyAztec sets the record's ECI in
  // the same order; if the two differed, the symbol would announce one encoding and hold bytes in
  // another.
  if (r.eciNumber) eci = *r.eciNumber;
  return eci == 26;
}

namespace {

// The text options every family with human-readable text shares.
template <typename Record>
void ApplyText(const CliRequest& r, const std::u16string& font, Record& record) {
  if (r.showText) record.showText = *r.showText ? 1 : 0;
  // font is the converted form of r.font and is used only when r.font is set, so the record
  // otherwise keeps its own face.
  if (r.font) SetFontFace(record.fontFace, font.c_str());
  if (r.fontSize) record.fontSize = *r.fontSize;
}

// The conversion writes to a local variable, so a refused size leaves the record's own size in
// place.
std::string ApplyModuleSize(const CliRequest& r, int32_t& moduleSize) {
  int32_t v = 0;
  if (!r.moduleSizeMm) return {};
  if (!MmToHundredths(*r.moduleSizeMm, 1, kMaxMatrixModule, v))
    return MmBoundError("--module-size", *r.moduleSizeMm, kMaxMatrixModule);
  moduleSize = v;
  return {};
}

// The level letters of Micro QR (L, M, Q) and rMQR (M, H).
std::string ApplyMicroLevel(const CliRequest& r, bool rmqr, int32_t& level) {
  // A numeric level is refused even when a letter was given as well. With neither, the record's
  // level stays.
  if (r.eccLevel) return "--ecc-level takes a letter here; numbers are PDF417's";
  if (!r.qrEccLevel) return {};
  if (rmqr && *r.qrEccLevel != kQrLevelM && *r.qrEccLevel != kQrLevelH)
    return "--ecc-level takes M or H for rMQR";
  if (!rmqr && *r.qrEccLevel == kQrLevelH) return "--ecc-level takes L, M or Q for Micro QR";
  level = *r.qrEccLevel;
  return {};
}

std::string ApplyAztec(const CliRequest& r, const std::u16string& font, const std::string& bytes,
                       AztecSettings& a) {
  a.data = bytes;
  if (std::string error = ApplyModuleSize(r, a.moduleSize); !error.empty()) return error;
  if (r.aztecEcc) a.eccPercent = *r.aztecEcc;
  if (r.aztecLayers) {
    a.layers = *r.aztecLayers;
    // More than 4 layers is the full range; a compact symbol asked for
    // with them is a contradiction, not a choice to make silently.
    if (a.layers > 4) {
      if (r.aztecCompact.value_or(false))
        return "--aztec-layers takes 1 to 4 layers with --aztec-compact, not " +
               std::to_string(a.layers);
      a.compact = 0;
    }
  }
  // This comes after the layers, so a compact setting given outright has the last word. It cannot
  // undo the 0 set above for more than 4 layers, since asking for compact there has already
  // returned an error.
  if (r.aztecCompact) a.compact = *r.aztecCompact ? 1 : 0;
  if (r.eciUtf8) a.eci = *r.eciUtf8 ? 26 : kAztecNoEci;
  if (r.eciNumber) a.eci = *r.eciNumber;
  if (r.gs1) a.gs1 = *r.gs1 ? 1 : 0;
  ApplyText(r, font, a);
  return {};
}

std::string ApplyMicroQr(const CliRequest& r, int codeType, const std::u16string& font,
                         const std::string& bytes, MicroQrSettings& m) {
  const bool rmqr = codeType == kRmqrCode;
  m.codeType = static_cast<int16_t>(codeType);
  m.data = bytes;
  if (std::string error = ApplyModuleSize(r, m.moduleSize); !error.empty()) return error;
  if (std::string error = ApplyMicroLevel(r, rmqr, m.eccLevel); !error.empty()) return error;
  // Both kinds share the version field but number it differently: 1 to 4 for Micro QR, a table row
  // for rMQR. An option meant for the other kind is passed over without an error.
  if (r.microVersion && !rmqr) m.version = *r.microVersion;
  if (r.rmqrVersion && rmqr) m.version = *r.rmqrVersion;
  if (r.rmqrHeight && rmqr) m.rmqrHeight = *r.rmqrHeight;
  // A fixed size has its height; another one beside it is a contradiction.
  if (rmqr && m.version != 0 && m.rmqrHeight != 0 &&
      RmqrVersionTable(m.version).height != m.rmqrHeight) {
    // The comparison uses the record's values after the request is applied, so a height already in
    // the record can clash with a newly given size. R7x43 with height 9 ends here; a 0 on either
    // side means automatic and cannot clash.
    return "--rmqr-height " + std::to_string(m.rmqrHeight) +
           " differs from the height of --rmqr-size " + RmqrName(m.version);
  }
  if (r.qrMask && !rmqr) {
    // The limit depends on the symbol kind, which is why it is tested here and not when the option
    // is read.
    if (*r.qrMask > 3)
      return "--mask takes 0 to 3 for Micro QR, or -1 (auto), not " + std::to_string(*r.qrMask);
    m.mask = *r.qrMask;
  }
  ApplyText(r, font, m);
  return {};
}

std::string ApplyMaxiCode(const CliRequest& r, const std::string& bytes, MaxiCodeSettings& x) {
  x.data = bytes;
  if (std::string error = ApplyModuleSize(r, x.moduleSize); !error.empty()) return error;
  if (r.maxiMode) x.mode = *r.maxiMode;
  if (r.postalCode) x.postalCode = *r.postalCode;
  if (r.country) x.country = *r.country;
  if (r.serviceClass) x.serviceClass = *r.serviceClass;
  // A stored pair of 0 and 0 is applied like any other and so clears an earlier position.
  if (r.maxiAppend) {
    x.appendPosition = r.maxiAppend->first;
    x.appendTotal = r.maxiAppend->second;
  }
  return {};
}

std::string ApplyDataBar(const CliRequest& r, int codeType, const std::u16string& font,
                         const std::u16string& data, DataBarSettings& b) {
  b.codeType = static_cast<int16_t>(codeType);
  // Unlike the records filled from bytes, this one takes the UTF-16 text and keeps its length
  // beside it.
  StoreSymbolText(b.data, b.dataLength, data);
  int32_t v = 0;
  if (r.moduleWidthMm) {
    // The width goes through a local variable and is held to the same upper limit as the module
    // size of the matrix symbols.
    if (!MmToHundredths(*r.moduleWidthMm, 1, kMaxMatrixModule, v))
      return MmBoundError("--module-width", *r.moduleWidthMm, kMaxMatrixModule);
    b.moduleWidth = v;
  }
  if (r.segments) b.segmentsPerRow = *r.segments;
  ApplyText(r, font, b);
  return {};
}

}  // namespace

std::string ApplyFamilyRequest(const CliRequest& r, const Symbology& row,
                               const std::u16string& font, const std::u16string& data,
                               RecordRefs& records) {
  // The bytes the newer records hold: what was typed, in UTF-8 where the
  // symbol says so by its ECI, else in Windows-1252 as the other pages
  // store theirs.
  const std::string bytes = StoresUtf8(r, records) ? ToUtf8(data) : ToAnsi(data);
  switch (row.family) {
    case SymbolFamily::kAztec:
      return ApplyAztec(r, font, bytes, records.aztec);
    case SymbolFamily::kMicroQr:
      return ApplyMicroQr(r, row.code, font, bytes, records.microQr);
    case SymbolFamily::kMaxiCode:
      return ApplyMaxiCode(r, bytes, records.maxiCode);
    case SymbolFamily::kDataBar:
      return ApplyDataBar(r, row.code, font, data, records.dataBar);
    case SymbolFamily::kDataMatrix: {
      // Only this family's own options are written here; neither the data nor the text settings
      // are stored in this branch, and the same holds for PDF417 below.
      DataMatrixSettings& d = records.dataMatrix;
      if (r.smallest) d.smallest = *r.smallest ? 1 : 0;
      if (r.dmSizeChoice) d.sizeChoice = *r.dmSizeChoice;
      if (r.dmFixedSize) {
        d.fixedRows = r.dmFixedSize->first;
        d.fixedColumns = r.dmFixedSize->second;
      }
      if (r.dmre) d.dmre = *r.dmre ? 1 : 0;
      if (r.dm144Legacy) d.legacy144 = *r.dm144Legacy ? 1 : 0;
      return {};
    }
    case SymbolFamily::kPdf417: {
      Pdf417Settings& p = records.pdf417;
      if (r.smallest) p.smallest = *r.smallest ? 1 : 0;
      if (r.pdf417Columns) p.columns = *r.pdf417Columns;
      if (r.pdf417Aspect) p.aspect = static_cast<float>(*r.pdf417Aspect);
      return {};
    }
    // These families take nothing from this function, and the request counts as applied. Naming
    // them instead of using a default lets a compiler warn when a new family is not handled.
    case SymbolFamily::kLinear:
    case SymbolFamily::kQrCode:
      break;
  }
  return {};
}

}  // namespace qm::cli
