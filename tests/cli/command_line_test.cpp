// SPDX-License-Identifier: Apache-2.0
// The command line as getopt_long reads it, and the usage errors it gives
// where a value would otherwise be dropped without a word.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli/options.h"
#include "quellmark/version.h"

namespace qm {
namespace {

// Runs the built renderer as a child process and judges it from outside: by its exit code, its two
// output streams and the bytes of the files it leaves. The helpers start the program, read and
// write files and fill in output names, and the fixture gives the tests that write files a
// temporary folder. One test calls ParseCommandLine directly instead and looks at the filled
// request, so no symbol is made there. Across the tests 0 is success, 1 a batch that failed in
// whole or part, 2 a usage error and 3 a failed write. Where two spellings should mean the same,
// both are run and their files compared.
struct Ran {
  int exitCode;
  std::string out;
  std::string err;
};

// Blocks until the child ends, for at most 60 seconds, and reads both streams afterwards. An empty
// folder leaves the child in the test's own working directory, so relative names need the folder
// argument. With stdoutFile set, standard output goes to that file and out stays empty. A crash is
// returned as -1, which matches none of the codes expected here.
Ran Render(const QStringList& args, const QString& folder = {}, const QString& stdoutFile = {}) {
  QProcess process;
  if (!folder.isEmpty()) process.setWorkingDirectory(folder);
  if (!stdoutFile.isEmpty()) process.setStandardOutputFile(stdoutFile);
  process.start(QStringLiteral(QM_RENDER_PATH), args);
  process.waitForFinished(60000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardOutput().toStdString(),
          process.readAllStandardError().toStdString()};
}

// A file that is missing gives an empty string, so two missing files compare equal. Callers
// therefore check the exit codes before they compare contents.
std::string ReadBytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The stream is a temporary that closes at the end of the statement, so the text is on disk before
// a child process is started to read it. An existing file is replaced.
void WriteFile(const QString& path, const std::string& text) {
  std::ofstream(path.toStdString(), std::ios::binary) << text;
}

// Each argument with {out} put in place.
QStringList WithOutput(const QStringList& args, const QString& out) {
  QStringList filled;
  // replace() changes the string it is called on, hence the copy of the const argument. It also
  // works inside an argument: "--output={out}" and "-o{out}" are filled just like a lone "{out}".
  for (const QString& a : args) filled << QString(a).replace("{out}", out);
  return filled;
}

// GoogleTest builds a new fixture for each test, so tests never see each other's files and the
// folder is removed at the end. Cases looped over inside one test do share it.
class CommandLine : public ::testing::Test {
 protected:
  QTemporaryDir dir;
  QString Path(const QString& name) const { return dir.filePath(name); }
};

TEST_F(CommandLine, GnuFormsMakeTheSameFileAsTheSpacedForms) {
  struct Case {
    QStringList spaced;
    QStringList gnu;
  };
  const Case cases[] = {
      {{"--type", "ean13", "--data", "590123412345", "-o", "{out}"},
       {"--type=ean13", "--data=590123412345", "--output={out}"}},
      {{"--type", "code128", "--data", "Q", "--no-text", "-o", "{out}"},
       {"--type", "code128", "--data", "Q", "--no-text", "-o{out}"}},
      // A value that starts with a dash is a value, spaced or not.
      {{"--type", "code128", "--data", "-A-", "-o", "{out}"},
       {"--type", "code128", "--data=-A-", "-o", "{out}"}},
      // Unambiguous prefixes of long options.
      {{"--type", "qrcode", "--data", "QR", "--module-size", "0.4", "--qr-version", "3", "-o",
        "{out}"},
       {"--ty", "qrcode", "--da", "QR", "--module-s", "0.4", "--qr", "3", "-o", "{out}"}},
      {{"--type", "code39", "--data", "AB", "--no-show-start-stop", "-o", "{out}"},
       {"--type", "code39", "--data", "AB", "--no-show-s", "-o", "{out}"}},
      // -- ends the options, with nothing after it here.
      {{"--type", "datamatrix", "--data", "DM", "-o", "{out}"},
       {"--type", "datamatrix", "--data", "DM", "-o", "{out}", "--"}},
  };
  // Numbers the output files, giving spaced0.png and gnu0.png, then spaced1.png and gnu1.png. A
  // file from an earlier case can then not stand in for one that was not written.
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gnu.join(' ').toStdString());
    const QString spacedOut = Path(QString("spaced%1.png").arg(n));
    const QString gnuOut = Path(QString("gnu%1.png").arg(n));
    ++n;
    const Ran spaced = Render(WithOutput(c.spaced, spacedOut));
    const Ran gnu = Render(WithOutput(c.gnu, gnuOut));
    ASSERT_EQ(spaced.exitCode, 0) << spaced.err;
    ASSERT_EQ(gnu.exitCode, 0) << gnu.err;
    const std::string bytes = ReadBytes(spacedOut);
    // Without a lower bound, two empty files would pass the comparison below.
    EXPECT_GT(bytes.size(), 100u);
    // Compared inside EXPECT_TRUE, so a failure does not print the raw PNG bytes of both files.
    EXPECT_TRUE(ReadBytes(gnuOut) == bytes);
  }
}

