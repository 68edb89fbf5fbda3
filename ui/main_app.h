// SPDX-License-Identifier: Apache-2.0
// The application object: starts the main dialog and ends the program
// when it closes.
#pragma once

namespace qm::ui {

class CMainApp {
 public:
  // Runs the main dialog modally; returns the process exit code.
  int InitInstance();
};

// The name message boxes carry as caption.
inline constexpr const char* kAppName = "Quellmark";

}  // namespace qm::ui
