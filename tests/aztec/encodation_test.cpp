// SPDX-License-Identifier: Apache-2.0
// The bits of the character modes: a reader's view of the code tables
// decodes what the encoder writes, and a search over every sequence of
// codes that reader accepts gives the fewest bits, which the encoder must
// match.
#include "aztec/encodation.h"

#include <gtest/gtest.h>

#include <array>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace qm {
namespace {

// The code tables as a reader sees them, value by value.
enum class Kind { kChar, kPair, kPunctShift, kUpperShift, kLatch, kBinary, kFlag };
struct Code {
  Kind kind;
  std::string bytes;  // kChar, kPair
  int to = 0;         // kLatch: the mode latched to
};
constexpr int kU = 0, kL = 1, kM = 2, kP = 3, kD = 4;

const std::array<std::vector<Code>, 5>& Tables() {
  static const std::array<std::vector<Code>, 5> tables = [] {
    std::array<std::vector<Code>, 5> t;
    auto chars = [](std::vector<Code>& v, const std::string& s) {
      for (char c : s) v.push_back({Kind::kChar, std::string(1, c)});
    };
    // upper and lower: P/S, SP, the letters, then L/L or U/S, M/L, D/L, B/S.
    for (int m : {kU, kL}) {
      t[m].push_back({Kind::kPunctShift, ""});
      chars(t[m], m == kU ? " ABCDEFGHIJKLMNOPQRSTUVWXYZ" : " abcdefghijklmnopqrstuvwxyz");
      t[m].push_back(m == kU ? Code{Kind::kLatch, "", kL} : Code{Kind::kUpperShift, ""});
      t[m].push_back({Kind::kLatch, "", kM});
      t[m].push_back({Kind::kLatch, "", kD});
      t[m].push_back({Kind::kBinary, ""});
    }
    t[kM].push_back({Kind::kPunctShift, ""});
    chars(t[kM], std::string(" \1\2\3\4\5\6\7\b\t\n\v\f\r\x1B\x1C\x1D\x1E\x1F@\\^_`|~\x7F", 27));
    t[kM].push_back({Kind::kLatch, "", kL});
    t[kM].push_back({Kind::kLatch, "", kU});
    t[kM].push_back({Kind::kLatch, "", kP});
    t[kM].push_back({Kind::kBinary, ""});
    t[kP].push_back({Kind::kFlag, ""});
    chars(t[kP], "\r");
    for (const char* pair : {"\r\n", ". ", ", ", ": "}) t[kP].push_back({Kind::kPair, pair});
    chars(t[kP], "!\"#$%&'()*+,-./:;<=>?[]{}");
    t[kP].push_back({Kind::kLatch, "", kU});
    t[kD].push_back({Kind::kPunctShift, ""});
    chars(t[kD], " 0123456789,.");
    t[kD].push_back({Kind::kLatch, "", kU});
    t[kD].push_back({Kind::kUpperShift, ""});
    return t;
  }();
  return tables;
}

int Bits(int mode) { return mode == kD ? 4 : 5; }

// Reads the bits back into symbols (bytes, kAztecFnc1, kAztecEciBase + n);
// nothing when they are not a whole, valid message.
std::optional<std::vector<int32_t>> Decode(const std::vector<uint8_t>& bits) {
  size_t at = 0;
  auto read = [&](int n) -> std::optional<int> {
    if (at + static_cast<size_t>(n) > bits.size()) return std::nullopt;
    int v = 0;
    for (int i = 0; i < n; ++i) v = (v << 1) | bits[at++];
    return v;
  };
  std::vector<int32_t> out;
  int latched = kU;
  int shift = -1;
  while (at < bits.size()) {
    const int mode = shift >= 0 ? shift : latched;
    const auto v = read(Bits(mode));
    if (!v) return std::nullopt;
    const Code& code = Tables()[mode][*v];
    const bool shifted = shift >= 0;
    shift = -1;
    switch (code.kind) {
      case Kind::kChar:
      case Kind::kPair:
        for (char c : code.bytes) out.push_back(static_cast<uint8_t>(c));
        break;
      case Kind::kPunctShift:
        if (shifted) return std::nullopt;
        shift = kP;
        break;
      case Kind::kUpperShift:
        if (shifted) return std::nullopt;
        shift = kU;
        break;
      case Kind::kLatch:
        if (shifted) return std::nullopt;
        latched = code.to;
        break;
      case Kind::kBinary: {
        auto n = read(5);
        if (!n) return std::nullopt;
        if (*n == 0) {
          n = read(11);
          if (!n || *n == 0) return std::nullopt;
          *n += 31;
        }
        for (int i = 0; i < *n; ++i) {
          const auto b = read(8);
          if (!b) return std::nullopt;
          out.push_back(*b);
        }
        break;
      }
      case Kind::kFlag: {
        const auto n = read(3);
        if (!n || *n == 7) return std::nullopt;
        if (*n == 0) {
          out.push_back(kAztecFnc1);
          break;
        }
        int eci = 0;
        for (int i = 0; i < *n; ++i) {
          const auto d = read(4);
          if (!d || *d < 2 || *d > 11) return std::nullopt;
          eci = eci * 10 + *d - 2;
        }
        out.push_back(kAztecEciBase + eci);
        break;
      }
    }
  }
  if (shift >= 0) return std::nullopt;
  return out;
}

// The fewest bits of any code sequence the reader turns into `data`:
// Dijkstra over (position, latched mode, pending shift), every code of the
// tables an edge, Binary Shift with every length the rest allows.
int FewestBits(const std::vector<int32_t>& data) {
  using State = std::tuple<int, int, int, int>;  // bits, position, latched, shift + 1
  std::priority_queue<State, std::vector<State>, std::greater<>> queue;
  std::map<std::tuple<int, int, int>, int> done;
  queue.push({0, 0, kU, 0});
  const int n = static_cast<int>(data.size());
  while (!queue.empty()) {
    const auto [cost, at, latched, shift1] = queue.top();
    const int pos = at;  // a lambda below takes it, which a binding cannot be
    queue.pop();
    if (done.count({pos, latched, shift1})) continue;
    done[{pos, latched, shift1}] = cost;
    if (pos == n && shift1 == 0) return cost;
    const int shift = shift1 - 1;
    const int mode = shift >= 0 ? shift : latched;
    const int bits = Bits(mode);
    const auto matches = [&](const std::string& bytes) {
      if (pos + static_cast<int>(bytes.size()) > n) return false;
      for (size_t i = 0; i < bytes.size(); ++i) {
        if (data[pos + i] != static_cast<uint8_t>(bytes[i])) return false;
      }
      return true;
    };
    for (const Code& code : Tables()[mode]) {
      switch (code.kind) {
        case Kind::kChar:
        case Kind::kPair:
          if (matches(code.bytes)) {
            queue.push({cost + bits, pos + static_cast<int>(code.bytes.size()), latched, 0});
          }
          break;
        case Kind::kPunctShift:
          if (shift < 0) queue.push({cost + bits, pos, latched, kP + 1});
          break;
        case Kind::kUpperShift:
          if (shift < 0) queue.push({cost + bits, pos, latched, kU + 1});
          break;
        case Kind::kLatch:
          if (shift < 0) queue.push({cost + bits, pos, code.to, 0});
          break;
        case Kind::kBinary:
          if (shift >= 0) break;
          for (int len = 1; pos + len <= n && data[pos + len - 1] < 256; ++len) {
            queue.push({cost + 5 + (len <= 31 ? 5 : 16) + 8 * len, pos + len, latched, 0});
          }
          break;
        case Kind::kFlag:
          if (pos < n && data[pos] == kAztecFnc1) {
            queue.push({cost + bits + 3, pos + 1, latched, 0});
          } else if (pos < n && data[pos] >= kAztecEciBase) {
            const int digits = static_cast<int>(std::to_string(data[pos] - kAztecEciBase).size());
            queue.push({cost + bits + 3 + 4 * digits, pos + 1, latched, 0});
          }
          break;
      }
    }
  }
  return -1;
}

std::string Show(const std::vector<int32_t>& s) {
  std::string out;
  for (int32_t v : s)
    out +=
        v >= 32 && v < 127 ? std::string(1, static_cast<char>(v)) : "<" + std::to_string(v) + ">";
  return out;
}

void ExpectMinimalAndReadable(const std::vector<int32_t>& data) {
  const std::vector<uint8_t> bits = EncodeAztecBits(data);
  const auto back = Decode(bits);
  ASSERT_TRUE(back) << Show(data);
  ASSERT_EQ(*back, data) << Show(data);
  ASSERT_EQ(static_cast<int>(bits.size()), FewestBits(data)) << Show(data);
}

// Every string of up to four symbols over letters of both cases, a digit,
// space, the punctuation of the pairs, CR LF, a mixed character, a byte
// above 127 and FNC1.
TEST(AztecEncodation, FewestBitsForEveryShortString) {
  const std::vector<int32_t> alphabet = {'a',  'B',  '1', ' ',  '.',       ',',
                                         '\r', '\n', '@', 0xE9, kAztecFnc1};
  std::vector<int32_t> data;
  std::function<void(int)> every = [&](int left) {
    ExpectMinimalAndReadable(data);
    if (left == 0 || testing::Test::HasFatalFailure()) return;
    for (int32_t s : alphabet) {
      data.push_back(s);
      every(left - 1);
      data.pop_back();
    }
  };
  every(4);
}

// Longer strings: random ones over the alphabet and bytes, and runs of
// bytes around the Binary Shift lengths (31 short, 32 long; two short runs
// beat one long one up to 62).
TEST(AztecEncodation, FewestBitsForLongerStrings) {
  std::mt19937 random(9);
  const std::string letters = "aZ09 .,:\r\n@~\x80\xFF";
  for (int i = 0; i < 300; ++i) {
    std::vector<int32_t> data;
    const int n = 5 + static_cast<int>(random() % 12);
    for (int k = 0; k < n; ++k)
      data.push_back(static_cast<uint8_t>(letters[random() % letters.size()]));
    if (i % 5 == 0)
      data.insert(data.begin() + static_cast<long>(random() % data.size()), kAztecEciBase + 26);
    ExpectMinimalAndReadable(data);
  }
  for (int run : {1, 30, 31, 32, 33, 61, 62, 63, 64, 100}) {
    std::vector<int32_t> data(static_cast<size_t>(run), 0xC4);
    ExpectMinimalAndReadable(data);
    data.insert(data.begin() + run / 2, 'a');
    data.push_back('1');
    ExpectMinimalAndReadable(data);
  }
}

// Runs longer than one Binary Shift takes (2078 bytes) split, and the
// reader gets every byte back; the flags keep their digits.
TEST(AztecEncodation, LongRunsAndFlags) {
  std::vector<int32_t> data(2100, 0x90);
  auto back = Decode(EncodeAztecBits(data));
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, data);
  // 2100 bytes: 2078 in one long run (21 + 8 x 2078) and 22 in a short one
  // (10 + 8 x 22) is the least.
  EXPECT_EQ(EncodeAztecBits(data).size(), 21u + 10u + 8u * 2100u);
  for (int eci : {0, 9, 10, 26, 899, 999999}) {
    const std::vector<int32_t> flagged = {kAztecEciBase + eci, 'A'};
    ExpectMinimalAndReadable(flagged);
    // P/S, FLG(n), n digits, then A in upper.
    EXPECT_EQ(EncodeAztecBits(flagged).size(), 5u + 5u + 3u + 4u * std::to_string(eci).size() + 5u)
        << eci;
  }
}

}  // namespace
}  // namespace qm
