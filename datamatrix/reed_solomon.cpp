#include "datamatrix/reed_solomon.h"

#include <array>
#include <cstddef>

namespace qm {

namespace {

struct GaloisTables {
  std::array<int32_t, 256> exp{};
  std::array<int32_t, 256> log{};

  GaloisTables() {
    exp[0] = 1;
    log[0] = -255;  // never read: a zero factor is answered before
    for (int i = 1; i < 256; ++i) {
      int x = exp[i - 1] * 2;
      if (x >= 256) x ^= 301;
      exp[i] = x;
      log[x] = i;  // the last step leaves log[1] = 255, as good as 0 mod 255
    }
  }
};

// Built once, on first use (thread-safely), and never changed: renderings
// on several threads read the same tables.
const GaloisTables& Tables() {
  static const GaloisTables tables;
  return tables;
}

// The largest block has 175 data and 68 error-correction codewords.
constexpr size_t kBlockBytes = 300;

}  // namespace

void BuildGaloisTables() { Tables(); }

int GaloisPower(int i) { return Tables().exp[static_cast<size_t>(i) & 0xFF]; }

int GaloisMultiply(uint8_t a, uint8_t b) {
  if (a == 0 || b == 0) return 0;
  const GaloisTables& tables = Tables();
  return tables.exp[(tables.log[a] + tables.log[b]) % 255];
}

std::vector<uint8_t> GeneratorPolynomial(int n) {
  if (n < 1 || n > 254) return {};
  std::vector<uint8_t> g(static_cast<size_t>(n) + 1, 0);
  g[0] = 1;
  for (int i = 0; i < n; ++i) {
    auto root = static_cast<uint8_t>(Tables().exp[i + 1]);
    g[i + 1] = g[i];
    for (int j = i; j >= 1; --j) g[j] = static_cast<uint8_t>(GaloisMultiply(g[j], root) ^ g[j - 1]);
    g[0] = static_cast<uint8_t>(GaloisMultiply(g[0], root));
  }
  return g;
}

void ReedSolomonEncode(uint8_t* block, int k, int n) {
  std::vector<uint8_t> g = GeneratorPolynomial(n);
  if (g.empty() || k < 0) return;
  // Shift register of the division by g(x); r[n] stays 0.
  std::vector<uint8_t> r(static_cast<size_t>(n) + 1, 0);
  for (int d = 0; d < k; ++d) {
    auto f = static_cast<uint8_t>(block[d] ^ r[0]);
    for (int j = 0; j < n; ++j)
      r[j] = static_cast<uint8_t>(r[j + 1] ^ GaloisMultiply(f, g[n - 1 - j]));
  }
  for (int j = 0; j < n; ++j) block[k + j] = r[j];
}

void AddErrorCorrection(DataMatrixEncoding& encoding, const DataMatrixSymbolSize& size) {
  const int data = size.dataCapacity;
  const int ecc = size.eccCodewords;
  if (static_cast<size_t>(data + ecc) > encoding.codewords.size()) return;
  if (data + ecc < 255) {
    ReedSolomonEncode(encoding.codewords.data(), data, ecc);
    return;
  }
  // The data are dealt to the blocks in turn, so block j holds codewords
  // j, j + blockCount, ...; its error correction is dealt out the same way
  // after the data.
  const int blocks = size.blockCount;
  const int blockEcc = size.blockEcc;
  if (blocks < 1 || blockEcc * blocks != ecc) return;
  std::array<uint8_t, kBlockBytes> block{};
  for (int j = 0; j < blocks; ++j) {
    int length = (data - j + blocks - 1) / blocks;
    if (static_cast<size_t>(length + blockEcc) > block.size()) return;
    for (int i = 0; i < length; ++i) block[i] = encoding.codewords[j + i * blocks];
    ReedSolomonEncode(block.data(), length, blockEcc);
    for (int l = 0; l < blockEcc; ++l)
      encoding.codewords[data + l * blocks + j] = block[length + l];
  }
}

}  // namespace qm
