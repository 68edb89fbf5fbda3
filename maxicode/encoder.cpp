// SPDX-License-Identifier: Apache-2.0
#include "maxicode/encoder.h"

#include <algorithm>
#include <span>
#include <utility>
#include <vector>

#include "maxicode/codeword_encoder.h"
#include "maxicode/reed_solomon.h"

namespace qm {

namespace {

// The structured carrier fields, as the bit numbers 1 to 60 of the
// primary data (bit 1 the top bit of codeword 0) from each field's most
// significant bit to its least.
constexpr int kModeBits[] = {3, 4, 5, 6};
// Thirty bits, enough for nine digits: 999999999 is below 2^30 = 1073741824.
constexpr int kPostalBits[] = {33, 34, 35, 36, 25, 26, 27, 28, 29, 30, 19, 20, 21, 22, 23,
                               24, 13, 14, 15, 16, 17, 18, 7,  8,  9,  10, 11, 12, 1,  2};
constexpr int kPostalLengthBits[] = {39, 40, 41, 42, 31, 32};
// These six rows cover exactly the bits that mode 2 splits between postal number and length.
// Character 0 sits where mode 2 keeps the length, so a primary message carries one form or the
// other.
constexpr int kPostalCharBits[6][6] = {{39, 40, 41, 42, 31, 32}, {33, 34, 35, 36, 25, 26},
                                       {27, 28, 29, 30, 19, 20}, {21, 22, 23, 24, 13, 14},
                                       {15, 16, 17, 18, 7, 8},   {9, 10, 11, 12, 1, 2}};
constexpr int kCountryBits[] = {53, 54, 43, 44, 45, 46, 47, 48, 37, 38};
constexpr int kClassBits[] = {55, 56, 57, 58, 59, 60, 49, 50, 51, 52};

// Split in two literals because a hex escape takes every hex digit after it: "\x1e01" in one piece
// would not be RS followed by 01.
constexpr std::string_view kCarrierHeader =
    "[)>\x1e"
    "01\x1d";
// Seven fixed characters and two for the year, which are counted but not checked to be digits.
constexpr size_t kCarrierHeaderLength = 9;  // with the two-digit year
constexpr char kGs = 0x1d;
constexpr uint8_t kPad = 33;
constexpr uint8_t kLatchA = 58;  // from a locked C, D or E
constexpr int kPrimaryData = 10;
constexpr int kPrimaryCheck = 10;

// Only sets bits, so cw must start at zero and no two fields may share a bit; value bits above the
// field's width are dropped. For example, length 5 (000101) through kPostalLengthBits sets bit 42,
// the lowest bit of cw[6], and bit 32, which adds 16 to cw[5].
void PutField(std::array<uint8_t, 10>& cw, std::span<const int> bits, uint32_t value) {
  const size_t width = bits.size();
  for (size_t i = 0; i < width; ++i) {
    if (((value >> (width - 1 - i)) & 1u) == 0) continue;
    const int bit = bits[i] - 1;
    cw[static_cast<size_t>(bit / 6)] |= static_cast<uint8_t>(1u << (5 - bit % 6));
  }
}

// True for an empty string, so callers test for emptiness or length themselves.
bool AllDigits(std::string_view s) {
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The code set A value of a character, or -1 (functions and bytes set A
// lacks).
int SetAValue(char c) {
  for (int v = 0; v < 64; ++v) {
    // The table marks functions with -1; without the cast, byte 0xFF in a signed char would also
    // be -1 and match one of them.
    if (kMaxiCodeSets[0][v] == static_cast<unsigned char>(c)) return v;
  }
  return -1;
}

// A field of exactly three digits.
std::optional<int> ThreeDigits(std::string_view s) {
  // The length is exact, so "056" gives 56 while "56" gives nothing.
  if (s.size() != 3 || !AllDigits(s)) return std::nullopt;
  return (s[0] - '0') * 100 + (s[1] - '0') * 10 + (s[2] - '0');
}

// Leaves symbol empty, which is how a caller tells a failure from a result.
MaxiCodeEncodeResult Fail(MaxiFailure failure, std::string detail) {
  MaxiCodeEncodeResult r;
  r.failure = failure;
  r.detail = std::move(detail);
  return r;
}

// What the mode holds, and the characters that fill what the structured
// append header leaves (`room`).
std::string CapacityText(int mode, int capacity, int room, int needed) {
  // Nine digits pack into six codewords and leftover codewords take one digit each: a room of 93
  // gives 9 x 15 + 3 = 138 digits.
  const int digits = 9 * (room / 6) + room % 6;
  std::string text =
      "MaxiCode mode " + std::to_string(mode) + " holds " + std::to_string(capacity) + " codewords";
  if (room != capacity) text += ", " + std::to_string(room) + " beside the structured append";
  // The structured append codewords are taken off the need as well, so both numbers speak of data
  // alone: 95 needed with capacity 93 and room 91 reads as 93 against 91.
  return text + " (" + std::to_string(room) + " capitals or " + std::to_string(digits) +
         " digits); the data needs " + std::to_string(needed - (capacity - room));
}

// The check codewords of one block of the codewords at first, first +
// step, ... (count of them), written after them at the same spacing from
// checkFirst.
void AddCheckWords(std::array<uint8_t, kMaxiCodewords>& cw, int first, int step, int count,
                   int checkFirst, int checkCount) {
  std::vector<uint8_t> data(static_cast<size_t>(count));
  // Data is gathered into a contiguous block because MaxiCodeCheckWords knows nothing of the
  // spacing; the check words are spread out again afterwards.
  for (int i = 0; i < count; ++i) data[static_cast<size_t>(i)] = cw[first + i * step];
  std::vector<uint8_t> check(static_cast<size_t>(checkCount));
  MaxiCodeCheckWords(data, check);
  for (int i = 0; i < checkCount; ++i) cw[checkFirst + i * step] = check[static_cast<size_t>(i)];
}

}  // namespace

bool MaxiCodeSymbol::Dark(int row, int column) const {
  if (row < 0 || row >= kMaxiRows || column < 0 || column >= kMaxiColumns) return false;
  // A grid value of 0 or more is a bit number counted from the top bit of codeword 0: 7 is
  // codeword 1, shifted right by 4. The fixed dark value is negative too, so it is tested before
  // the negatives are taken as light.
  const int16_t bit = kMaxiModuleGrid[row][column];
  if (bit == kMaxiDark) return true;
  if (bit < 0) return false;
  return ((codewords[static_cast<size_t>(bit / 6)] >> (5 - bit % 6)) & 1) != 0;
}

std::optional<std::array<uint8_t, 10>> MaxiCarrierPrimary(int mode, std::string_view postalCode,
                                                          int country, int serviceClass) {
  // Three digits fit the ten-bit fields (up to 1023); a larger number would lose its top bits in
  // PutField.
  if (country < 0 || country > 999 || serviceClass < 0 || serviceClass > 999) return std::nullopt;
  std::array<uint8_t, 10> cw{};
  if (mode == 2) {
    if (postalCode.empty() || postalCode.size() > 9 || !AllDigits(postalCode)) return std::nullopt;
    uint32_t number = 0;
    // Leading zeros vanish from the number, and the length field keeps them: "012" is stored as 12
    // with length 3.
    for (const char c : postalCode) number = number * 10 + static_cast<uint32_t>(c - '0');
    PutField(cw, kPostalBits, number);
    PutField(cw, kPostalLengthBits, static_cast<uint32_t>(postalCode.size()));
  } else if (mode == 3) {
    if (postalCode.empty() || postalCode.size() > 6) return std::nullopt;
    for (size_t i = 0; i < 6; ++i) {
      // Short codes are filled with spaces on the right, so all six character fields are written.
      const int value = SetAValue(i < postalCode.size() ? postalCode[i] : ' ');
      if (value < 0) return std::nullopt;
      PutField(cw, kPostalCharBits[i], static_cast<uint32_t>(value));
    }
  } else {
    return std::nullopt;
  }
  // The mode lands in the low four bits of codeword 0, the same place a plain symbol has it; the
  // two bits above belong to the postal code.
  PutField(cw, kModeBits, static_cast<uint32_t>(mode));
  PutField(cw, kCountryBits, static_cast<uint32_t>(country));
  PutField(cw, kClassBits, static_cast<uint32_t>(serviceClass));
  return cw;
}

// Settles the mode and carrier fields first, then encodes the secondary text, pads it to the
// mode's capacity, lays it out and adds the check codewords last, since they are computed from the
// final data.
MaxiCodeEncodeResult EncodeMaxiCode(std::string_view bytes, const MaxiCodeSettings& settings) {
  int mode = settings.mode;
  if (mode != 0 && (mode < 2 || mode > 6)) {
    return Fail(MaxiFailure::kInvalidData, "the MaxiCode mode is 2 to 6, or 0 to choose");
  }
  // Either value alone turns structured append on, so a position without a total is refused rather
  // than ignored.
  const bool append = settings.appendPosition != 0 || settings.appendTotal != 0;
  if (append && (settings.appendTotal < 2 || settings.appendTotal > 8 ||
                 settings.appendPosition < 1 || settings.appendPosition > settings.appendTotal)) {
    return Fail(MaxiFailure::kInvalidData,
                "a structured append is symbol 1 to N of N, N from 2 to 8");
  }
  const bool header = bytes.size() >= kCarrierHeaderLength && bytes.starts_with(kCarrierHeader);
  // A forced mode 4, 5 or 6 is never a carrier message: a header then stays in the data as
  // ordinary characters and the postal code setting is not used.
  const bool carrier =
      mode == 2 || mode == 3 || (mode == 0 && (header || !settings.postalCode.empty()));

  std::string secondary;
  std::string postal = settings.postalCode;
  int country = settings.country;
  int serviceClass = settings.serviceClass;
  if (carrier && header) {
    // [)> RS 01 GS yy postal GS country GS class GS rest: the fields go to
    // the primary message, the header and the rest to the secondary.
    std::string_view rest = bytes.substr(kCarrierHeaderLength);
    std::string_view fields[3];
    for (int i = 0; i < 3; ++i) {
      // The postal code and country must end in GS, but the class may also end with the data.
      // After the year, "123 GS 840 GS 001 GS ABC" yields the three fields and leaves "ABC".
      const size_t gs = rest.find(kGs);
      if (gs == std::string_view::npos && i < 2) {
        return Fail(MaxiFailure::kInvalidData,
                    "after the carrier header [)> RS 01 GS yy come the postal code, the country "
                    "and the class of service, each ended by GS");
      }
      fields[i] = rest.substr(0, gs);
      rest = gs == std::string_view::npos ? std::string_view{} : rest.substr(gs + 1);
    }
    const auto countryNumber = ThreeDigits(fields[1]);
    const auto classNumber = ThreeDigits(fields[2]);
    if (!countryNumber || !classNumber) {
      return Fail(MaxiFailure::kInvalidData,
                  "the carrier header's country and class of service are 3 digits each");
    }
    postal = std::string(fields[0]);
    country = *countryNumber;
    serviceClass = *classNumber;
    // The header stays at the front of the secondary message; only the three fields and their
    // separators are taken out.
    secondary = std::string(bytes.substr(0, kCarrierHeaderLength)) + std::string(rest);
  } else {
    secondary = std::string(bytes);
  }
  std::array<uint8_t, 10> primary{};
  if (carrier) {
    if (postal.empty()) {
      return Fail(MaxiFailure::kNoData, "MaxiCode modes 2 and 3 need a postal code");
    }
    // Anything other than 1 to 9 digits goes to mode 3, whose own limits apply next: a ten-digit
    // code is refused there for its length.
    if (mode == 0) mode = postal.size() <= 9 && AllDigits(postal) ? 2 : 3;
    // Checked before MaxiCarrierPrimary, which returns the same nothing for every bad field; past
    // this point a failure can only concern the postal code.
    if (country < 0 || country > 999 || serviceClass < 0 || serviceClass > 999) {
      return Fail(MaxiFailure::kInvalidData,
                  "the country and the class of service are numbers from 0 to 999");
    }
    const auto fields = MaxiCarrierPrimary(mode, postal, country, serviceClass);
    if (!fields) {
      return Fail(MaxiFailure::kInvalidData,
                  mode == 2 ? "MaxiCode mode 2 takes a postal code of 1 to 9 digits"
                            : "MaxiCode mode 3 takes a postal code of 1 to 6 characters of code "
                              "set A (capitals, digits, space and . , / : - and the like)");
    }
    primary = *fields;
  } else if (mode == 0) {
    mode = 4;
  }

  MaxiMessage message = EncodeMaxiMessage(secondary);
  std::vector<uint8_t> stream;
  if (append) {
    stream.push_back(kPad);
    // Position and total are each stored less one in three bits: symbol 3 of 7 gives 2 x 8 + 6 =
    // 22, and 8 of 8 gives 63, the largest six-bit value.
    stream.push_back(
        static_cast<uint8_t>(((settings.appendPosition - 1) << 3) | (settings.appendTotal - 1)));
  }
  stream.insert(stream.end(), message.codewords.begin(), message.codewords.end());
  // A carrier message may be its primary fields alone.
  if (stream.empty() && !carrier) return Fail(MaxiFailure::kNoData, "there is no data to encode");

  // Data and check codewords add up to 124 either way, which fills the 144 after the 20 primary
  // ones.
  const int secondaryData = mode == 5 ? 68 : 84;
  const int secondaryCheck = mode == 5 ? 56 : 40;
  // A plain symbol also puts data in the primary message, less codeword 0 for the mode: 84 + 9 =
  // 93, or 68 + 9 = 77 in mode 5. A carrier has only the secondary 84.
  const int capacity = carrier ? secondaryData : secondaryData + kPrimaryData - 1;
  const int needed = static_cast<int>(stream.size());
  if (needed > capacity) {
    return Fail(MaxiFailure::kTooMuchData,
                CapacityText(mode, capacity, append ? capacity - 2 : capacity, needed));
  }
  // PAD is a function of sets A and B only; a message ending in a locked
  // C, D or E returns to A first.
  if (needed < capacity && message.endSet != MaxiSet::kA && message.endSet != MaxiSet::kB) {
    // There is at least one free place here, so the latch cannot exceed the capacity. A full
    // message has no padding and needs no latch.
    stream.push_back(kLatchA);
  }
  // Only ever grows the stream, to exactly the number of codewords the two copy steps below take.
  stream.resize(static_cast<size_t>(capacity), kPad);

  MaxiCodeSymbol symbol;
  symbol.mode = mode;
  // Counts the structured append codewords but neither the latch nor the padding.
  symbol.messageCodewords = needed;
  symbol.capacity = capacity;
  auto& cw = symbol.codewords;
  size_t next = 0;
  if (carrier) {
    std::copy(primary.begin(), primary.end(), cw.begin());
  } else {
    cw[0] = static_cast<uint8_t>(mode);
    // The stream's first nine codewords go here and the rest continue at codeword 20, past the
    // primary check words.
    for (int i = 1; i < kPrimaryData; ++i) cw[static_cast<size_t>(i)] = stream[next++];
  }
  const int secondaryFirst = kPrimaryData + kPrimaryCheck;
  for (int i = 0; i < secondaryData; ++i)
    cw[static_cast<size_t>(secondaryFirst + i)] = stream[next++];

  AddCheckWords(cw, 0, 1, kPrimaryData, kPrimaryData, kPrimaryCheck);
  // The secondary message is two blocks, the codewords at even and at odd
  // positions from codeword 20, each with half of the check codewords.
  for (int parity = 0; parity < 2; ++parity) {
    // Outside mode 5 each block has 42 data and 20 check codewords: the even one reads 20 to 102
    // and writes 104 to 142. The data count is even, so the check words keep their block's parity.
    AddCheckWords(cw, secondaryFirst + parity, 2, secondaryData / 2,
                  secondaryFirst + secondaryData + parity, secondaryCheck / 2);
  }
  MaxiCodeEncodeResult result;
  result.symbol = symbol;
  return result;
}

}  // namespace qm
