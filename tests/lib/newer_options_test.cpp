// SPDX-License-Identifier: Apache-2.0
// The symbologies after QR Code and the newer settings of Data Matrix and
// PDF417 reach the same records from the three roads: quellmark-render's
// options, one line of a batch with those columns, and the library's
// SetOption. Their files are the same bytes; options a type does not use are
// refused; --verbose and Symbol::Describe name what the encoder chose.
#include <gtest/gtest.h>
#include <quellmark/quellmark.h>

#include <QDir>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/wasm_reader.h"

namespace {

using Options = std::vector<std::pair<std::string, std::string>>;

struct Ran {
  // Stands for a process that did not exit normally, so it cannot pass for one of the codes 0, 1
  // and 2 that the tests expect.
  int exitCode = -1;
  std::string err;
};

// Runs quellmark-render to its end, for a minute at most, with the folder as its working
// directory. Relative names in the arguments, such as x.png, therefore land in the test's
// temporary folder. Only the exit code and the error stream are kept.
Ran Render(const QStringList& args, const QString& folder) {
  QProcess process;
  process.setWorkingDirectory(folder);
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(60000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString()};
}

// Reads in binary mode, since the files are compared byte by byte. A file that cannot be opened
// gives an empty string and not an error, so callers must rule out comparing two empty strings.
std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct Case {
  const char* type;
  const char* data;
  Options options;  // switches with "yes"
};

// Each new type with the options it takes, set away from their start
// values where it has them.
const std::vector<Case>& Cases() {
  // The position of a row matters. It numbers the files cli-N.png and batch-N.png, and
  // WhatTheOptionsMakeReadsBack picks its rows by index, so a new row belongs at the end unless
  // those indices are changed with it.
  static const std::vector<Case> cases = {
      {"code93", "CODE 93", {}},
      {"code93-ascii", "abc", {{"module-width", "0.3"}}},
      {"itf14", "1540014128876", {{"bearer-bars-only", "yes"}}},
      {"upca-addon2", "01234567890", {{"addon", "12"}}},
      {"upca-addon5", "01234567890", {{"addon", "12345"}}},
      {"upce-addon2", "0123456", {{"addon", "12"}}},
      {"upce-addon5", "01234565", {{"addon", "12345"}}},
      {"imb", "01234567094987654321", {}},
      {"databar", "0950110153000", {{"module-width", "0.4"}}},
      {"databar-truncated", "(01)09501101530003", {{"no-text", "yes"}}},
      {"databar-stacked", "(01)09501101530003", {}},
      {"databar-stacked-omni", "09501101530003", {}},
      {"databar-limited", "(01)09501101530003", {{"font-size", "12"}}},
      {"databar-expanded", "(01)09501101530003(10)ABC", {}},
      {"databar-expanded-stacked", "(01)09501101530003(10)ABC123", {{"segments", "2"}}},
      {"aztec",
       "Aztec from three roads",
       {{"aztec-ecc", "40"}, {"aztec-layers", "6"}, {"aztec-full", "yes"}, {"module-size", "0.4"}}},
      {"aztec", "\xC5\x81\xC3\xB3\x64\xC5\xBA", {{"eci", "26"}, {"text", "yes"}}},
      {"aztec", "(01)09501101530003(10)ABC", {{"gs1", "yes"}, {"aztec-compact", "yes"}}},
      {"aztec-runes", "42", {{"module-size", "0.6"}}},
      {"microqr", "12345", {{"micro-version", "M3"}, {"ecc-level", "L"}, {"mask", "2"}}},
      {"rmqr", "RMQR 12345", {{"rmqr-size", "R11x43"}, {"ecc-level", "H"}}},
      {"rmqr", "12345", {{"rmqr-height", "9"}}},
      {"maxicode", "MaxiCode mode 4", {{"maxicode-mode", "4"}, {"maxicode-append", "2/3"}}},
      {"maxicode",
       "shipment",
       {{"maxicode-mode", "2"},
        {"postal-code", "152382802"},
        {"country", "840"},
        {"service-class", "1"}}},
      {"datamatrix", "rectangle", {{"dm-size", "auto-rectangular"}, {"dmre", "yes"}}},
      {"datamatrix", "fixed size", {{"dm-size", "16x48"}, {"smallest", "yes"}}},
      {"pdf417", "columns of PDF417", {{"columns", "4"}, {"smallest", "yes"}}},
      {"pdf417", "an aspect of its own", {{"pdf417-aspect", "0.5"}}},
  };
  return cases;
}

// Builds the symbol of a case by the library's road: the type, the data, then the options in their
// order. It uses EXPECT and not ASSERT because a gtest ASSERT can only return from a void
// function; after a failed setter the symbol is still returned.
quellmark::Symbol LibrarySymbol(const Case& c) {
  quellmark::Symbol symbol;
  EXPECT_TRUE(symbol.SetSymbology(c.type));
  symbol.SetData(c.data);
  for (const auto& [name, value] : c.options) {
    quellmark::Result set = symbol.SetOption(name, value);
    EXPECT_TRUE(set) << c.type << " " << name << ": " << set.message;
  }
  return symbol;
}

// A CSV cell, quoted as RFC 4180 wants it.
std::string Cell(const std::string& text) {
  // Quotes every cell, needed or not, and doubles the quotes inside: a"b becomes "a""b".
  std::string quoted = "\"";
  for (char ch : text) quoted += ch == '"' ? std::string("\"\"") : std::string(1, ch);
  return quoted + "\"";
}

// Makes each case three times, by one batch run over all the cases, by a command line of its own
// and by the library, and compares the PNG files. The library's bytes are the reference for the
// other two.
TEST(NewerOptions, CommandLineBatchAndLibraryMakeTheSameBytes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<Case>& cases = Cases();
  // One batch for all of them: a column for every option any case sets,
  // filled only on the lines of the types that use it.
  std::vector<std::string> columns = {"type", "data"};
  for (const Case& c : cases) {
    for (const auto& option : c.options) {
      // Several cases share an option, such as module-width, and a header must name each column
      // once.
      bool known = false;
      for (const std::string& column : columns) known = known || column == option.first;
      if (!known) columns.push_back(option.first);
    }
  }
  std::string csv;
  // Every name is followed by a comma because the output column always comes last. The header
  // starts type,data,module-width,bearer-bars-only.
  for (const std::string& column : columns) csv += column + ",";
  csv += "output\n";
  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    for (const std::string& column : columns) {
      // A column the case does not set stays empty. The batch has to take an empty cell as an
      // option not given, or a code93 line would be refused for the columns of other types.
      std::string value = column == "type" ? c.type : column == "data" ? c.data : "";
      for (const auto& [name, v] : c.options) {
        if (name == column) value = v;
      }
      csv += Cell(value) + ",";
    }
    // Names the file by the case's index, so that the comparison below can find it again.
    csv += "batch-" + std::to_string(i) + ".png\n";
  }
  {
    // The block closes the stream, which writes out its buffer before the other process opens the
    // file.
    std::ofstream out(dir.filePath("lines.csv").toStdString(), std::ios::binary);
    out << csv;
  }
  // The files are looked for below in x, the folder of this pattern, under the names from the
  // output column.
  const Ran batch = Render({"--batch", "lines.csv", "-q", "-o", "x/{n}.png"}, dir.path());
  ASSERT_EQ(batch.exitCode, 0) << batch.err;

