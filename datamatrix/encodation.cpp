// SPDX-License-Identifier: Apache-2.0
#include "datamatrix/encodation.h"

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

#include "core/escapes.h"

namespace qm {

namespace {

// Turns bytes into Data Matrix codewords in two stages. SelectEncodation walks the data once and
// writes a mixed stream of ASCII codewords, latches and unpacked C40 or Text values; PackValues
// then squeezes each C40 or Text segment into pairs of codewords and closes it. The public
// encoders run both stages and return the result in a fixed-size buffer with a count and the text
// to show. An ECI prefix has to be added before PadCodewords runs, because the pad values depend
// on their positions.
enum class Scheme { kAscii, kC40, kText };

bool IsDigit(uint8_t b) { return b >= '0' && b <= '9'; }
bool IsUpper(uint8_t b) { return b >= 'A' && b <= 'Z'; }
bool IsLower(uint8_t b) { return b >= 'a' && b <= 'z'; }
bool InC40Basic(uint8_t b) { return b == ' ' || IsDigit(b) || IsUpper(b); }
bool InTextBasic(uint8_t b) { return b == ' ' || IsDigit(b) || IsLower(b); }

// Where a byte 0 to 127 lies in C40 or Text: set 0 is the basic set, 1 to 3
// the shift sets.
struct SetValue {
  // A set other than 0 is reached by writing `set - 1` first, as the values 0, 1 and 2 are Shift
  // 1, Shift 2 and Shift 3.
  int set;
  uint8_t value;
};

// Expects a byte below 128. The tests run in ascending order and lean on each other: space and
// digits are gone before the punctuation ranges are tried. C40 and Text differ only in where
// letters and the signs around them go: 'a' is {3, 1} in C40 and {0, 14} in Text, while 'A' is the
// reverse.
SetValue Lookup(uint8_t b, Scheme scheme) {
  auto v = [](int value) { return static_cast<uint8_t>(value); };
  if (b < 32) return {1, b};
  if (b == ' ') return {0, 3};
  if (IsDigit(b)) return {0, v(b - '0' + 4)};
  if (b <= 47) return {2, v(b - 33)};
  if (b <= 64) return {2, v(b - 58 + 15)};
  if (b >= 91 && b <= 95) return {2, v(b - 91 + 22)};
  if (scheme == Scheme::kC40) {
    if (IsUpper(b)) return {0, v(b - 'A' + 14)};
    return {3, v(b - 96)};
  }
  if (IsLower(b)) return {0, v(b - 'a' + 14)};
  if (b == 96) return {3, 0};
  if (IsUpper(b)) return {3, v(b - 64)};
  return {3, v(b - 123 + 27)};
}

// The byte behind a set and value of a scheme, or -1 for a value no byte has.
int ByteOf(int set, int value, Scheme scheme) {
  // The inverse of Lookup, used by PackValues to turn a segment's last character back into a byte.
  // Set 3 with value 1 gives 'a' in C40 and 'A' in Text. Shift values in set 0, and set 2 values
  // above 26, stand for no byte.
  switch (set) {
    case 0:
      if (value == 3) return ' ';
      if (value >= 4 && value <= 13) return '0' + value - 4;
      if (value >= 14 && value <= 39) return (scheme == Scheme::kC40 ? 'A' : 'a') + value - 14;
      return -1;
    case 1:
      return value <= 31 ? value : -1;
    case 2:
      if (value <= 14) return 33 + value;
      if (value <= 21) return 58 + value - 15;
      if (value <= 26) return 91 + value - 22;
      return -1;
    case 3:
      if (value > 31) return -1;
      if (scheme == Scheme::kC40) return 96 + value;
      if (value == 0) return 96;
      if (value <= 26) return 64 + value;
      return 123 + value - 27;
    default:
      return -1;
  }
}

// Packs three values of 0 to 39 into 16 bits. C40 "ABC" is 14, 15, 16, which makes 22400 + 600 +
// 16 + 1 = 23017, written as 89 and 233. The largest result is 64000, so the first codeword never
// exceeds 250 and cannot be taken for the unlatch.
void PushTriple(std::vector<uint8_t>& out, int a, int b, int c) {
  int packed = 1600 * a + 40 * b + c + 1;
  out.push_back(static_cast<uint8_t>(packed >> 8));
  out.push_back(static_cast<uint8_t>(packed & 0xFF));
}

}  // namespace

// Writes one to four values and returns how many. A byte from 128 up is prefixed by Shift 2 and
// value 30, then coded as the byte minus 128. For example, 0xE9 in C40 becomes 1, 30, 2, 9, but in
// Text it needs only 1, 30, 22.
int SchemeValues(uint8_t byte, bool text, uint8_t values[4]) {
  const Scheme scheme = text ? Scheme::kText : Scheme::kC40;
  int count = 0;
  if (byte >= 128) {
    values[count++] = 1;
    values[count++] = 30;
    byte = static_cast<uint8_t>(byte - 128);
  }
  const SetValue sv = Lookup(byte, scheme);
  if (sv.set != 0) values[count++] = static_cast<uint8_t>(sv.set - 1);
  values[count++] = sv.value;
  return count;
}

std::optional<ExpandedData> ExpandTildeEscapes(std::string_view input) {
  // A longer input cannot come back within the work area.
  std::optional<ExpandedData> out =
      ExpandByteEscapes(input, static_cast<size_t>(kDataMatrixBufferBytes));
  // The text must leave room for its terminating NUL.
  if (out && out->text.size() + 1 > static_cast<size_t>(kDataMatrixBufferBytes)) {
    return std::nullopt;
  }
  return out;
}

// Each step takes a whole run from position `p` and may change the scheme. Digits are tried first,
// then Text runs, C40 runs and finally a single byte. The scheme in force decides what the next
// values mean, so any change has to be written to the stream along with it.
std::optional<std::vector<uint8_t>> SelectEncodation(std::string_view data, bool gs1Separators) {
  std::vector<uint8_t> values;
  values.reserve(kDataMatrixBufferBytes);
  auto bytes = [&](size_t i) { return static_cast<uint8_t>(data[i]); };
  Scheme scheme = Scheme::kAscii;
  size_t p = 0;
  auto runFrom = [&](auto inRun) {
    size_t q = p;
    while (q < data.size() && inRun(bytes(q))) ++q;
    return q - p;
  };
  auto push = [&](int value) { values.push_back(static_cast<uint8_t>(value)); };

  while (p < data.size()) {
    // Each step adds at most a few values per byte, so checking between
    // steps keeps the stream within a small multiple of the limit.
    if (values.size() > static_cast<size_t>(kDataMatrixBufferBytes)) return std::nullopt;

    // FNC1 is written in ASCII, so that no C40 or Text segment has to end
    // on it.
    if (gs1Separators && data[p] == '\x1D') {
      if (scheme != Scheme::kAscii) {
        push(kUnlatch);
        scheme = Scheme::kAscii;
      }
      push(kFnc1);
      ++p;
      continue;
    }

    // Rounds the run down to an even length. Of "12345" in ASCII, "1234" becomes two pairs and the
    // 5 is left for the next step, which writes it as 54.
    size_t digits = runFrom(IsDigit) & ~size_t{1};
    if (digits >= 2) {
      // Inside C40 or Text only a run of six or more digits leaves the segment. Shorter ones stay
      // as basic values, which are the same in both schemes: "1234" is 5, 6, 7, 8.
      if (scheme == Scheme::kAscii || digits >= 6) {
        if (scheme != Scheme::kAscii) {
          push(kUnlatch);
          scheme = Scheme::kAscii;
        }
        for (size_t i = p; i < p + digits; i += 2) {
          push(kDigitPairBase + 10 * (bytes(i) - '0') + (bytes(i + 1) - '0'));
        }
      } else {
        for (size_t i = p; i < p + digits; ++i) push(bytes(i) - '0' + 4);
      }
      p += digits;
      continue;
    }

    // In C40 only lower-case letters count here. Spaces and digits are basic in C40 as well, and
    // the short-run branch below would put a Shift 3 before them and turn them into other
    // characters.
    size_t textRun = scheme == Scheme::kC40 ? runFrom(IsLower) : runFrom(InTextBasic);
    if (textRun >= 1) {
      if (textRun >= 6 || scheme == Scheme::kText) {
        // C40 and Text do not latch to each other directly, so the change goes through ASCII.
        if (scheme == Scheme::kC40) push(kUnlatch);
        if (scheme != Scheme::kText) push(kLatchText);
        scheme = Scheme::kText;
        for (size_t i = p; i < p + textRun; ++i) push(Lookup(bytes(i), scheme).value);
      } else if (scheme == Scheme::kAscii) {
        for (size_t i = p; i < p + textRun; ++i) push(bytes(i) + 1);
      } else {
        // A short run stays in C40 at two values per letter: Shift 3, then the letter's value.
        for (size_t i = p; i < p + textRun; ++i) {
          push(2);
          push(Lookup(bytes(i), scheme).value);
        }
      }
      p += textRun;
      continue;
    }

    // The mirror of the Text run: in Text only capitals count, as spaces and digits need no shift
    // there. From ASCII such a run begins with a capital, because the branch above has already
    // taken the rest. "ABC123" is thus six long and latches to C40.
    size_t c40Run = scheme == Scheme::kText ? runFrom(IsUpper) : runFrom(InC40Basic);
    if (c40Run >= 1) {
      if (c40Run >= 6 || scheme == Scheme::kC40) {
        if (scheme == Scheme::kText) push(kUnlatch);
        if (scheme != Scheme::kC40) push(kLatchC40);
        scheme = Scheme::kC40;
        for (size_t i = p; i < p + c40Run; ++i) push(Lookup(bytes(i), scheme).value);
      } else if (scheme == Scheme::kAscii) {
        for (size_t i = p; i < p + c40Run; ++i) push(bytes(i) + 1);
      } else {
        for (size_t i = p; i < p + c40Run; ++i) {
          push(2);
          push(Lookup(bytes(i), scheme).value);
        }
      }
      p += c40Run;
      continue;
    }

    uint8_t b = bytes(p);
    if (b >= 128) {
      if (scheme != Scheme::kAscii) {
        push(kUnlatch);
        scheme = Scheme::kAscii;
      }
      push(kUpperShift);
      // The ASCII code of the byte minus 128, which is one more than that value: 0xE9 gives 106.
      push(b - 127);
    } else if (scheme == Scheme::kAscii) {
      push(b + 1);
    } else {
      // Other characters keep the segment open at the price of a shift: '.' becomes 1, 13.
      SetValue sv = Lookup(b, scheme);
      if (sv.set != 0) push(sv.set - 1);
      push(sv.value);
    }
    ++p;
  }
  if (values.size() > static_cast<size_t>(kDataMatrixBufferBytes)) return std::nullopt;
  return values;
}

// Copies ASCII codewords unchanged and packs what follows each latch. Values inside a segment are
// at most 39, so the search for the unlatch cannot stop on one of them.
std::optional<std::vector<uint8_t>> PackValues(const std::vector<uint8_t>& values) {
  std::vector<uint8_t> out;
  out.reserve(kDataMatrixBufferBytes);
  size_t i = 0;
  while (i < values.size()) {
    uint8_t value = values[i++];
    out.push_back(value);
    if (value != kLatchC40 && value != kLatchText) continue;

    Scheme scheme = value == kLatchC40 ? Scheme::kC40 : Scheme::kText;
    size_t start = i;
    while (i < values.size() && values[i] != kUnlatch) ++i;
    std::span<const uint8_t> segment(values.data() + start, i - start);
    // The unlatch is written at the end of every segment, whether the stream had one or simply ran
    // out, so it is skipped here to avoid a second one.
    if (i < values.size()) ++i;  // the unlatch is written below

    // One value over after the last full triple cannot be packed: the
    // segment closes before its last character (one value, or a shift and
    // its value), and that character follows the unlatch in ASCII.
    size_t length = segment.size();
    int lastByte = -1;
    // In C40 "ABCDEFG" has seven values: two triples are packed, then come the unlatch and 72 for
    // 'G'. "ABCDEFGH." has ten, the last two being '.', so eight remain; they pack as two triples
    // and a filled one, and 47 follows the unlatch.
    if (length % 3 == 1) {
      size_t q = 0;
      size_t last = 0;
      // Walks from the front because a value below 3 is a shift only at the start of a character.
      // Looking at the end alone could not tell it from the second half of a shifted pair.
      while (q < length) {
        last = q;
        q += segment[q] < 3 ? 2 : 1;
      }
      if (q == length && segment[last] < 3) {
        lastByte = ByteOf(segment[last] + 1, segment[last + 1], scheme);
      } else if (q == length) {
        lastByte = ByteOf(0, segment[last], scheme);
      }
      // A shift with no value after it (never selected) is dropped.
      length = last;
    }
    size_t k = 0;
    for (; k + 3 <= length; k += 3) PushTriple(out, segment[k], segment[k + 1], segment[k + 2]);
    // Two values over: Shift 1 fills the triple and stands for nothing.
    if (length - k == 2) PushTriple(out, segment[k], segment[k + 1], 0);
    out.push_back(kUnlatch);
    if (lastByte >= 0) out.push_back(static_cast<uint8_t>(lastByte + 1));
  }
  if (out.size() > static_cast<size_t>(kDataMatrixBufferBytes)) return std::nullopt;
  return out;
}

namespace {

// The codewords of `values` in a buffer of kDataMatrixBufferBytes, with the
// text shown under the symbol.
std::optional<DataMatrixEncoding> PackedEncoding(const std::vector<uint8_t>& values,
                                                 std::string text) {
  // The size limit is checked on the packed codewords here, after SelectEncodation has applied it
  // to the unpacked values. The buffer keeps its full length, and codewordCount says how much of
  // it is in use.
  std::optional<std::vector<uint8_t>> packed = PackValues(values);
  if (!packed) return std::nullopt;
  DataMatrixEncoding encoding;
  encoding.codewords.assign(kDataMatrixBufferBytes, 0);
  std::copy(packed->begin(), packed->end(), encoding.codewords.begin());
  encoding.codewordCount = static_cast<int32_t>(packed->size());
  encoding.text = std::move(text);
  return encoding;
}

}  // namespace

// Null data or a length of zero or less counts as empty input. When nothing is returned,
// `inputLimit` tells the reasons apart: true if the escapes did not expand within the limit, false
// if the values or codewords grew too many.
std::optional<DataMatrixEncoding> EncodeDataMatrix(const unsigned char* data, int32_t dataLength,
                                                   bool* inputLimit) {
  std::string_view input;
  if (data != nullptr && dataLength > 0) {
    input = std::string_view(reinterpret_cast<const char*>(data), static_cast<size_t>(dataLength));
  }
  std::optional<ExpandedData> expanded = ExpandTildeEscapes(input);
  if (inputLimit != nullptr) *inputLimit = !expanded;
  if (!expanded) return std::nullopt;
  std::optional<std::vector<uint8_t>> values = SelectEncodation(expanded->bytes);
  if (!values) return std::nullopt;
  return PackedEncoding(*values, std::move(expanded->text));
}

std::optional<DataMatrixEncoding> EncodeGs1DataMatrix(std::string_view elementString,
                                                      std::string text) {
  if (elementString.size() > static_cast<size_t>(kDataMatrixBufferBytes) ||
      text.size() + 1 > static_cast<size_t>(kDataMatrixBufferBytes)) {
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> values = SelectEncodation(elementString, true);
  if (!values) return std::nullopt;
  // FNC1 in first position marks the symbol as GS1 data. It can be put in front after the
  // selection because the stream starts in ASCII, ahead of any latch.
  values->insert(values->begin(), kFnc1);
  return PackedEncoding(*values, std::move(text));
}

// Expects 0 to 999999 and does not check it. The first codeword tells the length: ECI 26 is the
// single 27, ECI 1000 leaves 873 and becomes 131, 112, and ECI 16383 starts the three-codeword
// form with 192, 1, 1.
std::vector<uint8_t> DataMatrixEciCodewords(int eci) {
  if (eci < 127) return {static_cast<uint8_t>(eci + 1)};
  if (eci < 16383) {
    const int v = eci - 127;
    return {static_cast<uint8_t>(v / 254 + 128), static_cast<uint8_t>(v % 254 + 1)};
  }
  const int v = eci - 16383;
  return {static_cast<uint8_t>(v / 64516 + 192), static_cast<uint8_t>((v / 254) % 254 + 1),
          static_cast<uint8_t>(v % 254 + 1)};
}

// Takes the bytes as they stand, without expanding escapes, so a tilde in them is encoded as a
// tilde.
std::optional<DataMatrixEncoding> EncodeDataMatrixBytes(std::string_view bytes, std::string text) {
  if (bytes.size() > static_cast<size_t>(kDataMatrixBufferBytes) ||
      text.size() + 1 > static_cast<size_t>(kDataMatrixBufferBytes)) {
    return std::nullopt;
  }
  std::optional<std::vector<uint8_t>> values = SelectEncodation(bytes);
  if (!values) return std::nullopt;
  return PackedEncoding(*values, std::move(text));
}

bool PrependDataMatrixEci(DataMatrixEncoding& encoding, int eci) {
  std::vector<uint8_t> head = DataMatrixEciCodewords(eci);
  head.insert(head.begin(), kEciCodeword);
  const auto count = static_cast<int32_t>(head.size());
  // Tested before anything is changed, so a refusal leaves the encoding intact. It also ensures
  // that the trimming below, which restores the buffer's length, cuts off only unused bytes.
  if (encoding.codewordCount + count > static_cast<int32_t>(encoding.codewords.size())) {
    return false;
  }
  encoding.codewords.insert(encoding.codewords.begin(), head.begin(), head.end());
  encoding.codewords.resize(encoding.codewords.size() - head.size());
  encoding.codewordCount += count;
  return true;
}

// A capacity beyond the buffer is cut to its length, and an encoding that is already full stays
// unchanged. Otherwise the count grows to the capacity, so the number of data codewords can no
// longer be read from it.
void PadCodewords(DataMatrixEncoding& encoding, int32_t capacity) {
  if (capacity > static_cast<int32_t>(encoding.codewords.size())) {
    capacity = static_cast<int32_t>(encoding.codewords.size());
  }
  if (encoding.codewordCount >= capacity) return;
  encoding.codewords[encoding.codewordCount] = kPadCodeword;
  // Positions are counted from 1; the pads after the first are spread by
  // the 253-state randomiser so that long runs of one value do not form.
  for (int32_t position = encoding.codewordCount + 2; position <= capacity; ++position) {
    // With the standard pad of 129, position 5 gives 745 % 253 = 239, so 129 + 240 = 369, and less
    // 254 that is 115. The subtraction keeps each result within 1 to 254.
    int pad = kPadCodeword + (149 * position) % 253 + 1;
    if (pad > 254) pad -= 254;
    encoding.codewords[position - 1] = static_cast<uint8_t>(pad);
  }
  encoding.codewordCount = capacity;
}

}  // namespace qm