TEST(CommandLineRequest, ShortOptionsJoinTheirValuesAndEachOther) {
  struct Case {
    std::vector<std::string> args;
    int jobs;
    bool quiet;
    std::string output;
  };
  // In "-qj4" the q takes no value, so the next letter is read as another option and the 4 is left
  // as the value of j. In "-o-" the second dash is the value of -o. That last case gives no -j and
  // expects jobs to keep its start value, 0.
  const Case cases[] = {
      {{"-j", "4", "-o", "x.tiff"}, 4, false, "x.tiff"},
      {{"-j4", "-ox.tiff"}, 4, false, "x.tiff"},
      {{"-qj4", "--output=x.tiff"}, 4, true, "x.tiff"},
      {{"--jobs=4", "--quiet", "-o", "x.tiff"}, 4, true, "x.tiff"},
      {{"-o-", "--format=png"}, 0, false, "-"},
  };
  for (const Case& c : cases) {
    // Owns the characters that argv points to. It has to be complete before the first pointer is
    // taken, because a growing vector moves its strings. The first entry is the program name,
    // which getopt_long skips.
    std::vector<std::string> held{"quellmark-render"};
    held.insert(held.end(), c.args.begin(), c.args.end());
    std::vector<char*> argv;
    for (std::string& a : held) argv.push_back(a.data());
    // Ends argv with a null pointer, as main receives it. The count passed below comes from held
    // and so leaves this entry out.
    argv.push_back(nullptr);
    CliRequest r;
    const CliResult parsed = ParseCommandLine(static_cast<int>(held.size()), argv.data(), r);
    SCOPED_TRACE(held.back());
    ASSERT_TRUE(parsed.ok()) << parsed.message;
    EXPECT_EQ(r.jobs, c.jobs);
    EXPECT_EQ(r.quiet, c.quiet);
    EXPECT_EQ(r.output, c.output);
  }
}

TEST_F(CommandLine, VersionPrintsTheProgramsVersionAndNeverTakesANumber) {
  // There is no --data and no -o here: --version is answered before anything a symbol needs is
  // asked for.
  const Ran alone = Render({"--type", "qrcode", "--version"});
  EXPECT_EQ(alone.exitCode, 0);
  // The literals are joined by the compiler, so QUELLMARK_VERSION has to be a string literal
  // macro. The match is exact, down to the single newline.
  EXPECT_EQ(alone.out, "quellmark-render " QUELLMARK_VERSION "\n");
  EXPECT_EQ(alone.err, "");
  // The old spelling of the QR Code version writes nothing and says so.
  const QString out = Path("qr.tiff");
  // The value is tried as a separate number, as a separate word, joined with = and after the
  // shortened --vers. All four share one output name, which works because none of them may create
  // it.
  const QStringList oldForms[] = {
      {"--type", "qrcode", "--data", "A", "--version", "5", "-o", out},
      {"--type", "qrcode", "--data", "A", "--version", "auto", "-o", out},
      {"--type", "qrcode", "--data", "A", "--version=5", "-o", out},
      {"--type", "qrcode", "--data", "A", "--vers", "5", "-o", out},
  };
  for (const QStringList& args : oldForms) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Ran run = Render(args);
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("--qr-version"), std::string::npos) << run.err;
    EXPECT_FALSE(QFile::exists(out));
  }
  // Standard output that cannot be written is a write error, for both.
  for (const char* option : {"--version", "--help"}) {
    // /dev/full can be opened, but writes to it fail as on a full disk. The program has to notice
    // that its text did not get out and return 3 instead of 0.
    EXPECT_EQ(Render({option}, {}, "/dev/full").exitCode, 3) << option;
  }
}