  for (size_t i = 0; i < cases.size(); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(std::string(c.type) + " " + c.data);
    QStringList args = {"--type", c.type, "--data", QString::fromUtf8(c.data)};
    for (const auto& [name, value] : c.options) {
      args << QString::fromStdString("--" + name);
      // A switch stands alone on the command line; its "yes" exists only for the batch and the
      // library.
      if (value != "yes") args << QString::fromStdString(value);
    }
    const std::string name = "cli-" + std::to_string(i) + ".png";
    args << "-o" << QString::fromStdString(name);
    const Ran cli = Render(args, dir.path());
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    // A successful run must be silent, so an unexpected warning fails here too.
    EXPECT_EQ(cli.err, "");

    std::string library;
    // Neither the command line nor the batch was given a resolution, so equal bytes also mean that
    // their default is 300 dpi.
    quellmark::Result made = LibrarySymbol(c).RenderFile("png", 300, library);
    ASSERT_TRUE(made) << made.message;
    const std::string fromCli = ReadFile(dir.filePath(QString::fromStdString(name)).toStdString());
    const std::string fromBatch =
        ReadFile(dir.filePath(QString::fromStdString("x/batch-" + std::to_string(i) + ".png"))
                     .toStdString());
    // ReadFile gives an empty string for a missing file, which would equal an empty result of the
    // library.
    ASSERT_FALSE(library.empty());
    // Compared inside EXPECT_TRUE, so a failure prints the message and not two binary files.
    EXPECT_TRUE(fromCli == library) << "the command line's file differs from the library's";
    EXPECT_TRUE(fromBatch == library) << "the batch's file differs from the library's";
  }
}

