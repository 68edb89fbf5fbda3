// SPDX-License-Identifier: Apache-2.0
// What each symbology must read back as: the typed bytes (after the tilde
// escapes where the symbology has them), the GS1 element string for GS1
// data, EAN and UPC with their check digit.
#include <ZXing/BarcodeFormat.h>

#include "aztec/aztec_settings.h"
#include "core/escapes.h"
#include "core/settings.h"
#include "databar/databar.h"
#include "gs1/gs1.h"
#include "linear/ean_tables.h"
#include "verify/verify.h"

namespace qm {

namespace {

using ZXing::BarcodeFormat;

// Readings carry the format as a plain number. ExpectedReadingOf takes 0 to mean that no format
// was set.
int Format(BarcodeFormat f) { return static_cast<int>(f); }

// Cuts off a check digit typed after the body, so that WithCheck can work it out afresh. Shorter
// data comes back whole.
std::string Digits(const std::string& data, size_t body) { return data.substr(0, body); }

// "123456789012" becomes "1234567890128".
std::string WithCheck(const std::string& digits) {
  return digits +
         static_cast<char>('0' + EanCheckDigit(digits.data(), static_cast<int>(digits.size())));
}

// The UPC-A digits of a UPC-E (number system and six digits), whose check
// digit is UPC-E's.
std::string ExpandUpcE(const std::string& e) {
  // Needs at least seven characters in `e`: the number system and the six digits.
  const std::string d = e.substr(1, 6);
  const char last = d[5];
  std::string a(1, e[0]);
  // The last of the six digits tells where the zeros were dropped; each branch puts them back to
  // make 11 digits. Here "0123451" becomes "01210000345".
  if (last <= '2') return a + d.substr(0, 2) + last + "0000" + d.substr(2, 3);
  // "0123453" becomes "01230000045".
  if (last == '3') return a + d.substr(0, 3) + "00000" + d.substr(3, 2);
  // "0123454" becomes "01234000005".
  if (last == '4') return a + d.substr(0, 4) + "00000" + d[4];
  // From 5 up the last digit is itself part of the number: "0123457" becomes "01234500007".
  return a + d.substr(0, 5) + "0000" + last;
}

// GS1 data in brackets as its element string.
std::optional<std::string> ElementString(std::string_view bracketed, std::string& why) {
  gs1::ElementString parsed;
  // Assigned on success as well, which clears any earlier reason.
  why = gs1::ParseBracketed(bracketed, parsed);
  if (!why.empty()) return std::nullopt;
  return parsed.data;
}

// Code 128's data: ~202 (or ~999) is FNC1, first in the symbol the GS1
// flag (no byte) and elsewhere the separator a reader gives as GS.
std::optional<ExpectedReading> Code128Reading(const std::string& data, bool eanUcc,
                                              std::string& why) {
  ExpectedReading r{Format(BarcodeFormat::Code128), {}, eanUcc ? "]C1" : "]C0"};
  // Brackets are parsed only under the GS1 symbology. Without them its data goes through the
  // escape loop below like plain Code 128.
  if (eanUcc && gs1::LooksBracketed(data)) {
    std::optional<std::string> element = ElementString(data, why);
    if (!element) return std::nullopt;
    r.bytes = *element;
    return r;
  }
  // The step is the token's own length, since an escape takes several characters for one value.
  for (size_t p = 0; p < data.size();) {
    const EscapeToken t = NextEscapeToken(data, p);
    p += t.length;
    if (t.kind == EscapeToken::Kind::kByte) {
      r.bytes.push_back(t.byte);
    } else if (t.number == 202 || t.number == 999) {
      // In plain Code 128 an FNC1 before any data changes only the identifier. With eanUcc the
      // identifier is "]C1" from the start, so each typed FNC1 adds a separator.
      if (r.bytes.empty() && !eanUcc) {
        r.identifier = "]C1";
      } else {
        r.bytes.push_back(gs1::kSeparator);
      }
    } else if (t.number == 196 || t.number == 197) {
      // The whole reading is refused, because leaving the token out would give an expectation that
      // does not match the symbol.
      why = "FNC2 and FNC3 are read by no reader here as data";
      return std::nullopt;
    } else {
      // Other numbers are reduced to one byte: 65 gives "A".
      r.bytes.push_back(static_cast<char>(t.number % 256));
    }
  }
  return r;
}

std::string Escaped(const std::string& data) {
  std::optional<ExpandedEscapes> e = ExpandByteEscapes(data);
  return e ? e->bytes : std::string();
}

}  // namespace

// Codes not listed count as verified, so a new symbology needs either an entry here or a case in
// ExpectedReadingOf; with neither it is reported as having no settings.
bool IsVerifiedSymbology(int code) {
  switch (code) {
    case kIndustrial25:
    case kPostnet:
    case kIntelligentMail:
    case 26:  // DataBar stacked, stacked omnidirectional, Limited, expanded stacked
    case 27:
    case 28:
    case 30:
    case 32:  // Aztec Runes
    case 33:  // Micro QR
    case 34:  // rMQR
      return false;
    default:
      return true;
  }
}

// Each case fills in format, bytes and identifier. One that finds no record for its symbology
// breaks out with the format still 0, which the test after the switch turns into a reason.
// Whenever nothing is returned, `why` says so.
std::optional<ExpectedReading> ExpectedReadingOf(const SymbolSettings& s, std::string& why) {
  const int code = s.codeType;
  if (!IsVerifiedSymbology(code)) {
    why = "no reader here reads this symbology";
    return std::nullopt;
  }
  const LinearSettings* l = s.linear;
  // The stored length decides where the data ends, so zero bytes inside it are kept; a negative
  // length counts as 0.
  const std::string data =
      l != nullptr ? std::string(l->data, static_cast<size_t>(std::max(0, l->dataLength)))
                   : std::string();
  const std::string addOn = l != nullptr ? std::string(l->addOn) : std::string();
  ExpectedReading r;
  switch (code) {
    // The add-on types share the case of their main symbol here; the add-on itself is joined on
    // after the switch.
    case kEan13:
    case kEanAddOn2:
    case kEanAddOn5:
      r = {Format(BarcodeFormat::EAN13), WithCheck(Digits(data, 12)), "]E0"};
      break;
    case kEan8:
      r = {Format(BarcodeFormat::EAN8), WithCheck(Digits(data, 7)), "]E4"};
      break;
    case kUpcA:
    case kUpcAAddOn2:
    case kUpcAAddOn5:
      r = {Format(BarcodeFormat::UPCA), WithCheck(Digits(data, 11)), "]E0"};
      break;
    case kUpcE:
    case kUpcEAddOn2:
    case kUpcEAddOn5: {
      const std::string body = Digits(data, 7);
      // The check digit is worked out over the 11 expanded digits, and substr(11) takes just that
      // twelfth one. "0123451" expands to "01210000345", whose check digit is 4, so "01234514" is
      // expected.
      const std::string check = WithCheck(ExpandUpcE(body)).substr(11);
      r = {Format(BarcodeFormat::UPCE), body + check, "]E0"};
      break;
    }
    case kCode39: {
      // Read as its characters; verify.cpp checks the check character and
      // turns full ASCII pairs back into bytes.
      r = {Format(BarcodeFormat::Code39), Escaped(data), "]A"};
      r.code39Check = l->checksum != 0;
      break;
    }
    case kCode128:
    case kCode128EanUcc:
      return Code128Reading(data, code == kCode128EanUcc, why);
    case kInterleaved25: {
      std::string digits = data;
      if (l->checksum != 0) digits = WithCheck(digits);
      // Interleaved 2 of 5 codes digits in pairs, so an odd count gets a leading zero, counted
      // after the check digit is added. "1234" with its check digit is "12348" and is expected as
      // "012348".
      if (digits.size() % 2 != 0) digits.insert(digits.begin(), '0');
      r = {Format(BarcodeFormat::ITF), digits, "]I"};
      break;
    }
    case kItf14:
      r = {Format(BarcodeFormat::ITF), WithCheck(Digits(data, 13)), "]I"};
      break;
    case kCodabar: {
      std::string body = data;
      auto frame = [](char c) { return c >= 'a' && c <= 'd'; };
      // The start and stop letters are dropped only when both ends have one: "a123b" is expected
      // as "123".
      if (body.size() >= 2 && frame(body.front()) && frame(body.back()))
        body = body.substr(1, body.size() - 2);
      r = {Format(BarcodeFormat::Codabar), body, "]F"};
      break;
    }
    case kCode93:
    case kCode93Ascii:
      r = {Format(BarcodeFormat::Code93), Escaped(data), "]G"};
      break;
    case kPdf417:
      if (s.pdf417 == nullptr) break;
      r = {Format(BarcodeFormat::PDF417),
           Escaped(std::string(StoredData(s.pdf417->data, s.pdf417->dataLength))), "]L"};
      break;
    case kDataMatrix: {
      if (s.dataMatrix == nullptr) break;
      const std::string stored(StoredData(s.dataMatrix->data, s.dataMatrix->dataLength));
      // GS1 data is compared as its element string, without the brackets typed, and the identifier
      // tells the two kinds apart.
      if (s.dataMatrix->gs1 != 0) {
        std::optional<std::string> element = ElementString(stored, why);
        if (!element) return std::nullopt;
        r = {Format(BarcodeFormat::DataMatrix), *element, "]d2"};
      } else {
        r = {Format(BarcodeFormat::DataMatrix), Escaped(stored), "]d1"};
      }
      break;
    }
    case kQrCode: {
      if (s.qrCode == nullptr) break;
      const std::string stored(StoredData(s.qrCode->data, s.qrCode->dataLength));
      if (s.qrCode->gs1 != 0) {
        std::optional<std::string> element = ElementString(stored, why);
        if (!element) return std::nullopt;
        r = {Format(BarcodeFormat::QRCode), *element, "]Q3"};
      } else {
        // zxing-cpp 1.4 names a symbol with an ECI ]Q1 as well: the
        // modifier is left to it there.
        r = {Format(BarcodeFormat::QRCode), Escaped(stored), s.qrCode->eci != 0 ? "]Q" : "]Q1"};
      }
      break;
    }
    case 24:
    case 25:
    case 29: {
      if (s.dataBar == nullptr) break;
      gs1::ElementString parsed;
      why = gs1::ParseBracketed(StoredData(s.dataBar->data, s.dataBar->dataLength), parsed);
      if (!why.empty()) return std::nullopt;
      // zxing-cpp 1.4 gives DataBar's GTIN alone, and DataBar Expanded's
      // element string with its identifiers in brackets.
      if (code == 29) {
        r = {Format(BarcodeFormat::DataBarExpanded), parsed.text, "]e0"};
      } else if (parsed.fields.size() == 1) {
        // Exactly one field is accepted, and its value leaves out the application identifier.
        r = {Format(BarcodeFormat::DataBar), parsed.fields[0].value, "]e0"};
      } else {
        why = "a DataBar holds a GTIN alone";
        return std::nullopt;
      }
      break;
    }
    case 31: {
      if (s.aztec == nullptr) break;
      if (s.aztec->gs1 != 0) {
        std::optional<std::string> element = ElementString(s.aztec->data, why);
        if (!element) return std::nullopt;
        r = {Format(BarcodeFormat::Aztec), *element, "]z"};
      } else {
        r = {Format(BarcodeFormat::Aztec), Escaped(s.aztec->data), "]z"};
      }
      break;
    }
    case kMaxiCode: {
      if (s.maxiCode == nullptr) break;
      // zxing-cpp gives modes 2 and 3 their carrier message in a form of
      // its own; modes 4 to 6 are the bytes.
      const std::string bytes = Escaped(s.maxiCode->data);
      // rfind from position 0 tests for a prefix. The literal is split because "\x1E01" would be
      // read as a single, longer hexadecimal escape.
      const bool carrier = bytes.rfind(
                               "[)>\x1E"
                               "01\x1D",
                               0) == 0;
      // A mode that is set wins. Mode 0 is settled from the data: the carrier header or a postal
      // code gives 2, anything else 4.
      const int mode = s.maxiCode->mode != 0                        ? s.maxiCode->mode
                       : carrier || !s.maxiCode->postalCode.empty() ? 2
                                                                    : 4;
      if (mode < 4 || s.maxiCode->appendTotal >= 2) {
        why = "MaxiCode's carrier modes and structured append are read by no reader here as data";
        return std::nullopt;
      }
      r = {Format(BarcodeFormat::MaxiCode), bytes, "]U"};
      break;
    }
    default:
      break;
  }
  // Also catches a code that counts as verified but has no case above.
  if (r.format == 0) {
    why = "there are no settings for the symbol";
    return std::nullopt;
  }
  const bool withAddOn = code == kEanAddOn2 || code == kEanAddOn5 || code == kUpcAAddOn2 ||
                         code == kUpcAAddOn5 || code == kUpcEAddOn2 || code == kUpcEAddOn5;
  if (withAddOn) {
    r.addOn = true;
    // The main digits, a space and the add-on: "1234567890128 12". The identifier set in the case
    // is replaced for all six types.
    r.bytes += " " + addOn;
    r.identifier = "]E3";
  }
  return r;
}

}  // namespace qm
