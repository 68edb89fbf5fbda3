// SPDX-License-Identifier: Apache-2.0
// GS1 data in brackets: the element string and text it gives, and every
// rule that refuses it, each refusal naming the identifier and the rule.
#include <gtest/gtest.h>

#include <string>

#include "gs1/gs1.h"

namespace qm::gs1 {
namespace {

// The refusal, checking that a refused input leaves nothing behind.
std::string Refusal(const std::string& input) {
  ElementString out;
  // Filled beforehand so that the check below means something: had data started empty, a parser
  // that never cleared it would pass too. The fields and the text start empty, so for them the
  // check shows that nothing read before the error is left over.
  out.data = "stale";
  std::string refusal = ParseBracketed(input, out);
  if (!refusal.empty()) {
    // EXPECT and not ASSERT, so the refusal is still returned and the caller can compare its
    // wording.
    EXPECT_TRUE(out.fields.empty() && out.data.empty() && out.text.empty()) << input;
  }
  return refusal;
}

// Separators follow variable-length values that are not last, wherever the
// next identifier is of predefined length or not.
TEST(Gs1Parse, ElementStringAndText) {
  // The input as typed and the element string that goes into the symbol, with 0x1D as the
  // separator.
  struct Case {
    std::string input;
    std::string data;
  };
  // (10)ABC123 gets a separator when (17) follows and none when it comes last. (17) and (3103)
  // have a predefined length and get none wherever they stand. A serial of 20 characters, the
  // longest allowed, still gets one, since its identifier counts and not its actual length. The
  // literals are broken after \x1D because a hex escape takes in every hex digit that follows: in
  // one piece, the 17 would become part of it.
  const Case cases[] = {
      {"(00)106141411234567897", "00106141411234567897"},
      {"(01)09501101530003(17)250630(10)ABC123",
       "0109501101530003172506301"
       "0ABC123"},
      {"(01)09501101530003(10)ABC123(17)250630",
       "010950110153000310ABC123\x1D"
       "17250630"},
      {"(01)09501101530003(21)12345678901234567890(10)ABCDEFGHIJKLMNOPQRST",
       "01095011015300032112345678901234567890\x1D"
       "10ABCDEFGHIJKLMNOPQRST"},
      {"(01)09501101530003(3103)000125(15)251231", "0109501101530003310300012515251231"},
      {"(01)09501101530003(21)A(3103)000125",
       "010950110153000321A\x1D"
       "3103000125"},
      // Every character of the 82-character set but the bracket.
      {"(01)09501101530003(91)!\"%&')*+,-./:;<=>?_az", "010950110153000391!\"%&')*+,-./:;<=>?_az"},
      {"(01)09501101530003(10)A\\(B)", "010950110153000310A(B)"},
      // An identical repetition is allowed.
      {"(01)09501101530003(10)X(01)09501101530003",
       "010950110153000310X\x1D"
       "0109501101530003"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.input);
    ElementString out;
    ASSERT_EQ(ParseBracketed(c.input, out), "");
    EXPECT_EQ(out.data, c.data);
  }
  ElementString out;
  // The backslash marks the opening bracket as data instead of the start of an identifier. The
  // closing one needs no mark. The backslash itself shows up neither in the text nor in the value.
  ASSERT_EQ(ParseBracketed("(01)09501101530003(10)A\\(B)", out), "");
  EXPECT_EQ(out.text, "(01)09501101530003(10)A(B)");
  // Guards the index below, as reading fields[1] of a shorter vector would be undefined.
  ASSERT_EQ(out.fields.size(), 2u);
  // The identifier is a C string, so STREQ compares its characters; EXPECT_EQ would compare
  // pointers.
  EXPECT_STREQ(out.fields[1].entry->ai, "10");
  EXPECT_EQ(out.fields[1].value, "A(B)");
}

TEST(Gs1Parse, Mod10CheckDigit) {
  // The weights 3 and 1 alternate from the right, starting with 3. Here the products add up to 47,
  // and 3 is missing to 50.
  EXPECT_EQ(Mod10CheckDigit("0950110153000"), 3);
  // The products add up to 143, so 7 brings them to 150.
  EXPECT_EQ(Mod10CheckDigit("10614141123456789"), 7);
  EXPECT_EQ(Mod10CheckDigit("629104150021"), 3);
  // With no digits the sum is 0, already a multiple of ten, so the result has to be 0 and not 10.
  EXPECT_EQ(Mod10CheckDigit(""), 0);
}

// One case per rule: the syntax, the length, each character set, each
// content check, and the associations between identifiers.
TEST(Gs1Parse, Refusals) {
  // Each is valid on its own. They stand in front of identifiers that are refused without a
  // companion, as (10)ABC alone is near the end of the table.
  const std::string gtin = "(01)09501101530003";
  const std::string sscc = "(00)106141411234567897";
  // The refusal is compared as a whole, so any change to the wording of a message has to be made
  // here too.
  struct Case {
    std::string input;
    std::string refusal;
  };
  // Positions count from 1 within the value: in AB~C the tilde is at 3. Printable characters are
  // quoted, while others, the space included, are given as a hex byte. In (8006)095011015300030302
  // the item number is followed by piece 03 of 02. The year 2100 is no leap year, so 21000229 does
  // not exist. In the last row 09501101530010 has a correct check digit (50 gives 0), so only the
  // second, different value for (01) is at fault.
  const Case cases[] = {
      {"0109501101530003",
       "GS1 data starts with an Application Identifier in brackets, such as (01)"},
      {"(01", "no ')' after (01"},
      {gtin + "(", "no ')' after ("},
      {"(0A)1", "(0A): unknown Application Identifier"},
      {"(999)1", "(999): unknown Application Identifier"},
      {"()1", "(): unknown Application Identifier"},
      {"(01)(10)A", "(01): no data"},
      {"(01)0950110153000", "(01): length 13, should be 14"},
      {"(01)095011015300031", "(01): length 15, should be 14"},
      {gtin + "(10)ABCDEFGHIJKLMNOPQRSTU", "(10): length 21, at most 20"},
      {gtin + "(8008)2501011", "(8008): length 7, should be 8 to 12"},
      {"(01)0950110153000A", "(01): 'A' at position 14 is not a digit"},
      {gtin + "(10)AB~C", "(10): '~' at position 3 is not one of the GS1 characters"},
      {gtin + "(10)A B", "(10): byte 0x20 at position 2 is not one of the GS1 characters"},
      {gtin + "(10)A\xE9", "(10): byte 0xE9 at position 2 is not one of the GS1 characters"},
      {gtin + "(10)A\x1D"
              "B",
       "(10): byte 0x1D at position 2 is not one of the GS1 characters"},
      {"(8010)AB-c", "(8010): 'c' at position 4 is not one of # - / 0-9 A-Z"},
      {"(8030)ab!c", "(8030): '!' at position 3 is not a base64url character"},
      {"(8030)ab=c", "(8030): '=' at position 3 is not a base64url character"},
      {"(01)09501101530004", "(01): check digit should be 3"},
      {"(00)106141411234567890", "(00): check digit should be 7"},
      {"(8013)1987654Ad4X4bL5ttr2310c2L", "(8013): check characters should be 2K"},
      {gtin + "(17)251330", "(17): month 13"},
      {gtin + "(17)250031", "(17): month 00"},
      {gtin + "(17)230229", "(17): day 29 does not exist in month 02"},
      {gtin + "(11)250431", "(11): day 31 does not exist in month 04"},
      {gtin + "(7006)250100", "(7006): day 00"},
      {"(8018)106141411234567897(7250)21000229", "(7250): day 29 does not exist in month 02"},
      {gtin + "(7003)2501012460", "(7003): hour 24"},
      {gtin + "(7003)2501012360", "(7003): minute 60"},
      {gtin + "(8008)2501012560", "(8008): hour 25"},
      {gtin + "(8008)2501011260", "(8008): minute 60"},
      {gtin + "(8008)250101125960", "(8008): second 60"},
      {gtin + "(422)999", "(422): 999 is not an ISO 3166 country code"},
      {gtin + "(7030)998ABC", "(7030): 998 is not an ISO 3166 country code"},
      {sscc + "(4307)XX", "(4307): XX is not an ISO 3166 country code"},
      {"(8020)A(415)5412345678908(3912)000100", "(3912): 000 is not an ISO 4217 currency code"},
      {gtin + "(8001)00000123400111", "(8001): 0000 must not be zero"},
      {gtin + "(8001)01000123400121", "(8001): winding 2 must be 0, 1 or 9"},
      {"(8003)10950110153007", "(8003): 1 must be 0"},
      {sscc + "(4321)2", "(4321): 2 must be 0 or 1"},
      {"(8006)095011015300030302", "(8006): piece 03 of 02 is not a piece of the total"},
      {"(8006)095011015300030002", "(8006): piece 00 of 02 is not a piece of the total"},
      {sscc + "(4330)001234+", "(4330): '+' must be a hyphen"},
      {"(8010)AB(8011)0123", "(8011): 0123 must not start with 0"},
      {gtin + "(8014)332", "(8014): needs a character that is not a digit"},
      {sscc + "(4309)18000000010000000000", "(4309): latitude 1800000001 above 1800000000"},
      {sscc + "(4309)00000000003600000001", "(4309): longitude 3600000001 above 3600000000"},
      {"(8018)106141411234567897(7252)3", "(7252): sex 3 must be 0, 1, 2 or 9"},
      {"(8018)106141411234567897(7259)A(7258)3/2",
       "(7258): 3/2 is not a position and a count such as 1/2"},
      {sscc + "(4300)AB%4G", "(4300): '%' at position 3 is not followed by two hex digits"},
      {"(7040)1AB!", "(7040): '!' is not an importer index"},
      {"(415)5412345678908(8007)GB83WEST12345698765432", "(8007): IBAN check digits should be 82"},
      {"(415)5412345678908(8007)G1",
       "(8007): an IBAN starts with two capital letters and two digits"},
      {"(415)5412345678908(8007)GB82west12345698765432",
       "(8007): an IBAN has only digits and capital letters"},
      {"(10)ABC", "(10) needs (01), (02), (03), (8006) or (8026)"},
      {gtin + "(250)X", "(250) needs (01) and (21), (03) and (21) or (8006) and (21)"},
      {gtin + "(3920)100",
       "(3920) needs (01) and (30), (01) and (31nn), (01) and (32nn), "
       "(01) and (35nn) or (01) and (36nn)"},
      {gtin + "(02)09501101530003", "(02) cannot be used with (01)"},
      {gtin + "(3103)000125(3102)001250", "(3103) cannot be used with (3102)"},
      {gtin + "(10)A(01)09501101530010", "(01) appears twice with different values"},
  };
  for (const Case& c : cases) {
    // EXPECT lets the loop go on, so one run reports every row that differs. Refusal also checks
    // for each row that the output was cleared.
    EXPECT_EQ(Refusal(c.input), c.refusal) << c.input;
  }
}

// Values that pass the content checks at their edges.
TEST(Gs1Parse, ContentChecksAtTheirEdges) {
  const std::string gtin = "(01)09501101530003";
  const std::string sscc = "(00)106141411234567897";
  // Many of these are the neighbours of a refused value above. Day 00 passes for (17) but not for
  // (7006), and 999 passes for (7030) but not for (422). Piece 02 of 02 passes where 03 of 02 does
  // not, and the latitude 1800000000 is exactly the limit. (3103) satisfies the need of (3920) for
  // an identifier of the form 31nn.
  const std::string accepted[] = {
      gtin + "(17)240229",                       // a leap year
      gtin + "(17)251200",                       // day 00 where the rule allows it
      "(8018)106141411234567897(7250)20000229",  // 2000 was a leap year
      gtin + "(7003)2512312359",
      gtin + "(7030)999ABC",  // 999 where the rule adds it to the countries
      gtin + "(422)276",
      sscc + "(4307)DE",
      "(8020)A(415)5412345678908(3912)978100",
      gtin + "(8001)01000123400191",
      "(8006)095011015300030202",
      sscc + "(4330)001234-",
      sscc + "(4330)001234",  // the optional sign left out
      "(8010)AB(8011)0",
      "(8013)1987654Ad4X4bL5ttr2310c2K",
      sscc + "(4309)18000000003600000000",
      sscc + "(4300)AB%4f%20",
      "(7040)1AB_",
      "(8020)A(415)5412345678908(8007)GB82WEST12345698765432",
      sscc + "(8030)ab-_09==",
      gtin + "(21)5(250)X",
      gtin + "(3920)100(30)5",
      gtin + "(3920)100(3103)000125",
  };
  for (const std::string& input : accepted) {
    // Empty means accepted. Should a value be refused, the failure shows the rule that did it
    // along with the input.
    EXPECT_EQ(Refusal(input), "") << input;
  }
}

TEST(Gs1Parse, RefusesOverlongInputBeforeLookingAtIt) {
  // The four characters of (91) put the input 4 bytes over the limit. The value is also far too
  // long for (91), so this message shows that the total size is checked before any identifier is
  // read.
  EXPECT_EQ(Refusal("(91)" + std::string(kMaxInputBytes, 'A')),
            "GS1 data of more than 4096 characters");
}

// The generated table: sorted for the lookup, ranges spread out, every
// entry with components that fit its arrays.
TEST(Gs1Table, LooksUpEveryEntry) {
  // Looks up every entry by its own identifier and compares addresses, not contents. An entry out
  // of order that the search misses fails here, and so does a duplicate, as FindAi can return only
  // one of the two.
  for (size_t i = 0; i < kAiTableSize; ++i) {
    EXPECT_EQ(FindAi(kAiTable[i].ai), &kAiTable[i]) << kAiTable[i].ai;
    // An entry without components would describe no value at all.
    EXPECT_GE(kAiTable[i].componentCount, 1) << kAiTable[i].ai;
  }
  // A lookup that finds nothing gives a null pointer, so this has to stop the test before the
  // entry is read.
  ASSERT_NE(FindAi("3105"), nullptr);
  EXPECT_TRUE(FindAi("3105")->predefinedLength);
  // The range 310n ends at 3105, so the next number must be unknown even though it shares the
  // first three digits.
  EXPECT_EQ(FindAi("3106"), nullptr);
  ASSERT_NE(FindAi("99"), nullptr);
  // This flag decides about separators: a value of (99) needs one when another identifier follows,
  // a value of (3105) does not.
  EXPECT_FALSE(FindAi("99")->predefinedLength);
  // Only whole identifiers match. 9 is merely the beginning of known ones such as 99, and 010 is
  // the known 01 with a digit too many.
  EXPECT_EQ(FindAi("9"), nullptr);
  EXPECT_EQ(FindAi("010"), nullptr);
}

}  // namespace
}  // namespace qm::gs1
