// SPDX-License-Identifier: Apache-2.0
// The newer families' options reach the records the road writes: a
// holder's own (the batch's, the library's) or, for one symbol, the
// process-wide ones the window reads; and a batch's command line gives them
// as defaults to every line.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "cli/options.h"
#include "engine/records.h"

namespace qm {
namespace {

// Turns option names and values into a request through SetSymbolOption, applies it, and checks
// what arrives in the settings records. ApplyRequestToRecords fills a SymbolRecords that the
// caller holds, while ApplyRequest writes the global settings and then tries the symbol in a dry
// run. An option that SetSymbolOption refuses is reported as a test failure, but the request is
// still returned. The last test runs the built program instead and compares the files of a batch
// with that of a single symbol.
CliRequest RequestOf(const std::vector<std::pair<std::string, std::string>>& options) {
  CliRequest request;
  request.output = "unused.png";
  for (const auto& [name, value] : options) {
    EXPECT_EQ(SetSymbolOption(request, name, value), "") << name;
  }
  return request;
}

TEST(FamilyRecords, EachOptionLandsInItsRecordField) {
  // One object serves all the types in turn. Each request is applied on top of the earlier ones,
  // and only the fields of its own type are checked after it.
  SymbolRecords records;
  // Keeps the start values, which Reset takes as its argument at the end.
  const SymbolRecords untouched;
  ASSERT_TRUE(ApplyRequestToRecords(RequestOf({{"type", "aztec"},
                                               {"data", "A"},
                                               {"aztec-ecc", "40"},
                                               {"aztec-layers", "6"},
                                               {"eci", "7"},
                                               {"module-size", "0.33"}}),
                                    records)
                  .ok());
  EXPECT_EQ(records.aztec.data, "A");
  EXPECT_EQ(records.aztec.eccPercent, 40);
  EXPECT_EQ(records.aztec.layers, 6);
  EXPECT_EQ(records.aztec.compact, 0) << "more than 4 layers is the full range";
  EXPECT_EQ(records.aztec.eci, 7);
  // Millimetres are stored as whole hundredths: 0.33 becomes 33, and the module width of 0.5
  // further down becomes 50.
  EXPECT_EQ(records.aztec.moduleSize, 33);
  // Settings() hands out the address of the record itself and not of a copy, so records has to
  // outlive whatever uses the result.
  EXPECT_EQ(records.Settings().aztec, &records.aztec);

  ASSERT_TRUE(
      ApplyRequestToRecords(
          RequestOf(
              {{"type", "rmqr"}, {"data", "123"}, {"rmqr-size", "R13x27"}, {"ecc-level", "H"}}),
          records)
          .ok());
  // rmqr shares the microQr record with microqr, and codeType tells them apart: 34 here, 33 for
  // microqr in the next test.
  EXPECT_EQ(records.microQr.codeType, 34);
  EXPECT_EQ(records.microQr.version, 17) << "R13x27 is the 17th size of the table";
  EXPECT_EQ(records.microQr.eccLevel, kQrLevelH);

  ASSERT_TRUE(ApplyRequestToRecords(RequestOf({{"type", "maxicode"},
                                               {"data", "x"},
                                               {"maxicode-mode", "3"},
                                               {"postal-code", "B1050"},
                                               {"country", "56"},
                                               {"service-class", "999"},
                                               {"maxicode-append", "3/8"}}),
                                    records)
                  .ok());
  EXPECT_EQ(records.maxiCode.mode, 3);
  // Kept as text, since a postal code may contain letters.
  EXPECT_EQ(records.maxiCode.postalCode, "B1050");
  EXPECT_EQ(records.maxiCode.country, 56);
  EXPECT_EQ(records.maxiCode.serviceClass, 999);
  // "3/8" is split at the slash: symbol 3 of a set of 8.
  EXPECT_EQ(records.maxiCode.appendPosition, 3);
  EXPECT_EQ(records.maxiCode.appendTotal, 8);

  ASSERT_TRUE(ApplyRequestToRecords(RequestOf({{"type", "databar-expanded-stacked"},
                                               {"data", "(01)09501101530003"},
                                               {"segments", "6"},
                                               {"module-width", "0.5"},
                                               {"no-text", "yes"}}),
                                    records)
                  .ok());
  EXPECT_EQ(records.dataBar.codeType, 30);
  // This record keeps a length beside its data, and StoredData needs both to give the text back.
  EXPECT_EQ(StoredData(records.dataBar.data, records.dataBar.dataLength), "(01)09501101530003");
  EXPECT_EQ(records.dataBar.segmentsPerRow, 6);
  EXPECT_EQ(records.dataBar.moduleWidth, 50);
  // The option is negative and the field positive, so "yes" to no-text is stored as 0.
  EXPECT_EQ(records.dataBar.showText, 0);

  ASSERT_TRUE(ApplyRequestToRecords(RequestOf({{"type", "datamatrix"},
                                               {"data", "x"},
                                               {"dm-size", "12x36"},
                                               {"smallest", "yes"},
                                               {"dmre", "yes"},
                                               {"dm-144-legacy", "yes"}}),
                                    records)
                  .ok());
  // One option fills three fields: 12x36 sets the rows to 12, the columns to 36 and sizeChoice to
  // 3.
  EXPECT_EQ(records.dataMatrix.sizeChoice, 3);
  EXPECT_EQ(records.dataMatrix.fixedRows, 12);
  EXPECT_EQ(records.dataMatrix.fixedColumns, 36);
  EXPECT_EQ(records.dataMatrix.smallest, 1);
  EXPECT_EQ(records.dataMatrix.dmre, 1);
  EXPECT_EQ(records.dataMatrix.legacy144, 1);

  // No data is given, and the request is still accepted: filling a holder's records does not
  // require it.
  ASSERT_TRUE(
      ApplyRequestToRecords(
          RequestOf({{"type", "pdf417"}, {"columns", "7"}, {"pdf417-aspect", "2.5"}}), records)
          .ok());
  EXPECT_EQ(records.pdf417.columns, 7);
  EXPECT_FLOAT_EQ(records.pdf417.aspect, 2.5f);

  // Reset gives the start values back, without the data.
  records.Reset(untouched);
  EXPECT_EQ(records.aztec.eccPercent, untouched.aztec.eccPercent);
  EXPECT_TRUE(records.maxiCode.data.empty());
  EXPECT_EQ(records.dataBar.dataLength, 0);
}

TEST(FamilyRecords, OneSymbolWritesTheProcessWideRecords) {
  // These records are global to the test process, so the test starts from the defaults whatever
  // ran before it.
  SetDefaultSettings();
  SetDefaultFamilySettings();
  CliResult applied = ApplyRequest(
      RequestOf({{"type", "microqr"}, {"data", "12345"}, {"micro-version", "M4"}, {"mask", "3"}}));
  ASSERT_TRUE(applied.ok()) << applied.message;
  // The chosen type is kept in linearSettings even for a symbol that is not linear. The remaining
  // values go to the record of the type's own family.
  EXPECT_EQ(linearSettings.codeType, 33);
  EXPECT_EQ(microQrSettings.data, "12345");
  EXPECT_EQ(microQrSettings.version, 4);
  EXPECT_EQ(microQrSettings.mask, 3);
  applied = ApplyRequest(RequestOf({{"type", "aztec"},
                                    {"data", "A"},
                                    {"aztec-layers", "1"},
                                    {"aztec-compact", "yes"},
                                    {"aztec-ecc", "95"}}));
  // The records hold what was asked; the dry run refuses what the symbol
  // cannot be, with the renderer's reason.
  EXPECT_EQ(applied.exit, CliExit::kRefused);
  EXPECT_NE(applied.message.find("95 %"), std::string::npos) << applied.message;
  // The values are written before the dry run, and a refusal does not take them back.
  EXPECT_EQ(aztecSettings.eccPercent, 95);
  EXPECT_EQ(aztecSettings.layers, 1);
  // Puts the defaults back, because the refused values would otherwise stay for the next test in
  // this process.
  SetDefaultSettings();
  SetDefaultFamilySettings();
}

// A missing file reads as an empty string, so the exit codes are checked before files are
// compared.
std::string ReadFile(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Relative names in args are resolved in folder. If err is given, its old contents are replaced,
// so one string can serve several runs. A crash comes back as -1.
int RunIn(const QString& folder, const QStringList& args, std::string* err = nullptr) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(60000);
  if (err != nullptr) *err = process.readAllStandardError().toStdString();
  return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
}

TEST(FamilyRecords, ABatchsCommandLineGivesTheNewerOptionsToEveryLine) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  {
    // The inner scope closes the stream, which puts both lines on disk before the batch opens the
    // file.
    std::ofstream lines(dir.filePath("lines.txt").toStdString());
    lines << "first label\nsecond label\n";
  }
  // Both runs add this same list, so the single symbol and the batch line differ only in where
  // their data comes from.
  const QStringList options = {"--type", "aztec", "--aztec-ecc", "50", "--aztec-full"};
  std::string err;
  ASSERT_EQ(RunIn(dir.path(), QStringList{"--batch", "lines.txt", "-q", "-o", "b{n}.png"} + options,
                  &err),
            0)
      << err;
  ASSERT_EQ(RunIn(dir.path(), QStringList{"--data", "second label", "-o", "one.png"} + options), 0);
  // {n} counts from 1, so b2.png belongs to "second label", the data of the single run.
  EXPECT_EQ(ReadFile(dir.filePath("b2.png")), ReadFile(dir.filePath("one.png")));
  // Shows that each line was drawn with its own data. It would also fail if neither file existed,
  // as both would read as empty.
  EXPECT_NE(ReadFile(dir.filePath("b1.png")), ReadFile(dir.filePath("b2.png")));
  // A default the command line gives for another type stops the batch
  // before any line is made.
  EXPECT_EQ(RunIn(dir.path(),
                  {"--batch", "lines.txt", "-q", "--type", "microqr", "--segments", "4", "-o",
                   "c{n}.png"},
                  &err),
            1);
  // The type microqr has no use for --segments, so not even the first line may leave a file.
  EXPECT_FALSE(QFile::exists(dir.filePath("c1.png")));
  EXPECT_NE(err.find("--segments is for the type databar-expanded-stacked"), std::string::npos)
      << err;
}

}  // namespace
}  // namespace qm
