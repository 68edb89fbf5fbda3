// quellmark-render makes a symbol without text as a 24-bit TIFF itself,
// without Qt, and hands everything else to quellmark-render-qt: both ways
// must give the same file, the same message and the same exit status.
#include <gtest/gtest.h>

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <fstream>
#include <sstream>
#include <string>

namespace qm {
namespace {

struct Finished {
  int exitCode;
  std::string err;
};

Finished Start(const QString& program, const QStringList& args) {
  QProcess process;
  process.start(program, args);
  process.waitForFinished(60000);
  return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
          process.readAllStandardError().toStdString()};
}

std::string Bytes(const QString& path) {
  std::ifstream in(path.toStdString(), std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(Launcher, TheQtFreeWayAndTheWholeProgramAgree) {
  const QString lean = QStringLiteral(QM_RENDER_PATH);
  const QString whole = QFileInfo(lean).absolutePath() + "/quellmark-render-qt";
  ASSERT_TRUE(QFileInfo(whole).isExecutable());
  QTemporaryDir dir;
  const QStringList cases[] = {
      {"--type", "ean13", "--data", "590123412345", "--module-width", "0.33", "--no-text"},
      {"--type", "code128", "--data", "Quellmark", "--no-text", "--resolution", "203"},
      {"--type", "datamatrix", "--data", "123456", "--module-size", "0.5"},
      {"--type", "pdf417", "--data", "PDF417 without text"},
      {"--type", "qrcode", "--data", "https://example.org/"},
      {"--type", "postnet", "--data", "555551237", "--no-text", "--resolution", "96"},
      // Refused, and a file that cannot be written: the same words, the same status.
      {"--type", "ean13", "--data", "59012341234X", "--no-text"},
      {"--type", "ean8", "--data", "1234567", "--no-text", "-o", "/nonexistent-folder/x.tif"},
  };
  int index = 0;
  for (QStringList args : cases) {
    const QString name = QString("case%1").arg(index++);
    const bool named = args.contains("-o");
    QStringList a = args, b = args;
    if (!named) {
      a << "-o" << dir.filePath(name + "-lean.tif");
      b << "-o" << dir.filePath(name + "-whole.tif");
    }
    Finished first = Start(lean, a);
    Finished second = Start(whole, b);
    EXPECT_EQ(first.exitCode, second.exitCode) << args.join(' ').toStdString();
    EXPECT_EQ(first.err, second.err) << args.join(' ').toStdString();
    if (!named && first.exitCode == 0) {
      const std::string made = Bytes(dir.filePath(name + "-lean.tif"));
      EXPECT_FALSE(made.empty());
      EXPECT_EQ(made, Bytes(dir.filePath(name + "-whole.tif"))) << args.join(' ').toStdString();
    }
  }
}

}  // namespace
}  // namespace qm
