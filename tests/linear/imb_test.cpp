// SPDX-License-Identifier: Apache-2.0
#include "linear/imb.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdio>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "tests/linear/linear_symbol_fixture.h"

namespace qm::test {
namespace {

__extension__ typedef unsigned __int128 Uint128;

using linear_symbol::Record;
using linear_symbol::Symbol;

// The reader's own copy of the bar table: for bars 1 to 65, the character
// and bit of the descender, then of the ascender.
constexpr const char* kBarTable =
    "H2E3 B10A0 J12C8 F5G11 I9D1 A1F12 C5B8 E4J11 G3I10 D9H6 F11B4 I5C12 J10A2 H1G7 D6E9 A3I6 "
    "G4C7 B1J9 H10F2 E0D8 G2A4 I11B0 J8D12 C6H7 F1E10 B12G9 H3I0 F8J7 E6C10 D4A5 I4F7 H11B9 "
    "G0J6 A6E8 C1D2 F9I12 E11G1 J5H4 D3B2 A7C0 B3E1 G10D5 I7J4 C11F6 A8H12 E2I1 F10D0 J3A9 "
    "G5C4 H8B7 F0E5 C3A10 G12J2 D11B6 I8H9 F4A11 B5C2 J1E12 I3G6 H0D7 E7H5 A12B11 C9J0 G8F3 "
    "D10I2";

struct BarSource {
  int descender, descenderBit, ascender, ascenderBit;
};

std::vector<BarSource> BarTable() {
  std::vector<BarSource> out;
  const char* p = kBarTable;
  while (*p != '\0') {
    BarSource b{};
    int used = 0;
    char d = 0, a = 0;
    std::sscanf(p, "%c%d%c%d%n", &d, &b.descenderBit, &a, &b.ascenderBit, &used);
    b.descender = d - 'A';
    b.ascender = a - 'A';
    out.push_back(b);
    p += used;
    while (*p == ' ') ++p;
  }
  return out;
}

// The n-of-13 characters in codeword order, built by the stated rule.
std::vector<int> Characters(int bits, int size) {
  std::vector<int> table(static_cast<size_t>(size), -1);
  int low = 0, high = size - 1;
  for (int v = 0; v < 8192; ++v) {
    if (std::popcount(static_cast<unsigned>(v)) != bits) continue;
    int r = 0;
    for (int b = 0; b < 13; ++b) r |= ((v >> b) & 1) << (12 - b);
    if (r < v) continue;
    if (r == v) {
      table[static_cast<size_t>(high--)] = v;
    } else {
      table[static_cast<size_t>(low++)] = v;
      table[static_cast<size_t>(low++)] = r;
    }
  }
  return table;
}

// The CRC of the table: 11 bits, generator 0xF35, start 0x7FF, over the
// 102 bits of the value from the most significant.
int Crc(Uint128 value) {
  int crc = 0x7FF;
  for (int bit = 101; bit >= 0; --bit) {
    const int data = static_cast<int>((value >> bit) & 1);
    const bool top = (((crc >> 10) & 1) ^ data) != 0;
    crc = (crc << 1) & 0x7FF;
    if (top) crc ^= 0xF35 & 0x7FF;
  }
  return crc;
}

struct ImbFields {
  std::string barcodeId, serviceType, mailerId, serial, routing;
  std::string All() const { return barcodeId + serviceType + mailerId + serial + routing; }
};

std::string Digits(Uint128 v, int count) {
  std::string s(static_cast<size_t>(count), '0');
  for (int i = count - 1; i >= 0; --i) {
    s[static_cast<size_t>(i)] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return s;
}

// Reads 65 bar states back to the fields: bar states to characters,
// characters (inverted ones marking FCS bits) to codewords, codewords to
// the value, the CRC checked, the value to the fields. Nothing when any
// step finds what no encoder makes.
std::optional<ImbFields> ReadImb(const std::string& bars) {
  if (bars.size() != 65) return std::nullopt;
  const std::vector<BarSource> table = BarTable();
  if (table.size() != 65) return std::nullopt;
  std::array<int, 10> characters{};
  for (size_t i = 0; i < 65; ++i) {
    const char s = bars[i];
    if (s == 'F' || s == 'D') characters[table[i].descender] |= 1 << table[i].descenderBit;
    if (s == 'F' || s == 'A') characters[table[i].ascender] |= 1 << table[i].ascenderBit;
  }
  const std::vector<int> five = Characters(5, 1287);
  const std::vector<int> two = Characters(2, 78);
  int fcs = 0;
  std::array<int, 10> codewords{};
  for (int i = 0; i < 10; ++i) {
    int c = characters[static_cast<size_t>(i)];
    const int set = std::popcount(static_cast<unsigned>(c));
    if (set == 8 || set == 11) {
      fcs |= 1 << i;
      c = ~c & 0x1FFF;
    } else if (set != 5 && set != 2) {
      return std::nullopt;
    }
    const std::vector<int>& t = std::popcount(static_cast<unsigned>(c)) == 5 ? five : two;
    int at = -1;
    for (size_t k = 0; k < t.size(); ++k) {
      if (t[k] == c) at = static_cast<int>(k);
    }
    if (at < 0) return std::nullopt;
    codewords[static_cast<size_t>(i)] = &t == &five ? at : 1287 + at;
  }
  if (codewords[9] % 2 != 0 || codewords[9] / 2 >= 636) return std::nullopt;
  codewords[9] /= 2;
  if (codewords[0] >= 659) {
    fcs |= 1 << 10;
    codewords[0] -= 659;
  }
  if (codewords[0] >= 659) return std::nullopt;
  Uint128 v = static_cast<Uint128>(codewords[0]);
  for (int i = 1; i <= 8; ++i)
    v = v * 1365 + static_cast<Uint128>(codewords[static_cast<size_t>(i)]);
  v = v * 636 + static_cast<Uint128>(codewords[9]);
  if (Crc(v) != fcs) return std::nullopt;

  std::string tracking(20, '0');
  for (int i = 19; i >= 2; --i) {
    tracking[static_cast<size_t>(i)] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  tracking[1] = static_cast<char>('0' + static_cast<int>(v % 5));
  v /= 5;
  tracking[0] = static_cast<char>('0' + static_cast<int>(v % 10));
  v /= 10;
  ImbFields f;
  if (v == 0) {
    f.routing = "";
  } else if (v <= 100000) {
    f.routing = Digits(v - 1, 5);
  } else if (v <= 1000100000) {
    f.routing = Digits(v - 100001, 9);
  } else {
    f.routing = Digits(v - 1000100001, 11);
  }
  const size_t mailer = tracking[5] == '9' ? 9 : 6;
  f.barcodeId = tracking.substr(0, 2);
  f.serviceType = tracking.substr(2, 3);
  f.mailerId = tracking.substr(5, mailer);
  f.serial = tracking.substr(5 + mailer);
  return f;
}

// The bar states of recorded fills: a bar reaching the top of the tallest
// has an ascender, one reaching its bottom a descender; every bar covers
// the tracker band in the middle.
std::optional<std::string> BarStates(const std::vector<RecordingSurface::Fill>& fills) {
  if (fills.empty()) return std::nullopt;
  float top = fills[0].y, bottom = fills[0].y + fills[0].height;
  for (const auto& f : fills) {
    top = std::min(top, f.y);
    bottom = std::max(bottom, f.y + f.height);
  }
  std::string out;
  for (const auto& f : fills) {
    const bool up = std::abs(f.y - top) < 1e-3f;
    const bool down = std::abs(f.y + f.height - bottom) < 1e-3f;
    out += up ? (down ? 'F' : 'A') : (down ? 'D' : 'T');
  }
  return out;
}

std::string Hex(const std::array<uint8_t, 13>& bytes) {
  std::string s = "0x";
  char b[3];
  for (uint8_t v : bytes) {
    std::snprintf(b, sizeof b, "%02X", v);
    s += b;
  }
  return s;
}

Symbol Imb(const std::string& data) {
  Symbol s;
  s.codeType = kIntelligentMail;
  s.data = data;
  s.showChecksum = false;
  return s;
}

// The worked examples of the standard for tracking code
// 01234567094987654321: the binary data and FCS for each routing length,
// and the codewords of the longest before J is doubled.
TEST(IntelligentMail, WorkedExamplesOfBinaryDataAndCrc) {
  struct Case {
    std::string routing, binary;
    uint16_t fcs;
  };
  const Case cases[] = {
      {"", "0x00000000001122103B5C2004B1", 0x051},
      {"01234", "0x0000000D138A87BAB5CF3804B1", 0x065},
      {"012345678", "0x000202BDC097711204D21804B1", 0x606},
      {"01234567891", "0x016907B2A24ABC16A2E5C004B1", 0x751},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.routing);
    std::string why;
    auto e = EncodeIntelligentMailData("01234567094987654321" + c.routing, why);
    ASSERT_TRUE(e) << why;
    EXPECT_EQ(Hex(e->binary), c.binary);
    EXPECT_EQ(e->fcs, c.fcs);
  }
  std::string why;
  auto e = EncodeIntelligentMailData("0123456709498765432101234567891", why);
  ASSERT_TRUE(e);
  const std::array<uint16_t, 10> codewords = {14, 787, 607, 1022, 861, 19, 816, 1294, 35, 301};
  EXPECT_EQ(e->codewords, codewords);
}

// Whole symbols: the table's end-to-end example, and the worked examples of
// the standard for tracking code 01234567094987654321 at each routing
// length. The last one by hand from the codewords above: J = 301 doubles to
// 602, FCS 0x751 has bit 10 set, so A = 14 + 659 = 673; characters A, E, G,
// I and J (FCS bits 0, 4, 6, 8, 9 of 0x751 = 111 0101 0001) are inverted.
TEST(IntelligentMail, BarsOfTheWorkedExamples) {
  struct Case {
    std::string data, bars;
  };
  const Case cases[] = {
      {"2327059283148203124096713024817",
       "DDADATADTAATDTTTDFDTTFTFFADTFTDFTATAAFTTFATDAATATDATATFADAADDTFDT"},
      {"01234567094987654321", "ATTFATTDTTADTAATTDTDTATTDAFDDFADFDFTFFFFFTATFAAAATDFFTDAADFTFDTDT"},
      {"0123456709498765432101234",
       "DTTAFADDTTFTDTFTFDTDDADADAFADFATDDFTAAAFDTTADFAAATDFDTDFADDDTDFFT"},
      {"01234567094987654321012345678",
       "ADFTTAFDTTTTFATTADTAAATFTFTATDAAAFDDADATATDTDTTDFDTDATADADTDFFTFA"},
      {"0123456709498765432101234567891",
       "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    std::string why;
    auto e = EncodeIntelligentMailData(c.data, why);
    ASSERT_TRUE(e) << why;
    EXPECT_EQ(e->bars, c.bars);
    auto read = ReadImb(c.bars);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->All(), c.data);
  }
}

TEST(IntelligentMail, CharacterTableEnds) {
  // First, last and palindrome places of both tables.
  EXPECT_EQ(ImbCharacter(0), 31);
  EXPECT_EQ(ImbCharacter(1), 7936);
  EXPECT_EQ(ImbCharacter(1287), 3);
  EXPECT_EQ(ImbCharacter(1288), 6144);
  EXPECT_EQ(ImbCharacter(700), 1557);
  EXPECT_EQ(ImbCharacter(1271), 6275);  // the last pair
  EXPECT_EQ(ImbCharacter(1272), 6211);  // the first palindrome
  EXPECT_EQ(ImbCharacter(1286), 496);
  EXPECT_EQ(ImbCharacter(1358), 4098);
  EXPECT_EQ(ImbCharacter(1359), 4097);
  EXPECT_EQ(ImbCharacter(1362), 520);
  EXPECT_EQ(ImbCharacter(1364), 160);
}

TEST(IntelligentMail, RefusesWithTheRule) {
  struct Case {
    std::string data, message;
  };
  const Case cases[] = {
      {"0123456709498765432",
       "Intelligent Mail takes a 20-digit tracking code and a routing ZIP of 0, 5, 9 or 11 digits "
       "(20, 25, 29 or 31 digits in all), not 19"},
      {"012345670949876543210123",
       "Intelligent Mail takes a 20-digit tracking code and a routing ZIP of 0, 5, 9 or 11 digits "
       "(20, 25, 29 or 31 digits in all), not 24"},
      {"01234567094987654321012345678912",
       "Intelligent Mail takes a 20-digit tracking code and a routing ZIP of 0, 5, 9 or 11 digits "
       "(20, 25, 29 or 31 digits in all), not 32"},
      {"05234567094987654321", "the barcode ID's second digit must be 0 to 4, not 5"},
      {"09234567094987654321", "the barcode ID's second digit must be 0 to 4, not 9"},
      {"0123456709498765432A", "Intelligent Mail takes digits only"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.data);
    Symbol s = Imb(c.data);
    s.showText = true;
    auto r = Record(s);
    EXPECT_EQ(r.drawn, 0);
    EXPECT_TRUE(r.surface.fills.empty());
    EXPECT_TRUE(r.surface.texts.empty());
    EXPECT_EQ(renderTarget.refusal.detail, c.message);
  }
}

// The postal sizes whatever the page's module and bar height: 0.020 in
// bars at 22 a inch, tracker 0.048 in, full bar 0.145 in.
TEST(IntelligentMail, DrawsThePostalSizes) {
  for (int dpi : {300, 600, 1200}) {
    SCOPED_TRACE(dpi);
    Symbol s = Imb("0123456709498765432101234567891");
    s.moduleWidth = 10;
    s.moduleHeight = 500;
    auto r = Record(s, dpi);
    ASSERT_EQ(r.drawn, 1);
    ASSERT_EQ(r.surface.fills.size(), 65u);
    const float inch = static_cast<float>(dpi);
    float full = 0, tracker = 1e9f;
    for (size_t i = 0; i < 65; ++i) {
      const auto& f = r.surface.fills[i];
      EXPECT_FLOAT_EQ(f.width, 0.020f * inch);
      EXPECT_NEAR(f.x, static_cast<float>(i) * inch / 22.0f, 1e-3f * inch);
      full = std::max(full, f.height);
      tracker = std::min(tracker, f.height);
    }
    EXPECT_NEAR(full / inch, 0.145, 1e-6);
    EXPECT_NEAR(tracker / inch, 0.048, 1e-6);
    EXPECT_EQ(r.width, static_cast<int32_t>(64.0f * inch / 22.0f + 0.020f * inch));
    EXPECT_EQ(r.height, static_cast<int32_t>(full));
    // 2.9 to 3.0 inches long, inside the postal 2.667 to 3.225.
    EXPECT_GT(r.width / inch, 2.9);
    EXPECT_LT(r.width / inch, 3.0);
    EXPECT_EQ(BarStates(r.surface.fills),
              "AADTFFDFTDADTAADAATFDTDDAAADDTDTTDAFADADDDTFFFDDTTTADFAAADFTDAADA");
  }
}

// The digits by field: barcode ID, service type, mailer ID (6 digits, or 9
// after a leading 9), serial number, routing ZIP when there is one.
TEST(IntelligentMail, TextIsTheFieldsAndOptional) {
  struct Case {
    std::string data;
    std::u16string text;
  };
  const Case cases[] = {
      {"01234567094987654321", u"01 234 567094 987654321"},
      {"0123456709498765432101234", u"01 234 567094 987654321 01234"},
      {"0123497709498765432101234567891", u"01 234 977094987 654321 01234567891"},
  };
  for (const Case& c : cases) {
    Symbol s = Imb(c.data);
    s.showText = true;
    auto r = Record(s);
    ASSERT_EQ(r.drawn, 1);
    ASSERT_EQ(r.surface.texts.size(), 1u);
    EXPECT_EQ(r.surface.texts[0].text, c.text);
  }
  Symbol s = Imb("0123456709498765432101234567891");
  s.showText = true;
  auto r = Record(s);
  EXPECT_GT(r.height, static_cast<int32_t>(0.145f * 300));
  s.showText = false;
  r = Record(s);
  EXPECT_TRUE(r.surface.texts.empty());
}

// Quiet zones of 1/8 in left and right and 0.028 in above and below, when
// the output asks for them.
TEST(IntelligentMail, QuietZones) {
  Symbol s = Imb("01234567094987654321");
  linear_symbol::Apply(s);
  outputSettings.quietZones = 1;
  RecordingSurface surface;
  ASSERT_EQ(RecordActive(surface, 600), 1);
  outputSettings.quietZones = 0;
  EXPECT_NEAR(renderTarget.quiet.left, 75.0f, 1e-3f);
  EXPECT_NEAR(renderTarget.quiet.right, 75.0f, 1e-3f);
  EXPECT_NEAR(renderTarget.quiet.top, 16.8f, 1e-3f);
  EXPECT_NEAR(renderTarget.quiet.bottom, 16.8f, 1e-3f);
}

// Every field of random data comes back through the reader, with a mailer
// ID of 6 digits or, after a leading 9, of 9; at every routing length and
// with whole-dot bars too.
TEST(IntelligentMail, RoundTripThroughTheReader) {
  std::mt19937 random(3200);
  for (int round = 0; round < 200; ++round) {
    std::string data = linear_symbol::RandomText(random, "0123456789", 1);
    data += linear_symbol::RandomText(random, "01234", 1);
    data += linear_symbol::RandomText(random, "0123456789", 3);  // service type
    const bool longMailer = round % 2 == 1;
    data += longMailer ? "9" + linear_symbol::RandomText(random, "0123456789", 8)
                       : linear_symbol::RandomText(random, "012345678", 1) +
                             linear_symbol::RandomText(random, "0123456789", 5);
    data += linear_symbol::RandomText(random, "0123456789", longMailer ? 6 : 9);
    const size_t routing[] = {0, 5, 9, 11};
    data += linear_symbol::RandomText(random, "0123456789", routing[round % 4]);
    SCOPED_TRACE(data);
    linear_symbol::Apply(Imb(data));
    outputSettings.snapToDots = round % 3 == 0 ? 1 : 0;
    RecordingSurface surface;
    const int dpi = round % 5 == 0 ? 203 : 300;
    ASSERT_EQ(RecordActive(surface, dpi), 1);
    outputSettings.snapToDots = 0;
    auto bars = BarStates(surface.fills);
    ASSERT_TRUE(bars);
    auto read = ReadImb(*bars);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->barcodeId, data.substr(0, 2));
    EXPECT_EQ(read->serviceType, data.substr(2, 3));
    EXPECT_EQ(read->mailerId, data.substr(5, longMailer ? 9 : 6));
    EXPECT_EQ(read->serial, data.substr(longMailer ? 14 : 11, longMailer ? 6 : 9));
    EXPECT_EQ(read->routing, data.substr(20));
  }
}

}  // namespace
}  // namespace qm::test
