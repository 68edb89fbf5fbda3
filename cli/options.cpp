// SPDX-License-Identifier: Apache-2.0
#include "cli/options.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <tuple>

#include "cli/family_options.h"
#include "cli/option_table.h"
#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/scoped_render.h"
#include "core/settings.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "gs1/gs1.h"
#include "output/active_symbol.h"
#include "output/bitmap_limits.h"

namespace qm {

namespace {

// Returns true only when the whole text is one decimal number that fits an int: "12" passes, while
// "", "12x" and "12 " fail. errno is cleared first because strtol sets it on overflow but does not
// reset it. The explicit int bounds matter where long is wider than int. On failure `value` keeps
// what it held.
bool ParseInt(const char* text, int& value) {
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(text, &end, 10);
  if (errno != 0 || end == text || *end != '\0' || v < std::numeric_limits<int>::min() ||
      v > std::numeric_limits<int>::max()) {
    return false;
  }
  value = static_cast<int>(v);
  return true;
}

// Works like ParseInt, with one more test: strtod reads "inf" and "nan" as numbers without setting
// errno, so isfinite has to turn them away. Callers can then compare the result with their limits
// without thinking of NaN.
bool ParseNumber(const char* text, double& value) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

// UTF-8 as typed to UTF-16. A byte that starts no valid sequence (an
// overlong form, a surrogate, a stray continuation byte) becomes U+FFFD,
// one for each byte, as the ANSI conversion then turns into '?'.
std::u16string Utf16(const std::string& utf8) {
  std::u16string out;
  out.reserve(utf8.size());
  const auto* b = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  for (size_t i = 0; i < n;) {
    const unsigned char lead = b[i];
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    // The top bits of the lead byte give the length of the sequence: 0xC3 >> 5 is 6, so 2 bytes;
    // 0xE2 >> 4 is 14, so 3; 0xF0 >> 3 is 30, so 4. Anything else, such as a continuation byte,
    // gives 0 and is treated as invalid.
    size_t length = (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : (lead >> 3) == 30 ? 4 : 0;
    char32_t c = length == 2 ? lead & 0x1F : length == 3 ? lead & 0x0F : lead & 0x07;
    // A sequence cut off by the end of the text fails here, before the loop below could read past
    // the last byte.
    bool ok = length != 0 && i + length <= n;
    // Each continuation byte adds six bits. E2 82 AC starts with 2, becomes 0x82 and then 0x20AC,
    // the euro sign. The loop stops at the first byte that is not of the form 10xxxxxx.
    for (size_t k = 1; ok && k < length; ++k) {
      ok = (b[i + k] >> 6) == 2;
      c = (c << 6) | (b[i + k] & 0x3F);
    }
    // The smallest code point that needs each length, indexed by the length. C0 80 decodes to 0,
    // below the 0x80 a two-byte form must reach, so it is refused as overlong.
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    ok = ok && c >= kLeast[length] && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
    if (!ok) {
      out.push_back(u'\uFFFD');
      // Only one byte is skipped, so the bytes after a bad lead are examined afresh and a valid
      // character among them is not lost.
      ++i;
      continue;
    }
    // Beyond the basic plane the code point is split into a surrogate pair: U+1F600 less 0x10000
    // is 0xF600, whose upper ten bits give D83D and whose lower ten give DE00.
    if (c >= 0x10000) {
      c -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(c));
    }
    i += length;
  }
  return out;
}

// A number as a message shows it: 0.5, 1e+308.
std::string ShowNumber(double value) {
  // %g prints at most six significant digits, so even the longest double, sign and exponent
  // included, stays well inside 32 characters.
  char text[32];
  std::snprintf(text, sizeof text, "%g", value);
  return text;
}

using cli::kMaxMatrixModule;
using cli::MmBoundError;
using cli::MmToHundredths;

// The window converts what is typed to Windows-1252 and stores what fits;
// the command line has no preview to show what was lost, so data that
// would change on the way is refused instead, naming the limit.
std::string CheckStoredText(const std::u16string& text, const char* what, size_t maxBytes,
                            const char* limit = "") {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    // ToAnsiByte gives '?' for a character it cannot map, so a '?' counts as a loss only when the
    // unit was not a question mark to begin with. The U+FFFD that Utf16 puts in for a malformed
    // byte is caught here too.
    if (unit == u'?' || ToAnsiByte(unit) != '?') continue;
    // The character as UTF-8, for the message: a surrogate pair whole.
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] < 0xE000;
    const std::string character = ToUtf8(std::u16string_view(text).substr(i, pair ? 2 : 1));
    return std::string(what) + " holds \"" + character +
           "\", which is not a Windows-1252 character; only those can be encoded";
  }
  // The length is checked after the characters, so the byte count is that of text known to convert
  // unchanged.
  const size_t bytes = ToAnsi(text).size();
  if (bytes > maxBytes) {
    return std::string(what) + " is " + std::to_string(bytes) + " bytes long; " + limit +
           " at most " + std::to_string(maxBytes);
  }
  return {};
}

