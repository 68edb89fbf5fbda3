// SPDX-License-Identifier: Apache-2.0
// "Save as TIFF...": the save dialog, then the export of the active symbol
// at the typed resolution.
#pragma once

#include <QFileDialog>
#include <QString>
#include <cstdint>
#include <functional>
#include <string_view>

namespace qm::ui {

// The dialog's file types, the first being the one it starts with.
inline constexpr const char* kTiffFilter = "TIFF images (*.tif *.tiff)";
inline constexpr const char* kSaveFilters[] = {
    kTiffFilter,
    "PNG images (*.png)",
    "SVG drawings, vector: the resolution is not used (*.svg)",
    "PDF documents, vector: the resolution is not used (*.pdf)",
    "EPS drawings, vector: the resolution is not used (*.eps)",
};

// Runs the configured dialog instead of showing it (tests); returns the
// path the dialog would give, empty for Cancel. An empty hook restores the
// modal dialog. Returns the previous hook.
using FileDialogHook = std::function<QString(QFileDialog&)>;
FileDialogHook SetFileDialogHook(FileDialogHook hook);

// Runs a configured save dialog (or the hook), in the folder last saved to,
// and remembers the folder of the path chosen; empty when cancelled.
QString RunSaveDialog(QFileDialog& dialog);

// Runs a configured dialog of any kind (or the hook) as it was set up;
// returns the first file or folder chosen, empty when cancelled.
QString RunFileDialog(QFileDialog& dialog);

// The save dialog with the file types, TIFF first, the default suffix of
// the type chosen ("tiff" at first) and the question before an existing
// file is replaced, in the folder last saved to in this run (the home
// folder at first); empty when cancelled. A name without an extension gets
// the chosen type's.
QString AskTiffPath(QWidget* owner);

// The folder the next save dialog starts in, and forgetting it again
// (tests: every test program starts as a new run would).
QString SaveFolder();
void ForgetSaveFolder();

// Index of the program's image writer for a MIME type (exact match), or
// -1 when there is none.
int FindImageEncoder(std::string_view mimeType);

// The whole button: refuses data that cannot be drawn before asking for a
// name, asks for the path, writes the file in the format its extension
// names (TIFF, PNG, SVG, PDF or EPS; any other extension is refused), and
// says in a message box why nothing was written when that happens.
void SaveAsTiff(QWidget* owner, int32_t outputResolution);

}  // namespace qm::ui
