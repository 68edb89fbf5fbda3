// SPDX-License-Identifier: Apache-2.0
// GS1 Digital Link: bracketed data to the link, a typed link checked, and
// QR Code and Data Matrix holding the link as plain data.
#include "gs1/digital_link.h"

#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QImage>
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/recording_surface.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "tests/support/decoders.h"
#include "tests/support/images.h"

namespace qm {
namespace {

// Bracketed data and the link it must become. The rows serve the conversion test and the symbol
// test alike, so a row added here is also drawn as a QR Code and as two kinds of Data Matrix.
struct LinkCase {
  const char* what;
  std::string bracketed;
  std::string domain;  // empty: the default
  std::string uri;
};

// In the second row the data is typed as 01, 17, 21, 10. The qualifiers go into the path as 10
// then 21, and 17, which is no qualifier of 01, goes into the query. In the third row 3103 and 17
// stand in the query in the order they were typed.
const std::vector<LinkCase>& LinkCases() {
  // Built once, on the first call; the returned reference stays valid for the rest of the program.
  static const std::vector<LinkCase> cases = {
      {"GTIN alone", "(01)09501101530003", "", "https://id.gs1.org/01/09501101530003"},
      {"qualifiers put in path order, the expiry in the query",
       "(01)09501101530003(17)250630(21)XYZ(10)ABC123", "",
       "https://id.gs1.org/01/09501101530003/10/ABC123/21/XYZ?17=250630"},
      {"every GTIN qualifier and two attributes",
       "(01)09501101530003(3103)000195(21)S1(22)2A(10)B7(17)250630", "",
       "https://id.gs1.org/01/09501101530003/22/2A/10/B7/21/S1?3103=000195&17=250630"},
      {"GTIN's other qualifier sequence", "(01)09501101530003(235)TPX9", "",
       "https://id.gs1.org/01/09501101530003/235/TPX9"},
      {"SSCC, no qualifier", "(00)106141411234567897(400)PO-77", "",
       "https://id.gs1.org/00/106141411234567897?400=PO-77"},
      {"GLN with its extension", "(414)9521234500001(254)A1", "",
       "https://id.gs1.org/414/9521234500001/254/A1"},
      {"GIAI", "(8004)9501101530ABC", "", "https://id.gs1.org/8004/9501101530ABC"},
      {"GIAI with its UIC extension", "(8004)9501101530ABC(7040)1A2B", "",
       "https://id.gs1.org/8004/9501101530ABC/7040/1A2B"},
      {"/ ? % and ( encoded, unreserved kept", "(01)09501101530003(10)A/B?C%D(21)x\\(y-._z", "",
       "https://id.gs1.org/01/09501101530003/10/A%2FB%3FC%25D/21/x%28y-._z"},
      {"a domain of one's own, its trailing slash dropped", "(01)09501101530003(10)L1",
       "https://example.com/", "https://example.com/01/09501101530003/10/L1"},
  };
  return cases;
}

// The identifiers and values, sorted, so that data and link compare
// whatever their order.
std::vector<std::pair<std::string, std::string>> Pairs(const gs1::ElementString& element) {
  std::vector<std::pair<std::string, std::string>> pairs;
  // The identifier is copied into a std::string, so sorting and comparing go by its characters and
  // not by the address of the table entry.
  for (const gs1::Field& f : element.fields) pairs.emplace_back(f.entry->ai, f.value);
  // For the row typed as 01, 17, 21, 10 the link is parsed as 01, 10, 21, 17; both sort to 01, 10,
  // 17, 21.
  std::sort(pairs.begin(), pairs.end());
  return pairs;
}

// Each row is checked in three steps: the data gives the expected link, the link parses to the
// same identifiers as the data, and the link typed in place of the data comes back unchanged.
TEST(DigitalLink, BracketedDataBecomesTheLinkAndTheLinkReadsBack) {
  for (const LinkCase& c : LinkCases()) {
    SCOPED_TRACE(c.what);
    gs1::DigitalLinkData made;
    // An empty string means accepted; otherwise the return value is the refusal to show. ASSERT
    // stops here since made holds no link to compare after a refusal.
    ASSERT_EQ(gs1::DigitalLinkFromTyped(c.bracketed, c.domain, made), "");
    EXPECT_EQ(made.uri, c.uri);
    EXPECT_FALSE(made.text.empty());
    // The link typed as data is accepted and holds the same identifiers.
    gs1::ElementString typed;
    gs1::ElementString parsed;
    ASSERT_EQ(gs1::ParseBracketed(c.bracketed, typed), "");
    ASSERT_EQ(gs1::ParseDigitalLink(c.uri, parsed), "");
    // Two separate parsers fill these, one for brackets and one for links, so a value escaped in
    // the link must be decoded to match: A%2FB%3FC%25D has to equal A/B?C%D.
    EXPECT_EQ(Pairs(parsed), Pairs(typed));
    gs1::DigitalLinkData kept;
    ASSERT_EQ(gs1::DigitalLinkFromTyped(c.uri, "", kept), "");
    EXPECT_EQ(kept.uri, c.uri);
  }
}

TEST(DigitalLink, PercentEncodingKeepsOnlyUnreservedCharacters) {
  EXPECT_EQ(gs1::PercentEncode("AZaz09-._~"), "AZaz09-._~");
  // The percent sign is itself encoded, as %25, or reading the link back would take it for the
  // start of an escape. A space becomes %20 and not a plus sign.
  EXPECT_EQ(gs1::PercentEncode("/?#% "), "%2F%3F%23%25%20");
  // Characters such as ! ' ( ) and * are left alone by some URL encoders, but have to be encoded
  // here. The hex digits come out as capitals.
  EXPECT_EQ(gs1::PercentEncode("!\"&'()*+,:;<=>"), "%21%22%26%27%28%29%2A%2B%2C%3A%3B%3C%3D%3E");
  // A typed link's escapes are decoded before the values are checked.
  gs1::ElementString parsed;
  // Escapes are accepted with small hex digits too. The path has to be split before decoding: the
  // slash from %2f belongs to the batch, so there are two fields and not a further path segment.
  ASSERT_EQ(gs1::ParseDigitalLink("https://id.gs1.org/01/09501101530003/10/A%2fB%25", parsed), "");
  ASSERT_EQ(parsed.fields.size(), 2u);
  EXPECT_EQ(parsed.fields[1].value, "A/B%");
}

// A typed link: a path of the resolver's own before the key, the query's
// parameters that are no identifier and a fragment are kept unread; the
// text shows the identifiers in path order, then the query's.
TEST(DigitalLink, TypedLinkWithPrefixAndResolverParameters) {
  const std::string uri =
      "https://example.com/shop/en/01/09501101530003/10/ABC?linkType=gs1:pip&17=250630#top";
  gs1::DigitalLinkData kept;
  ASSERT_EQ(gs1::DigitalLinkFromTyped(uri, "", kept), "");
  // The link is kept character for character, including the parts that were not understood.
  EXPECT_EQ(kept.uri, uri);
  // Neither shop/en, linkType nor top leaves a trace in the text, and 17 is still found although
  // it is the second parameter of the query.
  EXPECT_EQ(kept.text, "(01)09501101530003(10)ABC(17)250630");
}

TEST(DigitalLink, RefusesWithTheRuleBroken) {
  // The message is a piece of the expected refusal, not the whole, so the wording around it may
  // change without breaking a row.
  struct Refusal {
    std::string typed;
    std::string domain;
    std::string message;
  };
  // Most rows are links, but the rules hold for bracketed data as well: 09501101530004 is refused
  // with the same check digit message in both forms. In 2506%3 the escape lacks its second hex
  // digit, and 991340 fails because there is no month 13. The last row is neither a link nor
  // bracketed data.
  const Refusal cases[] = {
      {"https://id.gs1.org/01/09501101530003/21/XYZ/10/ABC", "", "(10) must come before (21)"},
      {"https://id.gs1.org/01/09501101530003/21/XYZ/22/2A", "", "(22) must come before (21)"},
      {"https://id.gs1.org/99/12345", "", "(99) is not a primary key of GS1 Digital Link"},
      {"https://id.gs1.org/shop/item", "", "holds no primary key"},
      {"https://id.gs1.org/01/09501101530004", "", "(01): check digit should be 3"},
      {"(01)09501101530004", "", "(01): check digit should be 3"},
      {"https://id.gs1.org/01/09501101530003/17/250630", "",
       "(17) is not a key qualifier of (01); it belongs in the query"},
      {"https://id.gs1.org/01/09501101530003?10=ABC", "", "(10) qualifies (01)"},
      {"https://id.gs1.org/01/09501101530003/235/X/10/A", "", "(235) and (10) cannot both qualify"},
      {"https://id.gs1.org/01/09501101530003/10/A/10/B", "", "(10) appears twice"},
      {"https://id.gs1.org/01/09501101530003?17=2506%3", "", "(17): a % in the link"},
      {"https://id.gs1.org/01/09501101530003?17=991340", "", "(17)"},
      {"https://id.gs1.org/01/09501101530003/10/A B", "", "printable ASCII"},
      {"(400)PO-77", "", "no primary key"},
      {"(414)9521234500001(8004)9501101530ABC", "", "are both primary keys"},
      {"(01)09501101530003", "ftp://example.com", "domain"},
      {"09501101530003", "", "GS1 data in brackets"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.typed);
    gs1::DigitalLinkData made;
    const std::string refusal = gs1::DigitalLinkFromTyped(c.typed, c.domain, made);
    // If the input were accepted, refusal would be empty and the search would fail, so this line
    // also proves that the input was refused.
    EXPECT_NE(refusal.find(c.message), std::string::npos) << refusal;
    EXPECT_TRUE(made.uri.empty());
  }
}

// The settings are globals shared by the tests of this program, so each test starts from the
// defaults and leaves them behind. TearDown releases the texts of both types, whichever of them
// the test stored, before it resets the rest.
class DigitalLinkSymbols : public ::testing::Test {
 protected:
  void SetUp() override { SetDefaultSettings(); }
  void TearDown() override {
    ReleaseSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength);
    ReleaseSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength);
    SetDefaultSettings();
  }
  static void Select(int16_t codeType, const std::string& data) {
    // The code type sits in linearSettings even for the two matrix symbols; it decides which
    // symbol is the active one that the helpers render.
    linearSettings.codeType = codeType;
    // Any type other than kQrCode is stored as Data Matrix, so a test for a third type needs a
    // branch of its own.
    if (codeType == kQrCode) {
      StoreSymbolText(qrCodeSettings.data, qrCodeSettings.dataLength, FromAnsi(data));
      qrCodeSettings.gs1DigitalLink = 1;
    } else {
      StoreSymbolText(dataMatrixSettings.data, dataMatrixSettings.dataLength, FromAnsi(data));
      dataMatrixSettings.gs1DigitalLink = 1;
    }
  }
};