// The typed data (and add-on) against what the records can hold unchanged.
// `utf8` is whether the record stores UTF-8 (a QR Code with its ECI on),
// which holds every character.
std::string DataLimitError(const CliRequest& r, bool utf8) {
  // A type that is not in the table is handled as linear, here and in ApplyTo; the two must agree,
  // or data would be checked against one record and stored in another.
  const Symbology* row = FindSymbology(r.codeType);
  const bool linear = row == nullptr || row->family == SymbolFamily::kLinear;
  if (r.data && !utf8) {
    const std::u16string data = Utf16(*r.data);
    // A linear record has a fixed buffer, and the 1 taken off leaves room for the terminating NUL.
    // For the other families the limit is the text's own length, so this check is about characters
    // and not about size.
    const size_t limit = linear ? sizeof(LinearSettings::data) - 1 : data.size();
    std::string error = CheckStoredText(data, "the data", limit, "linear symbols take");
    if (!error.empty()) return error;
  }
  // The add-on is checked whatever `utf8` says, because it goes into the linear record, which
  // holds Windows-1252.
  if (r.addOn && linear) {
    constexpr size_t kMaxAddOn = sizeof(LinearSettings::addOn) - 1;
    return CheckStoredText(Utf16(*r.addOn), "the add-on", kMaxAddOn, "an add-on has");
  }
  return {};
}

// A PDF417 or Data Matrix record's data: UTF-8 with its ECI on, else
// Windows-1252.
void StoreData(SymbolData& data, int32_t& dataLength, bool utf8, const std::u16string& text) {
  if (utf8) {
    StoreSymbolUtf8(data, dataLength, text);
  } else {
    StoreSymbolText(data, dataLength, text);
  }
}

}  // namespace

namespace cli {

// Millimetres as the pages store them: the typed number in single
// precision, times 100, truncated toward zero.
bool MmToHundredths(double mm, long lo, long hi, int32_t& out) {
  // The hundredfold of the single-precision value is formed exactly, so
  // 0.29 (held as 0.2899999917) gives 28.
  float held = static_cast<float>(mm);
  double hundredfold = static_cast<double>(held) * 100.0;
  // Both bounds are compared in double before the cast, so the conversion to int32_t cannot
  // overflow. The upper bound is hi + 1, exclusive, because truncation follows: with hi 32767,
  // 327.675 mm gives 32767.5 and is stored as 32767. Written as a negation, the test also refuses
  // NaN. `out` is left alone on failure.
  if (!(hundredfold >= static_cast<double>(lo) && hundredfold < static_cast<double>(hi) + 1.0))
    return false;
  out = static_cast<int32_t>(hundredfold);
  return true;
}

// Why `mm` is not a size MmToHundredths takes: the bound it breaks.
std::string MmBoundError(const char* option, double mm, long hi) {
  // Meant to be called after MmToHundredths has failed with a lower bound of 1: it repeats that
  // comparison, and whatever is not too small is reported as too large. The upper limit is shown
  // in millimetres, so hi 32767 reads as 327.67 mm.
  const bool low = !(static_cast<double>(static_cast<float>(mm)) * 100.0 >= 1.0);
  return std::string(option) + " must be " +
         (low ? "at least 0.01 mm" : "at most " + ShowNumber(hi / 100.0) + " mm") + ", not " +
         ShowNumber(mm);
}

}  // namespace cli

namespace {

bool ParseBool(std::string_view text, bool& value) {
  static constexpr const char* kTrue[] = {"1", "yes", "true", "on", "y"};
  static constexpr const char* kFalse[] = {"0", "no", "false", "off", "n"};
  std::string lower(text);
  // The cast to unsigned char is needed because std::tolower is undefined for negative values,
  // which a plain char above 0x7F can have.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const char* t : kTrue) {
    if (lower == t) {
      value = true;
      return true;
    }
  }
  for (const char* f : kFalse) {
    if (lower == f) {
      value = false;
      return true;
    }
  }
  return false;
}

