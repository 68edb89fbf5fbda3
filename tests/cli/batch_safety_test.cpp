// SPDX-License-Identifier: Apache-2.0
// A batch writes every label where the person asked, once: names that
// spell one file differently, names that leave the folder, links planted
// where labels go, missing folders, inputs that cannot be read and
// interruptions.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/decoders.h"
#include "tests/support/render_cli.h"

namespace qm {
namespace {

using Outcome = test::RunResult;
using test::ReadBytes;
using test::WriteFile;

// Runs the render program in a fresh temporary folder and judges it by exit code, error text and
// what lies on disk afterwards. Render hands the arguments, the working folder and the standard
// input to the shared runner; two tests start a QProcess themselves because they need a closed
// input or a signal. Links, folders and old files are put in place before the run, since the tests
// are about how the program treats what is already there. Exit code 1 stands for lines that were
// refused, 3 for a file error.
Outcome Render(const QStringList& args, const QString& folder, const std::string& input = {}) {
  return test::RunRenderIn(args, folder, input);
}

TEST(BatchSafety, TwoSpellingsOfOneFileAreACollision) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("x"));
  // The link's target is relative to the folder the link is in, so link/c.png and x/c.png are one
  // file that no comparison of the text alone could match.
  ASSERT_EQ(symlink("x", (dir.path() + "/link").toLocal8Bit().constData()), 0);
  const std::string absolute = (dir.path() + "/b.png").toStdString();
  struct Case {
    std::string first;
    std::string second;
  };
  // The pairs cover a step up through a real folder, an absolute path, a linked folder, a dot step
  // and a folder that does not exist yet. The temporary folder is shared by all cases, so a file
  // written by one would also fail the checks of those after it.
  const Case cases[] = {
      {"b.png", "x/../b.png"}, {"b.png", absolute},          {"x/c.png", "link/c.png"},
      {"b.png", "./b.png"},    {"new/d.png", "new/./d.png"},
  };
  for (const Case& c : cases) {
    WriteFile(dir.path() + "/list.csv", "data,output\nABC," + c.first + "\nDEF," + c.second + "\n");
    // The names may leave the list's folder here; the spelling is the point.
    const Outcome o =
        Render({"--batch", "list.csv", "--type", "code128", "--allow-outside"}, dir.path());
    EXPECT_EQ(o.exitCode, 1) << c.first << " / " << c.second << ": " << o.err;
    EXPECT_NE(o.err.find("would both write"), std::string::npos) << o.err;
    EXPECT_FALSE(QFile::exists(dir.path() + "/b.png")) << c.second;
    EXPECT_FALSE(QFile::exists(dir.path() + "/x/c.png")) << c.second;
  }
}

TEST(BatchSafety, ListNamesStayInsideTheLabelsFolder) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("labels"));
  WriteFile(dir.path() + "/list.csv", "data,output\nA,../escaped.svg\nB," +
                                          (dir.path() + "/abs.svg").toStdString() +
                                          "\nC,inside.svg\n");
  const Outcome o = Render(
      {"--batch", "list.csv", "--type", "code128", "-o", "labels/label-{n}.svg"}, dir.path());
  // The refusal is for each line and not for the batch: the exit code is 1, yet the name that
  // stays inside is still written.
  EXPECT_EQ(o.exitCode, 1) << o.err;
  EXPECT_NE(o.err.find("line 2: the output name ../escaped.svg leaves the folder"),
            std::string::npos)
      << o.err;
  EXPECT_NE(o.err.find("line 3:"), std::string::npos) << o.err;
  EXPECT_FALSE(QFile::exists(dir.path() + "/escaped.svg"));
  EXPECT_FALSE(QFile::exists(dir.path() + "/abs.svg"));
  // A relative name of the list is relative to the -o pattern's folder.
  EXPECT_TRUE(QFile::exists(dir.path() + "/labels/inside.svg"));
}

