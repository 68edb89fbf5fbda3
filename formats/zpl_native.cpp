// SPDX-License-Identifier: Apache-2.0
#include "formats/zpl_native.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/escapes.h"
#include "core/output_geometry.h"
#include "core/symbology.h"
#include "core/units.h"
#include "linear/code128.h"
#include "linear/code128_tables.h"
#include "linear/code39.h"
#include "linear/code93.h"
#include "linear/ean_tables.h"
#include "pdf417/layout.h"
#include "qrcode/encoder.h"

namespace qm {

namespace {

// Describes a symbol as one of ZPL's own barcode commands, so that the printer draws it, or says
// why that cannot be done. MakeZplNativeField first refuses options the commands lack, then
// measures the module and height in whole dots, and its switch makes the command and field data
// for the symbology at hand, with helpers that respell the data as the command wants it. The end
// of the function puts ^BY in front and the data behind. PDF417 and Data Matrix need a `measured`
// target that already holds the symbol's rows and columns.
constexpr char kHex[] = "0123456789ABCDEF";

// The program's own measures at the printer's resolution: whole dots, as
// --snap-to-dots draws a symbol for a label printer.
RenderTarget WholeDots(int32_t dpi) {
  RenderTarget target;
  target.dpi = dpi;
  target.snapToDots = true;
  return target;
}

int32_t HeightDots(int32_t hundredths, int32_t dpi) {
  return static_cast<int32_t>(std::lround(MmToPixels(hundredths, dpi)));
}

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", value);
  return text;
}

std::string YesNo(bool on) { return on ? "Y" : "N"; }

// Code 128's values as ZPL's subset invocations: >9 >: >; start A, B and C,
// >5 >6 >7 switch to C, B and A (FNC4 in its own subset), >8 FNC1, >2 FNC3,
// >3 FNC2, >4 SHIFT, >1 DEL (US in A), >< for ">" and >= for "~".
std::string Code128FieldData(const Code128Symbol& symbol) {
  std::string out;
  // `set` is the subset in force and `shifted` says that the next value alone belongs to the other
  // of A and B. Both must follow the values exactly, because one number means different things in
  // each subset: 100 is a switch to B in A and C, but FNC4 in B.
  char set = 'B';
  bool shifted = false;
  for (size_t i = 0; i < symbol.values.size(); ++i) {
    const int value = Code128Value(symbol.values[i]);
    if (i == 0) {
      set = value == 103 ? 'A' : value == 104 ? 'B' : 'C';
      out += value == 103 ? ">9" : value == 104 ? ">:" : ">;";
      continue;
    }
    const char now = shifted ? (set == 'A' ? 'B' : 'A') : set;
    shifted = false;
    // FNC1 has the same value in all three subsets, so it is tested first. The digit pairs of
    // subset C have to come before the tests below, as 95 to 99 are plain data there: in C, 98 is
    // the digits 9 and 8, not a SHIFT.
    if (value == 102) {
      out += ">8";
    } else if (now == 'C' && value < 100) {
      out.push_back(static_cast<char>('0' + value / 10));
      out.push_back(static_cast<char>('0' + value % 10));
    } else if (value == 100 || value == 101 || value == 99) {
      out += value == 99 ? ">5" : value == 100 ? ">6" : ">7";
      // A switch of subset; FNC4 (the code of one's own subset) is not.
      const char to = value == 99 ? 'C' : value == 100 ? 'B' : 'A';
      // Tested against `now` rather than `set`, so that an FNC4 reached through a SHIFT leaves the
      // subset as it was.
      if (!(now == 'A' && to == 'A') && !(now == 'B' && to == 'B')) set = to;
    } else if (value == 98) {
      out += ">4";
      shifted = true;
    } else if (value == 96 || value == 97) {
      out += value == 96 ? ">2" : ">3";
    } else if (value == 95) {
      out += ">1";
    } else if (value == 30) {
      out += "><";
    } else if (now == 'B' && value == 94) {
      out += ">=";
    } else {
      // B holds the characters from space up, so 33 is "A" (65). A agrees with it below 64 and has
      // the control bytes from there on: 77 is 13, which ZplFieldHex writes as _0D.
      const int byte = now == 'B' || value < 64 ? value + 32 : value - 64;
      out += ZplFieldHex(std::string(1, static_cast<char>(byte)));
    }
  }
  return out;
}

// The UPC-A digits of a UPC-E (number system and six digits).
std::string ExpandUpcE(std::string_view e) {
  // The last of the six digits tells where the zeros were taken out. In each case eleven digits
  // come back, without a check digit: 0123452 ends in 2, so it becomes 0, 12, 2, 0000, 345, that
  // is 01220000345. The argument must hold at least seven digits, which the caller has checked.
  const std::string_view d = e.substr(1, 6);
  std::string a(1, e[0]);
  const char last = d[5];
  if (last <= '2') {
    a += std::string(d.substr(0, 2)) + last + "0000" + std::string(d.substr(2, 3));
  } else if (last == '3') {
    a += std::string(d.substr(0, 3)) + "00000" + std::string(d.substr(3, 2));
  } else if (last == '4') {
    a += std::string(d.substr(0, 4)) + "00000" + d[4];
  } else {
    a += std::string(d.substr(0, 5)) + "0000" + last;
  }
  return a;
}

bool IsDataMatrixEcc200Size(int32_t rows, int32_t columns) {
  static constexpr int32_t kSquares[] = {10, 12, 14, 16, 18, 20, 22, 24, 26,  32,  36,  40,
                                         44, 48, 52, 64, 72, 80, 88, 96, 104, 120, 132, 144};
  // Rows come first, so 8 by 18 is found and 18 by 8 is not. A size outside both tables makes the
  // caller refuse the native command.
  static constexpr int32_t kRectangles[][2] = {{8, 18},  {8, 32},  {12, 26},
                                               {12, 36}, {16, 36}, {16, 48}};
  if (rows == columns) {
    for (int32_t s : kSquares) {
      if (s == rows) return true;
    }
    return false;
  }
  for (const auto& r : kRectangles) {
    if (r[0] == rows && r[1] == columns) return true;
  }
  return false;
}

}  // namespace

