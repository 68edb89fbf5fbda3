#include "cli/options.h"

#include <QString>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"

namespace qm {

const char* const kCliUsage =
    "usage: quellmark-render --type TYPE --data TEXT -o FILE.tiff [options]\n"
    "  --type TYPE            ean8 ean13 ean13-addon2 ean13-addon5 upce upca code39 code128\n"
    "                         code128-ean-ucc 2of5-interleaved 2of5-industrial codabar postnet\n"
    "                         pdf417 datamatrix, or the number 0 to 14\n"
    "  --data TEXT            the data as typed (tilde escapes where the symbology has them)\n"
    "  --addon DIGITS         EAN add-on, 2 or 5 digits\n"
    "  --module-width MM      narrow module width (linear and PDF417; -1 automatic for PDF417)\n"
    "  --module-height MM     bar height (linear)\n"
    "  --module-size MM       module size (Data Matrix)\n"
    "  --ratio R              wide-to-narrow ratio (linear)\n"
    "  --row-ratio N          PDF417 row height in module widths (-1 automatic)\n"
    "  --rows N               PDF417 rows (-1 automatic)\n"
    "  --ecc-level N          PDF417 error-correction level (-1 automatic)\n"
    "  --no-text | --text     human-readable text off (linear) or on (PDF417, Data Matrix)\n"
    "  --no-checksum          leave out the optional check character\n"
    "  --show-checksum | --no-show-checksum\n"
    "  --show-start-stop      show start and stop characters in the text\n"
    "  --font FAMILY          font of the human-readable text\n"
    "  --font-size POINTS     size of the human-readable text\n"
    "  --resolution DPI       resolution of the image (default 300)\n"
    "  -o FILE                the TIFF file to write\n";

namespace {

struct TypeName {
  const char* name;
  int type;
};

constexpr TypeName kTypes[] = {
    {"ean8", 0},
    {"ean13", 1},
    {"ean13-addon2", 2},
    {"ean13-addon5", 3},
    {"upce", 4},
    {"upca", 5},
    {"code39", 6},
    {"code128", 7},
    {"code128-ean-ucc", 8},
    {"2of5-interleaved", 9},
    {"2of5-industrial", 10},
    {"codabar", 11},
    {"postnet", 12},
    {"pdf417", 13},
    {"datamatrix", 14},
};

// What each symbology accepts, said when its data is refused.
constexpr const char* kRequirements[] = {
    "EAN-8 takes 7 or 8 digits; an add-on of 2 or 5 characters must be digits",
    "EAN-13 takes 12 or 13 digits; an add-on of 2 or 5 characters must be digits",
    "EAN-13 takes 12 or 13 digits; an add-on of 2 or 5 characters must be digits",
    "EAN-13 takes 12 or 13 digits; an add-on of 2 or 5 characters must be digits",
    "UPC-E takes 7 or 8 digits, the first (the number system) 0 or 1",
    "UPC-A takes 11 or 12 digits",
    "Code 39 takes ASCII characters 0 to 127; escapes ~nnn must give 0 to 127 (nnn modulo 256)",
    "Code 128 takes ASCII but DEL; an escape ~nnn must give 0 to 126, 195 to 205 or 999",
    "Code 128 EAN/UCC takes ASCII but DEL; an escape ~nnn must give 0 to 126, 195 to 205 or 999",
    "2 of 5 Interleaved takes digits only",
    "2 of 5 Industrial takes digits only",
    "Codabar takes digits, - $ : / . + and the lower-case letters a b c d",
    "Postnet takes 5, 9 or 11 digits",
    "PDF417 data must fit 923 codewords, with a module width and row ratio above 0 or -1",
    "Data Matrix takes at most what the 144 x 144 symbol holds",
};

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

bool ParseNumber(const char* text, double& value) {
  errno = 0;
  char* end = nullptr;
  double v = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !std::isfinite(v)) return false;
  value = v;
  return true;
}

std::u16string Utf16(const std::string& utf8) {
  QString s = QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                        static_cast<size_t>(s.size()));
}