TEST_F(CommandLine, HelpNamesTheQrVersionAndTheGnuForms) {
  const Ran help = Render({"--help"});
  ASSERT_EQ(help.exitCode, 0);
  EXPECT_NE(help.out.find("--qr-version N"), std::string::npos);
  // This cannot be tripped by the help for --qr-version N, which has only one dash directly before
  // "version".
  EXPECT_EQ(help.out.find("--version N"), std::string::npos);
  EXPECT_NE(help.out.find("ean13 with one draws ean13-addon2"), std::string::npos);
  EXPECT_NE(help.out.find("--type=ean13"), std::string::npos);
}

// Each of these was once taken (or dropped) without a word, or said the
// wrong bound; each is now one line naming what is wrong.
TEST_F(CommandLine, ValuesTheSymbolWouldNotUseAreUsageErrors) {
  struct Case {
    QStringList args;
    std::string line;
  };
  const QString ean = "590123412345";
  // The same option can have different limits by type: --module-width stops at 327.67 mm for
  // code39 but at 10000 mm for pdf417, where -1 is accepted too. For --ratio the upper limit is
  // the largest float, printed with six digits. The add-on cases separate a length that no type
  // takes, such as 3 digits, from a valid length given to the wrong type, where the message names
  // the type to use.
  const Case cases[] = {
      {{"--type", "ean8", "--data", "1234567", "--addon", "12"},
       "--addon is for the types ean13, ean13-addon2, ean13-addon5, upce, upca, upca-addon2, "
       "upca-addon5, upce-addon2 and upce-addon5"},
      {{"--type", "code128", "--data", "A", "--addon", "12"},
       "--addon is for the types ean13, ean13-addon2, ean13-addon5, upce, upca, upca-addon2, "
       "upca-addon5, upce-addon2 and upce-addon5"},
      {{"--type", "upca-addon2", "--data", "03600029145", "--addon", "12345"},
       "--type upca-addon2 takes a 2-digit add-on; a 5-digit one is --type upca-addon5"},
      {{"--type", "ean13", "--data", ean, "--addon", "123"},
       "--addon takes 2 or 5 digits, not 3 (\"123\")"},
      {{"--type", "ean13-addon2", "--data", ean, "--addon", "123456"},
       "--addon takes 2 or 5 digits, not 6 (\"123456\")"},
      {{"--type", "ean13-addon2", "--data", ean, "--addon", "12345"},
       "--type ean13-addon2 takes a 2-digit add-on; a 5-digit one is --type ean13-addon5"},
      {{"--type", "ean13", "--data", ean, "--ecc-level", "3"},
       "--ecc-level is for the types pdf417, qrcode, microqr and rmqr"},
      {{"--type", "ean13", "--data", ean, "--rows", "5"}, "--rows is for the type pdf417"},
      {{"--type", "ean13", "--data", ean, "--mask", "3"},
       "--mask is for the types qrcode and microqr"},
      {{"--type", "pdf417", "--data", "A", "--qr-version", "3"},
       "--qr-version is for the type qrcode"},
      {{"--type", "code128", "--data", "A", "--no-checksum"},
       "--no-checksum is for the types code39, 2of5-interleaved, 2of5-industrial and postnet"},
      {{"--type", "datamatrix", "--data", "A", "--module-width", "0.3"},
       "--module-width is for the linear types, pdf417 and the DataBar types"},
      // The list grows with the symbologies; its start is the point here.
      {{"--type", "ean8", "--data", "1234567", "--font-size", "12"},
       "--font-size is for the types code39, code128, code128-ean-ucc, 2of5-interleaved, "
       "2of5-industrial, codabar, postnet, pdf417, datamatrix, qrcode, code93, ..."},
      {{"--type", "code128", "--data", "A", "--bearer-bars"},
       "--bearer-bars is for the type 2of5-interleaved"},
      // Each message names the bound it breaks.
      {{"--type", "datamatrix", "--data", "A", "--module-size", "1e308"},
       "--module-size must be at most 10000 mm, not 1e+308"},
      {{"--type", "qrcode", "--data", "A", "--module-size", "0.001"},
       "--module-size must be at least 0.01 mm, not 0.001"},
      {{"--type", "code39", "--data", "A", "--ratio", "1e308"},
       "--ratio must be at most 3.40282e+38, not 1e+308"},
      {{"--type", "codabar", "--data", "A1B", "--ratio", "-1e308"},
       "--ratio must be above 1, not -1e+308"},
      {{"--type", "code39", "--data", "A", "--module-width", "1e308"},
       "--module-width must be at most 327.67 mm, not 1e+308"},
      {{"--type", "code39", "--data", "A", "--module-height", "0"},
       "--module-height must be at least 0.01 mm, not 0"},
      {{"--type", "pdf417", "--data", "A", "--module-width", "1e308"},
       "--module-width must be at most 10000 mm, not 1e+308, or -1"},
      // The forms getopt_long reads, and what it does not.
      {{"--type", "code128", "--mod", "3"},
       "the option --mod is ambiguous: --module-width, --module-height, --module-size or "
       "--module-dots"},
      {{"--type", "code128", "--data", "A", "--", "--no-text"},
       "the argument \"--no-text\" is no option; the program takes options only (the data "
       "goes after --data)"},
      {{"--type", "code128", "--data", "A", "--text=yes"}, "the option --text takes no value"},
      {{"--type", "code128", "--data"}, "the option --data needs a value"},
      // A batch makes its own symbols and never writes to standard output.
      {{"--batch", "lines.txt", "--data", "A", "-o", "x{n}.png"},
       "--data makes one symbol and --batch one a line of its file; give the data in the "
       "batch"},
      {{"--batch", "lines.txt", "--format", "png", "-o", "-"},
       "a batch writes files, never standard output: -o is a pattern of names, such as "
       "label-{n:05}.tiff"},
  };
  // The batch cases name this file relative to the folder the child runs in, so it has to exist
  // before the loop starts.
  WriteFile(Path("lines.txt"), "A\nB\n");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    QStringList args = c.args;
    // In front: after a last --data, -o would be its value.
    if (!args.contains("-o")) args = QStringList{"-o", "out.png"} + args;
    // Run inside the temporary folder, so that out.png, x{n}.png or a file named - would land
    // where the check at the end of the loop looks.
    const Ran run = Render(args, dir.path());
    EXPECT_EQ(run.exitCode, 2);
    // A line ending in "..." is compared up to it.
    const std::string expected = "quellmark-render: " + c.line;
    // The size test comes first because size() - 3 is unsigned and would wrap around for a shorter
    // line.
    if (c.line.size() > 3 && c.line.compare(c.line.size() - 3, 3, "...") == 0) {
      // Both sides are cut to the expected length without its three dots. If the program printed
      // less than that, substr returns what there is and the comparison fails.
      EXPECT_EQ(run.err.substr(0, expected.size() - 3), expected.substr(0, expected.size() - 3));
    } else {
      // The whole of standard error has to be this one line, so no usage text may follow it.
      EXPECT_EQ(run.err, expected + "\n");
    }
    EXPECT_EQ(run.out, "");
    // The filter includes a file literally named -, which would appear if -o - were taken as a
    // file name. lines.txt does not match it.
    EXPECT_EQ(QDir(dir.path()).entryList({"*.png", "-"}, QDir::Files).size(), 0);
  }
}

