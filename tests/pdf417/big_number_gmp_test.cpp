// SPDX-License-Identifier: Apache-2.0
// Agreement with GMP: every operation on seeded random operands, and the
// decimal and byte conversions, give GMP's value in canonical form.
#include <gmp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "pdf417/big_number.h"

namespace qm {
namespace {

constexpr std::int32_t kConstants = 7;  // permanent numbers alive in a new session
constexpr std::int32_t kIntMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kIntMax = std::numeric_limits<std::int32_t>::max();

// Ties a GMP number to a scope, so it is cleared even when a failed assertion returns early.
// Copying is deleted because mpz_t points to its own storage, and a member-wise copy would free
// that twice.
struct Mpz {
  mpz_t v;
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
};

// Ours, built from GMP's value through the byte conversion.
BigNumber* FromMpz(BigSession& session, const mpz_t z) {
  // Room for the bits rounded up to bytes, plus one spare. GMP reports one bit for zero, so the
  // buffer is never empty.
  std::vector<std::uint8_t> bytes((mpz_sizeinbase(z, 2) + 7) / 8 + 1);
  std::size_t count = 0;
  // Exports the magnitude, most significant byte first, and ignores the sign, which is why
  // negative values are negated afterwards. Zero exports no bytes, so BigFromBytes gets an empty
  // span.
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
  // Least significant word first, with one unused bit at the top of each 32-bit word, which leaves
  // 31-bit digits to match Limb. For example, 2^31 becomes the words 0 and 1.
  mpz_export(words.data(), &count, -1, sizeof(std::uint32_t), 0, 1, z);
  // GMP exports nothing for zero, but a zero BigNumber has one limb holding 0, so the expectation
  // has to be extended before the lengths are compared.
  if (count == 0) words[count++] = 0;
  EXPECT_EQ(x->Sign(), mpz_sgn(z) < 0 ? -1 : 1) << what;
  // Comparing the lengths exactly catches leading zero limbs. The assertion also keeps the loop
  // below from reading limbs that one side doesn't have.
  ASSERT_EQ(x->Used(), static_cast<std::int32_t>(count)) << what;
  for (std::size_t i = 0; i < count; ++i) {
    ASSERT_EQ(x->Limb(static_cast<std::int32_t>(i)), words[i]) << what << " limb " << i;
  }
  BigRelease(x);
}

// The two extra characters are for a minus sign and the terminator. GMP's size in base 10 can be
// one too large, so the string is cut at the actual terminator.
std::string Text(const mpz_t z) {
  std::string text(mpz_sizeinbase(z, 10) + 2, '\0');
  mpz_get_str(text.data(), 10, z);
  text.resize(std::char_traits<char>::length(text.c_str()));
  return text;
}

// The numeric value is added to both random seeds in SetUp, so reordering the operations changes
// the operands they are tested with.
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

// The limits count 31-bit limbs. Operations with one operand ignore the b limits, and kFromBytes
// and kFromInt ignore both pairs because they draw their own input.
struct OperationCase {
  const char* name;
  Op op;
  int aMinLimbs, aMaxLimbs;  // operand sizes in limbs (0 allows zero)
  int bMinLimbs, bMaxLimbs;
  int trials;
};

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw bytes
// of the struct.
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
    // Fixed seeds repeat the same operands on each run, so the trial number in a failure message
    // is enough to reproduce it. Rows with the same operation share seeds and differ in their size
    // limits.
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
    // The lower bound puts at least one bit in the top limb, so the operand really has the
    // requested length. For 2 to 8 limbs the range is 32 to 248 bits.
    const std::uint64_t minBits = 31 * (low - 1) + 1;
    const std::uint64_t maxBits = 31 * static_cast<std::uint64_t>(maxLimbs);
    const auto bits = static_cast<mp_bitcnt_t>(minBits + random_() % (maxBits - minBits + 1));
    // mpz_rrandomb returns exactly the requested number of bits. mpz_urandomb may return fewer, so
    // its top bit is set by hand.
    if (random_() % 2 == 0) {
      mpz_rrandomb(out, state_, bits);
    } else {
      mpz_urandomb(out, state_, bits);
      mpz_setbit(out, bits - 1);
    }
    if (allowNegative && random_() % 2 == 0) mpz_neg(out, out);
  }

