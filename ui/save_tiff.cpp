// SPDX-License-Identifier: Apache-2.0
#include "ui/save_tiff.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "output/export.h"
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

// The file formats the program writes, in the dialog's order.
constexpr FileFormat kFormats[] = {FileFormat::kTiff, FileFormat::kPng, FileFormat::kSvg,
                                   FileFormat::kPdf, FileFormat::kEps};

// "PNG images (*.png)" -> "png"; "tiff" for the TIFF entry's "*.tif *.tiff".
QString SuffixOfFilter(const QString& filter) {
  const qsizetype open = filter.lastIndexOf(u'(');
  const QStringList patterns = filter.mid(open + 1).chopped(1).split(u' ', Qt::SkipEmptyParts);
  return patterns.isEmpty() ? QStringLiteral("tiff") : patterns.constLast().mid(2);
}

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
  QStringList filters;
  for (const char* filter : kSaveFilters) filters << QString::fromUtf8(filter);
  dialog.setNameFilters(filters);
  dialog.selectNameFilter(filters.constFirst());
  dialog.setDefaultSuffix(QStringLiteral("tiff"));
  // A name typed without an extension takes the type chosen in the list.
  QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                   [&dialog](const QString& f) { dialog.setDefaultSuffix(SuffixOfFilter(f)); });
  QString path = RunSaveDialog(dialog);
  if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty()) {
    path += u'.' + SuffixOfFilter(dialog.selectedNameFilter());
  }
  return path;
}

int FindImageEncoder(std::string_view mimeType) {
  for (size_t i = 0; i < std::size(kFormats); ++i) {
    if (FormatMimeType(kFormats[i]) == mimeType) return static_cast<int>(i);
  }
  return -1;
}

void SaveAsTiff(QWidget* owner, int32_t outputResolution) {
  // Asking for a name first and refusing afterwards wastes the person's
  // time; a resolution of 0 or below is told after the dialog, because it
  // matters only for images, not for the vector formats.
  const SymbolExtent extent = MeasureActiveSymbol(outputResolution > 0 ? outputResolution : 300);
  if (!extent.drawn) {
    ShowMessage(owner, QString::fromStdString(NothingToOutput(extent, "save")),
                QMessageBox::Warning);
    return;
  }
  const QString path = AskTiffPath(owner);
  if (path.isEmpty()) return;
  // The type typed in the name is the type written; never TIFF bytes under
  // another name.
  const std::string localPath = QFile::encodeName(path).toStdString();
  const std::optional<FileFormat> format = FormatFromExtension(localPath);
  if (!format) {
    ShowMessage(owner,
                QStringLiteral("Nothing was saved: \"%1\" does not end in the extension of a file "
                               "type Quellmark writes (.tif, .tiff, .png, .svg, .pdf or .eps).")
                    .arg(QFileInfo(path).fileName()),
                QMessageBox::Warning);
    return;
  }
  ExportOptions options;
  options.format = *format;
  options.dpi = outputResolution;
  const std::string error = SaveSymbolFile(localPath, options);
  if (!error.empty()) {
    ShowMessage(owner, QString::fromStdString(error), QMessageBox::Warning);
  }
}

}  // namespace qm::ui