// Millimetres as the pages store them: the typed number in single
// precision, times 100, truncated toward zero.
bool MmToHundredths(double mm, long lo, long hi, int32_t& out) {
  // The hundredfold of the single-precision value is formed exactly, so
  // 0.29 (held as 0.2899999917) gives 28.
  float held = static_cast<float>(mm);
  double hundredfold = static_cast<double>(held) * 100.0;
  if (!(hundredfold >= static_cast<double>(lo) && hundredfold < static_cast<double>(hi) + 1.0))
    return false;
  out = static_cast<int32_t>(hundredfold);
  return true;
}

// The window converts what is typed to Windows-1252 and stores what fits;
// the command line has no preview to show what was lost, so data that
// would change on the way is refused instead, naming the limit.
std::string CheckStoredText(const std::u16string& text, const char* what, size_t maxBytes,
                            const char* limit = "") {
  for (size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit == u'?' || ToAnsiByte(unit) != '?') continue;
    const bool pair = unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size();
    const QString character =
        QString(reinterpret_cast<const QChar*>(text.data() + i), pair ? 2 : 1);
    return std::string(what) + " holds \"" + character.toStdString() +
           "\", which is not a Windows-1252 character; only those can be encoded";
  }
  const size_t bytes = ToAnsi(text).size();
  if (bytes > maxBytes) {
    return std::string(what) + " is " + std::to_string(bytes) + " bytes long; " + limit +
           " at most " + std::to_string(maxBytes);
  }
  return {};
}

}  // namespace

std::string ParseCommandLine(int argc, char** argv, CliRequest& r) {
  bool typeGiven = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "-h" || arg == "--help") {
      r.help = true;
      return {};
    }
    if (arg == "--no-text") {
      r.showText = false;
      continue;
    }
    if (arg == "--text") {
      r.showText = true;
      continue;
    }
    if (arg == "--no-checksum") {
      r.checksum = false;
      continue;
    }
    if (arg == "--show-checksum") {
      r.showChecksum = true;
      continue;
    }
    if (arg == "--no-show-checksum") {
      r.showChecksum = false;
      continue;
    }
    if (arg == "--show-start-stop") {
      r.showStartStop = true;
      continue;
    }

    if (i + 1 >= argc) return "the option " + arg + " needs a value";
    const char* value = argv[++i];
    double number = 0;
    int integer = 0;
    if (arg == "--type") {
      typeGiven = false;
      for (const TypeName& t : kTypes) {
        if (std::strcmp(value, t.name) == 0) {
          r.codeType = t.type;
          typeGiven = true;
        }
      }
      if (!typeGiven && ParseInt(value, integer) && integer >= 0 && integer <= 14) {
        r.codeType = integer;
        typeGiven = true;
      }
      if (!typeGiven) return std::string("unknown symbology type: ") + value;
    } else if (arg == "--data") {
      r.data = value;
    } else if (arg == "--addon") {
      r.addOn = value;
    } else if (arg == "-o" || arg == "--output") {
      r.output = value;
    } else if (arg == "--font") {
      r.font = value;
    } else if (arg == "--module-width" || arg == "--module-height" || arg == "--module-size" ||
               arg == "--ratio") {
      if (!ParseNumber(value, number)) return arg + " takes a number, not " + value;
      if (arg == "--module-width") r.moduleWidthMm = number;
      if (arg == "--module-height") r.moduleHeightMm = number;
      if (arg == "--module-size") r.moduleSizeMm = number;
      if (arg == "--ratio") r.ratio = number;
    } else if (arg == "--resolution" || arg == "--rows" || arg == "--row-ratio" ||
               arg == "--ecc-level" || arg == "--font-size") {
      if (!ParseInt(value, integer)) return arg + " takes a whole number, not " + value;
      if (arg == "--resolution") r.resolution = integer;
      if (arg == "--rows") r.rows = integer;
      if (arg == "--row-ratio") r.rowRatio = integer;
      if (arg == "--ecc-level") r.eccLevel = integer;
      if (arg == "--font-size") r.fontSize = integer;
    } else {
      return "unknown option " + arg + " (see --help)";
    }
  }
  if (r.output.empty()) return "no output file given (-o FILE.tiff)";
  return {};
}