// The value option `name` set from `value` (a NUL-terminated string).
std::string SetValueOption(CliRequest& r, std::string_view name, const char* value) {
  // An empty string means success throughout this function. SetArtworkOption returns true when the
  // name is one of its own, and its error, empty or not, is then the final answer; otherwise the
  // names below are tried in turn.
  if (std::string error; SetArtworkOption(r, name, value, error)) return error;
  const std::string option = "--" + std::string(name);
  double number = 0;
  int integer = 0;
  // Names are tried before numbers, and a number is accepted only if the table has a row for it,
  // so a type set here can be found again by FindSymbology.
  if (name == "type") {
    if (const Symbology* s = FindSymbologyByName(value)) {
      r.codeType = s->code;
      return {};
    }
    if (ParseInt(value, integer) && FindSymbology(integer) != nullptr) {
      r.codeType = integer;
      return {};
    }
    return std::string("--type: unknown symbology type ") + value;
  }
  // A single letter goes to qrEccLevel and anything else falls through to the whole-number branch,
  // which fills eccLevel. Keeping the two apart lets ApplyTo tell which form was typed once the
  // type is known. The test for an empty value comes first because strchr would also match the
  // terminating NUL.
  if (name == "ecc-level" && value[0] != '\0' && value[1] == '\0' &&
      std::strchr("LMQHlmqh", value[0]) != nullptr) {
    r.qrEccLevel = static_cast<int>(std::strchr("LMQH", std::toupper(value[0])) - "LMQH");
    return {};
  }
  // "auto" is stored as 0 for the version and -1 for the mask, since 0 is itself a valid mask. The
  // same values may be typed as numbers, which is why the lower bounds differ.
  if (name == "qr-version" || name == "mask") {
    const bool isVersion = name == "qr-version";
    if (std::strcmp(value, "auto") == 0) {
      integer = isVersion ? 0 : -1;
    } else if (!ParseInt(value, integer) || integer < (isVersion ? 0 : -1) ||
               integer > (isVersion ? 40 : 7)) {
      return isVersion
                 ? std::string("--qr-version takes a QR Code version 1 to 40, or 0 (auto), not ") +
                       value
                 : std::string("--mask takes 0 to 7, or -1 (auto), not ") + value;
    }
    (isVersion ? r.qrVersion : r.qrMask) = integer;
    return {};
  }
  if (name == "eci") {
    std::string lower(value);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // QR Code's record knows UTF-8 or nothing; Aztec takes any ECI
    // number, which the type check after reading tells apart.
    r.eciNumber.reset();
    // Both forms are cleared before the new value is read, so the last --eci wins: 26 followed by
    // utf8 leaves only eciUtf8 set. A value that is then refused leaves neither set.
    r.eciUtf8.reset();
    if (lower == "utf8" || lower == "utf-8") {
      r.eciUtf8 = true;
    } else if (lower == "none") {
      r.eciUtf8 = false;
    } else if (ParseInt(value, integer) && integer >= 0 && integer <= 999999) {
      r.eciNumber = integer;
    } else {
      return std::string("--eci takes utf8 or none, not ") + value +
             " (Aztec also takes an ECI number from 0 to 999999)";
    }
    return {};
  }
  // An empty optional means the name is not a family option and the search goes on. A filled one
  // ends it, with an empty string for success or the error message.
  if (std::optional<std::string> family = cli::SetFamilyValue(r, name, value)) return *family;
  if (name == "bar-width-reduction") {
    // A number of micrometres, or of output dots with the word "dots".
    errno = 0;
    char* end = nullptr;
    const double amount = std::strtod(value, &end);
    // What strtod left unread is the unit, once leading spaces are gone: "1dots" and "1 dots" both
    // give 1 and "dots", while "25" and "25um" are micrometres. ParseNumber cannot serve here
    // because it refuses trailing text.
    std::string unit = end != nullptr ? end : "";
    while (!unit.empty() && unit.front() == ' ') unit.erase(unit.begin());
    const bool dots = unit == "dots" || unit == "dot";
    if (errno != 0 || end == value || !(dots || unit.empty() || unit == "um") ||
        !std::isfinite(amount) || amount < 0 || amount > 1e6) {
      return std::string("--bar-width-reduction takes micrometres (0 to 1000000) or a number of ") +
             "dots such as 1dots, not " + value;
    }
    // The amount stays in the unit typed. Dots can be converted only with the resolution, which
    // may be given later on the command line, so ApplyOutputRequest does it.
    r.barWidthReduction = amount;
    r.reductionInDots = dots;
    return {};
  }
  if (name == "zpl") {
    if (std::strcmp(value, "native") == 0) {
      r.zplMode = ZplMode::kNative;
    } else if (std::strcmp(value, "graphic") == 0) {
      r.zplMode = ZplMode::kGraphic;
    } else {
      return std::string("--zpl takes native or graphic, not ") + value;
    }
    return {};
  }
  if (name == "zpl-width" || name == "zpl-length") {
    if (!ParseNumber(value, number) || number <= 0 || number > 10000) {
      return option + " takes millimetres above 0, at most 10000, not " + value;
    }
    (name == "zpl-width" ? r.zplWidthMm : r.zplLengthMm) = number;
    return {};
  }
  if (name == "zpl-home") {
    // X,Y in dots, as ^LH takes them.
    const char* comma = std::strchr(value, ',');
    int x = 0;
    int y = 0;
    // The null test must come first, as the later operands use the comma's position. The first
    // number is copied out so that it ends at the comma; "10,20,30" fails because "20,30" is not
    // one number.
    if (comma == nullptr || !ParseInt(std::string(value, comma).c_str(), x) ||
        !ParseInt(comma + 1, y) || x < 0 || y < 0 || x > 32000 || y > 32000) {
      return std::string("--zpl-home takes X,Y in dots, 0 to 32000 each, not ") + value;
    }
    r.zplHome = std::make_pair(x, y);
    return {};
  }
  if (name == "zpl-darkness") {
    if (!ParseInt(value, integer) || integer < 0 || integer > 30) {
      return std::string("--zpl-darkness takes 0 to 30, not ") + value;
    }
    r.zplDarkness = integer;
    return {};
  }
  if (name == "dl-domain") {
    r.dlDomain = value;
    return {};
  }
  if (name == "data") {
    r.data = value;
  } else if (name == "addon") {
    r.addOn = value;
  } else if (name == "output") {
    r.output = value;
  } else if (name == "font") {
    r.font = value;
  } else if (name == "module-width" || name == "module-height" || name == "module-size" ||
             name == "ratio") {
    // Only the form of the number is checked here. The limits depend on the symbol type, which may
    // not have been read yet, so ApplyTo applies them; a module width of -1, for instance, is
    // accepted later for PDF417 alone among the types ApplyTo handles itself.
    if (!ParseNumber(value, number)) return option + " takes a number, not " + value;
    if (name == "module-width") r.moduleWidthMm = number;
    if (name == "module-height") r.moduleHeightMm = number;
    if (name == "module-size") r.moduleSizeMm = number;
    if (name == "ratio") r.ratio = number;
  } else if (name == "resolution" || name == "rows" || name == "row-ratio" || name == "ecc-level" ||
             name == "font-size") {
    if (!ParseInt(value, integer)) return option + " takes a whole number, not " + value;
    if (name == "resolution") r.resolution = integer;
    if (name == "rows") r.rows = integer;
    if (name == "row-ratio") r.rowRatio = integer;
    if (name == "ecc-level") r.eccLevel = integer;
    if (name == "font-size") r.fontSize = integer;
  } else {
    return "unknown option " + option + " (see --help)";
  }
  return {};
}

}  // namespace

