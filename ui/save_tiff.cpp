#include "ui/save_tiff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/tiff_export.h"
#include "ui/message_box.h"
#include "ui/symbol_measure.h"

namespace qm::ui {

namespace {

FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

// Where the last save of this run went; empty until then.
QString& LastFolder() {
  static QString folder;
  return folder;
}

// The image writers the program has; the TIFF one is libtiff's.
constexpr std::string_view kImageEncoders[] = {"image/tiff"};

// Extensions of image files other programs write, which must never hold
// TIFF bytes.
constexpr const char* kOtherImageSuffixes[] = {"png",  "svg", "pdf", "eps", "jpg",
                                               "jpeg", "gif", "bmp", "webp"};

}  // namespace

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
  FileDialogHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

QString SaveFolder() { return LastFolder().isEmpty() ? QDir::homePath() : LastFolder(); }

void ForgetSaveFolder() { LastFolder().clear(); }

QString RunSaveDialog(QFileDialog& dialog) {
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  // Not the program's working folder, which means nothing to the person.
  dialog.setDirectory(SaveFolder());
  // Replacing a file asks first.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  QString path;
  if (Hook()) {
    path = Hook()(dialog);
  } else if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    path = dialog.selectedFiles().constFirst();
  }
  if (!path.isEmpty()) LastFolder() = QFileInfo(path).absolutePath();
  return path;
}

QString RunFileDialog(QFileDialog& dialog) {
  if (Hook()) return Hook()(dialog);
  if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty()) {
    return dialog.selectedFiles().constFirst();
  }
  return {};
}

QString AskTiffPath(QWidget* owner) {
  QFileDialog dialog(owner);
  dialog.setNameFilter(QString::fromUtf8(kTiffFilter));
  dialog.setDefaultSuffix(QStringLiteral("tiff"));
  return RunSaveDialog(dialog);
}

int FindImageEncoder(std::string_view mimeType) {
  for (size_t i = 0; i < std::size(kImageEncoders); ++i) {
    if (kImageEncoders[i] == mimeType) return static_cast<int>(i);
  }
  return -1;
}

void SaveAsTiff(QWidget* owner, int32_t outputResolution) {
  // Asking for a name first and refusing afterwards wastes the person's
  // time; a resolution of 0 or below is told after the dialog, because it
  // matters only for images.
  const SymbolExtent extent = MeasureActiveSymbol(outputResolution > 0 ? outputResolution : 300);
  if (!extent.drawn) {
    ShowMessage(owner, QString::fromStdString(NothingToOutput(extent, "save")),
                QMessageBox::Warning);
    return;
  }
  const QString path = AskTiffPath(owner);
  if (path.isEmpty()) return;
  const QString suffix = QFileInfo(path).suffix().toLower();
  if (suffix != QLatin1String("tif") && suffix != QLatin1String("tiff")) {
    QString why = QStringLiteral("Nothing was saved: Quellmark writes TIFF images, and \"%1\" ")
                      .arg(QFileInfo(path).fileName());
    const bool otherImage =
        std::any_of(std::begin(kOtherImageSuffixes), std::end(kOtherImageSuffixes),
                    [&](const char* s) { return suffix == QLatin1String(s); });
    why += otherImage ? QStringLiteral("names a %1 file.").arg(suffix.toUpper())
                      : QStringLiteral("does not end in .tif or .tiff.");
    why += QStringLiteral(" Choose a name ending in .tif or .tiff.");
    ShowMessage(owner, why, QMessageBox::Warning);
    return;
  }
  if (FindImageEncoder("image/tiff") < 0) {
    ShowMessage(owner, QStringLiteral("There is no TIFF writer; nothing was saved."),
                QMessageBox::Warning);
    return;
  }
  const std::string error = SaveSymbolTiff(QFile::encodeName(path).toStdString(), outputResolution);
  if (!error.empty()) {
    ShowMessage(owner, QString::fromStdString(error), QMessageBox::Warning);
  }
}

}  // namespace qm::ui