// zxing-cpp reads the link as plain text: no GS1 symbology identifier.
TEST_F(DigitalLinkSymbols, QrCodeAndDataMatrixHoldTheLinkAsPlainData) {
  // A symbol type with its variant. The identifiers expected are ]Q1 and ]d1; GS1 element strings
  // would read as ]Q3 and ]d2.
  struct Kind {
    int16_t codeType;
    ZXing::BarcodeFormat format;
    int smallest;
    const char* plainIdentifier;
  };
  // Data Matrix is listed twice, with smallest off and on, and must hold the same link both times.
  const Kind kinds[] = {{kQrCode, ZXing::BarcodeFormat::QRCode, 0, "]Q1"},
                        {kDataMatrix, ZXing::BarcodeFormat::DataMatrix, 0, "]d1"},
                        {kDataMatrix, ZXing::BarcodeFormat::DataMatrix, 1, "]d1"}};
  for (const Kind& kind : kinds) {
    for (const LinkCase& c : LinkCases()) {
      SCOPED_TRACE(std::string(c.what) + " in type " + std::to_string(kind.codeType) +
                   (kind.smallest != 0 ? " smallest" : ""));
      // Clears what the previous row set. It has to come before Select, whose code type, text and
      // flag it would otherwise undo.
      SetDefaultSettings();
      Select(kind.codeType, c.bracketed);
      dataMatrixSettings.smallest = kind.smallest;
      // An empty domain in the row is spelled out as the default constant. Both types get the same
      // value, as only the active one is drawn.
      qrCodeSettings.dlDomain = dataMatrixSettings.dlDomain =
          c.domain.empty() ? std::string(gs1::kDefaultDigitalLinkDomain) : c.domain;
      auto read = test::DecodeZxing(test::RenderActive(300), kind.format);
      ASSERT_TRUE(read.has_value());
      EXPECT_EQ(read->text, c.uri);
      EXPECT_EQ(read->symbologyIdentifier, kind.plainIdentifier);
    }
  }
  // A typed link, with a tilde that is no escape here, is held as typed.
  const std::string typed = "https://example.com/~me/01/09501101530003/10/A1";
  // The domain setting is left at its default here, so reading back example.com shows that the
  // typed link wins over it.
  for (const Kind& kind : kinds) {
    SetDefaultSettings();
    Select(kind.codeType, typed);
    dataMatrixSettings.smallest = kind.smallest;
    auto read = test::DecodeZxing(test::RenderActive(300), kind.format);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, typed);
  }
}

