// SPDX-License-Identifier: Apache-2.0
#include "ui/save_many.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileDialog>
#include <QProgressDialog>
#include <atomic>
#include <string>
#include <vector>

#include "cli/batch.h"
#include "core/settings.h"
#include "ui/message_box.h"
#include "ui/save_tiff.h"

namespace qm::ui {

namespace {

// Failures listed in the closing message; the rest are counted.
constexpr size_t kListedFailures = 8;

}  // namespace

// The steps run in a fixed order: both paths, the batch, then one closing message. An empty path
// means Cancel and ends the function silently, before anything is written.
void SaveMany(QWidget* owner, int32_t outputResolution) {
  QFileDialog listDialog(owner, QStringLiteral("Save many: the list of labels"));
  listDialog.setAcceptMode(QFileDialog::AcceptOpen);
  listDialog.setFileMode(QFileDialog::ExistingFile);
  listDialog.setNameFilter(QString::fromUtf8(kBatchFilter));
  // RunFileDialog does not remember what was chosen, unlike RunSaveDialog, so both dialogs here
  // start in the same folder and the next single save still opens where it would have.
  listDialog.setDirectory(SaveFolder());
  const QString list = RunFileDialog(listDialog);
  if (list.isEmpty()) return;

  QFileDialog folderDialog(owner, QStringLiteral("Save many: the folder for the files"));
  folderDialog.setAcceptMode(QFileDialog::AcceptOpen);
  folderDialog.setFileMode(QFileDialog::Directory);
  folderDialog.setOption(QFileDialog::ShowDirsOnly, true);
  folderDialog.setDirectory(SaveFolder());
  const QString folder = RunFileDialog(folderDialog);
  if (folder.isEmpty()) return;

  BatchConfig config;
  config.base.batch = QFile::encodeName(list).toStdString();
  config.base.codeType = linearSettings.codeType;
  config.base.resolution = outputResolution;
  config.base.output = kSaveManyPattern;
  config.folder = QFile::encodeName(folder).toStdString();

  // A range of 0 to 0 shows a busy bar until the progress hook learns the total.
  QProgressDialog progress(QStringLiteral("Saving the labels..."), QStringLiteral("Cancel"), 0, 0,
                           owner);
  // The progress hook handles events in the middle of the run. Blocking the owner's window keeps
  // the person from changing settings or starting another save meanwhile.
  progress.setWindowModality(Qt::WindowModal);
  progress.setMinimumDuration(300);
  std::atomic<bool> cancel{false};
  QObject::connect(&progress, &QProgressDialog::canceled, [&cancel] { cancel = true; });

  // Kept in the order the messages arrive. The hooks refer to this and to the cancel flag, so both
  // must outlive RunBatch.
  std::vector<std::string> failures;
  BatchHooks hooks;
  hooks.cancel = &cancel;
  hooks.message = [&failures](const std::string& text) { failures.push_back(text); };
  hooks.progress = [&progress](const BatchProgress& p) {
    if (p.total > 0 && progress.maximum() != p.total)
      progress.setMaximum(static_cast<int>(p.total));
    // Without a total the value stays 0 and the bar stays busy.
    progress.setValue(static_cast<int>(p.total > 0 ? p.done : 0));
    // The dialog paints and its Cancel button is heard while the workers run.
    QCoreApplication::processEvents();
  };
  const BatchResult result = RunBatch(config, hooks);
  progress.reset();

  // When the batch did not start, the first message is taken as the reason.
  if (!result.started) {
    const std::string why = failures.empty() ? std::string("the list cannot be used") : failures[0];
    ShowMessage(owner, QString::fromStdString("Nothing was saved: " + why + "."),
                QMessageBox::Warning);
    return;
  }
  // Of the list's labels, counted before saving began; a cancelled run
  // left the rest unsaved.
  const long total = result.total >= 0 ? result.total : result.written + result.failed;
  // The folder is filled in last, so a "%1" in its name is not taken for a place to fill.
  QString text =
      QStringLiteral("%1 of %2 labels saved in %3.").arg(result.written).arg(total).arg(folder);
  if (result.cancelled) text += QStringLiteral(" Saving was cancelled.");
  for (size_t i = 0; i < failures.size() && i < kListedFailures; ++i) {
    text += QStringLiteral("\n") + QString::fromStdString(failures[i]);
  }
  // Ten failures give eight lines and "... and 2 more."
  if (failures.size() > kListedFailures) {
    text += QStringLiteral("\n... and %1 more.").arg(failures.size() - kListedFailures);
  }
  ShowMessage(
      owner, text,
      result.failed > 0 || result.cancelled ? QMessageBox::Warning : QMessageBox::Information);
}

}  // namespace qm::ui
