// SPDX-License-Identifier: Apache-2.0
// The big-number library run as a small register machine, every value
// checked against GMP after every operation: the value, the canonical form
// of the record and the reference counts. At the end every number is
// released and only the seven constants may still be live.
//
// Input: a sequence of instructions, each an opcode byte and a register byte
// (destination, first and second operand in bits 0-1, 2-3, 4-5), followed
// by what the opcode reads (a length and text, an int32, a length and bytes).
#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/fuzz_support.h"
#include "pdf417/big_number.h"

namespace {

using qm::BigNumber;
using qm::fuzz::Fail;

// Operands stay below this many bits, so that no input spends its time in
// one enormous product.
constexpr size_t kMaxBits = 4096;

struct Mpz {
  Mpz() { mpz_init(v); }
  ~Mpz() { mpz_clear(v); }
  Mpz(const Mpz&) = delete;
  Mpz& operator=(const Mpz&) = delete;
  mpz_t v;
};

size_t Bits(const mpz_t v) { return mpz_sizeinbase(v, 2); }

std::string Decimal(const mpz_t v) {
  std::string s(mpz_sizeinbase(v, 10) + 2, '\0');
  mpz_get_str(s.data(), 10, v);
  s.resize(std::char_traits<char>::length(s.c_str()));
  return s;
}

// What BigFromDecimal reads of a text.
void ParseDecimal(std::string_view text, mpz_t out) {
  size_t i = 0;
  const bool negative = !text.empty() && text[0] == '-';
  if (negative) i = 1;
  std::string digits;
  while (i < text.size() && text[i] >= '0' && text[i] <= '9') digits.push_back(text[i++]);
  if (digits.empty()) digits = "0";
  mpz_set_str(out, digits.c_str(), 10);
  if (negative) mpz_neg(out, out);
}

// The record must be canonical and hold exactly the reference's value.
void CheckNumber(BigNumber* x, const mpz_t expected, const char* what) {
  if (x == nullptr) Fail(what);
  const int32_t used = x->Used();
  if (used < 1 || used > x->Capacity()) Fail("a number's limb count is out of its range");
  for (int32_t i = 0; i < used; ++i) {
    if (x->Limb(i) < 0 || x->Limb(i) >= (int64_t{1} << 31)) Fail("a limb is not canonical");
  }
  if (used > 1 && x->Limb(used - 1) == 0) Fail("a number has a zero top limb");
  if (x->Sign() != 1 && x->Sign() != -1) Fail("a number's sign is neither +1 nor -1");
  if (used == 1 && x->Limb(0) == 0 && x->Sign() != 1) Fail("zero has the sign -1");
  if (qm::BigToDecimal(qm::BigRetain(x)) != Decimal(expected)) Fail(what);
}

struct Machine {
  std::array<BigNumber*, 4> big{};
  std::array<Mpz, 4> ref;

  BigNumber* Take(int r) { return qm::BigRetain(big[static_cast<size_t>(r)]); }

  void Store(int r, BigNumber* result, const mpz_t expected, const char* what) {
    CheckNumber(result, expected, what);
    qm::BigRelease(big[static_cast<size_t>(r)]);
    big[static_cast<size_t>(r)] = result;
    mpz_set(ref[static_cast<size_t>(r)].v, expected);
  }

  // Every ordinary record is held exactly by the registers that hold it.
  void CheckCounts() const {
    for (BigNumber* x : big) {
      if (x->ReferenceCount() == BigNumber::kPermanent) continue;
      int holders = 0;
      for (BigNumber* y : big) holders += y == x;
      if (x->ReferenceCount() != holders) Fail("a reference count is not the number of holders");
    }
  }
};

int32_t ToIntReference(const mpz_t v) {
  Mpz low;
  mpz_abs(low.v, v);
  mpz_fdiv_r_2exp(low.v, low.v, 32);
  const uint32_t magnitude = static_cast<uint32_t>(mpz_get_ui(low.v));
  return static_cast<int32_t>(mpz_sgn(v) < 0 ? 0u - magnitude : magnitude);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) { return 0; }

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  qm::fuzz::FuzzInput in(data, size);
  qm::BigSession session;
  Machine m;
  for (int r = 0; r < 4; ++r) {
    mpz_set_si(m.ref[r].v, r);
    m.Store(r, qm::BigFromInt(session, r), m.ref[r].v, "BigFromInt");
  }

