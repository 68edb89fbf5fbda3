// SPDX-License-Identifier: Apache-2.0
// --gs1-digital-link, --dl-domain and --eci from the command line: the files
// read back as the link and as the typed characters.
#include <ZXing/BarcodeFormat.h>
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QStringList>
#include <string>

#include "tests/support/decoders.h"
#include "tests/support/images.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

// One run of the renderer and what must come of it. The arguments leave out the output file, which
// the loop adds. When exitCode is not 0 the loop moves on before decoding, so format and text go
// unread in those rows.
struct CliCase {
  QStringList args;
  // In the rows below, 1 means the data itself was refused and 2 that an option does not go with
  // the type.
  int exitCode;
  std::string err;              // the whole standard error
  ZXing::BarcodeFormat format;  // what reads the file when it is written
  std::string text;             // what it reads
};

TEST(DigitalLinkCli, WritesTheLinkAndTheEciData) {
  using F = ZXing::BarcodeFormat;
  // UTF-8 bytes of the euro sign, an en dash and curly quotes. All are Windows-1252 characters,
  // though not Latin-1, so this text needs no --eci.
  const std::string preis = "Preis 5\xE2\x82\xAC \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D";
  // The check mark U+2713 is not in Windows-1252. The euro sign before it is, so the refusal has
  // to name the check mark.
  const std::string check = "5\xE2\x82\xAC \xE2\x9C\x93";
  const CliCase cases[] = {
      {{"--type", "qrcode", "--gs1-digital-link", "--data", "(01)09501101530003(17)250630(10)AB"},
       0,
       "",
       F::QRCode,
       "https://id.gs1.org/01/09501101530003/10/AB?17=250630"},
      {{"--type", "datamatrix", "--gs1-digital-link", "--dl-domain", "https://example.com",
        "--data", "(01)09501101530003(21)X/1"},
       0,
       "",
       F::DataMatrix,
       "https://example.com/01/09501101530003/21/X%2F1"},
      {{"--type", "qrcode", "--gs1-digital-link", "--data",
        "https://id.gs1.org/01/09501101530003/21/XYZ/10/ABC"},
       1,
       "quellmark-render: (10) must come before (21)\n",
       F::QRCode,
       ""},
      {{"--type", "pdf417", "--gs1-digital-link", "--data", "(01)09501101530003"},
       2,
       "quellmark-render: --gs1-digital-link is for the types datamatrix and qrcode\n",
       F::PDF417,
       ""},
      {{"--type", "qrcode", "--data", QString::fromStdString(preis)}, 0, "", F::QRCode, preis},
      {{"--type", "datamatrix", "--data", QString::fromStdString(preis)},
       0,
       "",
       F::DataMatrix,
       preis},
      {{"--type", "pdf417", "--data", QString::fromStdString(preis)}, 0, "", F::PDF417, preis},
      // A character beyond Windows-1252 needs --eci utf8 ...
      {{"--type", "datamatrix", "--data", QString::fromStdString(check)},
       1,
       "quellmark-render: the data holds \"\xE2\x9C\x93\", which is not a Windows-1252 "
       "character; only those can be encoded\n",
       F::DataMatrix,
       ""},
      // ... which Data Matrix and PDF417 take like QR Code.
      {{"--type", "datamatrix", "--eci", "utf8", "--data", QString::fromStdString(check)},
       0,
       "",
       F::DataMatrix,
       check},
      {{"--type", "pdf417", "--eci", "utf8", "--data", QString::fromStdString(check)},
       0,
       "",
       F::PDF417,
       check},
      {{"--type", "code128", "--eci", "utf8", "--data", "A"},
       2,
       "quellmark-render: --eci is for the types pdf417, datamatrix, qrcode and aztec\n",
       F::Code128,
       ""},
  };
  // Gives each case a file name of its own, so the existence check below cannot find the image of
  // an earlier case.
  int n = 0;
  for (const CliCase& c : cases) {
    const std::string path = test::TempPath("dl-" + std::to_string(n++) + ".png");
    QStringList args = c.args;
    args << "-o" << QString::fromStdString(path);
    SCOPED_TRACE(args.join(' ').toStdString());
    const test::RunResult run = test::RunRender(args);
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.err, c.err);
    // Compared both ways: a successful run must write the file and a refused one must not leave
    // any.
    EXPECT_EQ(QFile::exists(QString::fromStdString(path)), c.exitCode == 0);
    if (c.exitCode != 0) continue;
    auto read = test::DecodeZxing(QImage(QString::fromStdString(path)), c.format);
    // ASSERT ends the whole test, not just this case, because read is dereferenced next.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->text, c.text);
  }
}

}  // namespace
}  // namespace qm