  // A third of the draws come from the edge values. Of the rest, about half are shifted right by 0
  // to 30 bits, which keeps the sign and mixes in small magnitudes that uniform 32-bit values
  // would hardly ever produce.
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

// Draws the operands in GMP, computes the expected value there, then runs our operation on copies
// made by FromMpz. The operations consume their arguments, so each call gets newly built numbers
// or an extra reference.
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
      // Swapping lets the longer operand come second as well, which the size limits of the long
      // and lopsided rows would otherwise seldom or never allow.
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
      // BigMul consumes two references but x has just one, so BigRetain supplies the second.
      // Without it the same record would be released twice.
      ExpectSame(BigMul(BigRetain(x), x), expected.v, what);
      // x - x through one record is zero.
      x = FromMpz(session, a.v);
      mpz_set_ui(expected.v, 0);
      ExpectSame(BigSub(BigRetain(x), x), expected.v, what + " x-x");
      break;
    }
    case Op::kDiv:
    case Op::kDivNearMultiple: {
      // GMP traps on division by zero, so a zero divisor must not get through.
      do Operand(b.v, c.bMinLimbs, c.bMaxLimbs);
      while (mpz_sgn(b.v) == 0);
      if (c.op == Op::kDiv) {
        Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      } else {
        // a = q b + r with r at the edges: 0, |b| - 1, or -1 (just below).
        Operand(expected.v, c.aMinLimbs, c.aMaxLimbs, false);
        // expected holds the chosen quotient for now and serves as scratch space below, until the
        // real quotient replaces it.
        mpz_mul(a.v, expected.v, b.v);
        mpz_abs(a.v, a.v);
        // With q = 3 and b = 5 the dividend is 15, 19 or 14, and the quotients are 3, 3 and 2. A
        // quotient estimate that is off by one gives a wrong answer at these borders.
        switch (random_() % 3) {
          case 0:
            break;
          case 1:
            // The divisor may be negative, and the remainder is meant to be one less than its
            // magnitude.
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
      // This division truncates toward zero, so -7 / 2 is -3, not -4. BigDiv has to round the same
      // way for mixed signs.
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
        // Going through a GMP number keeps the sign of v, since the small-divisor functions of GMP
        // take unsigned values.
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
      // Halving also truncates toward zero: -3 becomes -1, where an arithmetic shift would give
      // -2.
      mpz_tdiv_q_2exp(expected.v, a.v, 1);
      ExpectSame(BigHalve(FromMpz(session, a.v)), expected.v, what);
      break;
    case Op::kNegate:
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      // GMP has no negative zero, so negating zero must leave our number with a positive sign.
      mpz_neg(expected.v, a.v);
      ExpectSame(BigNegate(FromMpz(session, a.v)), expected.v, what);
      break;
    case Op::kCompare: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      // Independent random operands are rarely equal, so a quarter of the trials copy a to
      // exercise the equal result.
      if (random_() % 4 == 0)
        mpz_set(b.v, a.v);
      else
        Operand(b.v, c.bMinLimbs, c.bMaxLimbs);
      const int sign = mpz_cmp(a.v, b.v);
      // mpz_cmp promises only the sign of its result, while BigCompare must return exactly -1, 0
      // or 1.
      EXPECT_EQ(BigCompare(FromMpz(session, a.v), FromMpz(session, b.v)), (sign > 0) - (sign < 0))
          << what;
      EXPECT_EQ(BigIsZero(FromMpz(session, a.v)), mpz_sgn(a.v) == 0 ? 1 : 0) << what;
      EXPECT_EQ(BigIsNegative(FromMpz(session, a.v)), mpz_sgn(a.v) < 0 ? 1 : 0) << what;
      EXPECT_EQ(BigIsOdd(FromMpz(session, a.v)), mpz_odd_p(a.v) ? 1 : 0) << what;
      break;
    }
    case Op::kPow: {
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      // Exponents run from 0, where the result is 1, to 24, where a base of three limbs grows to
      // as many as 72.
      const auto e = static_cast<std::int32_t>(random_() % 25);
      mpz_pow_ui(expected.v, a.v, static_cast<unsigned long>(e));
      ExpectSame(BigPow(FromMpz(session, a.v), BigFromInt(session, e)), expected.v, what);
      break;
    }
    case Op::kFromBytes: {
      // Lengths run from 0 to 199, so empty input is covered, and leading zero bytes must not
      // leave zero limbs at the top.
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
      // BigToDecimal consumes a reference, so x is retained for the check that follows, which
      // releases the last one.
      BigNumber* x = BigFromDecimal(session, text);
      EXPECT_EQ(BigToDecimal(BigRetain(x)), text) << what;
      ExpectSame(x, a.v, what + " " + text);
      break;
    }
    case Op::kFromInt: {
      const std::int32_t v = SmallInt();
      mpz_set_si(expected.v, v);
      ExpectSame(BigFromInt(session, v), expected.v, what);
      // The round trip includes the smallest int, whose magnitude 2^31 doesn't fit in one 31-bit
      // limb.
      EXPECT_EQ(BigToInt(BigFromInt(session, v)), v) << what;
      break;
    }
    case Op::kToInt: {
      // The low 32 bits of the magnitude, carrying the sign, wrapping.
      Operand(a.v, c.aMinLimbs, c.aMaxLimbs);
      // For -(2^32 + 5) the low 32 bits of the magnitude are 5, and the sign makes the result -5.
      // The negation is done unsigned, where wrapping is defined.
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
    // A failed assertion inside a helper returns from that helper alone, so the loop has to check
    // for it. It may also leave references unreleased, which would make the live count below
    // misleading.
    if (HasFailure()) return;
    // Every operand reference was consumed and every result released.
    ASSERT_EQ(BigStats(session).live, kConstants) << GetParam().name << " trial " << trial;
  }
}

INSTANTIATE_TEST_SUITE_P(BigNumber, GmpAgreement, ::testing::ValuesIn(kOperationCases),
                         [](const ::testing::TestParamInfo<OperationCase>& info) {
                           // GoogleTest requires the generated names to be unique and
                           // alphanumeric, so the names in the table contain no spaces or dashes.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace qm