  for (int step = 0; step < 64 && in.Remaining() > 0; ++step) {
    const uint8_t op = in.Byte();
    const uint8_t regs = in.Byte();
    const int d = regs & 3;
    const int a = (regs >> 2) & 3;
    const int b = (regs >> 4) & 3;
    const mpz_t& x = m.ref[a].v;
    const mpz_t& y = m.ref[b].v;
    Mpz want;
    switch (op % 20) {
      case 0: {  // a text, digits or raw bytes
        std::string text = in.Bytes(in.Byte());
        if (op & 0x80) {
          for (size_t i = 0; i < text.size(); ++i) {
            if (i > 0 || text[i] != '-')
              text[i] = static_cast<char>('0' + static_cast<uint8_t>(text[i]) % 10);
          }
        }
        ParseDecimal(text, want.v);
        m.Store(d, qm::BigFromDecimal(session, text), want.v, "BigFromDecimal");
        break;
      }
      case 1: {
        const int32_t v = in.Int32();
        mpz_set_si(want.v, v);
        m.Store(d, qm::BigFromInt(session, v), want.v, "BigFromInt");
        break;
      }
      case 2: {
        const int16_t n = in.Int16();
        const std::string bytes = in.Bytes(in.Byte());
        const size_t used = n <= 0 ? 0 : std::min(bytes.size(), static_cast<size_t>(n));
        mpz_import(want.v, used, 1, 1, 1, 0, bytes.data());
        m.Store(d, qm::BigFromBytes(session, std::string_view(bytes), n), want.v, "BigFromBytes");
        break;
      }
      case 3:
        mpz_add(want.v, x, y);
        m.Store(d, qm::BigAdd(m.Take(a), m.Take(b)), want.v, "BigAdd");
        break;
      case 4:
        mpz_sub(want.v, x, y);
        m.Store(d, qm::BigSub(m.Take(a), m.Take(b)), want.v, "BigSub");
        break;
      case 5:
        if (Bits(x) + Bits(y) > kMaxBits) break;
        mpz_mul(want.v, x, y);
        m.Store(d, qm::BigMul(m.Take(a), m.Take(b)), want.v, "BigMul");
        break;
      case 6:
        if (mpz_sgn(y) != 0) mpz_tdiv_q(want.v, x, y);
        m.Store(d, qm::BigDiv(m.Take(a), m.Take(b)), want.v, "BigDiv");
        break;
      case 7: {
        // Exponents are taken as their magnitude; the result stays small.
        Mpz e;
        mpz_abs(e.v, y);
        if (!mpz_fits_ulong_p(e.v)) break;
        const unsigned long n = mpz_get_ui(e.v);
        if (n > kMaxBits || (n > 0 && Bits(x) > kMaxBits / n)) break;
        mpz_pow_ui(want.v, x, n);
        m.Store(d, qm::BigPow(m.Take(a), m.Take(b)), want.v, "BigPow");
        break;
      }
      case 8:
        mpz_tdiv_q_2exp(want.v, x, 1);
        m.Store(d, qm::BigHalve(m.Take(a)), want.v, "BigHalve");
        break;
      case 9:
        mpz_neg(want.v, x);
        m.Store(d, qm::BigNegate(m.Take(a)), want.v, "BigNegate");
        break;
      case 10: {
        const int32_t v = in.Int32();
        Mpz s;
        mpz_set_si(s.v, v);
        mpz_add(want.v, x, s.v);
        m.Store(d, qm::BigAddSmall(m.Take(a), v), want.v, "BigAddSmall");
        break;
      }
      case 11: {
        const int32_t v = in.Int32();
        if (Bits(x) + 32 > kMaxBits) break;
        mpz_mul_si(want.v, x, v);
        m.Store(d, qm::BigMulSmall(m.Take(a), v), want.v, "BigMulSmall");
        break;
      }
      case 12: {
        const int32_t v = in.Int32();
        if (v != 0) {
          Mpz s;
          mpz_set_si(s.v, v);
          mpz_tdiv_q(want.v, x, s.v);
        }
        m.Store(d, qm::BigDivSmall(m.Take(a), v), want.v, "BigDivSmall");
        break;
      }
      case 13: {
        const int got = qm::BigCompare(m.Take(a), m.Take(b));
        const int c = mpz_cmp(x, y);
        if (got != (c > 0) - (c < 0)) Fail("BigCompare");
        break;
      }
      case 14:
        if (qm::BigToInt(m.Take(a)) != ToIntReference(x)) Fail("BigToInt");
        break;
      case 15:
        if (qm::BigIsZero(m.Take(a)) != (mpz_sgn(x) == 0)) Fail("BigIsZero");
        if (qm::BigIsNegative(m.Take(a)) != (mpz_sgn(x) < 0)) Fail("BigIsNegative");
        if (qm::BigIsOdd(m.Take(a)) != mpz_odd_p(x)) Fail("BigIsOdd");
        break;
      case 16:  // a second holder of the same record
        if (d != a) {
          qm::BigRelease(m.big[d]);
          m.big[d] = m.Take(a);
          mpz_set(m.ref[d].v, x);
        }
        break;
      case 17: {  // a permanent number is never counted nor changed
        BigNumber* p = qm::BigFromInt(session, in.Int32());
        mpz_set_si(want.v, qm::BigToInt(qm::BigRetain(p)));
        // 0, 1 and -1 may come back as the library's own constants.
        const bool constant = p->ReferenceCount() == BigNumber::kPermanent;
        qm::BigMakePermanent(p);
        BigNumber* sum = qm::BigAdd(p, p);
        CheckNumber(p, want.v, "a permanent operand was changed");
        mpz_mul_2exp(want.v, want.v, 1);
        CheckNumber(sum, want.v, "BigAdd of a permanent number");
        qm::BigRelease(sum);
        if (!constant) {
          qm::BigMakeOrdinary(p);
          qm::BigRelease(p);
        }
        break;
      }
      case 18:  // the decimal text round trip
        if (qm::BigToDecimal(qm::BigFromDecimal(session, Decimal(x))) != Decimal(x))
          Fail("BigToDecimal");
        break;
      default: {  // the permanent constants as operands
        BigNumber* constants[] = {qm::BigZero(session), qm::BigOne(session),
                                  qm::BigMinusOne(session)};
        const int k = regs % 3;
        mpz_set_si(want.v, k == 2 ? -1 : k);
        mpz_add(want.v, x, want.v);
        m.Store(d, qm::BigAdd(m.Take(a), constants[k]), want.v, "BigAdd of a constant");
        break;
      }
    }
    m.CheckCounts();
  }

  for (BigNumber* x : m.big) qm::BigRelease(x);
  if (qm::BigStats(session).live != 7)
    Fail("numbers are still live after every holder released them");
  return 0;
}
