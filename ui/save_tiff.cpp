#include "ui/save_tiff.h"

#include <QFile>

#include "output/tiff_export.h"
#include "ui/message_box.h"

namespace qm::ui {

namespace {

FileDialogHook& Hook() {
  static FileDialogHook hook;
  return hook;
}

// The image writers the program has; the TIFF one is libtiff's.
constexpr std::string_view kImageEncoders[] = {"image/tiff"};

}  // namespace

FileDialogHook SetFileDialogHook(FileDialogHook hook) {
  FileDialogHook previous = std::move(Hook());
  Hook() = std::move(hook);
  return previous;
}

QString AskTiffPath(QWidget* owner) {
  QFileDialog dialog(owner);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setFileMode(QFileDialog::AnyFile);
  dialog.setNameFilter(QString::fromUtf8(kTiffFilter));
  dialog.setDefaultSuffix(QStringLiteral("tiff"));
  // Replacing a file asks first.
  dialog.setOption(QFileDialog::DontConfirmOverwrite, false);
  if (Hook()) return Hook()(dialog);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
  return dialog.selectedFiles().constFirst();
}

int FindImageEncoder(std::string_view mimeType) {
  for (size_t i = 0; i < std::size(kImageEncoders); ++i) {
    if (kImageEncoders[i] == mimeType) return static_cast<int>(i);
  }
  return -1;
}

void SaveAsTiff(QWidget* owner, int32_t outputResolution) {
  const QString path = AskTiffPath(owner);
  if (path.isEmpty()) return;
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
