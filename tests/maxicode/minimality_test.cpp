// SPDX-License-Identifier: Apache-2.0
// The message codewords against a reader of our own, written from the code
// set tables' function names: every encoding reads back, and a breadth-first
// search over everything a reader accepts (all 64 codewords from every
// reader state) finds none shorter.
#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "maxicode/codeword_encoder.h"
#include "maxicode/tables.h"

namespace qm {
namespace {

enum { A, B, C, D, E };

// What a reader is in between codewords: the set it stays in, and the set
// and number of codewords a shift still applies to.
struct ReaderState {
  int set = A;
  int shiftSet = A;
  int shiftCount = 0;
  bool operator==(const ReaderState&) const = default;
};

// One codeword read: the byte it gives (or -1 for a function), or nothing
// when a reader would not take it here. NS is read by the caller.
std::optional<int> Step(ReaderState& s, uint8_t c) {
  const int set = s.shiftCount > 0 ? s.shiftSet : s.set;
  const int16_t byte = kMaxiCodeSets[set][c];
  if (byte >= 0) {
    if (s.shiftCount > 0 && --s.shiftCount == 0) s.shiftSet = A;
    return byte;
  }
  if (s.shiftCount > 0) {
    // Only LOCK IN, right after a single shift to C, D or E (C 60, D 61,
    // E 62).
    if (s.shiftCount == 1 && set >= C && c == 58 + set) {
      s = {set, A, 0};
      return -1;
    }
    return std::nullopt;
  }
  auto shift = [&](int to, int count) {
    s.shiftSet = to;
    s.shiftCount = count;
    return -1;
  };
  switch (set) {
    case A:
      if (c >= 59 && c <= 62) return shift(c == 59 ? B : c - 58, 1);  // SHIFT B C D E
      if (c == 63) return s.set = B, -1;                              // LATCH B
      break;
    case B:
      if (c == 59) return shift(A, 1);                           // SHIFT A
      if (c >= 60 && c <= 62) return shift(c - 58, 1);           // SHIFT C D E
      if (c == 56 || c == 57) return shift(A, c == 56 ? 2 : 3);  // 2, 3 SHIFT A
      if (c == 63) return s.set = A, -1;                         // LATCH A
      break;
    default:
      if (c == 58) return s.set = A, -1;  // LATCH A
      if (c == 63) return s.set = B, -1;  // LATCH B
      // SHIFT C (60), D (61), E (62) to the other two sets.
      if (c >= 60 && c <= 62 && c - 58 != set) return shift(c - 58, 1);
      break;
  }
  return std::nullopt;
}

// The bytes the codewords stand for, or nothing when a reader would stop.
std::optional<std::string> Read(const std::vector<uint8_t>& cw) {
  ReaderState s;
  std::string out;
  for (size_t i = 0; i < cw.size(); ++i) {
    if (cw[i] == 31 && s.shiftCount == 0) {  // NS: a 30-bit number as 9 digits
      if (i + 5 >= cw.size()) return std::nullopt;
      uint32_t v = 0;
      for (int k = 1; k <= 5; ++k) v = v << 6 | cw[i + k];
      if (v > 999999999) return std::nullopt;
      std::string digits = std::to_string(v);
      out += std::string(9 - digits.size(), '0') + digits;
      i += 5;
      continue;
    }
    const auto byte = Step(s, cw[i]);
    if (!byte) return std::nullopt;
    if (*byte >= 0) out += static_cast<char>(*byte);
  }
  if (s.shiftCount != 0) return std::nullopt;
  return out;
}

// The fewest codewords a reader turns into `bytes`: breadth-first over
// (bytes read, reader state), trying all 64 codewords at each, until no
// state gets cheaper.
int Fewest(const std::string& bytes) {
  const size_t n = bytes.size();
  auto index = [](size_t at, const ReaderState& s) {
    return ((at * 5 + static_cast<size_t>(s.set)) * 5 + static_cast<size_t>(s.shiftSet)) * 4 +
           static_cast<size_t>(s.shiftCount);
  };
  std::vector<int> distance((n + 1) * 100, -1);
  std::deque<std::pair<size_t, ReaderState>> queue;
  distance[index(0, {})] = 0;
  queue.push_back({0, {}});
  while (!queue.empty()) {
    const auto [at, state] = queue.front();
    queue.pop_front();
    const int d = distance[index(at, state)];
    auto reach = [&](size_t to, const ReaderState& s, int cost) {
      int& seen = distance[index(to, s)];
      if (seen >= 0 && seen <= d + cost) return;
      seen = d + cost;
      // A state found cheaper is searched again from there (NS costs 6,
      // so the queue is not in order of cost).
      queue.push_back({to, s});
    };
    for (int c = 0; c < 64; ++c) {
      ReaderState next = state;
      const auto byte = Step(next, static_cast<uint8_t>(c));
      if (!byte) continue;
      if (*byte < 0) {
        reach(at, next, 1);
      } else if (at < n && static_cast<unsigned char>(bytes[at]) == *byte) {
        reach(at + 1, next, 1);
      }
    }
    if (state.shiftCount == 0 && at + 9 <= n &&
        bytes.substr(at, 9).find_first_not_of("0123456789") == std::string::npos) {
      reach(at + 9, state, 6);
    }
  }
  int fewest = -1;
  for (int set = A; set <= E; ++set) {
    const int d = distance[index(n, {set, A, 0})];
    if (d >= 0 && (fewest < 0 || d < fewest)) fewest = d;
  }
  return fewest;
}

// Each set's bytes, lower case (set B) the most, so that runs of it meet
// runs of the others.
const std::string kAlphabet = std::string(
                                  "AB0123456789 ,\r\x1d"
                                  "abcdefgh{}"
                                  "abcdefgh"
                                  "\xe0\xe1\xfa\xc0\xc1\x01\x02\xaa") +
                              '\0';

std::string RandomBytes(std::mt19937& random, size_t n, bool digitRuns) {
  std::string s;
  while (s.size() < n) {
    if (digitRuns && random() % 5 == 0) {
      for (int k = 0; k < 9 && s.size() < n; ++k) s += static_cast<char>('0' + random() % 10);
    } else {
      s += kAlphabet[random() % kAlphabet.size()];
    }
  }
  return s;
}

TEST(MaxiCodeMinimality, NoReaderAcceptsFewerCodewords) {
  std::mt19937 random(884);
  for (int round = 0; round < 3000; ++round) {
    const std::string bytes = RandomBytes(random, 1 + random() % 16, round % 2 == 0);
    const MaxiMessage m = EncodeMaxiMessage(bytes);
    ASSERT_EQ(Read(m.codewords), bytes) << round;
    ASSERT_EQ(static_cast<int>(m.codewords.size()), Fewest(bytes)) << round;
  }
}

TEST(MaxiCodeMinimality, LongMessagesReadBack) {
  std::mt19937 random(16023);
  for (int round = 0; round < 300; ++round) {
    std::string bytes;
    if (round % 3 == 0) {
      for (int i = 0; i < 60; ++i) bytes += static_cast<char>(random() % 256);
    } else {
      bytes = RandomBytes(random, 80, true);
    }
    const MaxiMessage m = EncodeMaxiMessage(bytes);
    ASSERT_EQ(Read(m.codewords), bytes) << round;
    // The set the message ends in, as the reader sees it.
    ReaderState s;
    for (size_t i = 0; i < m.codewords.size(); ++i) {
      if (m.codewords[i] == 31 && s.shiftCount == 0) {
        i += 5;
        continue;
      }
      Step(s, m.codewords[i]);
    }
    EXPECT_EQ(s.set, static_cast<int>(m.endSet)) << round;
  }
}

}  // namespace
}  // namespace qm
