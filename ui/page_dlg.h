// SPDX-License-Identifier: Apache-2.0
// What the three settings pages share: a child dialog built from its
// template, the data exchange, and Enter and Escape doing nothing.
#pragma once

#include <QWidget>

#include "ui/data_exchange.h"
#include "ui/dialog_layout.h"

namespace qm::ui {

// The window a page reports to: the main dialog.
class PageHost {
 public:
  virtual ~PageHost() = default;
  virtual void DrawPreview() = 0;
  virtual void UpdateFactsText() = 0;
};

class CPageDlg : public QWidget, public ExchangeHost {
 public:
  CPageDlg(int templateId, PageHost& host);

  // Creates the page's controls as a child of `parent`, hidden, and runs
  // OnInitDialog. Returns false when the page could not be created.
  bool Create(QWidget* parent);

  int TemplateId() const { return templateId_; }

  // Gives the focus to the page's first enabled entry control in template
  // order (the data edit on every page), so that keys typed after a page
  // change go into the page, never to a button of the main dialog.
  void FocusFirstEntry();
  const DialogControls& Controls() const { return controls_; }

 protected:
  // Runs once the controls exist; wires the notifications and shows the
  // first values.
  virtual bool OnInitDialog() = 0;

  // Enter and Escape in a page's controls do nothing: the page swallows
  // them before they reach the main dialog.
  void keyPressEvent(QKeyEvent* event) override;

  PageHost& Host() { return host_; }

  template <typename T>
  T* Control(int id) const {
    return controls_.As<T>(id);
  }

 private:
  int templateId_;
  PageHost& host_;
  DialogControls controls_;
};

}  // namespace qm::ui