// Options of other kinds in the table, and names not in it, give false. The two kinds accepted are
// the ones SetSymbolOption can set.
bool IsSymbolOption(std::string_view name) {
  const OptionRow* row = FindOption(name);
  return row != nullptr && (row->kind == OptionKind::kSwitch || row->kind == OptionKind::kValue);
}

// Rewrites option names for callers that have no command line: "--ratio must be at most 5" becomes
// "the option ratio must be at most 5". Text between the matches is copied unchanged.
std::string InLibraryWords(std::string message) {
  std::string out;
  size_t at = 0;
  while (at < message.size()) {
    const size_t dashes = message.find("--", at);
    if (dashes == std::string::npos) break;
    size_t end = dashes + 2;
    // A name runs over lower-case letters, digits and dashes, so it stops at a space, colon or
    // comma. `end` is at least two past `dashes`, which guarantees that the outer loop moves on
    // even for a bare "--".
    while (end < message.size() &&
           (std::islower(static_cast<unsigned char>(message[end])) != 0 ||
            std::isdigit(static_cast<unsigned char>(message[end])) != 0 || message[end] == '-')) {
      ++end;
    }
    const std::string name = message.substr(dashes + 2, end - dashes - 2);
    out += message.substr(at, dashes - at);
    // Only an option of the table is renamed; other dashes stay as written.
    out +=
        FindOption(name) != nullptr ? "the option " + name : message.substr(dashes, end - dashes);
    at = end;
  }
  out += message.substr(std::min(at, message.size()));
  return out;
}

std::string SetSymbolOption(CliRequest& r, std::string_view name, std::string_view value,
                            Wording wording) {
  const OptionRow* row = FindOption(name);
  if (row != nullptr && row->kind == OptionKind::kSwitch) {
    bool on = false;
    if (!ParseBool(value, on)) {
      return std::string(wording == Wording::kLibrary ? "the option " : "the column ") +
             std::string(name) + " takes yes or no (1 or 0, true or false), not " +
             std::string(value);
    }
    // The row names the member to set and the value that "yes" stands for. With a flagValue of
    // false, "yes" stores false and "no" stores true, so an option that turns something off needs
    // no code of its own.
    r.*(row->flag) = on ? row->flagValue : !row->flagValue;
    return {};
  }
  if (row == nullptr || row->kind != OptionKind::kValue) {
    return "unknown option " + std::string(name) +
           (name == "version" ? " (the QR Code version is qr-version)" : "");
  }
  // A string_view need not end in a NUL, but SetValueOption hands its value to C functions that
  // rely on one, hence the copy.
  const std::string held(value);
  std::string error = SetValueOption(r, name, held.c_str());
  return wording == Wording::kLibrary ? InLibraryWords(std::move(error)) : error;
}

// Settles the format first, then refuses combinations that format cannot carry. `options` is
// written only after the last check, so a usage error leaves it as it was. A --format given takes
// precedence over the extension of the output name.
CliResult ChooseExport(const CliRequest& r, ExportOptions& options) {
  std::optional<FileFormat> format;
  if (r.format) {
    format = FormatFromName(*r.format);
    if (!format)
      return UsageError("--format takes tiff, png, svg, pdf, eps or zpl, not " + *r.format);
  } else if (r.output == "-") {
    return UsageError(
        "-o - writes to standard output and needs --format (tiff, png, svg, pdf, eps or zpl)");
  } else {
    format = FormatFromExtension(r.output);
    if (!format) {
      return UsageError("the name " + r.output +
                        " has no extension of a format this program writes (.tif, .tiff, .png, "
                        ".svg, .pdf, .eps, .zpl); give --format");
    }
  }
  // Without --bits the image is 24-bit, and the tests for 1 below therefore concern only a depth
  // that was asked for.
  const int bits = r.bits.value_or(24);
  if (bits == 1 && IsVectorFormat(*format)) {
    return UsageError(std::string("--bits 1 is for TIFF and PNG; ") + FormatName(*format) +
                      " is vector artwork");
  }
  const bool zpl = *format == FileFormat::kZpl;
  if (!zpl && (r.zplMode || r.zplWidthMm || r.zplLengthMm || r.zplHome || r.zplDarkness)) {
    return UsageError("the --zpl options are for ZPL labels (--format zpl or a .zpl name)");
  }
  if (zpl && !IsZplResolution(r.resolution)) {
    return UsageError(
        "a ZPL label is for a printer of 203, 300 or 600 dpi: give --resolution "
        "203, 300 or 600, not " +
        std::to_string(r.resolution));
  }
  if (zpl && bits == 1) return UsageError("--bits 1 is for TIFF and PNG; a ZPL label is 1-bit");
  const ArtworkRequest& art = r.artwork;
  // This asks whether transparency is wanted, so an explicit "no" passes for TIFF. The 1-bit check
  // below asks only whether the setting was given, so there even "no" is refused.
  if (art.transparent.value_or(false) && *format == FileFormat::kTiff) {
    return UsageError(
        "--bg none: TIFF images are written without an alpha channel; a transparent background "
        "is made as PNG, SVG, PDF or EPS");
  }
  if (bits == 1 && (art.foreground || art.background || art.transparent || art.cmyk || r.invert)) {
    return UsageError("--bits 1 is black and white; colours need 24 bits");
  }
  options.format = *format;
  options.bits = bits;
  options.dpi = r.resolution;
  ApplyZplRequest(r, options);
  return {};
}