TEST(BatchSafety, LinksWhereLabelsGoAreReplacedNotFollowed) {
  QTemporaryDir dir;
  ASSERT_TRUE(QDir(dir.path()).mkpath("out"));
  ASSERT_TRUE(QDir(dir.path()).mkpath("victim"));
  WriteFile(dir.path() + "/victim/profile", "precious");
  // The first link has a target and the second dangles. Writing through the first would overwrite
  // the file, and writing through the second would create victim/new, so both ways of following a
  // link would show.
  ASSERT_EQ(symlink("../victim/profile", (dir.path() + "/out/label-1.svg").toLocal8Bit().data()),
            0);
  ASSERT_EQ(symlink("../victim/new", (dir.path() + "/out/label-2.svg").toLocal8Bit().data()), 0);
  const Outcome o = Render({"--batch", "-", "--type", "code128", "-o", "out/label-{n}.svg"},
                           dir.path(), "ONE\nTWO\n");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_EQ(ReadBytes(dir.path() + "/victim/profile"), "precious");
  EXPECT_FALSE(QFile::exists(dir.path() + "/victim/new"));
  for (const char* name : {"/out/label-1.svg", "/out/label-2.svg"}) {
    // QFileInfo reports on the link itself here, so this tells a replaced link from one whose
    // target was written.
    const QFileInfo info(dir.path() + name);
    EXPECT_FALSE(info.isSymLink()) << name;
    EXPECT_NE(ReadBytes(info.filePath()).find("<svg"), std::string::npos) << name;
  }
}

TEST(BatchSafety, AnotherUsersLinkInASharedStickyFolderIsNotFollowed) {
  if (geteuid() != 0) GTEST_SKIP() << "making a link of another user's needs root";
  QTemporaryDir dir;
  const QString shared = dir.path() + "/shared";
  ASSERT_TRUE(QDir(dir.path()).mkpath("shared"));
  // The mode is world-writable with the sticky bit, as a shared temporary folder usually has.
  ASSERT_EQ(chmod(shared.toLocal8Bit().data(), 01777), 0);
  WriteFile(dir.path() + "/target.svg", "mine");
  const QByteArray link = (shared + "/out.svg").toLocal8Bit();
  ASSERT_EQ(symlink("../target.svg", link.data()), 0);
  // lchown changes the owner of the link and not of its target. The new id differs from the
  // running user, who is root at this point.
  ASSERT_EQ(lchown(link.data(), 65534, 65534), 0);
  const Outcome o =
      Render({"--type", "code128", "--data", "X", "-o", QString::fromLocal8Bit(link)}, dir.path());
  // This is a single render with a plain -o: the planted link ends it with a file error, where the
  // batch above replaces links of the user's own.
  EXPECT_EQ(o.exitCode, 3) << o.err;
  EXPECT_NE(o.err.find("is not followed"), std::string::npos) << o.err;
  EXPECT_EQ(ReadBytes(dir.path() + "/target.svg"), "mine");
}

