// SPDX-License-Identifier: Apache-2.0
// GS1 data from the command line: --gs1 for Data Matrix, the bracketed
// form for Code 128 EAN/UCC, and the refusals in one line.
#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <string>

#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

TEST(Gs1Cli, DrawsAndRefusesGs1Data) {
  struct Case {
    QStringList args;
    int exitCode;
    std::string err;
  };
  const Case cases[] = {
      {{"--type", "datamatrix", "--gs1", "--data", "(01)09501101530003(17)250630(10)ABC123"},
       0,
       ""},
      {{"--type", "code128-ean-ucc", "--data", "(01)09501101530003(10)ABC123"}, 0, ""},
      {{"--type", "qrcode", "--gs1", "--data", "(01)09501101530003(10)ABC123"}, 0, ""},
      {{"--type", "qrcode", "--gs1", "--data", "(01)09501101530003(10)ABC~123"},
       1,
       "quellmark-render: (10): '~' at position 4 is not one of the GS1 characters\n"},
      {{"--type", "code128-ean-ucc", "--gs1", "--data", "(00)106141411234567897"}, 0, ""},
      {{"--type", "datamatrix", "--gs1", "--data", "(01)09501101530003(17)251330"},
       1,
       "quellmark-render: (17): month 13\n"},
      {{"--type", "code128-ean-ucc", "--data", "(01)09501101530004"},
       1,
       "quellmark-render: (01): check digit should be 3\n"},
      // Asked for GS1, Code 128 EAN/UCC does not fall back to the raw form.
      {{"--type", "code128-ean-ucc", "--gs1", "--data", "0109501101530003"},
       2,
       "quellmark-render: --gs1 takes GS1 data with its Application Identifiers in brackets, "
       "such as (01)09501101530003\n"},
      {{"--type", "pdf417", "--gs1", "--data", "(01)09501101530003"},
       2,
       "quellmark-render: --gs1 is for the types code128-ean-ucc, datamatrix, qrcode and aztec\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = test::TempPath("gs1-" + std::to_string(n++) + ".tiff");
    QStringList args = c.args;
    args << "-o" << QString::fromStdString(path);
    SCOPED_TRACE(args.join(' ').toStdString());
    const test::RunResult run = test::RunRender(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.exitCode == 0);
  }
}

// What the command line writes reads as GS1: the FNC1 in first position
// reaches Data Matrix and QR Code, not only the exit status.
TEST(Gs1Cli, TheFilesReadAsGs1) {
  struct Case {
    const char* type;
    ZXing::BarcodeFormat format;
    const char* identifier;
  };
  const Case cases[] = {
      {"qrcode", ZXing::BarcodeFormat::QRCode, "]Q3"},
      {"datamatrix", ZXing::BarcodeFormat::DataMatrix, "]d2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    const std::string path = test::TempPath(std::string("gs1-read-") + c.type + ".png");
    const test::RunResult run =
        test::RunRender({"--type", c.type, "--gs1", "--data", "(01)09501101530003(10)ABC123", "-o",
                         QString::fromStdString(path)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto read = test::DecodeZxing(QImage(QString::fromStdString(path)), c.format);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->symbologyIdentifier, c.identifier);
    EXPECT_EQ(read->bytes, "010950110153000310ABC123");
  }
}

}  // namespace
}  // namespace qm