// Copies only the settings that were given; the others keep what `options` already holds, so
// defaults are the caller's to set beforehand.
void ApplyZplRequest(const CliRequest& r, ExportOptions& options) {
  if (r.zplMode) options.zpl.mode = *r.zplMode;
  if (r.zplWidthMm) options.zpl.widthMm = *r.zplWidthMm;
  if (r.zplLengthMm) options.zpl.lengthMm = *r.zplLengthMm;
  if (r.zplHome) std::tie(options.zpl.homeX, options.zpl.homeY) = *r.zplHome;
  if (r.zplDarkness) options.zpl.darkness = *r.zplDarkness;
}

namespace {

// Whether the add-on fits the type, and the type drawn: EAN-13, UPC-A and
// UPC-E with an add-on are their add-on type of its length. A type without
// add-ons leaves it to the check of unused options (a batch's command line
// may give one for the lines that take it).
std::string CheckAddOn(const CliRequest& r, int& codeType) {
  struct AddOnTypes {
    int base;
    int two;
    int five;
  };
  constexpr AddOnTypes kFamilies[] = {{kEan13, kEanAddOn2, kEanAddOn5},
                                      {kUpcA, kUpcAAddOn2, kUpcAAddOn5},
                                      {kUpcE, kUpcEAddOn2, kUpcEAddOn5}};
  // `codeType` is set before the first return, so callers can use it even when there is no add-on
  // to consider.
  codeType = r.codeType;
  if (!r.addOn || r.addOn->empty()) return {};
  const AddOnTypes* family = nullptr;
  for (const AddOnTypes& f : kFamilies) {
    if (codeType == f.base || codeType == f.two || codeType == f.five) family = &f;
  }
  if (family == nullptr) return {};
  // The add-on is drawn by its length alone; the type says which quiet zone
  // and which name it has, so the two must agree.
  const size_t length = Utf16(*r.addOn).size();
  if (length != 2 && length != 5) {
    return "--addon takes 2 or 5 digits, not " + std::to_string(length) + " (\"" + *r.addOn + "\")";
  }
  const int wanted = length == 2 ? family->two : family->five;
  // A base type is promoted silently: EAN-13 with "12" becomes kEanAddOn2, and with "51234"
  // kEanAddOn5. A type that already names an add-on length is not switched to the other; UPC-A's
  // two-digit type with five digits is an error naming the right type.
  if (codeType == family->base) {
    codeType = wanted;
  } else if (codeType != wanted) {
    return std::string("--type ") + std::string(FindSymbology(codeType)->name) + " takes a " +
           (length == 2 ? "5" : "2") + "-digit add-on; a " + std::to_string(length) +
           "-digit one is --type " + std::string(FindSymbology(wanted)->name);
  }
  return {};
}

}  // namespace

namespace {

cli::RecordRefs RefsOf(SymbolRecords& records) {
  // The members are filled by position, so this list, the one in ProcessWideRefs and the
  // declaration of RecordRefs must keep the same order.
  return {records.linear,  records.pdf417,  records.dataMatrix, records.qrCode,  records.output,
          records.microQr, records.dataBar, records.aztec,      records.maxiCode};
}

cli::RecordRefs ProcessWideRefs() {
  return {linearSettings,  pdf417Settings,  dataMatrixSettings, qrCodeSettings,  outputSettings,
          microQrSettings, dataBarSettings, aztecSettings,      maxiCodeSettings};
}

std::string ApplyTo(const CliRequest& r, cli::RecordRefs& records);

CliResult ApplyToRecords(const CliRequest& r, cli::RecordRefs records) {
  // An option the type does not use is a usage error before the data is
  // looked at.
  int codeType = r.codeType;
  // Both checks use the request alone and come before the data check, so a mistake in the options
  // is reported as a usage error even when the data is unacceptable too. ApplyTo calls CheckAddOn
  // again to get the drawn type; here only its message matters.
  std::string error = UnusedOptionError(r, r.codeType);
  if (error.empty()) error = CheckAddOn(r, codeType);
  if (!error.empty()) return UsageError(std::move(error));
  // Data that would change on its way into the records is refused like data
  // the symbology does not take.
  if (std::string limit = DataLimitError(r, cli::StoresUtf8(r, records)); !limit.empty())
    return Refused(std::move(limit));
  // ApplyTo repeats the data check but returns plain text, which becomes a usage error here.
  // Having run the check above is what gives unsuitable data the Refused result instead.
  error = ApplyTo(r, records);
  if (error.empty()) error = ApplyOutputRequest(r, records.output);
  if (!error.empty()) return UsageError(std::move(error));
  return {};
}

}  // namespace

// An error does not undo what was already stored, since the records are filled while the values
// are being checked. After a failed result the records should not be drawn from.
CliResult ApplyRequestToRecords(const CliRequest& r, SymbolRecords& records, Wording wording) {
  CliResult result = ApplyToRecords(r, RefsOf(records));
  if (wording == Wording::kLibrary) result.message = InLibraryWords(std::move(result.message));
  return result;
}

CliResult ApplyRequest(const CliRequest& r) {
  // The process-wide records must be filled before the dry run below, because DescribeRejection
  // without settings draws whatever they hold.
  CliResult applied = ApplyToRecords(r, ProcessWideRefs());
  if (!applied.ok()) return applied;
  // Vector files are drawn at their own resolution, with no image to fit.
  ExportOptions file;
  // ChooseExport is called only to learn the format, and its error is dropped here; a request
  // whose format cannot be settled is tried as an image. A batch is tried as an image as well,
  // without looking at the output name.
  const bool vector = !r.batch && ChooseExport(r, file).ok() && IsVectorFormat(file.format);
  std::string refusal =
      vector ? DescribeRejection(kVectorDpi, false) : DescribeRejection(r.resolution);
  if (!refusal.empty()) return Refused(std::move(refusal));
  return {};
}

