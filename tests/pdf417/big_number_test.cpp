#include "pdf417/big_number.h"

#include <gmp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

namespace qm {
namespace {

constexpr std::int32_t kConstants = 7;  // permanent numbers alive in a new session
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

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

// Running out of memory ends the process with status 1. The child caps its
// address space at what it already uses, then grows a number until an
// allocation fails.
TEST(BigNumberMemory, AllocationFailureExitsWithStatusOne) {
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
    BigNumber* x = BigFromBytes(session, bytes, 32767);
    for (;;) x = BigMul(BigRetain(x), x);
  };
  EXPECT_EXIT(exhaust(), ::testing::ExitedWithCode(1), "");
}

// --- Agreement with GMP ----------------------------------------------------

struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
};

// Ours, built from GMP's value through the byte conversion.
BigNumber* FromMpz(BigSession& session, const mpz_t z) {
  std::vector<std::uint8_t> bytes((mpz_sizeinbase(z, 2) + 7) / 8 + 1);
  std::size_t count = 0;
  mpz_export(bytes.data(), &count, 1, 1, 1, 0, z);
  BigNumber* x = BigFromBytes(session, std::span<const std::uint8_t>(bytes.data(), count),
                              static_cast<std::int16_t>(count));
  return mpz_sgn(z) < 0 ? BigNegate(x) : x;
}

// Ours equals GMP's value in canonical form: same sign (zero positive) and
// the magnitude's 31-bit digits limb by limb. Consumes x.
void ExpectSame(BigNumber* x, const mpz_t z, const std::string& what) {
  std::vector<std::uint32_t> words(mpz_sizeinbase(z, 2) / 31 + 2);
  std::size_t count = 0;
  mpz_export(words.data(), &count, -1, sizeof(std::uint32_t), 0, 1, z);
  if (count == 0) words[count++] = 0;
  EXPECT_EQ(x->Sign(), mpz_sgn(z) < 0 ? -1 : 1) << what;
  ASSERT_EQ(x->Used(), static_cast<std::int32_t>(count)) << what;
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(x->Limb(static_cast<std::int32_t>(i)), words[i]) << what << " limb " << i;
  }
  BigRelease(x);
}

std::string Text(const mpz_t z) {
  std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, z);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

enum class Op {
  kAdd,
  kSub,
  kMul,
  kSquare,
  kDiv,
  kDivNearMultiple,
  kDivSmall,
  kAddSmall,
  kMulSmall,
  kHalve,
  kNegate,
  kCompare,
  kPow,
  kFromBytes,
  kDecimal,
  kFromInt,
  kToInt,
};

struct OperationCase {
  const char* name;
  Op op;
  int aMinLimbs, aMaxLimbs;  // operand sizes in limbs (0 allows zero)
  int bMinLimbs, bMaxLimbs;
  int trials;
};

void PrintTo(const OperationCase& c, std::ostream* os) { *os << c.name; }

const OperationCase kOperationCases[] = {
    {"Add", Op::kAdd, 0, 8, 0, 8, 400},
    {"AddLong", Op::kAdd, 20, 70, 1, 70, 60},
    {"Subtract", Op::kSub, 0, 8, 0, 8, 400},
    {"SubtractLong", Op::kSub, 20, 70, 1, 70, 60},
    {"MultiplyBelow12Limbs", Op::kMul, 0, 11, 0, 11, 400},
    {"MultiplyAbove12Limbs", Op::kMul, 12, 60, 12, 60, 80},
    {"MultiplyLopsided", Op::kMul, 12, 13, 40, 150, 30},
    {"Square", Op::kSquare, 1, 40, 0, 0, 60},
    {"DivideByOneLimb", Op::kDiv, 0, 10, 1, 1, 400},
    {"DivideByManyLimbs", Op::kDiv, 1, 16, 2, 8, 400},
    {"DivideLongByManyLimbs", Op::kDiv, 20, 40, 2, 20, 60},
    {"DivideNearAMultiple", Op::kDivNearMultiple, 1, 6, 1, 8, 400},
    {"DivideBySmallInt", Op::kDivSmall, 0, 8, 0, 0, 300},
    {"AddSmallInt", Op::kAddSmall, 0, 4, 0, 0, 300},
    {"MultiplyBySmallInt", Op::kMulSmall, 0, 6, 0, 0, 300},
    {"Halve", Op::kHalve, 0, 6, 0, 0, 200},
    {"Negate", Op::kNegate, 0, 6, 0, 0, 100},
    {"Compare", Op::kCompare, 0, 4, 0, 4, 400},
    {"Power", Op::kPow, 1, 3, 0, 0, 150},
    {"FromBytes", Op::kFromBytes, 0, 0, 0, 0, 200},
    {"FromAndToDecimal", Op::kDecimal, 0, 40, 0, 0, 200},
    {"FromAndToInt", Op::kFromInt, 0, 0, 0, 0, 400},
    {"ToIntOfWideNumbers", Op::kToInt, 0, 5, 0, 0, 300},
};

