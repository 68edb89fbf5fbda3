#include "qrcode/reed_solomon.h"

#include <array>
#include <utility>

#include "qrcode/no_coverage.h"

namespace qm {

namespace {

struct GaloisTables {
  std::array<uint8_t, 512> exp{};
  std::array<int, 256> log{};
  GaloisTables() {
    int x = 1;
    for (int i = 0; i < 255; ++i) {
      exp[i] = static_cast<uint8_t>(x);
      log[x] = i;
      x <<= 1;
      if (x & 0x100) x ^= 0x11D;
    }
    for (int i = 255; i < 512; ++i) exp[i] = exp[i - 255];
  }
};

const GaloisTables& Tables() {
  static const GaloisTables tables;
  return tables;
}

}  // namespace

QM_NO_COVERAGE uint8_t QrGaloisMultiply(uint8_t a, uint8_t b) {
  if (a == 0 || b == 0) return 0;
  const GaloisTables& t = Tables();
  return t.exp[t.log[a] + t.log[b]];
}

std::vector<uint8_t> QrGeneratorPolynomial(int n) {
  // g(x) = (x - a^0)(x - a^1)...(x - a^(n-1)), highest power first.
  const GaloisTables& t = Tables();
  std::vector<uint8_t> p{1};
  for (int i = 0; i < n; ++i) {
    const uint8_t root = t.exp[i];
    std::vector<uint8_t> next(p.size() + 1, 0);
    for (size_t j = 0; j < next.size(); ++j) {
      const uint8_t timesX = j < p.size() ? p[j] : 0;
      const uint8_t timesRoot = j > 0 ? QrGaloisMultiply(p[j - 1], root) : 0;
      next[j] = static_cast<uint8_t>(timesX ^ timesRoot);
    }
    p = std::move(next);
  }
  return std::vector<uint8_t>(p.begin() + 1, p.end());
}

QM_NO_COVERAGE std::vector<uint8_t> QrErrorCorrection(std::span<const uint8_t> data, int n) {
  const std::vector<uint8_t> g = QrGeneratorPolynomial(n);
  std::vector<uint8_t> r(static_cast<size_t>(n), 0);
  for (uint8_t d : data) {
    const uint8_t f = d ^ r[0];
    for (int j = 0; j + 1 < n; ++j) r[j] = r[j + 1] ^ QrGaloisMultiply(f, g[j]);
    r[n - 1] = QrGaloisMultiply(f, g[n - 1]);
  }
  return r;
}

std::vector<uint8_t> QrInterleave(std::span<const uint8_t> data, int version, QrLevel level) {
  const QrBlockLayout& layout = QrVersionTable(version).levels[static_cast<int>(level)];
  const int blocks = layout.group1Blocks + layout.group2Blocks;
  std::vector<std::span<const uint8_t>> blockData;
  std::vector<std::vector<uint8_t>> blockEc;
  size_t at = 0;
  for (int b = 0; b < blocks; ++b) {
    const size_t length = b < layout.group1Blocks ? layout.group1Data : layout.group2Data;
    blockData.push_back(data.subspan(at, length));
    blockEc.push_back(QrErrorCorrection(blockData.back(), layout.ecPerBlock));
    at += length;
  }
  std::vector<uint8_t> out;
  out.reserve(static_cast<size_t>(QrVersionTable(version).totalCodewords));
  const size_t longest = layout.group2Blocks > 0 ? layout.group2Data : layout.group1Data;
  for (size_t i = 0; i < longest; ++i) {
    for (const auto& block : blockData) {
      if (i < block.size()) out.push_back(block[i]);
    }
  }
  for (int i = 0; i < layout.ecPerBlock; ++i) {
    for (const auto& ec : blockEc) out.push_back(ec[i]);
  }
  return out;
}

}  // namespace qm