std::string ZplFieldHex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    // A caret or tilde would start a command in the middle of the data, and the underscore is the
    // mark ^FH_ announces, so it has to be escaped as well. "A^B" becomes A_5EB. The test uses the
    // unsigned byte, so values from 0x80 up are escaped too and index kHex correctly.
    if (b < 0x20 || b > 0x7E || c == '^' || c == '~' || c == '_') {
      out.push_back('_');
      out.push_back(kHex[b >> 4]);
      out.push_back(kHex[b & 15]);
    } else {
      out.push_back(c);
    }
  }
  return out;
}

// Returns the field, or nullopt with the reason in `why`. Each refusal sets `why` and success
// leaves it alone, so the caller goes by the result and not by whether `why` is empty. `measured`
// is read only for PDF417 and Data Matrix; the other symbologies take their measures from the
// settings and `dpi`.
std::optional<ZplNativeField> MakeZplNativeField(const SymbolSettings& symbol,
                                                 const RenderTarget& measured, int32_t dpi,
                                                 std::string& why) {
  const int code = symbol.codeType;
  const Symbology* row = FindSymbology(code);
  const std::string name = row != nullptr ? std::string(row->label) : "this symbology";
  if (symbol.output != nullptr && symbol.output->barWidthReduction > 0) {
    why = "the printer's commands have no bar width reduction";
    return std::nullopt;
  }
  if (const OutputSettings* o = symbol.output;
      o != nullptr && (o->rotation != 0 || o->invert != 0 || o->moduleDots != 0 || o->heightX > 0 ||
                       o->fitWidth != 0)) {
    // The printer would draw the record's module upright; these the
    // program alone draws.
    why = "the rotation, inversion, X in dots, height in X and fitted width are the program's";
    return std::nullopt;
  }
  const RenderTarget dots = WholeDots(dpi);
  ZplNativeField f;
  const LinearSettings* l = symbol.linear;
  const bool linear = row != nullptr && row->family == SymbolFamily::kLinear;
  if (linear) {
    // Past these checks a linear symbology has its settings, a module of 1 to 10 dots and a height
    // of 1 to 32000. The linear cases of the switch dereference `l` without testing it again.
    if (l == nullptr) {
      why = "there are no settings";
      return std::nullopt;
    }
    f.moduleDots = static_cast<int32_t>(ModulePixels(dots, l->moduleWidth));
    f.heightDots = HeightDots(l->moduleHeight, dpi);
    if (f.moduleDots < 1 || f.moduleDots > 10) {
      why = "the module of " + std::to_string(f.moduleDots) + " dots is outside ^BY's 1 to 10";
      return std::nullopt;
    }
    if (f.heightDots < 1 || f.heightDots > 32000) {
      why = "the bar height is outside the printer's 1 to 32000 dots";
      return std::nullopt;
    }
  }
  // A negative length counts as zero.
  const std::string data =
      l != nullptr ? std::string(l->data, static_cast<size_t>(std::max(0, l->dataLength)))
                   : std::string();
  const bool text = l != nullptr && l->showText != 0;
  const std::string h = std::to_string(f.heightDots);
  auto allDigits = [](std::string_view s) {
    for (char c : s) {
      if (c < '0' || c > '9') return false;
    }
    // An empty string is not a number, so the cases that ask for digits refuse empty data here.
    return !s.empty();
  };
  switch (code) {
    case kEan13:
    case kEan8:
    case kUpcA:
    case kUpcE: {
      // The printer adds the check digit itself: it is given the digits
      // before it, which the program's check digit follows.
      const size_t body = code == kEan13 ? 12 : code == kEan8 ? 7 : code == kUpcA ? 11 : 7;
      if (!allDigits(data) || data.size() < body || data.size() > body + 1) {
        why = "the data is not what the printer takes";
        return std::nullopt;
      }
      const std::string digits = data.substr(0, body);
      if (code == kUpcE) {
        if (digits[0] != '0') {
          why = "the printer's UPC-E has number system 0 only";
          return std::nullopt;
        }
        // ^B9 takes the ten digits of the UPC-A between its number system
        // and check digit.
        f.command = "^B9";
        // Drops the number system, which was found to be 0 above: from 01220000345 the printer
        // gets 1220000345.
        f.fieldData = ExpandUpcE(digits).substr(1, 10);
        f.text = "^B9N," + h + "," + YesNo(text) + ",N,Y";
      } else {
        f.command = code == kEan13 ? "^BE" : code == kEan8 ? "^B8" : "^BU";
        f.fieldData = digits;
        f.text = f.command + "N," + h + "," + YesNo(text) + ",N" + (code == kUpcA ? ",Y" : "");
      }
      break;
    }
    case kCode128:
    case kCode128EanUcc: {
      Code128Symbol built;
      std::string error;
      // Data opening with a parenthesis is GS1 data with its identifiers in brackets and goes to
      // the other builder. The two report differently, an empty string against true, and the
      // condition below turns both into "failed".
      const bool gs1 = code == kCode128EanUcc && !data.empty() && data[0] == '(';
      if (gs1 ? !BuildGs1Code128(data, built).empty()
              : !BuildCode128(data.data(), static_cast<int>(data.size()), code == kCode128EanUcc,
                              built, &error)) {
        why = "the data cannot be encoded";
        return std::nullopt;
      }
      f.command = "^BC";
      // Made from the encoded values and not from the data, so the changes of subset are those the
      // program chose. The last N in the command selects no mode, which leaves the invocations in
      // the field to decide.
      f.fieldData = Code128FieldData(built);
      f.text = "^BCN," + h + "," + YesNo(text) + ",N,N,N";
      break;
    }
    case kCode39: {
      std::optional<Code39Symbol> built = BuildCode39(*l);
      if (!built) {
        why = "the data cannot be encoded";
        return std::nullopt;
      }
      // The symbol's own characters (full ASCII as its pairs, the check
      // character included), so the printer draws the same bars.
      f.command = "^B3";
      // The ratio as it comes out at this module in whole dots, which may differ from the one in
      // the settings. It is checked against what ^BY can express after the switch.
      f.ratio = EffectiveRatio(dots, static_cast<float>(f.moduleDots), l->ratio);
      f.fieldData = ZplFieldHex(built->characters);
      // The second N asks for no check digit from the printer, as the characters already include
      // it.
      f.text = "^B3N,N," + h + "," + YesNo(text) + ",N";
      break;
    }
    case kInterleaved25: {
      if (!allDigits(data) || l->bearerBars != 0) {
        why = l->bearerBars != 0 ? "the printer's ^B2 has no bearer bars"
                                 : "the data is not what the printer takes";
        return std::nullopt;
      }
      std::string digits = data;
      // The order matters: the check digit is worked out from the data as given and appended, and
      // only then is the length made even, because the digits are coded in pairs. Four digits with
      // a check digit are five, so a zero goes in front and six are sent. The last N of ^B2 keeps
      // the printer from adding another check digit.
      if (l->checksum != 0)
        digits +=
            static_cast<char>('0' + EanCheckDigit(data.data(), static_cast<int>(data.size())));
      if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
      f.command = "^B2";
      f.ratio = EffectiveRatio(dots, static_cast<float>(f.moduleDots), l->ratio);
      f.fieldData = digits;
      f.text = "^B2N," + h + "," + YesNo(text) + ",N,N";
      break;
    }
    case kCodabar: {
      auto frame = [](char c) { return c >= 'a' && c <= 'd'; };
      std::string body = data;
      // A setting outside 0 to 3 falls back to 3, the letter D.
      const int startStop =
          l->codabarStartStop >= 0 && l->codabarStartStop <= 3 ? l->codabarStartStop : 3;
      char start = static_cast<char>('A' + startStop);
      char stop = start;
      // Start and stop letters in the data win over the setting, but only as a lower-case pair at
      // both ends: a123b gives A, B and the body 123. With a letter at one end only, the data
      // stays whole.
      if (body.size() >= 2 && frame(body.front()) && frame(body.back())) {
        start = static_cast<char>(body.front() - 'a' + 'A');
        stop = static_cast<char>(body.back() - 'a' + 'A');
        body = body.substr(1, body.size() - 2);
      }
      f.command = "^BK";
      f.ratio = EffectiveRatio(dots, static_cast<float>(f.moduleDots), l->ratio);
      f.fieldData = ZplFieldHex(body);
      f.text = "^BKN,N," + h + "," + YesNo(text) + ",N," + start + "," + stop;
      break;
    }
    case kCode93: {
      std::string error;
      std::optional<Code93Symbol> built = BuildCode93(*l, error);
      if (!built) {
        why = "the data cannot be encoded";
        return std::nullopt;
      }
      // The printer's Code 93 takes the 43 characters as they are; the
      // shift pairs of other bytes it would make its own way.
      for (size_t i = 0; i + 2 < built->values.size(); ++i) {
        // The last two values are left out, since they are the check characters and may be 43 or
        // more without any shift in the data. Writing i + 2 on the left keeps the unsigned size
        // from wrapping when there are fewer than two values.
        if (built->values[i] >= 43) {
          why = "the data needs Code 93's shift characters, which the printer spells otherwise";
          return std::nullopt;
        }
      }
      f.command = "^BA";
      f.fieldData = ZplFieldHex(built->text);
      f.text = "^BAN," + h + "," + YesNo(text) + ",N,N";
      break;
    }
    case kPostnet: {
      if (!allDigits(data)) {
        why = "the data is not what the printer takes";
        return std::nullopt;
      }
      f.command = "^BZ";
      // Replaces the height measured before the switch. `h` still holds that single height, so the
      // command is built from f.heightDots, and ^BY gets the doubled value as well.
      f.heightDots = 2 * static_cast<int32_t>(std::lround(MmToPixels(l->moduleHeight, dpi)));
      f.fieldData = data;
      f.text = "^BZN," + std::to_string(f.heightDots) + "," + YesNo(text) + ",N,0";
      break;
    }
    case kPdf417: {
      const Pdf417Settings* p = symbol.pdf417;
      if (p == nullptr || measured.report.rows <= 0) {
        why = "the symbol was not measured";
        return std::nullopt;
      }
      // A setting of -1 means automatic and takes the default for this length of data. Width and
      // row ratio are decided independently, so either one can be fixed alone.
      const Pdf417Defaults automatic = ChoosePdf417Defaults(p->dataLength);
      const int32_t width = p->moduleWidth == -1 ? automatic.moduleWidth : p->moduleWidth;
      const int32_t rowRatio = p->rowRatio == -1 ? automatic.rowRatio : p->rowRatio;
      f.moduleDots = static_cast<int32_t>(ModulePixels(dots, width));
      // The height of one row, not of the symbol: a module of 3 dots at a row ratio of 3 gives 9.
      f.heightDots = f.moduleDots * rowRatio;
      if (f.moduleDots < 1 || f.moduleDots > 10 || p->showText != 0) {
        why = p->showText != 0 ? "the printer's PDF417 has no text under it"
                               : "the module is outside ^BY's 1 to 10 dots";
        return std::nullopt;
      }
      f.command = "^B7";
      std::optional<ExpandedEscapes> bytes = ExpandByteEscapes(StoredData(p->data, p->dataLength));
      f.fieldData = ZplFieldHex(bytes ? bytes->bytes : std::string());
      // The level, columns and rows are the measured ones, so the printer is told the layout the
      // program arrived at instead of choosing its own.
      f.text = "^B7N," + std::to_string(f.heightDots) + "," +
               std::to_string(measured.report.eccLevel) + "," +
               std::to_string(measured.report.columns) + "," +
               std::to_string(measured.report.rows) + ",N";
      break;
    }
    case kDataMatrix: {
      const DataMatrixSettings* d = symbol.dataMatrix;
      if (d == nullptr || measured.report.rows <= 0) {
        why = "the symbol was not measured";
        return std::nullopt;
      }
      std::optional<ExpandedEscapes> bytes = ExpandByteEscapes(StoredData(d->data, d->dataLength));
      f.moduleDots = static_cast<int32_t>(ModulePixels(dots, d->moduleSize));
      // `bytes` is tested first because later conditions read through it. A tilde is refused
      // although ZplFieldHex could write it as _7E. The size must be one of the ECC 200 sizes, as
      // the command asks for quality 200 with explicit columns and rows.
      if (!bytes || d->gs1 != 0 || d->showText != 0 ||
          bytes->bytes.find('~') != std::string::npos ||
          !IsDataMatrixEcc200Size(measured.report.rows, measured.report.columns) ||
          f.moduleDots < 1) {
        why =
            "the printer's ^BX would not make the same symbol (GS1, text, a tilde in the data "
            "or a size it lacks)";
        return std::nullopt;
      }
      f.command = "^BX";
      f.heightDots = f.moduleDots;
      f.fieldData = ZplFieldHex(bytes->bytes);
      f.text = "^BXN," + std::to_string(f.moduleDots) + ",200," +
               std::to_string(measured.report.columns) + "," +
               std::to_string(measured.report.rows) + ",6";
      break;
    }
    case kQrCode: {
      const QrCodeSettings* q = symbol.qrCode;
      if (q == nullptr || q->eci != 0 || q->gs1 != 0 || q->version != 0 || q->showText != 0) {
        why = "the printer's ^BQ chooses its version itself and has no ECI, GS1 or text";
        return std::nullopt;
      }
      const QrExpandedData expanded = ExpandQrEscapes(StoredData(q->data, q->dataLength));
      QrEncodeOptions options;
      options.level = static_cast<QrLevel>(q->eccLevel);
      options.mask = q->mask;
      options.raiseLevel = q->raiseLevel != 0;
      // Encoded here only to learn the level and mask, which the printer is then given. With
      // raiseLevel the level may end up above the one asked for, so it is read back from the
      // finished symbol and not from the settings.
      QrEncodeResult encoded = EncodeQrCode(expanded.bytes, options);
      f.moduleDots = static_cast<int32_t>(ModulePixels(dots, q->moduleSize));
      if (!encoded.symbol || f.moduleDots < 1 || f.moduleDots > 10) {
        why = "the module is outside ^BQ's 1 to 10 dots";
        return std::nullopt;
      }
      const char level = "LMQH"[static_cast<int>(encoded.symbol->level)];
      f.command = "^BQ";
      f.heightDots = f.moduleDots;
      // The field opens with the level and A, for automatic input mode, then a comma: level M
      // gives MA, before the data.
      f.fieldData = std::string(1, level) + "A," + ZplFieldHex(expanded.bytes);
      f.text = "^BQN,2," + std::to_string(f.moduleDots) + "," + level + "," +
               std::to_string(encoded.symbol->mask);
      break;
    }
    case kAztecCode: {
      const AztecSettings* a = symbol.aztec;
      if (a == nullptr || a->gs1 != 0 || a->eci != kAztecNoEci || a->showText != 0) {
        why = "the printer's ^BO takes no GS1, ECI or text";
        return std::nullopt;
      }
      f.moduleDots = static_cast<int32_t>(ModulePixels(dots, a->moduleSize));
      if (f.moduleDots < 1 || f.moduleDots > 10) {
        why = "the module is outside ^BO's 1 to 10 dots";
        return std::nullopt;
      }
      // ^BO's size: 101 to 104 compact layers, 201 to 232 full-range ones,
      // or else the error-correction percentage the program asks for.
      const int32_t size = a->layers > 0 ? (a->compact != 0 ? 100 : 200) + a->layers
                                         : std::clamp(a->eccPercent, 1, 99);
      std::optional<ExpandedEscapes> bytes = ExpandByteEscapes(a->data);
      f.command = "^BO";
      f.heightDots = f.moduleDots;
      f.fieldData = ZplFieldHex(bytes ? bytes->bytes : std::string());
      f.text = "^BON," + std::to_string(f.moduleDots) + ",N," + std::to_string(size) + ",N,1";
      break;
    }
    case kMaxiCode: {
      const MaxiCodeSettings* m = symbol.maxiCode;
      // The printer draws MaxiCode at its one nominal size; modes 2 and 3
      // take their primary message in a form of the printer's own.
      std::optional<ExpandedEscapes> bytes =
          m != nullptr ? ExpandByteEscapes(m->data) : std::nullopt;
      // True when the data starts with the carrier message header. The literal is split because a
      // hex escape takes in all hex digits that follow, so the 01 after \x1E would otherwise
      // become part of the escape.
      const bool carrier = bytes && bytes->bytes.rfind(
                                        "[)>\x1E"
                                        "01\x1D",
                                        0) == 0;
      // An explicit mode wins. An automatic one is 2 when there is a carrier header or a postal
      // code, which the test below refuses, and 4 otherwise. Missing settings give 0, which is
      // refused too.
      const int mode = m == nullptr                        ? 0
                       : m->mode != 0                      ? m->mode
                       : carrier || !m->postalCode.empty() ? 2
                                                           : 4;
      if (m == nullptr || mode < 4 || m->moduleSize != kMaxiDefaultModuleSize || !bytes) {
        why = "the printer's ^BD draws modes 4 to 6 at the nominal size only";
        return std::nullopt;
      }
      f.command = "^BD";
      f.fieldData = ZplFieldHex(bytes->bytes);
      // A symbol that is not part of a series is sent as 1 of 1.
      const int position = m->appendTotal >= 2 ? m->appendPosition : 1;
      const int total = m->appendTotal >= 2 ? m->appendTotal : 1;
      f.text = "^BD" + std::to_string(mode) + "," + std::to_string(position) + "," +
               std::to_string(total);
      break;
    }
    default:
      why = "the printer has no command for " + name + " here";
      return std::nullopt;
  }
  if (f.command == "^BD") {
    // MaxiCode has no ^BY: its size is the printer's.
    f.text += "^FH_^FD" + f.fieldData + "^FS";
    return f;
  }
  std::string by = "^BY" + std::to_string(f.moduleDots);
  if (f.ratio > 0) {
    // ^BY takes ratios of 2.0 to 3.0 in tenths.
    const double tenths = std::round(f.ratio * 10) / 10;
    // The ratio has to be a tenth already, since rounding it would change the bars. 5 dots to 2 is
    // 2.5 and passes; 8 to 3 is 2.667, which lies 0.033 from 2.7 and is refused. The small
    // tolerances only absorb floating-point error.
    if (f.ratio < 2.0 - 1e-6 || f.ratio > 3.0 + 1e-6 || std::fabs(tenths - f.ratio) > 1e-4) {
      why = "the ratio " + std::to_string(f.ratio) + " is not one of ^BY's 2.0 to 3.0";
      return std::nullopt;
    }
    f.ratio = tenths;
    by += "," + Number(f.ratio);
  } else {
    by += ",3.0";
  }
  // ^BY takes its height third, which is why a ratio is written even for symbologies that have
  // none. The matrix codes carry their size in their own command.
  if (linear || code == kPdf417) by += "," + std::to_string(f.heightDots);
  // ^BY has to come before the command it sets the module for, and ^FH_ before the data it
  // explains. There is no ^FO, so the caller places the field.
  f.text = by + f.text + "^FH_^FD" + f.fieldData + "^FS";
  return f;
}

}  // namespace qm