class GmpAgreement : public ::testing::TestWithParam<OperationCase> {
 protected:
  BigSession session;
  void SetUp() override {
    gmp_randinit_mt(state_);
    gmp_randseed_ui(state_, 20261218u + static_cast<unsigned>(GetParam().op));
    random_.seed(77 + static_cast<unsigned>(GetParam().op));
  }
  void TearDown() override { gmp_randclear(state_); }

  // A signed operand of minLimbs..maxLimbs limbs (zero allowed when
  // minLimbs is 0); half of them with long runs of equal bits, which drive
  // carries and borrows across many limbs.
  void Operand(mpz_t out, int minLimbs, int maxLimbs, bool allowNegative = true) {
    if (minLimbs == 0 && random_() % 12 == 0) {
      mpz_set_ui(out, 0);
      return;
    }
    const int low = std::max(minLimbs, 1);
    const std::uint64_t minBits = 31 * (low - 1) + 1;
    const std::uint64_t maxBits = 31 * static_cast<std::uint64_t>(maxLimbs);
    const auto bits = static_cast<mp_bitcnt_t>(minBits + random_() % (maxBits - minBits + 1));
    if (random_() % 2 == 0) {
      mpz_rrandomb(out, state_, bits);
    } else {
      mpz_urandomb(out, state_, bits);
      mpz_setbit(out, bits - 1);
    }
    if (allowNegative && random_() % 2 == 0) mpz_neg(out, out);
  }

  std::int32_t SmallInt() {
    static constexpr std::array<std::int32_t, 9> kEdges{
        0, 1, -1, kIntMin, kIntMax, kIntMin + 1, kIntMax - 1, 256, 900};
    if (random_() % 3 == 0) return kEdges[random_() % kEdges.size()];
    const auto v = static_cast<std::int32_t>(static_cast<std::uint32_t>(random_()));
    return random_() % 2 == 0 ? v : v >> (random_() % 31);
  }

  void Trial(int trial);

  gmp_randstate_t state_;
  std::mt19937_64 random_;
};

