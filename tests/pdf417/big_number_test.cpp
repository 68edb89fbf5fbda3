// SPDX-License-Identifier: Apache-2.0
#include "pdf417/big_number.h"

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <new>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace qm {
namespace {

constexpr std::int32_t kConstants = 7;  // permanent numbers alive in a new session
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();

// A session of its own for each test.
class BigNumberTest : public ::testing::Test {
 protected:
  BigSession session;
};

// The base-900 digits of v from 900^highest down, taken the way compaction
// takes them (quotient by a power, then subtract it back). With skipLeading
// the powers above v write nothing. Consumes v.
std::vector<int> Base900Digits(BigSession& session, BigNumber* v, int highest, bool skipLeading) {
  BigNumber* nine = BigFromInt(session, 900);
  BigMakePermanent(nine);
  std::vector<int> digits;
  for (int k = highest; k >= 0; --k) {
    BigNumber* power = BigPow(nine, BigFromInt(session, k));
    if (skipLeading && digits.empty() && BigCompare(BigRetain(power), BigRetain(v)) > 0) {
      BigRelease(power);
      continue;
    }
    BigNumber* c = BigDiv(BigRetain(v), BigRetain(power));
    digits.push_back(BigToInt(BigRetain(c)));
    v = BigSub(v, BigMul(c, power));
  }
  BigRelease(v);
  BigMakeOrdinary(nine);
  BigRelease(nine);
  return digits;
}

BigNumber* NinePow(BigSession& session, int k) {
  return BigPow(BigFromInt(session, 900), BigFromInt(session, k));
}

TEST_F(BigNumberTest, FixedExamples) {
  EXPECT_EQ(BigToDecimal(BigFromBytes(session, std::string_view("abcdef"), 6)), "107075202213222");
  EXPECT_EQ(Base900Digits(session, BigFromBytes(session, std::string_view("abcdef"), 6), 4, false),
            (std::vector<int>{163, 179, 507, 603, 522}));
  EXPECT_EQ(Base900Digits(session, BigFromDecimal(session, "1000213298174000"), 16, true),
            (std::vector<int>{1, 624, 434, 632, 282, 200}));

  // Just below a multiple of a two-limb divisor, and on it.
  BigNumber* fiveTimes = BigMulSmall(NinePow(session, 5), 5);
  EXPECT_EQ(BigToInt(BigDiv(BigAddSmall(BigRetain(fiveTimes), -1), NinePow(session, 5))), 4);
  EXPECT_EQ(BigToInt(BigDiv(fiveTimes, NinePow(session, 5))), 5);

  EXPECT_EQ(BigToDecimal(BigPow(BigFromInt(session, 900), BigFromInt(session, 0))), "1");
  EXPECT_EQ(BigToDecimal(BigPow(BigFromInt(session, 900), BigFromInt(session, 1))), "900");
  EXPECT_EQ(BigToDecimal(BigFromDecimal(session, "12x5")), "12");

  BigNumber* lowest = BigFromInt(session, kIntMin);
  EXPECT_EQ(lowest->Used(), 2);
  EXPECT_EQ(lowest->Limb(0), 0);
  EXPECT_EQ(lowest->Limb(1), 1);
  EXPECT_EQ(lowest->Sign(), -1);
  EXPECT_EQ(BigToInt(lowest), kIntMin);

  EXPECT_EQ(BigStats(session).live, kConstants);
}

// Byte and numeric groups as compaction converts them to base 900.
TEST_F(BigNumberTest, GroupConversions) {
  struct ByteCase {
    std::array<std::uint8_t, 6> bytes;
    std::vector<int> digits;
  };
  const ByteCase byteCases[] = {
      {{0xE9, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9}, {391, 899, 481, 514, 273}},
      {{0x00, 0x98, 0xC2, 0xD5, 0xE1, 0x00}, {1, 0, 4, 650, 664}},
      {{0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
      {{0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, {429, 11, 71, 222, 855}},
  };
  for (const ByteCase& c : byteCases) {
    EXPECT_EQ(Base900Digits(session, BigFromBytes(session, c.bytes, 6), 4, false), c.digits);
  }
  struct NumericCase {
    std::string digits;  // the group with its leading 1
    std::vector<int> codewords;
  };
  const NumericCase numericCases[] = {
      {"11234567890123", {17, 110, 836, 811, 223}},
      {"11000000000000", {16, 689, 146, 822, 200}},
      {"11", {11}},
      {"1" + std::string(44, '9'),
       {874, 223, 532, 264, 888, 236, 358, 185, 93, 795, 72, 289, 146, 822, 199}},
  };
  for (const NumericCase& c : numericCases) {
    SCOPED_TRACE(c.digits);
    const std::vector<int> codewords =
        Base900Digits(session, BigFromDecimal(session, c.digits), 16, true);
    EXPECT_EQ(codewords, c.codewords);
    // A group of g digits gives floor(g / 3) + 1 codewords.
    EXPECT_EQ(codewords.size(), (c.digits.size() - 1) / 3 + 1);
  }
  EXPECT_EQ(BigStats(session).live, kConstants);
}

// |a| < |b| gives the permanent 0, a = b the permanent 1, a = -b the
// permanent -1, for one-limb and many-limb operands.
TEST_F(BigNumberTest, DivisionOfCloseOperandsGivesTheConstants) {
  struct Case {
    const char* a;
    const char* b;
    int quotient;
  };
  const Case cases[] = {
      {"7", "8", 0},
      {"-7", "8", 0},
      {"4611686018427387903", "4611686018427387904", 0},
      {"0", "-5", 0},
      {"9", "9", 1},
      {"-9", "-9", 1},
      {"123456789012345678901234567890", "123456789012345678901234567890", 1},
      {"9", "-9", -1},
      {"-123456789012345678901234567890", "123456789012345678901234567890", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.a) + " / " + c.b);
    BigNumber* q = BigDiv(BigFromDecimal(session, c.a), BigFromDecimal(session, c.b));
    EXPECT_EQ(q->ReferenceCount(), BigNumber::kPermanent);
    EXPECT_EQ(BigToInt(q), c.quotient);
  }
  // The same record on both sides.
  BigNumber* x = BigFromDecimal(session, "-98765432109876543210");
  EXPECT_EQ(BigToInt(BigDiv(BigRetain(x), x)), 1);
  EXPECT_EQ(BigStats(session).live, kConstants);
}

TEST_F(BigNumberTest, DecimalTextEdges) {
  struct Case {
    std::string_view text;
    const char* value;
  };
  const Case cases[] = {
      {"", "0"},
      {"-", "0"},
      {"-0", "0"},
      {"000123", "123"},
      {"-12-3", "-12"},
      {"+5", "0"},
      {"7 8", "7"},
      {"2147483648", "2147483648"},
      {"-2147483648", "-2147483648"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.text));
    BigNumber* x = BigFromDecimal(session, c.text);
    EXPECT_EQ(BigToDecimal(BigRetain(x)), c.value);
    if (std::string_view(c.value) == "0") {
      // A negated zero is still the canonical zero.
      EXPECT_EQ(x->Sign(), 1);
      EXPECT_EQ(BigIsZero(BigRetain(x)), 1);
      EXPECT_EQ(BigCompare(BigRetain(x), BigZero(session)), 0);
    }
    BigRelease(x);
  }
}

// Holders treat numbers as immutable: an operation on a shared or permanent
// number leaves it as it was.
TEST_F(BigNumberTest, SharedAndPermanentNumbersAreNotChanged) {
  BigNumber* shared = BigFromDecimal(session, "99999999999999999999");
  BigRetain(shared);
  BigNumber* sum = BigAddSmall(shared, 1);  // consumes one of our two references
  EXPECT_NE(sum, shared);
  EXPECT_EQ(BigToDecimal(sum), "100000000000000000000");
  EXPECT_EQ(shared->ReferenceCount(), 1);
  BigNumber* same = BigAddSmall(shared, 1);  // sole holder now: in place
  EXPECT_EQ(same, shared);
  EXPECT_EQ(BigToDecimal(same), "100000000000000000000");

  EXPECT_EQ(BigToDecimal(BigMulSmall(BigOne(session), 7)), "7");
  EXPECT_EQ(BigToDecimal(BigNegate(BigMinusOne(session))), "1");
  EXPECT_EQ(BigToDecimal(BigHalve(BigFromInt(session, 10))), "5");
  EXPECT_EQ(BigToDecimal(BigRetain(BigOne(session))), "1");
  EXPECT_EQ(BigToDecimal(BigRetain(BigMinusOne(session))), "-1");
  EXPECT_EQ(BigToDecimal(BigRetain(BigZero(session))), "0");
  EXPECT_EQ(BigStats(session).live, kConstants);
}

TEST_F(BigNumberTest, ArgumentsOutsideTheContractAreHarmless) {
  const std::array<std::uint8_t, 3> bytes{1, 2, 3};
  EXPECT_EQ(BigToInt(BigFromBytes(session, bytes, 100)), 0x010203);  // stops at the span's end
  EXPECT_EQ(BigToInt(BigFromBytes(session, bytes, 2)), 0x0102);
  EXPECT_EQ(BigToInt(BigFromBytes(session, bytes, 0)), 0);
  EXPECT_EQ(BigToInt(BigFromBytes(session, bytes, -1)), 0);
  EXPECT_EQ(BigToInt(BigDiv(BigFromInt(session, 5), BigFromInt(session, 0))), 0);
  EXPECT_EQ(BigToInt(BigDivSmall(BigFromInt(session, 5), 0)), 0);
  EXPECT_EQ(BigToInt(BigPow(BigFromInt(session, 3), BigFromInt(session, -4))), 81);

  // A second release of a number already released must not put it on the
  // free pool twice (which would hand one record to two holders).
  BigNumber* x = BigFromInt(session, 1);
  BigRelease(x);
  BigRelease(x);
  BigRelease(nullptr);
  BigNumber* first = BigFromInt(session, 2);
  BigNumber* second = BigFromInt(session, 3);
  EXPECT_NE(first, second);
  EXPECT_EQ(BigToInt(first) + BigToInt(second), 5);
}

// Records created in one encoding never exceed the most alive at once: the
// pool hands back released records, and a repeated workload creates none.
TEST(BigNumberPool, RecordsCreatedEqualTheMostAliveAtOnce) {
  BigSession session;
  const auto encodeGroups = [&session] {
    const std::array<std::uint8_t, 6> group{0xE9, 0xE9, 0xE9, 0xE9, 0xE9, 0xE9};
    const std::string digits = "1" + std::string(44, '7');
    for (int round = 0; round < 5; ++round) {
      Base900Digits(session, BigFromBytes(session, group, 6), 4, false);
      Base900Digits(session, BigFromDecimal(session, digits), 16, true);
      Base900Digits(session, BigFromDecimal(session, "1123"), 16, true);
    }
  };
  encodeGroups();
  const BigStatistics once = BigStats(session);
  EXPECT_EQ(once.created, once.peakLive);
  EXPECT_EQ(once.live, kConstants);
  EXPECT_EQ(once.pooled, once.created - kConstants);
  EXPECT_GT(once.peakLive, kConstants);

  for (int i = 0; i < 10; ++i) encodeGroups();
  const BigStatistics again = BigStats(session);
  EXPECT_EQ(again.created, once.created);
  EXPECT_EQ(again.created, again.peakLive);
  EXPECT_EQ(again.limbGrowths, once.limbGrowths);

  // Numbers nobody released are freed by the shutdown; the next encoding
  // starts from the seven constants alone.
  BigFromDecimal(session, "123456789123456789");
  session.Restart();
  EXPECT_EQ(BigStats(session).created, kConstants);
  EXPECT_EQ(BigStats(session).live, kConstants);
}

// Sessions share nothing, so encodings may run side by side on threads.
TEST(BigNumberPool, ThreadsHaveTheirOwnState) {
  constexpr int kThreads = 4;
  std::array<int, kThreads> wrong{};
  std::array<BigStatistics, kThreads> stats{};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &wrong, &stats] {
      BigSession session;
      std::mt19937_64 random(1000 + t);
      for (int i = 0; i < 300; ++i) {
        std::array<std::uint8_t, 6> group{};
        std::uint64_t value = 0;
        for (auto& byte : group) {
          byte = static_cast<std::uint8_t>(random());
          value = value * 256 + byte;
        }
        std::vector<int> expected(5);
        for (int k = 4; k >= 0; --k, value /= 900) expected[k] = static_cast<int>(value % 900);
        if (Base900Digits(session, BigFromBytes(session, group, 6), 4, false) != expected)
          ++wrong[t];
      }
      stats[t] = BigStats(session);
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) {
    EXPECT_EQ(wrong[t], 0) << "thread " << t;
    EXPECT_EQ(stats[t].created, stats[t].peakLive) << "thread " << t;
    EXPECT_EQ(stats[t].live, kConstants) << "thread " << t;
  }
}

#if defined(__SANITIZE_ADDRESS__)
#define QM_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QM_ADDRESS_SANITIZER 1
#endif
#endif

// Running out of memory throws std::bad_alloc to the caller (a library must
// not end its host's process). The child caps its address space at what it
// already uses, then grows a number until an allocation fails, and exits 3
// only when the failure reached it as bad_alloc.
TEST(BigNumberMemory, AllocationFailureThrowsBadAlloc) {
#ifdef QM_ADDRESS_SANITIZER
  GTEST_SKIP() << "the address sanitizer reserves more address space than any cap allows";
#endif
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const auto exhaust = [] {
    BigSession session;
    const std::vector<std::uint8_t> bytes(32767, 0xA5);
    std::ifstream statm("/proc/self/statm");
    long pages = 0;
    statm >> pages;
    const rlimit cap{static_cast<rlim_t>(pages) * 4096, static_cast<rlim_t>(pages) * 4096};
    setrlimit(RLIMIT_AS, &cap);
    try {
      BigNumber* x = BigFromBytes(session, bytes, 32767);
      for (;;) x = BigMul(BigRetain(x), x);
    } catch (const std::bad_alloc&) {
      std::_Exit(3);
    }
  };
  EXPECT_EXIT(exhaust(), ::testing::ExitedWithCode(3), "");
}

}  // namespace
}  // namespace qm
