// SPDX-License-Identifier: Apache-2.0
// Byte and numeric groups: base-256 and base-10 numbers re-expressed in
// base 900, through the big-number library.
#include "pdf417/big_number.h"
#include "pdf417/compaction.h"

namespace qm {

namespace {

constexpr int kHighestPower = 16;  // 900^16 exceeds every 45-digit value

// Appends the base-900 digits of v from 900^top down to 900^0, and releases
// v. With skipLeadingZeros, digits are written only from the first power
// not above v. `nine` is the permanent 900.
void AppendBase900(BigSession& session, BigNumber* v, BigNumber* nine, int top,
                   bool skipLeadingZeros, std::vector<int32_t>& codewords) {
  bool started = !skipLeadingZeros;
  for (int k = top; k >= 0; --k) {
    BigNumber* power = BigPow(nine, BigFromInt(session, k));
    if (!started) {
      if (BigCompare(BigRetain(power), BigRetain(v)) > 0) {
        BigRelease(power);
        continue;
      }
      started = true;
    }
    BigNumber* digit = BigDiv(BigRetain(v), BigRetain(power));
    codewords.push_back(BigToInt(BigRetain(digit)));
    v = BigSub(v, BigMul(digit, power));
  }
  BigRelease(v);
}

// 900 is made permanent for one group, so the powers can use it freely.
BigNumber* PermanentNine(BigSession& session) {
  BigNumber* nine = BigFromInt(session, 900);
  BigMakePermanent(nine);
  return nine;
}

void ReleaseNine(BigNumber* nine) {
  BigMakeOrdinary(nine);
  BigRelease(nine);
}

}  // namespace

void CompactByteGroup(BigSession& session, std::string_view bytes,
                      std::vector<int32_t>& codewords) {
  if (bytes.size() < 6) {
    for (char c : bytes) codewords.push_back(static_cast<unsigned char>(c));
    return;
  }
  // Six bytes are below 900^5, so exactly five codewords, zeros included.
  BigNumber* nine = PermanentNine(session);
  AppendBase900(session, BigFromBytes(session, bytes.substr(0, 6), 6), nine, 4, false, codewords);
  ReleaseNine(nine);
}

void CompactNumericGroup(BigSession& session, std::string_view digits,
                         std::vector<int32_t>& codewords) {
  // The leading 1 keeps the group's leading zeros.
  std::string text = "1";
  text.append(digits.substr(0, 44));
  BigNumber* nine = PermanentNine(session);
  AppendBase900(session, BigFromDecimal(session, text), nine, kHighestPower, true, codewords);
  ReleaseNine(nine);
}

}  // namespace qm