std::string ApplyOutputRequest(const CliRequest& r, OutputSettings& output) {
  // The module typed is kept to the micrometre where the record's
  // hundredths would change it (the records hold what the window's edits
  // hold); a whole number of hundredths draws exactly as it always did.
  const Symbology* row = FindSymbology(r.codeType);
  const bool widthTyped = row != nullptr && (row->family == SymbolFamily::kLinear ||
                                             row->family == SymbolFamily::kPdf417 ||
                                             row->family == SymbolFamily::kDataBar);
  // Linear, PDF417 and DataBar take --module-width and the rest --module-size, so this picks the
  // option that the type really uses. The bound of 1e4 mm below keeps the micrometres at
  // 10,000,000 or less, well inside int32_t, and the test above 0 leaves out PDF417's -1.
  const std::optional<double>& typed = widthTyped ? r.moduleWidthMm : r.moduleSizeMm;
  if (typed && *typed > 0 && *typed <= 1e4) {
    const auto micrometres = static_cast<int32_t>(std::llround(*typed * 1000.0));
    int32_t hundredths = 0;
    // 0.254 mm is 254 micrometres but 25 hundredths, and 254 differs from 250, so the finer value
    // is kept. 0.25 mm gives 250 both ways and moduleMicrometres is left untouched.
    if (MmToHundredths(*typed, 1, kMaxMatrixModule, hundredths) && micrometres != 10 * hundredths) {
      output.moduleMicrometres = micrometres;
    }
  }
  if (r.quietZones) output.quietZones = *r.quietZones ? 1 : 0;
  if (r.snapToDots) output.snapToDots = *r.snapToDots ? 1 : 0;
  if (r.barWidthReduction) {
    // The resolution divides the amount in dots, so it is checked here as well as in ApplyTo, as
    // this function can be called on its own. One dot at 300 dpi is 25400 / 300, about 84.7
    // micrometres.
    if (r.reductionInDots && r.resolution <= 0) return "--resolution must be at least 1 dpi";
    const double microns =
        r.reductionInDots ? *r.barWidthReduction * 25400.0 / r.resolution : *r.barWidthReduction;
    output.barWidthReduction = static_cast<float>(microns);
  }
  return ApplyArtworkRequest(r, output);
}

// Fills the symbol records only: unlike ApplyRequestToRecords it does not look for unused options
// and does not apply the output settings, which a caller has to do with ApplyOutputRequest.
std::string ApplyRequestTo(const CliRequest& r, SymbolRecords& records) {
  cli::RecordRefs refs = RefsOf(records);
  return ApplyTo(r, refs);
}