TEST(BatchSafety, MissingFoldersOfThePatternAreMade) {
  QTemporaryDir dir;
  const Outcome o =
      Render({"--batch", "-", "--type", "ean13", "--no-text", "-o", "labels/new/ean-{n:05}.tif"},
             dir.path(), "590123412345\n400638133393\n");
  ASSERT_EQ(o.exitCode, 0) << o.err;
  EXPECT_TRUE(QFile::exists(dir.path() + "/labels/new/ean-00001.tif"));
  EXPECT_TRUE(QFile::exists(dir.path() + "/labels/new/ean-00002.tif"));
  // Each level that had to be made is reported by itself, the parent as well as the folder inside
  // it.
  EXPECT_NE(o.err.find("made the folder labels"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("made the folder labels/new"), std::string::npos) << o.err;
}

TEST(BatchSafety, AnInputThatCannotBeReadIsAFileError) {
  QTemporaryDir dir;
  const Outcome missing =
      Render({"--batch", "no-such-list.txt", "--type", "code128", "-o", "x{n}.svg"}, dir.path());
  EXPECT_EQ(missing.exitCode, 3) << missing.err;
  // A closed standard input is no empty batch.
  QProcess shell;
  shell.setWorkingDirectory(dir.path());
  // The shell closes descriptor 0 and then uses exec, so the program takes the shell's place and
  // its exit code is the one read below. The single quotes keep the braces of the pattern from the
  // shell.
  shell.start("/bin/sh",
              {"-c", QStringLiteral("exec '%1' --batch - --type code128 -o 'x{n}.svg' <&-")
                         .arg(QStringLiteral(QM_RENDER_PATH))});
  shell.waitForFinished(60000);
  EXPECT_EQ(shell.exitCode(), 3) << shell.readAllStandardError().toStdString();
}

TEST(BatchSafety, AnInterruptedBatchLeavesNoTemporariesAndSaysWhereToResume) {
  QTemporaryDir dir;
  std::string lines;
  // The data is the same on every line, but {n} still gives each label its own name. The number of
  // lines is there to keep the batch busy until the signal comes.
  for (int i = 0; i < 60000; ++i) lines += "590123412345\n";
  WriteFile(dir.path() + "/list.txt", lines);
  // Replacing files that exist is where temporaries are named.
  for (int i = 1; i <= 2000; ++i) {
    // The number is padded to five digits, as in ean-00001.tif, to match what {n:05} produces;
    // otherwise no file would be replaced.
    WriteFile(dir.path() + QStringLiteral("/ean-%1.tif").arg(i, 5, 10, QChar('0')), "old");
  }
  QProcess process;
  process.setWorkingDirectory(dir.path());
  process.start(QStringLiteral(QM_RENDER_PATH), {"--batch", "list.txt", "--type", "ean13",
                                                 "--no-text", "-j", "8", "-o", "ean-{n:05}.tif"});
  ASSERT_TRUE(process.waitForStarted());
  QThread::msleep(400);
  // Without this check a fast machine could finish first, and the signal would prove nothing.
  ASSERT_EQ(process.state(), QProcess::Running) << "the batch ended before the signal";
  kill(static_cast<pid_t>(process.processId()), SIGINT);
  process.waitForFinished(60000);
  const std::string err = process.readAllStandardError().toStdString();
  // The program has to catch the signal and exit by itself with the shell's usual code for it, 128
  // plus the signal number.
  EXPECT_EQ(process.exitCode(), 128 + SIGINT) << err;
  EXPECT_NE(err.find("stopped by SIGINT"), std::string::npos) << err;
  EXPECT_NE(err.find("resume with --start-line"), std::string::npos) << err;
  // The names begin with a dot, so without QDir::Hidden the list would be empty even if
  // temporaries were left.
  const QStringList hidden =
      QDir(dir.path()).entryList({".qm-*"}, QDir::Files | QDir::Hidden | QDir::System);
  EXPECT_TRUE(hidden.isEmpty()) << hidden.join(' ').toStdString();
}

}  // namespace
}  // namespace qm

namespace qm {
namespace {

// A NUL in a line is a byte of the data for every symbology that carries
// one: nothing after it is dropped.
TEST(BatchSafety, ANulByteIsKeptWithTheRestOfTheData) {
  QTemporaryDir dir;
  for (const char* type : {"code128", "pdf417", "datamatrix", "qrcode"}) {
    SCOPED_TRACE(type);
    // The length is passed with the input because a string built from the literal alone would stop
    // at the NUL after two characters.
    const Outcome o = Render(
        {"--batch", "-", "--type", type, "--no-text", "-o", QStringLiteral("%1-{n}.png").arg(type)},
        dir.path(), std::string("AB\0CD\n", 6));
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const QImage image(dir.path() + QStringLiteral("/%1-1.png").arg(type));
    ASSERT_FALSE(image.isNull());
    const ZXing::BarcodeFormat format =
        std::string(type) == "code128"      ? ZXing::BarcodeFormat::Code128
        : std::string(type) == "pdf417"     ? ZXing::BarcodeFormat::PDF417
        : std::string(type) == "datamatrix" ? ZXing::BarcodeFormat::DataMatrix
                                            : ZXing::BarcodeFormat::QRCode;
    const auto read = test::DecodeZxing(image, format);
    ASSERT_TRUE(read.has_value());
    // The raw bytes are compared, not the decoded text. Five are expected: the line break ends the
    // record and is not part of the data.
    EXPECT_EQ(read->bytes, std::string("AB\0CD", 5));
  }
}

}  // namespace
}  // namespace qm