void GmpAgreement::Trial(int trial) {
  const OperationCase& c = GetParam();
  Mpz a, b, expected;
  const std::string what = std::string(c.name) + " trial " + std::to_string(trial);
  switch (c.op) {
    case Op::kAdd:
    case Op::kSub:
    case Op::kMul: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      Operand(b.v, c.bMinLimbs, c.bMaxLimbs);
      if (random_() % 2 == 0) mpz_swap(a.v, b.v);
      BigNumber* x = FromMpz(session, a.v);
      BigNumber* y = FromMpz(session, b.v);
      if (c.op == Op::kAdd) {
        mpz_add(expected.v, a.v, b.v);
        ExpectSame(BigAdd(x, y), expected.v, what);
      } else if (c.op == Op::kSub) {
        mpz_sub(expected.v, a.v, b.v);
        ExpectSame(BigSub(x, y), expected.v, what);
      } else {
        mpz_mul(expected.v, a.v, b.v);
        ExpectSame(BigMul(x, y), expected.v, what);
      }
      break;
    }
    case Op::kSquare: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      mpz_mul(expected.v, a.v, a.v);
      BigNumber* x = FromMpz(session, a.v);
      ExpectSame(BigMul(BigRetain(x), x), expected.v, what);
      // x - x through one record is zero.
      x = FromMpz(session, a.v);
      mpz_set_ui(expected.v, 0);
      ExpectSame(BigSub(BigRetain(x), x), expected.v, what + " x-x");
      break;
    }
    case Op::kDiv:
    case Op::kDivNearMultiple: {
      do Operand(b.v, c.bMinLimbs, c.bMaxLimbs);
      while (mpz_sgn(b.v) == 0);
      if (c.op == Op::kDiv) {
        Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      } else {
        // a = q b + r with r at the edges: 0, |b| - 1, or -1 (just below).
        Operand(expected.v, c.aMinLimbs, c.aMaxLimbs, false);
        mpz_mul(a.v, expected.v, b.v);
        mpz_abs(a.v, a.v);
        switch (random_() % 3) {
          case 0:
            break;
          case 1:
            mpz_abs(expected.v, b.v);
            mpz_add(a.v, a.v, expected.v);
            mpz_sub_ui(a.v, a.v, 1);
            break;
          default:
            mpz_sub_ui(a.v, a.v, 1);
            break;
        }
        if (random_() % 2 == 0) mpz_neg(a.v, a.v);
      }
      mpz_tdiv_q(expected.v, a.v, b.v);
      ExpectSame(BigDiv(FromMpz(session, a.v), FromMpz(session, b.v)), expected.v,
                 what + " " + Text(a.v) + " / " + Text(b.v));
      break;
    }
    case Op::kDivSmall:
    case Op::kAddSmall:
    case Op::kMulSmall: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      std::int32_t v = SmallInt();
      if (c.op == Op::kDivSmall) {
        while (v == 0) v = SmallInt();
        mpz_set_si(b.v, v);
        mpz_tdiv_q(expected.v, a.v, b.v);
        ExpectSame(BigDivSmall(FromMpz(session, a.v), v), expected.v, what);
      } else if (c.op == Op::kAddSmall) {
        mpz_set_si(b.v, v);
        mpz_add(expected.v, a.v, b.v);
        ExpectSame(BigAddSmall(FromMpz(session, a.v), v), expected.v, what);
      } else {
        mpz_mul_si(expected.v, a.v, v);
        ExpectSame(BigMulSmall(FromMpz(session, a.v), v), expected.v, what);
      }
      break;
    }
    case Op::kHalve:
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      mpz_tdiv_q_2exp(expected.v, a.v, 1);
      ExpectSame(BigHalve(FromMpz(session, a.v)), expected.v, what);
      break;
    case Op::kNegate:
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      mpz_neg(expected.v, a.v);
      ExpectSame(BigNegate(FromMpz(session, a.v)), expected.v, what);
      break;
    case Op::kCompare: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      if (random_() % 4 == 0)
        mpz_set(b.v, a.v);
      else
        Operand(b.v, c.bMinLimbs, c.bMaxLimbs);
      const int sign = mpz_cmp(a.v, b.v);
      EXPECT_EQ(BigCompare(FromMpz(session, a.v), FromMpz(session, b.v)), (sign > 0) - (sign < 0))
          << what;
      EXPECT_EQ(BigIsZero(FromMpz(session, a.v)), mpz_sgn(a.v) == 0 ? 1 : 0) << what;
      EXPECT_EQ(BigIsNegative(FromMpz(session, a.v)), mpz_sgn(a.v) < 0 ? 1 : 0) << what;
      EXPECT_EQ(BigIsOdd(FromMpz(session, a.v)), mpz_odd_p(a.v) ? 1 : 0) << what;
      break;
    }
    case Op::kPow: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      const auto e = static_cast<std::int32_t>(random_() % 25);
      mpz_pow_ui(expected.v, a.v, static_cast<unsigned long>(e));
      ExpectSame(BigPow(FromMpz(session, a.v), BigFromInt(session, e)), expected.v, what);
      break;
    }
    case Op::kFromBytes: {
      std::vector<std::uint8_t> bytes(random_() % 200);
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        // Leading zero bytes now and then.
        bytes[i] = i < 3 && random_() % 3 == 0 ? 0 : static_cast<std::uint8_t>(random_());
      }
      mpz_import(expected.v, bytes.size(), 1, 1, 1, 0, bytes.data());
      ExpectSame(BigFromBytes(session, bytes, static_cast<std::int16_t>(bytes.size())), expected.v,
                 what);
      break;
    }
    case Op::kDecimal: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      const std::string text = Text(a.v);
      BigNumber* x = BigFromDecimal(session, text);
      EXPECT_EQ(BigToDecimal(BigRetain(x)), text) << what;
      ExpectSame(x, a.v, what + " " + text);
      break;
    }
    case Op::kFromInt: {
      const std::int32_t v = SmallInt();
      mpz_set_si(expected.v, v);
      ExpectSame(BigFromInt(session, v), expected.v, what);
      EXPECT_EQ(BigToInt(BigFromInt(session, v)), v) << what;
      break;
    }
    case Op::kToInt: {
      // The low 32 bits of the magnitude, carrying the sign, wrapping.
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      mpz_abs(b.v, a.v);
      mpz_fdiv_r_2exp(b.v, b.v, 32);
      auto low = static_cast<std::uint32_t>(mpz_get_ui(b.v));
      if (mpz_sgn(a.v) < 0) low = 0u - low;
      EXPECT_EQ(BigToInt(FromMpz(session, a.v)), static_cast<std::int32_t>(low))
          << what << " " << Text(a.v);
      break;
    }
  }
}

TEST_P(GmpAgreement, OnSeededRandomOperands) {
  for (int trial = 0; trial < GetParam().trials; ++trial) {
    Trial(trial);
    if (HasFailure()) return;
    // Every operand reference was consumed and every result released.
    ASSERT_EQ(BigStats(session).live, kConstants) << GetParam().name << " trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(BigNumber, GmpAgreement, ::testing::ValuesIn(kOperationCases),
                         [](const ::testing::TestParamInfo<OperationCase>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qm
