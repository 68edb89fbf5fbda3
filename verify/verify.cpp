// SPDX-License-Identifier: Apache-2.0
#include "verify/verify.h"

#include <ZXing/DecodeHints.h>
#include <ZXing/ReadBarcode.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace qm {

namespace {

// Bytes for a message: printable ASCII as it is, the rest as \xHH.
std::string Shown(std::string_view bytes) {
  std::string out = "\"";
  for (char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    if (b >= 0x20 && b < 0x7F && c != '"' && c != '\\') {
      out.push_back(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", b);
      out += hex;
    }
  }
  return out + "\"";
}

// The raster with white around it: the margin the outputs keep is a
// millimetre, and a reader wants a quiet zone to find a symbol by; that
// is the printed label's business, not the image's content.
std::vector<uint8_t> Padded(const GrayRaster& raster, int32_t pad, int32_t& width,
                            int32_t& height) {
  width = raster.width + 2 * pad;
  height = raster.height + 2 * pad;
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height), 255);
  for (int32_t y = 0; y < raster.height; ++y) {
    std::copy_n(raster.Row(y), raster.width,
                out.begin() + static_cast<ptrdiff_t>(y + pad) * width + pad);
  }
  return out;
}

constexpr std::string_view kCode39Set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";

// Code 39's characters as the bytes they stand for in full ASCII, after
// the check character (when there is one) is found right; nothing when
// it is wrong or a pair is none of full ASCII's.
std::optional<std::string> Code39Bytes(std::string chars, bool check) {
  if (check) {
    if (chars.empty()) return std::nullopt;
    int sum = 0;
    for (size_t i = 0; i + 1 < chars.size(); ++i) {
      const size_t v = kCode39Set.find(chars[i]);
      if (v == std::string_view::npos) return std::nullopt;
      sum += static_cast<int>(v);
    }
    if (kCode39Set[static_cast<size_t>(sum % 43)] != chars.back()) return std::nullopt;
    chars.pop_back();
  }
  std::string out;
  for (size_t i = 0; i < chars.size(); ++i) {
    const char c = chars[i];
    if (c != '$' && c != '%' && c != '/' && c != '+') {
      out.push_back(c);
      continue;
    }
    if (i + 1 == chars.size()) return std::nullopt;
    const char n = chars[++i];
    if (n < 'A' || n > 'Z') return std::nullopt;
    const int k = n - 'A';
    if (c == '$') {
      out.push_back(static_cast<char>(k + 1));
    } else if (c == '+') {
      out.push_back(static_cast<char>('a' + k));
    } else if (c == '/') {
      if (k <= 14) {
        out.push_back(static_cast<char>('!' + k));
      } else if (n == 'Z') {
        out.push_back(':');
      } else {
        return std::nullopt;
      }
    } else {
      static constexpr char kPercent[] = "\x1B\x1C\x1D\x1E\x1F;<=>?[\\]^_{|}~\x7F";
      if (k < 20) {
        out.push_back(kPercent[k]);
      } else if (n == 'U') {
        out.push_back('\0');
      } else if (n == 'V') {
        out.push_back('@');
      } else if (n == 'W') {
        out.push_back('`');
      } else {
        out.push_back('\x7F');
      }
    }
  }
  return out;
}

}  // namespace

VerifyResult VerifyRaster(const GrayRaster& raster, const SymbolSettings& symbol) {
  std::string why;
  std::optional<ExpectedReading> expected = ExpectedReadingOf(symbol, why);
  if (!expected) return {VerifyStatus::kNotVerified, why};
  if (raster.width <= 0 || raster.height <= 0 ||
      raster.pixels.size() != static_cast<size_t>(raster.width) * raster.height) {
    return {VerifyStatus::kFailed, "there is no image to read"};
  }
  const int32_t pad = std::clamp(std::max(raster.width, raster.height) / 8, 20, 400);
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint8_t> pixels = Padded(raster, pad, width, height);
  ZXing::ImageView view(pixels.data(), width, height, ZXing::ImageFormat::Lum);
  ZXing::DecodeHints hints;
  hints.setFormats(static_cast<ZXing::BarcodeFormat>(expected->format));
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  hints.setTryCode39ExtendedMode(false);
  // zxing-cpp 1.4 finds MaxiCode only in an image of the symbol alone.
  hints.setIsPure(expected->format == static_cast<int>(ZXing::BarcodeFormat::MaxiCode));
  if (expected->addOn) hints.setEanAddOnSymbol(ZXing::EanAddOnSymbol::Require);
  const ZXing::Result result = ZXing::ReadBarcode(view, hints);
  if (!result.isValid()) {
    return {VerifyStatus::kFailed,
            "the image does not read back: zxing-cpp found no symbol (expected " +
                Shown(expected->bytes) + ")"};
  }
  const ZXing::ByteArray& bytes = result.bytes();
  std::string read(bytes.begin(), bytes.end());
  // An add-on is read as the reader's text gives it, after a space.
  if (expected->addOn) read = result.text();
  if (expected->format == static_cast<int>(ZXing::BarcodeFormat::Code39)) {
    std::optional<std::string> bytes39 = Code39Bytes(read, expected->code39Check);
    if (!bytes39) {
      return {VerifyStatus::kFailed, "the image reads back as Code 39 characters " + Shown(read) +
                                         " that are not the full ASCII of " +
                                         Shown(expected->bytes) + " with its check character"};
    }
    read = *bytes39;
  }
  const std::string identifier = result.symbologyIdentifier();
  const bool sameId = identifier.compare(0, expected->identifier.size(), expected->identifier) == 0;
  if (read != expected->bytes || !sameId) {
    return {VerifyStatus::kFailed, "the image reads back as " + Shown(read) + " " + identifier +
                                       ", not " + Shown(expected->bytes) + " " +
                                       expected->identifier};
  }
  return {VerifyStatus::kPassed, {}};
}

}  // namespace qm