std::string ApplyRequest(const CliRequest& r) {
  LinearSettings& l = linearSettings;
  l.codeType = static_cast<int16_t>(r.codeType);
  const bool linear = r.codeType <= kPostnet;

  std::u16string font;
  if (r.font) {
    font = Utf16(*r.font);
    if (font.empty()) return "the font family must not be empty";
  }
  if (r.fontSize && *r.fontSize <= 0) return "--font-size must be at least 1 point";

  if (linear) {
    std::u16string data = r.data ? Utf16(*r.data) : FromAnsi(l.data);
    std::u16string addOn = r.addOn ? Utf16(*r.addOn) : FromAnsi(l.addOn);
    constexpr size_t kMaxData = sizeof l.data - 1;
    constexpr size_t kMaxAddOn = 5;
    if (std::string error = CheckStoredText(data, "the data", kMaxData, "linear symbols take");
        !error.empty())
      return error;
    if (std::string error = CheckStoredText(addOn, "the add-on", kMaxAddOn, "an add-on has");
        !error.empty())
      return error;
    StoreLinearText(l, data, addOn);
    int32_t v = 0;
    if (r.moduleWidthMm) {
      if (!MmToHundredths(*r.moduleWidthMm, 1, 32767, v))
        return "--module-width must be 0.01 to 327.67 mm";
      l.moduleWidth = static_cast<int16_t>(v);
    }
    if (r.moduleHeightMm) {
      if (!MmToHundredths(*r.moduleHeightMm, 1, 32767, v))
        return "--module-height must be 0.01 to 327.67 mm";
      l.moduleHeight = static_cast<int16_t>(v);
    }
    if (r.ratio) l.ratio = static_cast<float>(*r.ratio);
    if (r.showText) l.showText = *r.showText ? 1 : 0;
    if (r.checksum) l.checksum = *r.checksum ? 1 : 0;
    if (r.showChecksum) l.showChecksum = *r.showChecksum ? 1 : 0;
    if (r.showStartStop) l.showStartStop = *r.showStartStop ? 1 : 0;
    if (r.font) SetFontFace(l.fontFace, font.c_str());
    if (r.fontSize) l.fontSize = *r.fontSize;
  } else if (r.codeType == kPdf417) {
    Pdf417Settings& p = pdf417Settings;
    const std::u16string data = r.data ? Utf16(*r.data) : std::u16string();
    if (std::string error = CheckStoredText(data, "the data", data.size()); !error.empty())
      return error;
    StoreSymbolText(p.data, p.dataLength, data);
    int32_t v = 0;
    if (r.moduleWidthMm) {
      if (*r.moduleWidthMm == -1) {
        p.moduleWidth = -1;
      } else if (!MmToHundredths(*r.moduleWidthMm, 1, 1000000, v)) {
        return "--module-width must be above 0 mm, or -1";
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
  } else {
    DataMatrixSettings& d = dataMatrixSettings;
    const std::u16string data = r.data ? Utf16(*r.data) : std::u16string();
    if (std::string error = CheckStoredText(data, "the data", data.size()); !error.empty())
      return error;
    StoreSymbolText(d.data, d.dataLength, data);
    int32_t v = 0;
    if (r.moduleSizeMm) {
      if (!MmToHundredths(*r.moduleSizeMm, 1, 1000000, v))
        return "--module-size must be above 0 mm";
      d.moduleSize = v;
    }
    if (r.showText) d.showText = *r.showText ? 1 : 0;
    if (r.font) SetFontFace(d.fontFace, font.c_str());
    if (r.fontSize) d.fontSize = *r.fontSize;
  }
  if (r.resolution <= 0) return "--resolution must be at least 1 dpi";
  return DescribeRejection(r.resolution);
}

std::string DescribeRejection(int32_t dpi) {
  // A dry run on a recording surface tells whether the data can be drawn.
  RecordingSurface surface;
  RenderTarget probe = renderTarget;
  probe.graphics = &surface;
  const int32_t saved = renderDpi;
  renderDpi = dpi;
  int drawn = RenderActiveSymbol(probe);
  renderDpi = saved;
  if (drawn != 0) return {};
  int type = linearSettings.codeType;
  bool empty = type == kPdf417       ? pdf417Settings.dataLength == 0
               : type == kDataMatrix ? dataMatrixSettings.dataLength == 0
                                     : linearSettings.dataLength == 0;
  if (empty) return "there is no data to encode";
  return std::string("the data cannot be encoded as ") + ActiveSymbologyName() + ": " +
         kRequirements[type < 0 || type > 14 ? 0 : type];
}

}  // namespace qm