TEST_F(CommandLine, Ean13WithAnAddOnIsTheAddOnTypeQuietZoneAndAll) {
  struct Case {
    const char* base;
    const char* data;
    const char* addOn;
    const char* type;
  };
  // The number of add-on digits selects the type: ean13 with "12" has to equal ean13-addon2, and
  // with "12345" ean13-addon5.
  const Case cases[] = {
      {"ean13", "978020137962", "12", "ean13-addon2"},
      {"ean13", "978020137962", "12345", "ean13-addon5"},
      {"upca", "03600029145", "12", "upca-addon2"},
      {"upca", "03600029145", "12345", "upca-addon5"},
      {"upce", "0123456", "12", "upce-addon2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Quiet zones are switched on because they are part of what must agree: a base type that kept
    // its own margins would give a different picture.
    const Ran plain = Render({"--type", c.base, "--data", c.data, "--addon", c.addOn,
                              "--quiet-zones", "-o", Path("plain.png")});
    const Ran typed = Render({"--type", c.type, "--data", c.data, "--addon", c.addOn,
                              "--quiet-zones", "-o", Path("typed.png")});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(typed.exitCode, 0) << typed.err;
    EXPECT_TRUE(ReadBytes(Path("plain.png")) == ReadBytes(Path("typed.png")));
  }
  // An empty add-on is no add-on, for any type.
  EXPECT_EQ(
      Render({"--type", "code128", "--data", "A", "--addon", "", "-o", Path("c.png")}).exitCode, 0);
}

TEST_F(CommandLine, ABatchRefusesAFilledCellTheLinesTypeWouldIgnore) {
  WriteFile(Path("mixed.csv"),
            "type,data,rows,qr-version,output\n"
            "pdf417,P,5,,p.png\n"
            "qrcode,Q,,2,q.png\n"
            "code128,C,,,c.png\n"
            "code128,D,5,,d.png\n"
            "code128,E,,,-\n");
  const Ran run = Render({"--batch", "mixed.csv", "-q", "-j2"}, dir.path());
  // One failed line makes the whole batch return 1, yet the good lines are still written, as the
  // listing below shows.
  EXPECT_EQ(run.exitCode, 1);
  EXPECT_NE(run.err.find("line 5: --rows is for the type pdf417"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("line 6: the output cell is -, but a batch writes files, never standard "
                         "output"),
            std::string::npos)
      << run.err;
  // entryList sorts by name unless told otherwise, hence c, p, q and not the order of the rows.
  // d.png must be absent.
  EXPECT_EQ(QDir(dir.path()).entryList({"*.png", "-"}, QDir::Files),
            QStringList({"c.png", "p.png", "q.png"}));
  // The same QR Code as the single command, through the renamed column.
  ASSERT_EQ(Render({"--type", "qrcode", "--data", "Q", "--qr-version", "2", "-o", Path("one.png")})
                .exitCode,
            0);
  EXPECT_TRUE(ReadBytes(Path("q.png")) == ReadBytes(Path("one.png")));

  // Without a type column every line has the command line's type.
  WriteFile(Path("plain.txt"), "A\n");
  // The option comes from the command line, so the message carries no line number, unlike the one
  // for a filled cell above. The exit code is the batch's 1, where a single symbol with the same
  // mistake gives 2.
  const Ran wrong = Render(
      {"--batch", "plain.txt", "--type", "code128", "--rows", "5", "-o", "x{n}.png"}, dir.path());
  EXPECT_EQ(wrong.exitCode, 1);
  EXPECT_EQ(wrong.err, "quellmark-render: --rows is for the type pdf417\n");
  EXPECT_FALSE(QFile::exists(Path("x1.png")));

  // A column headed version is the old name. The error has to point to qr-version, so that
  // existing files can be corrected.
  WriteFile(Path("old.csv"), "data,version\nA,5\n");
  const Ran old = Render({"--batch", "old.csv", "--type", "qrcode", "-o", "o{n}.png"}, dir.path());
  EXPECT_NE(old.err.find("(the QR Code version is qr-version)"), std::string::npos) << old.err;
}

}  // namespace
}  // namespace qm
