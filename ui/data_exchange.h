// SPDX-License-Identifier: Apache-2.0
// Moving values between a dialog's controls and the variables behind them,
// the same way for every dialog of the program.
//
// Towards the controls a check box shows 1 as ticked, an integer is written
// as "%d", a number as "%.*g" with 6 significant digits, a text as it is.
// From the controls an integer is read like "%d" from the first 63
// characters, a number like "%lf" from the first 399 and kept in single
// precision; whatever follows the number is ignored. When an edit holds no
// number, the person is told, the edit gets the focus with its whole text
// selected, and the exchange stops there: later entries keep their values.
// When the person is typing in another edit, the focus stays there: the
// message is about the other edit, the keys still belong to this one.
// While the person types into an edit, a text that is only the start of a
// number ("", "-", "+", ".", "-.", "1.", "2e-") is no mistake: nothing is
// stored and nothing is said, and the keys go on into the edit. A mistake
// told while the person types shows in a box that takes neither the focus
// nor the keys.
#pragma once

#include <QAbstractButton>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace qm::ui {

inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterNumber = "Please enter a number.";

// The scanning and formatting rules on their own.
std::optional<int32_t> ScanInteger(const QString& text);
std::optional<double> ScanNumber(const QString& text);
QString FormatInteger(int32_t value);
// Whether a text is a number still being typed: blanks and a sign alone,
// a bare point, or (for numbers, `fraction`) digits ending in a point or in
// an exponent without its digits.
bool IsIncompleteNumber(const QString& text, bool fraction);
QString FormatNumber(float value);

// Text of a multi-line edit with its line breaks as carriage return and
// line feed, and back.
std::u16string MultiLineText(const QPlainTextEdit* edit);
void SetMultiLineText(QPlainTextEdit* edit, std::u16string_view text);

class ExchangeHost;

// One run of a dialog's DoDataExchange in one direction.
class DataExchange {
 public:
  DataExchange(ExchangeHost& host, bool saveAndValidate);

  bool saving() const { return save_; }
  bool failed() const { return failed_; }

  void Check(QAbstractButton* box, int32_t& value);
  void Integer(QLineEdit* edit, int32_t& value);
  void Number(QLineEdit* edit, float& value);
  void Text(QLineEdit* edit, std::u16string& value);
  void Text(QPlainTextEdit* edit, std::u16string& value);

 private:
  void Fail(QWidget* edit, const char* message);

  ExchangeHost& host_;
  bool save_;
  bool failed_ = false;
};

// What every dialog of the program has: its exchange, the guard that keeps
// its own writes to the controls from being taken for changes, and the rule
// that one change shows at most one number-entry message.
class ExchangeHost {
 public:
  explicit ExchangeHost(QWidget* self) : self_(self) {}
  virtual ~ExchangeHost() = default;
  ExchangeHost(const ExchangeHost&) = delete;
  ExchangeHost& operator=(const ExchangeHost&) = delete;

  // Runs DoDataExchange; false when an entry could not be read.
  bool UpdateData(bool saveAndValidate = true);

  // True while values are being written to or read from the controls.
  bool Exchanging() const { return exchangeDepth_ > 0; }

  // Runs a change handler, unless the change came from an exchange.
  void RunHandler(const std::function<void()>& handler);

  QWidget* HostWidget() const { return self_; }

  // The control whose own notification runs the current handler, if any.
  const QObject* Notifier() const { return notifier_; }
  // Runs a handler for a notification that `sender` sent.
  void RunHandlerFor(const QObject* sender, const std::function<void()>& handler);

 protected:
  virtual void DoDataExchange(DataExchange& dx) = 0;

 private:
  friend class DataExchange;
  QWidget* self_;
  int exchangeDepth_ = 0;
  int handlerDepth_ = 0;
  bool messageShown_ = false;
  const QObject* notifier_ = nullptr;
};

// Wires a notification that only the person's actions send (textEdited,
// activated, clicked) to a handler of the host.
template <typename Sender, typename Signal>
void OnNotify(ExchangeHost& host, Sender* sender, Signal signal, std::function<void()> handler) {
  QObject::connect(
      sender, signal, host.HostWidget(),
      [&host, sender, handler = std::move(handler)] { host.RunHandlerFor(sender, handler); });
}

}  // namespace qm::ui