namespace {

std::string ApplyTo(const CliRequest& r, cli::RecordRefs& records) {
  LinearSettings& l = records.linear;
  Pdf417Settings& p = records.pdf417;
  DataMatrixSettings& d = records.dataMatrix;
  QrCodeSettings& q = records.qrCode;
  int codeType = r.codeType;
  if (std::string error = CheckAddOn(r, codeType); !error.empty()) return error;
  // The type goes into the linear record for all families, not just linear ones: the dry run on
  // the process-wide records takes the symbol's type from there. It is the add-on type when
  // CheckAddOn promoted the one typed.
  l.codeType = static_cast<int16_t>(codeType);
  const Symbology* row = FindSymbology(r.codeType);
  const bool linear = row == nullptr || row->family == SymbolFamily::kLinear;

  std::u16string font;
  if (r.font) {
    font = Utf16(*r.font);
    if (font.empty()) return "--font: the font family must not be empty";
  }
  if (r.fontSize && *r.fontSize <= 0) return "--font-size must be at least 1 point";
  const bool qr = row != nullptr && row->family == SymbolFamily::kQrCode;
  const bool micro = row != nullptr && row->family == SymbolFamily::kMicroQr;
  // Letters and numbers were stored separately when read, and now that the type is known the wrong
  // form can be named. Micro QR passes both tests, leaving its level to ApplyFamilyRequest.
  if (qr && r.eccLevel) return "--ecc-level takes L, M, Q or H for QR Code";
  if (!qr && !micro && r.qrEccLevel)
    return "--ecc-level takes a number here; L, M, Q and H are QR Code's";
  if (r.eciNumber && r.codeType != kAztecCode) {
    return "--eci takes utf8 or none for QR Code, Data Matrix and PDF417; ECI numbers are "
           "Aztec's, not " +
           std::to_string(*r.eciNumber);
  }
  const bool gs1 = r.gs1.value_or(false);
  // Code 128 EAN/UCC data without a bracket keeps its raw form; asked for
  // GS1, it has to be GS1 data.
  if (gs1 && r.codeType == kCode128EanUcc && !(r.data && gs1::LooksBracketed(*r.data))) {
    return "--gs1 takes GS1 data with its Application Identifiers in brackets, such as "
           "(01)09501101530003";
  }

  // Needed for callers that arrive through ApplyRequestTo, which makes no data check of its own.
  // It precedes the storing below, where text that does not fit would be changed.
  if (std::string limit = DataLimitError(r, cli::StoresUtf8(r, records)); !limit.empty())
    return limit;
  if (r.resolution <= 0) return "--resolution must be at least 1 dpi";
  const bool newer = row != nullptr && (row->family == SymbolFamily::kDataBar ||
                                        row->family == SymbolFamily::kAztec || micro ||
                                        row->family == SymbolFamily::kMaxiCode);
  // These families are handled completely by ApplyFamilyRequest, including their data, so the
  // branches below see only linear, PDF417, QR Code and Data Matrix.
  if (newer) {
    return cli::ApplyFamilyRequest(r, *row, font, r.data ? Utf16(*r.data) : std::u16string(),
                                   records);
  }
  if (linear) {
    // StoreLinearText sets both texts at once, so the one not given is read back from the record
    // and stored again. Only linear symbols keep earlier data this way; the other branches store
    // empty text when no data is given.
    std::u16string data = r.data ? Utf16(*r.data) : FromAnsi(l.data);
    std::u16string addOn = r.addOn ? Utf16(*r.addOn) : FromAnsi(l.addOn);
    StoreLinearText(l, data, addOn);
    int32_t v = 0;
    if (r.moduleWidthMm) {
      // The limit of 32767 hundredths is the largest int16_t, the width these fields are stored
      // with, so the cast below loses nothing.
      if (!MmToHundredths(*r.moduleWidthMm, 1, 32767, v))
        return MmBoundError("--module-width", *r.moduleWidthMm, 32767);
      l.moduleWidth = static_cast<int16_t>(v);
    }
    if (r.moduleHeightMm) {
      if (!MmToHundredths(*r.moduleHeightMm, 1, 32767, v))
        return MmBoundError("--module-height", *r.moduleHeightMm, 32767);
      l.moduleHeight = static_cast<int16_t>(v);
    }
    if (r.ratio) {
      // The record holds the ratio in single precision; above its range the
      // ratio would be infinite, which no message could name.
      constexpr double kMost = std::numeric_limits<float>::max();
      // 1e39 is a valid double but beyond float, whose largest value is about 3.4e38. A ratio far
      // below zero is reported against the lower limit of 1, the one the user can act on; smaller
      // misfits pass this point.
      if (*r.ratio > kMost)
        return "--ratio must be at most " + ShowNumber(kMost) + ", not " + ShowNumber(*r.ratio);
      if (*r.ratio < -kMost) return "--ratio must be above 1, not " + ShowNumber(*r.ratio);
      l.ratio = static_cast<float>(*r.ratio);
    }
    if (r.showText) l.showText = *r.showText ? 1 : 0;
    if (r.checksum) l.checksum = *r.checksum ? 1 : 0;
    if (r.showChecksum) l.showChecksum = *r.showChecksum ? 1 : 0;
    if (r.showStartStop) l.showStartStop = *r.showStartStop ? 1 : 0;
    if (r.bearerBars) l.bearerBars = *r.bearerBars ? 1 : 0;
    if (r.bearerBarsOnly) l.bearerBarsOnly = *r.bearerBarsOnly ? 1 : 0;
    if (r.font) SetFontFace(l.fontFace, font.c_str());
    if (r.fontSize) l.fontSize = *r.fontSize;
  } else if (row->family == SymbolFamily::kPdf417) {
    // The ECI setting must be stored before the data, because StoreData picks the encoding from
    // it. Without --eci the record's existing setting decides, as it should in cli::StoresUtf8 for
    // the check above.
    if (r.eciUtf8) p.eci = *r.eciUtf8 ? 1 : 0;
    StoreData(p.data, p.dataLength, p.eci != 0, r.data ? Utf16(*r.data) : std::u16string());
    int32_t v = 0;
    if (r.moduleWidthMm) {
      // -1 is a value of its own for PDF417's width and is stored as it is; passed to
      // MmToHundredths it would fail the lower bound.
      if (*r.moduleWidthMm == -1) {
        p.moduleWidth = -1;
      } else if (!MmToHundredths(*r.moduleWidthMm, 1, kMaxMatrixModule, v)) {
        return MmBoundError("--module-width", *r.moduleWidthMm, kMaxMatrixModule) + ", or -1";
      } else {
        p.moduleWidth = v;
      }
    }
    if (r.rowRatio) p.rowRatio = *r.rowRatio;
    if (r.rows) p.rows = *r.rows;
    if (r.eccLevel) p.eccLevel = *r.eccLevel;
    if (r.showText) p.showText = *r.showText ? 1 : 0;
    if (r.font) SetFontFace(p.fontFace, font.c_str());
    if (r.fontSize) p.fontSize = *r.fontSize;
  } else if (qr) {
    if (r.eciUtf8) q.eci = *r.eciUtf8 ? 1 : 0;
    const std::u16string text = r.data ? Utf16(*r.data) : std::u16string();
    // As with PDF417, q.eci is already up to date here and decides between UTF-8 and Windows-1252
    // for the same text.
    if (q.eci != 0) {
      StoreSymbolUtf8(q.data, q.dataLength, text);
    } else {
      StoreSymbolText(q.data, q.dataLength, text);
    }
    int32_t v = 0;
    if (r.moduleSizeMm) {
      if (!MmToHundredths(*r.moduleSizeMm, 1, kMaxMatrixModule, v))
        return MmBoundError("--module-size", *r.moduleSizeMm, kMaxMatrixModule);
      q.moduleSize = v;
    }
    if (r.qrEccLevel) q.eccLevel = *r.qrEccLevel;
    if (r.qrVersion) q.version = *r.qrVersion;
    if (r.qrMask) q.mask = *r.qrMask;
    if (r.raiseLevel) q.raiseLevel = *r.raiseLevel ? 1 : 0;
    // Unlike the optional settings around it, this is written even when --gs1 was not given, so a
    // value left in the record by an earlier request does not carry over.
    q.gs1 = gs1 ? 1 : 0;
    if (r.gs1DigitalLink) q.gs1DigitalLink = *r.gs1DigitalLink ? 1 : 0;
    if (r.dlDomain) q.dlDomain = *r.dlDomain;
    if (r.showText) q.showText = *r.showText ? 1 : 0;
    if (r.font) SetFontFace(q.fontFace, font.c_str());
    if (r.fontSize) q.fontSize = *r.fontSize;
  } else {
    // `row` cannot be null here, since a missing row counts as linear, and the other families have
    // been dealt with above; this is the Data Matrix branch.
    if (r.eciUtf8) d.eci = *r.eciUtf8 ? 1 : 0;
    StoreData(d.data, d.dataLength, d.eci != 0, r.data ? Utf16(*r.data) : std::u16string());
    int32_t v = 0;
    if (r.moduleSizeMm) {
      if (!MmToHundredths(*r.moduleSizeMm, 1, kMaxMatrixModule, v))
        return MmBoundError("--module-size", *r.moduleSizeMm, kMaxMatrixModule);
      d.moduleSize = v;
    }
    if (r.showText) d.showText = *r.showText ? 1 : 0;
    d.gs1 = gs1 ? 1 : 0;
    if (r.gs1DigitalLink) d.gs1DigitalLink = *r.gs1DigitalLink ? 1 : 0;
    if (r.dlDomain) d.dlDomain = *r.dlDomain;
    if (r.font) SetFontFace(d.fontFace, font.c_str());
    if (r.fontSize) d.fontSize = *r.fontSize;
  }
  // The older families also pass through ApplyFamilyRequest for their remaining options. The text
  // is empty because their data has already been stored.
  if (row != nullptr) return cli::ApplyFamilyRequest(r, *row, font, {}, records);
  return {};
}

}  // namespace

