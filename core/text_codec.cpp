// SPDX-License-Identifier: Apache-2.0
#include "core/text_codec.h"

#include <algorithm>
#include <cstring>

namespace qm {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five unassigned ones keep their value.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

// Reverses the table by scanning it: 0x20AC is entry 0 and so becomes 0x80, while 0x0082 is
// neither passed through nor in the table and becomes '?'. A surrogate half also ends as '?'.
unsigned char ToAnsiByte(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<unsigned char>(unit);
  for (int i = 0; i < 32; ++i) {
    if (kHighControls[i] == unit) return static_cast<unsigned char>(0x80 + i);
  }
  return '?';
}

// Every byte has a character, and ToAnsiByte turns that character back into the same byte.
char16_t FromAnsiByte(unsigned char byte) {
  if (byte >= 0x80 && byte < 0xA0) return kHighControls[byte - 0x80];
  return byte;
}

// The result can be shorter than `text`, since a surrogate pair shrinks to one byte; an unpaired
// half still gives its own '?' through ToAnsiByte.
std::string ToAnsi(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    char16_t unit = text[i];
    // A surrogate pair is one character the code page lacks: one '?'.
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      ++i;
      out.push_back('?');
      continue;
    }
    out.push_back(static_cast<char>(ToAnsiByte(unit)));
  }
  return out;
}

std::u16string FromAnsi(std::string_view bytes) {
  std::u16string out;
  out.reserve(bytes.size());
  for (char c : bytes) out.push_back(FromAnsiByte(static_cast<unsigned char>(c)));
  return out;
}

void StoreLinearText(LinearSettings& settings, std::u16string_view data,
                     std::u16string_view addOn) {
  std::memset(settings.data, 0, sizeof settings.data);
  std::string bytes = ToAnsi(data);
  // Longer text is cut without notice, one byte short of the array, so the zeroed last byte always
  // ends it.
  size_t n = std::min<size_t>(bytes.size(), sizeof settings.data - 1);
  std::memcpy(settings.data, bytes.data(), n);
  // Every byte counts, a NUL included (Code 128 carries it), so the length
  // is what was stored, not where the first NUL stands.
  settings.dataLength = static_cast<int32_t>(n);

  std::memset(settings.addOn, 0, sizeof settings.addOn);
  std::string addOnBytes = ToAnsi(addOn);
  n = std::min<size_t>(addOnBytes.size(), sizeof settings.addOn - 1);
  std::memcpy(settings.addOn, addOnBytes.data(), n);
}

void ReleaseSymbolText(SymbolData& data, int32_t& dataLength) {
  // The swap hands the old storage to a temporary that dies at the end of the statement; clearing
  // a vector would keep its capacity.
  SymbolData().swap(data);
  dataLength = 0;
}

// Unlike ToAnsi, a surrogate pair gives two '?' here. The buffer ends in five zero bytes that
// `dataLength` leaves out: "AB" makes 7 elements and a length of 2.
void StoreSymbolText(SymbolData& data, int32_t& dataLength, std::u16string_view text) {
  const size_t n = text.size();
  data.assign(n + 5, 0);
  // One byte per UTF-16 unit: a single-byte code page converts every unit,
  // a surrogate half included, to exactly one byte.
  for (size_t i = 0; i < n; ++i) data[i] = ToAnsiByte(text[i]);
  dataLength = static_cast<int32_t>(n);
}

std::string ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    uint32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // Each half carries ten bits: 0xD83D 0xDE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      // An unpaired half has no valid UTF-8 form, so the replacement character is encoded instead,
      // as three bytes.
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out.push_back(static_cast<char>(code));
    } else if (code < 0x800) {
      out.push_back(static_cast<char>(0xC0 | (code >> 6)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else if (code < 0x10000) {
      // For example, 0x20AC is split into 0x2, 0x02 and 0x2C and written as E2 82 AC.
      out.push_back(static_cast<char>(0xE0 | (code >> 12)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (code >> 18)));
      out.push_back(static_cast<char>(0x80 | ((code >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((code >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (code & 0x3F)));
    }
  }
  return out;
}

// Decodes the character starting at `at`, which must be inside `bytes`. A malformed or cut-off
// sequence returns the empty step, which DisplayTextFromUtf8 recognises by its length of 0.
Utf8Step NextUtf8(std::string_view bytes, size_t at) {
  const auto c = static_cast<unsigned char>(bytes[at]);
  if (c < 0x80) return {c, 1};
  int extra = 0;
  uint32_t code = 0;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of codes below 0x80.
  if (c >= 0xC2 && c <= 0xDF) {
    extra = 1;
    code = c & 0x1F;
  } else if (c >= 0xE0 && c <= 0xEF) {
    extra = 2;
    code = c & 0x0F;
  } else if (c >= 0xF0 && c <= 0xF4) {
    extra = 3;
    code = c & 0x07;
  } else {
    return {};
  }
  // The lead byte counts among those left, so equality already means one too few: E2 82 at the end
  // has 2 left and needs 3.
  if (bytes.size() - at <= static_cast<size_t>(extra)) return {};
  for (int k = 1; k <= extra; ++k) {
    const auto t = static_cast<unsigned char>(bytes[at + k]);
    if ((t & 0xC0) != 0x80) return {};
    code = (code << 6) | (t & 0x3F);
  }
  // Only the assembled value shows these errors: E0 80 80 is an overlong 0, ED A0 80 is the
  // surrogate 0xD800, and F4 90 80 80 is 0x110000.
  if ((extra == 2 && code < 0x800) || (extra == 3 && code < 0x10000) || code > 0x10FFFF ||
      (code >= 0xD800 && code <= 0xDFFF)) {
    return {};
  }
  return {code, static_cast<size_t>(extra) + 1};
}

// `dataLength` counts UTF-8 bytes here, not UTF-16 units, and again excludes the five zero bytes
// at the end.
void StoreSymbolUtf8(SymbolData& data, int32_t& dataLength, std::u16string_view text) {
  const std::string bytes = ToUtf8(text);
  data.assign(bytes.size() + 5, 0);
  std::copy(bytes.begin(), bytes.end(), data.begin());
  dataLength = static_cast<int32_t>(bytes.size());
}

// Shows nothing from the first NUL on, though StoreLinearText counts such bytes as data. Limiting
// bytes also limits units, as each byte becomes one unit.
std::u16string DisplayText(std::string_view bytes) {
  size_t end = bytes.find('\0');
  if (end == std::string_view::npos) end = bytes.size();
  return FromAnsi(bytes.substr(0, std::min(end, kDisplayTextUnits)));
}

std::u16string DisplayTextFromUtf8(std::string_view bytes) {
  std::u16string out;
  for (size_t i = 0; i < bytes.size();) {
    Utf8Step step = NextUtf8(bytes, i);
    // Skipping a single byte lets decoding resume at the next possible lead byte; a cut-off E2 82
    // therefore shows two replacement characters.
    if (step.length == 0) step = {0xFFFD, 1};
    const size_t units = step.code >= 0x10000 ? 2 : 1;
    // Checked before anything is appended, so a pair is never split at the limit; the text may end
    // one unit short of it.
    if (out.size() + units > kDisplayTextUnits) break;
    if (units == 2) {
      const uint32_t code = step.code - 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (code >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (code & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(step.code));
    }
    i += step.length;
  }
  return out;
}

}  // namespace qm