TEST_F(DigitalLinkSymbols, TextShowsTheBracketedIdentifiersAndRefusalsDrawNothing) {
  // Each type is first drawn with a good link and then, without a reset in between, given a
  // refused one.
  for (int16_t codeType : {kQrCode, kDataMatrix}) {
    SetDefaultSettings();
    Select(codeType, "https://id.gs1.org/01/09501101530003/10/ABC123?17=250630");
    qrCodeSettings.showText = dataMatrixSettings.showText = 1;
    RecordingSurface surface(300);
    // RecordActive gives 1 when the symbol was drawn and 0 when it was refused.
    ASSERT_EQ(test::RecordActive(surface, 300), 1);
    ASSERT_EQ(surface.texts.size(), 1u);
    // The text is the bracketed form and not the link: identifiers of the path first, then the one
    // from the query.
    EXPECT_EQ(surface.texts[0].text, u"(01)09501101530003(10)ABC123(17)250630");

    Select(codeType, "https://id.gs1.org/01/09501101530003/21/XYZ/10/ABC");
    RecordingSurface refused(300);
    EXPECT_EQ(test::RecordActive(refused, 300), 0);
    // Not a single module may be drawn before the refusal, so the data has to be checked ahead of
    // any drawing.
    EXPECT_TRUE(refused.fills.empty());
    // The reason is left in the global renderTarget; the rule is searched for within it, as other
    // words may surround it.
    EXPECT_NE(renderTarget.refusal.detail.find("(10) must come before (21)"), std::string::npos)
        << renderTarget.refusal.detail;
  }
}

}  // namespace
}  // namespace qm
