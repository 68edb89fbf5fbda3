// SPDX-License-Identifier: Apache-2.0
#include "pdf417/compaction.h"

#include <algorithm>

#include "core/eci.h"
#include "core/escapes.h"
#include "pdf417/big_number.h"

namespace qm {

namespace {

// A digit run this long is worth numeric compaction; a text run this long
// is worth a latch to text.
constexpr size_t kMinNumericRun = 13;
constexpr size_t kMinTextRun = 5;
constexpr size_t kNumericGroup = 44;
constexpr size_t kByteGroup = 6;

// No codeword holds more than three bytes of data, so data longer than this
// can never fit a symbol. Compacting only this much of it keeps the work
// bounded and still yields more slots than a symbol holds.
constexpr size_t kMaxCompactedBytes = 3 * (kMaxPdf417Slots - 1) + 1;

bool IsDigit(unsigned char c) { return c >= '0' && c <= '9'; }

enum class Mode { kText, kByte, kNumeric };

}  // namespace

bool IsTextByte(unsigned char byte) {
  return (byte >= 0x20 && byte <= 0x7E) || byte == '\t' || byte == '\n' || byte == '\r';
}

EscapedData ResolveEscapes(std::string_view input) {
  EscapedData out;
  out.bytes.reserve(input.size());
  out.display.reserve(input.size());
  for (size_t i = 0; i < input.size();) {
    const EscapeToken t = NextEscapeToken(input, i);
    i += t.length;
    if (t.kind == EscapeToken::Kind::kByte) {
      out.bytes += t.byte;
      out.display += t.byte;
      continue;
    }
    const int v = t.number;
    out.bytes += static_cast<char>(v % 256);
    // Only the line breaks show; a group separator reads as a new line.
    if (v == 29) {
      out.display += '\n';
    } else if (v == 10 || v == 13) {
      out.display += static_cast<char>(v);
    }
  }
  return out;
}

RunLengths::RunLengths(std::string_view data)
    : digit_(data.size() + 1, 0), text_(data.size() + 1, 0), byte_(data.size() + 1, 0) {
  for (size_t i = data.size(); i-- > 0;) {
    const unsigned char c = static_cast<unsigned char>(data[i]);
    digit_[i] = IsDigit(c) ? digit_[i + 1] + 1 : 0;
    // A text run stops before the first position that starts a numeric run.
    text_[i] = IsTextByte(c) && digit_[i] < kMinNumericRun ? text_[i + 1] + 1 : 0;
    byte_[i] = digit_[i] < kMinNumericRun && text_[i] < kMinTextRun ? byte_[i + 1] + 1 : 0;
  }
}

void AppendPdf417Eci(const Pdf417Settings& settings, std::string_view bytes,
                     std::vector<int32_t>& codewords) {
  const int eci = DataEci(bytes, settings.eci != 0, false);
  if (eci < 0) return;
  codewords.push_back(kEciCodeword);
  codewords.push_back(eci);
}

Pdf417Compaction CompactPdf417(const Pdf417Settings& settings) {
  Pdf417Compaction result;
  result.codewords.push_back(0);  // the length descriptor's slot
  const std::string_view input = StoredData(settings.data, settings.dataLength);
  if (input.empty()) return result;
  EscapedData escaped = ResolveEscapes(input);
  result.displayText = std::move(escaped.display);
  AppendPdf417Eci(settings, escaped.bytes, result.codewords);
  const std::string_view data =
      std::string_view(escaped.bytes).substr(0, std::min(escaped.bytes.size(), kMaxCompactedBytes));

  std::vector<int32_t>& out = result.codewords;
  const RunLengths runs(data);
  BigSession session;  // one big-number state per encoding
  Mode mode = Mode::kText;
  size_t p = 0;
  while (p < data.size()) {
    if (const size_t d = runs.DigitRun(p); d >= kMinNumericRun) {
      out.push_back(kLatchNumeric);
      for (size_t g = 0; g < d; g += kNumericGroup) {
        CompactNumericGroup(session, data.substr(p + g, std::min(kNumericGroup, d - g)), out);
      }
      out.push_back(kLatchText);
      mode = Mode::kNumeric;
      p += d;
    } else if (const size_t t = runs.TextRun(p); t >= kMinTextRun) {
      out.push_back(kLatchText);
      CompactText(data.substr(p, t), out);
      mode = Mode::kText;
      p += t;
    } else {
      const size_t b = runs.ByteRun(p);  // at least 1 here
      if (b == 1 && mode == Mode::kText) {
        out.push_back(kShiftByte);
        out.push_back(static_cast<unsigned char>(data[p]));
      } else {
        out.push_back(b % kByteGroup == 0 ? kLatchByteSix : kLatchByte);
        for (size_t g = 0; g < b; g += kByteGroup) {
          CompactByteGroup(session, data.substr(p + g, std::min(kByteGroup, b - g)), out);
        }
        mode = Mode::kByte;
      }
      p += b;
    }
  }
  return result;
}

}  // namespace qm