namespace {

// Why a symbol drawn (or not) into `target` at `dpi` makes no file: the
// renderer's reason, or with `bitmap` an image beyond the limits, which is
// refused like data before anything is written.
std::string DryRunVerdict(const RenderTarget& target, int drawn, int16_t codeType, int32_t dpi,
                          bool bitmap) {
  if (drawn == 0) {
    // A vector file's dry run is at kVectorDpi, which nobody typed.
    std::string why = !bitmap && dpi == kVectorDpi ? VectorRefusalMessage(target.refusal, codeType)
                                                   : RefusalMessage(target.refusal, codeType, dpi);
    return why.empty() ? "the symbol cannot be drawn" : why;
  }
  // The size check needs the extent of a drawn symbol, so it comes after the test for a failed
  // drawing, and only an image has such limits.
  if (!bitmap) return {};
  return BitmapSizeError(MeasureBitmap(target, target.margin, dpi), dpi);
}

}  // namespace

std::string DescribeRejection(int32_t dpi, bool bitmap) {
  // A dry run on a recording surface tells whether the data can be drawn.
  RecordingSurface surface;
  ScopedRender probe(surface, dpi);
  RenderTarget& target = probe.Target();
  const int drawn = RenderActiveSymbol(target);
  return DryRunVerdict(target, drawn, linearSettings.codeType, dpi, bitmap);
}

std::string DescribeRejection(const SymbolSettings& settings, int32_t margin, int32_t dpi,
                              bool bitmap) {
  // The same dry run for settings passed in: margin and resolution are put into the target
  // directly, and the type for the message comes from `settings` instead of the process-wide
  // linear record. The target points at the local surface, so neither may be kept beyond this
  // call.
  RecordingSurface surface;
  RenderTarget target;
  target.graphics = &surface;
  target.margin = margin;
  target.dpi = dpi;
  const int drawn = RenderSymbol(target, settings);
  return DryRunVerdict(target, drawn, settings.codeType, dpi, bitmap);
}

bool DrawsText(const CliRequest& r, const SymbolRecords& records) {
  const Symbology* row = FindSymbology(r.codeType);
  // Starts from the linear record, which also serves a type without a table row; the other
  // families replace it with their own record's setting.
  int32_t shown = records.linear.showText;
  switch (row != nullptr ? row->family : SymbolFamily::kLinear) {
    case SymbolFamily::kQrCode:
      shown = records.qrCode.showText;
      break;
    case SymbolFamily::kPdf417:
      shown = records.pdf417.showText;
      break;
    case SymbolFamily::kDataMatrix:
      shown = records.dataMatrix.showText;
      break;
    case SymbolFamily::kMicroQr:
      shown = records.microQr.showText;
      break;
    case SymbolFamily::kDataBar:
      shown = records.dataBar.showText;
      break;
    case SymbolFamily::kAztec:
      shown = records.aztec.showText;
      break;
    case SymbolFamily::kMaxiCode:
      return false;  // MaxiCode has no human-readable text
    case SymbolFamily::kLinear:
      break;
  }
  // An explicit choice in the request overrides the record. MaxiCode has returned by now, so
  // asking for text does not make this true for it.
  return r.showText.value_or(shown != 0);
}

std::string DescribeChoice(const RenderTarget& target, int codeType) {
  const Symbology* row = FindSymbology(codeType);
  std::string line =
      row != nullptr ? std::string(row->label) : "symbology " + std::to_string(codeType);
  // The renderer's choice is added only when it reported one, so the target should already have
  // been drawn into; otherwise the line is just the label, or "symbology" and the number for an
  // unknown type.
  if (!target.choice.empty()) line += ": " + target.choice;
  return line;
}

}  // namespace qm
