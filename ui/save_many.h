// SPDX-License-Identifier: Apache-2.0
// "Save many..." on the corner menu: a text or CSV file of labels saved as
// one file each in a folder, by the same batch as quellmark-render --batch.
#pragma once

#include <QWidget>
#include <cstdint>

namespace qm::ui {

inline constexpr const char* kSaveManyCommand = "Save &many...";
inline constexpr const char* kBatchFilter = "Lists of labels (*.txt *.csv *.tsv);;All files (*)";
// The names of the files when the list has no output column.
inline constexpr const char* kSaveManyPattern = "label-{n:05}.tiff";

// Asks for the list and the folder, then saves every line with the active
// page's symbology and settings at `outputResolution` (a CSV or TSV header
// may name other options per column, as on the command line), showing
// progress with a Cancel button, and says at the end what was written and
// which lines failed.
void SaveMany(QWidget* owner, int32_t outputResolution);

}  // namespace qm::ui