TEST(NewerOptions, TheOptionsChangeTheSymbol) {
  // Without this the table above could pass with options that are read and
  // never reach a record.
  for (const Case& c : Cases()) {
    // With no options both symbols would be the same.
    if (c.options.empty()) continue;
    SCOPED_TRACE(std::string(c.type) + " " + c.data);
    quellmark::Symbol plain;
    ASSERT_TRUE(plain.SetSymbology(c.type));
    plain.SetData(c.data);
    std::string without;
    std::string with;
    // The result is kept and not asserted, because a type may need its options to encode at all.
    const quellmark::Result a = plain.RenderFile("png", 300, without);
    ASSERT_TRUE(LibrarySymbol(c).RenderFile("png", 300, with));
    // The add-on types need their add-on; without it they refuse.
    if (!a) continue;
    EXPECT_NE(without, with);
  }
}

// Gives each option to a type that does not use it. The command line must stop with a usage error,
// and the library must report kBadOption from Check; both name the types that do take the option.
TEST(NewerOptions, AnOptionForOtherTypesIsAUsageErrorNamingThem) {
  struct Refusal {
    const char* option;
    const char* value;  // nullptr for a switch
    const char* type;   // a type that does not use it
    // Only the start of the message is compared, so an entry may stop early, as "the types code39"
    // does for font-size.
    const char* takers;
  };
  const Refusal refusals[] = {
      {"segments", "4", "databar-expanded", "the type databar-expanded-stacked"},
      {"aztec-ecc", "30", "aztec-runes", "the type aztec"},
      {"aztec-layers", "3", "qrcode", "the type aztec"},
      {"aztec-compact", nullptr, "microqr", "the type aztec"},
      {"aztec-full", nullptr, "datamatrix", "the type aztec"},
      {"eci", "26", "aztec-runes", "the types pdf417, datamatrix, qrcode and aztec"},
      {"micro-version", "M2", "rmqr", "the type microqr"},
      {"rmqr-size", "R7x43", "microqr", "the type rmqr"},
      {"rmqr-height", "7", "qrcode", "the type rmqr"},
      {"mask", "1", "rmqr", "the types qrcode and microqr"},
      {"maxicode-mode", "4", "aztec", "the type maxicode"},
      {"postal-code", "12345", "code128", "the type maxicode"},
      {"country", "840", "code128", "the type maxicode"},
      {"service-class", "1", "code128", "the type maxicode"},
      {"maxicode-append", "1/2", "datamatrix", "the type maxicode"},
      {"dm-size", "16x16", "qrcode", "the type datamatrix"},
      {"dmre", nullptr, "pdf417", "the type datamatrix"},
      {"dm-144-legacy", nullptr, "pdf417", "the type datamatrix"},
      {"smallest", nullptr, "qrcode", "the types pdf417 and datamatrix"},
      {"columns", "3", "datamatrix", "the type pdf417"},
      {"pdf417-aspect", "2", "datamatrix", "the type pdf417"},
      {"text", nullptr, "maxicode",
       "the linear types, pdf417, datamatrix, qrcode, the DataBar types, aztec, aztec-runes, "
       "microqr and rmqr"},
      {"font-size", "12", "maxicode", "the types code39"},
      {"module-width", "0.3", "aztec", "the linear types, pdf417 and the DataBar types"},
      {"module-size", "0.5", "databar",
       "the types datamatrix, qrcode, aztec, aztec-runes, "
       "microqr, rmqr and maxicode"},
      {"gs1", nullptr, "microqr", "the types code128-ean-ucc, datamatrix, qrcode and aztec"},
      {"ecc-level", "M", "aztec", "the types pdf417, qrcode, microqr and rmqr"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Refusal& r : refusals) {
    SCOPED_TRACE(std::string(r.option) + " for " + r.type);
    // The data is the same for every type, since the answer expected is about the option and not
    // about what is encoded.
    QStringList args = {"--type", r.type, "--data", "1", QString("--") + r.option};
    if (r.value != nullptr) args << r.value;
    args << "-o"
         << "x.png";
    const Ran cli = Render(args, dir.path());
    // Code 2 is a usage error; a symbol that cannot be made ends with 1, as the verbose test
    // shows.
    EXPECT_EQ(cli.exitCode, 2);
    const std::string said = "quellmark-render: --" + std::string(r.option) + " is for " + r.takers;
    EXPECT_EQ(cli.err.substr(0, said.size()), said) << cli.err;

    // The library names the option without dashes.
    quellmark::Symbol symbol;
    ASSERT_TRUE(symbol.SetSymbology(r.type));
    symbol.SetData("1");
    // Setting the option succeeds: whether it suits the type is decided only in Check, when type
    // and options are known together.
    ASSERT_TRUE(symbol.SetOption(r.option, r.value != nullptr ? r.value : "yes"));
    const quellmark::Result checked = symbol.Check(300);
    EXPECT_EQ(checked.status, quellmark::Status::kBadOption);
    const std::string told = "the option " + std::string(r.option) + " is for " + r.takers;
    EXPECT_EQ(checked.message.substr(0, told.size()), told) << checked.message;
  }
  // All the runs named the same output file, so one look at the end covers them all.
  EXPECT_FALSE(QDir(dir.path()).exists("x.png"));
}

// Each value is wrong for its type, and the message has to state the bound. Some bounds depend on
// the type: ecc-level H is refused for Micro QR but accepted for rMQR in the table of cases.
TEST(NewerOptions, ValuesOutsideTheirBoundsAreRefusedNamingTheBound) {
  struct Bad {
    const char* type;
    const char* option;
    const char* value;
    const char* message;  // the command line's, from its start
  };
  const Bad bad[] = {
      {"databar-expanded-stacked", "segments", "3",
       "--segments takes an even number of segments a row from 2 to 20, not 3"},
      {"databar-expanded-stacked", "segments", "22",
       "--segments takes an even number of segments a row from 2 to 20, not 22"},
      {"aztec", "aztec-ecc", "4", "--aztec-ecc takes a percentage of check words from 5 to 95"},
      {"aztec", "aztec-ecc", "96", "--aztec-ecc takes a percentage of check words from 5 to 95"},
      {"aztec", "aztec-layers", "33", "--aztec-layers takes 1 to 32 layers, or 0 (auto), not 33"},
      {"aztec", "eci", "1000000", "--eci takes utf8 or none, not 1000000"},
      {"microqr", "micro-version", "M5", "--micro-version takes M1, M2, M3 or M4"},
      {"microqr", "mask", "4", "--mask takes 0 to 3 for Micro QR, or -1 (auto), not 4"},
      {"microqr", "ecc-level", "H", "--ecc-level takes L, M or Q for Micro QR"},
      {"rmqr", "ecc-level", "L", "--ecc-level takes M or H for rMQR"},
      {"rmqr", "rmqr-size", "R8x43", "--rmqr-size takes an rMQR size from R7x43 to R17x139"},
      {"rmqr", "rmqr-height", "8", "--rmqr-height takes 7, 9, 11, 13, 15 or 17 modules"},
      {"maxicode", "maxicode-mode", "1", "--maxicode-mode takes a mode from 2 to 6, or 0"},
      {"maxicode", "maxicode-mode", "7", "--maxicode-mode takes a mode from 2 to 6, or 0"},
      {"maxicode", "country", "1000", "--country takes a number from 0 to 999, not 1000"},
      {"maxicode", "service-class", "-1", "--service-class takes a number from 0 to 999"},
      {"maxicode", "maxicode-append", "3/2", "--maxicode-append takes N/M"},
      {"maxicode", "maxicode-append", "1/9", "--maxicode-append takes N/M"},
      {"datamatrix", "dm-size", "17x17", "--dm-size takes auto, auto-rectangular, auto-any"},
      {"pdf417", "columns", "31", "--columns takes 1 to 30 data columns, or 0 (auto), not 31"},
      {"pdf417", "pdf417-aspect", "-1", "--pdf417-aspect takes a ratio of rows to columns"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Bad& b : bad) {
    SCOPED_TRACE(std::string(b.type) + " --" + b.option + " " + b.value);
    const Ran cli =
        Render({"--type", b.type, "--data", "1", QString("--") + b.option, b.value, "-o", "x.png"},
               dir.path());
    EXPECT_EQ(cli.exitCode, 2);
    const std::string said = "quellmark-render: " + std::string(b.message);
    EXPECT_EQ(cli.err.substr(0, said.size()), said) << cli.err;
    // The library says the same in its own words.
    quellmark::Symbol symbol;
    ASSERT_TRUE(symbol.SetSymbology(b.type));
    symbol.SetData("1");
    quellmark::Result r = symbol.SetOption(b.option, b.value);
    // Some values are refused as soon as they are set, others only once the whole symbol is
    // checked. Either way r ends as the refusal, and its status and text are compared below.
    if (r) r = symbol.Check(300);
    EXPECT_EQ(r.status, quellmark::Status::kBadOption);
    // Skips the two dashes, so "--segments takes" becomes "the option segments takes".
    const std::string told = "the option " + std::string(b.message + 2);
    EXPECT_EQ(r.message.substr(0, told.size()), told) << r.message;
  }
  // A compact Aztec Code has at most 4 layers; more with it is a
  // contradiction, while without it they choose the full range.
  const Ran compact = Render(
      {"--type", "aztec", "--data", "A", "--aztec-layers", "5", "--aztec-compact", "-o", "x.png"},
      dir.path());
  // Five layers lie within the general range of 1 to 32, so it is the pair of options that is
  // refused.
  EXPECT_EQ(compact.exitCode, 2);
  // Compared whole, line end included, so nothing else may be printed.
  EXPECT_EQ(compact.err,
            "quellmark-render: --aztec-layers takes 1 to 4 layers with --aztec-compact, not 5\n");
  // A fixed rMQR size has its own height.
  const Ran height = Render({"--type", "rmqr", "--data", "1", "--rmqr-size", "R7x43",
                             "--rmqr-height", "9", "-o", "x.png"},
                            dir.path());
  // Height 9 is allowed by itself, but R7x43 is 7 modules high.
  EXPECT_EQ(height.exitCode, 2);
  EXPECT_EQ(height.err,
            "quellmark-render: --rmqr-height 9 differs from the height of --rmqr-size "
            "R7x43\n");
}

// The value of the enum is also the index in the list and the number the Symbol reports. Inserting
// or moving a type in only one of them would make programs select the wrong symbology.
TEST(NewerOptions, TheSymbologyNumbersAreTheTypesOfTheList) {
  const std::pair<quellmark::Symbology, const char*> numbers[] = {
      {quellmark::Symbology::kCode93, "code93"},
      {quellmark::Symbology::kCode93Ascii, "code93-ascii"},
      {quellmark::Symbology::kItf14, "itf14"},
      {quellmark::Symbology::kUpcAAddOn2, "upca-addon2"},
      {quellmark::Symbology::kUpcEAddOn5, "upce-addon5"},
      {quellmark::Symbology::kIntelligentMail, "imb"},
      {quellmark::Symbology::kDataBarOmni, "databar"},
      {quellmark::Symbology::kDataBarLimited, "databar-limited"},
      {quellmark::Symbology::kDataBarExpandedStacked, "databar-expanded-stacked"},
      {quellmark::Symbology::kAztecCode, "aztec"},
      {quellmark::Symbology::kAztecRunes, "aztec-runes"},
      {quellmark::Symbology::kMicroQrCode, "microqr"},
      {quellmark::Symbology::kRmqrCode, "rmqr"},
      {quellmark::Symbology::kMaxiCode, "maxicode"},
  };
  const std::vector<quellmark::SymbologyInfo> list = quellmark::Symbologies();
  // An ASSERT, because the loop below indexes the list without a bounds check.
  ASSERT_EQ(list.size(), 36u);
  for (const auto& [number, name] : numbers) {
    EXPECT_EQ(list[static_cast<size_t>(number)].name, name);
    quellmark::Symbol symbol;
    ASSERT_TRUE(symbol.SetSymbology(number));
    EXPECT_EQ(symbol.symbology(), static_cast<int>(number));
  }
}

TEST(NewerOptions, LibraryMessagesNameOptionsNotFlagsOrColumns) {
  quellmark::Symbol symbol;
  ASSERT_TRUE(symbol.SetSymbology("datamatrix"));
  quellmark::Result r = symbol.SetOption("text", "maybe");
  EXPECT_EQ(r.message, "the option text takes yes or no (1 or 0, true or false), not maybe");
  // The value is refused for not being a number, although the type set here, Data Matrix, does not
  // use columns at all.
  r = symbol.SetOption("columns", "many");
  EXPECT_EQ(r.status, quellmark::Status::kBadOption);
  EXPECT_EQ(r.message.find("--"), std::string::npos) << r.message;
  // Zero is a number, so setting it succeeds; the lower bound is found by Check.
  ASSERT_TRUE(symbol.SetOption("module-size", "0"));
  r = symbol.Check(300);
  EXPECT_EQ(r.message, "the option module-size must be at least 0.01 mm, not 0");
}

TEST(NewerOptions, VerboseNamesWhatTheEncoderChose) {
  struct Told {
    QStringList args;
    std::string line;
  };
  // The figures can be followed by hand. 123456 in Data Matrix is three pairs of digits, a
  // codeword each, which fill the 3 of a 10 x 10 symbol. In PDF417, 5 rows of 3 columns hold 15
  // codewords; level 2 takes 8 of them for error correction, which leaves 7 for data.
  const Told told[] = {
      {{"--type", "datamatrix", "--data", "123456"},
       "Data Matrix: 10 x 10 modules, 3 of 3 data codewords"},
      {{"--type", "datamatrix", "--data", "hello", "--dm-size", "8x48"},
       "Data Matrix: 8 x 48 modules, 5 of 18 data codewords"},
      {{"--type", "pdf417", "--data", "hello", "--columns", "3"},
       "PDF417: 5 rows x 3 data columns, level 2, 5 of 7 data codewords"},
      {{"--type", "aztec", "--data", "hello"},
       "Aztec Code: compact, 1 layer, 15 x 15 modules, 5 data and 12 check codewords"},
      {{"--type", "aztec", "--data", "x", "--aztec-layers", "5"},
       "Aztec Code: full range, 5 layers, 37 x 37 modules, 2 data and 118 check codewords"},
      {{"--type", "aztec-runes", "--data", "12"}, "Aztec Runes: rune, 11 x 11 modules"},
      {{"--type", "microqr", "--data", "12345"}, "Micro QR: M2-M"},
      {{"--type", "microqr", "--data", "1", "--ecc-level", "L"},
       "Micro QR: M1, error detection only"},
      {{"--type", "rmqr", "--data", "12345", "--rmqr-height", "9"}, "rMQR: R9x43-M"},
      {{"--type", "maxicode", "--data", "hello"}, "MaxiCode: mode 4, 6 of 93 codewords"},
      {{"--type", "ean13", "--data", "590123412345"}, "EAN-13"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Told& t : told) {
    SCOPED_TRACE(t.args.join(' ').toStdString());
    const Ran cli = Render(t.args + QStringList{"--verbose", "-o", "v.png"}, dir.path());
    ASSERT_EQ(cli.exitCode, 0) << cli.err;
    // The whole error stream is compared, so the verbose line must be the only one.
    EXPECT_EQ(cli.err, "quellmark-render: " + t.line + "\n");
    // The library's Describe gives the same line.
    quellmark::Symbol symbol;
    // Steps through the arguments in pairs, so a row in this table may hold only options with a
    // value; a switch would shift the pairs after it. The type and the data go through SetOption
    // as well, under their names without dashes.
    for (int i = 0; i + 1 < t.args.size(); i += 2) {
      ASSERT_TRUE(symbol.SetOption(t.args[i].mid(2).toStdString(), t.args[i + 1].toStdString()));
    }
    std::string described;
    ASSERT_TRUE(symbol.Describe(300, described));
    EXPECT_EQ(described, t.line);
  }
  // Nothing is told of a symbol that was not made, and a batch has no
  // verbose line.
  const Ran refused = Render(
      {"--type", "microqr", "--data", "1", "--micro-version", "M1", "--verbose", "-o", "w.png"},
      dir.path());
  // A symbol that is refused ends with code 1, unlike the usage errors with 2.
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.err.find("Micro QR:"), std::string::npos) << refused.err;
  const Ran batch = Render({"--batch", "none.txt", "--verbose", "-o", "{n}.png"}, dir.path());
  EXPECT_EQ(batch.exitCode, 2);
}

// The library's image in the grey the newer reader takes.
std::vector<uint8_t> Grey(const quellmark::Image& image) {
  std::vector<uint8_t> grey(static_cast<size_t>(image.width) * image.height);
  // Takes the red byte of each pixel as its grey. That is enough for black on white, where the
  // three bytes are equal; the cases used here set no colours.
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = image.rgb[i * 3];
  return grey;
}

TEST(NewerOptions, WhatTheOptionsMakeReadsBack) {
  // A missing reader fails the test instead of skipping it.
  ASSERT_TRUE(qm::test::WasmReaderAvailable());
  struct Read {
    // Has to follow its row when rows are inserted in Cases() before it.
    size_t caseIndex;  // in Cases()
    const char* format;
    // Searched for within the decoded text, because the reader may give more: the Expanded Stacked
    // row also holds a batch number, and only its item number is looked for.
    const char* text;  // in what the reader gives
  };
  const Read reads[] = {
      {14, "DataBarExpanded", "09501101530003"},  // Expanded Stacked, 2 segments a row
      {15, "Aztec", "Aztec from three roads"},
      {16, "Aztec", "\xC5\x81\xC3\xB3\x64\xC5\xBA"},  // ECI 26: UTF-8
      {19, "MicroQRCode", "12345"},
      {20, "RMQRCode", "RMQR 12345"},
      {22, "MaxiCode", "MaxiCode mode 4"},
  };
  for (const Read& r : reads) {
    const Case& c = Cases()[r.caseIndex];
    SCOPED_TRACE(std::string(c.type) + " " + c.data);
    quellmark::Image image;
    ASSERT_TRUE(LibrarySymbol(c).RenderImage(300, image));
    const std::optional<qm::test::WasmDecoded> decoded =
        qm::test::DecodeWasmOne(Grey(image), image.width, image.height, r.format);
    // An ASSERT, since the optional is dereferenced on the next line.
    ASSERT_TRUE(decoded.has_value());
    EXPECT_NE(decoded->text.find(r.text), std::string::npos) << decoded->text;
    // The verbose test shows that 12345 fits an M2 by default, so reading M3 proves that
    // micro-version reached the encoder.
    if (std::string(c.type) == "microqr") {
      EXPECT_EQ(decoded->version, "M3");
    }
    // The size asked for with rmqr-size must be the one the reader finds.
    if (std::string(c.type) == "rmqr") {
      EXPECT_EQ(decoded->version, "R11x43");
    }
  }
}

}  // namespace
