#include <gtest/gtest.h>

#include <string>

#include "aztec/encodation.h"
#include "aztec/symbol.h"
#include "tests/aztec/aztec_images.h"
#include "tests/support/decoders.h"
#include "tests/support/wasm_reader.h"

namespace qm {
namespace {

TEST(AztecRoundTrip, Smoke) {
  for (const std::string& data :
       {std::string("AB"), std::string("Hello, World! 12345"), std::string(300, 'x')}) {
    const auto r = EncodeAztec(AztecSymbolsOf(data), {});
    ASSERT_TRUE(r.symbol) << r.detail;
    const auto read =
        test::DecodeZxing(test::AztecImage(r.symbol->matrix, 4), ZXing::BarcodeFormat::Aztec);
    ASSERT_TRUE(read) << data << " " << r.symbol->layers << r.symbol->compact;
    EXPECT_EQ(read->bytes, data);
  }
}

}  // namespace
}  // namespace qm
