// SPDX-License-Identifier: Apache-2.0
#include "ui/data_exchange.h"

#include <QApplication>
#include <QCheckBox>
#include <QPointer>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

#include "ui/message_box.h"

namespace qm::ui {

namespace {

// How much of an edit the scans look at.
constexpr qsizetype kIntegerChars = 63;
constexpr qsizetype kNumberChars = 399;

bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

qsizetype SkipBlanks(const QString& s, qsizetype i) {
  while (i < s.size() && s[i].isSpace()) ++i;
  return i;
}

QString Fragment(std::u16string_view text) {
  return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

std::u16string ToU16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()),
                        static_cast<size_t>(s.size()));
}

// Whether a number outside the double range is too large rather than too
// small. Its first significant digit stands for 10^k, k counted from the
// point and moved by the exponent: only k >= 0 can be beyond the largest
// double, only k < 0 below the smallest. The exponent's sign alone cannot
// tell: 400 digits with "e-3" are still far too large.
bool OutOfRangeIsLarge(const std::string& number) {
  size_t i = number[0] == '-' ? 1 : 0;
  const size_t point = number.find('.', i);
  const size_t e = number.find('e', i);
  const size_t mantissaEnd = e == std::string::npos ? number.size() : e;
  const size_t integerEnd = point == std::string::npos ? mantissaEnd : point;
  int64_t k = 0;
  while (i < mantissaEnd && (number[i] == '0' || number[i] == '.')) ++i;
  if (i < integerEnd) {
    k = static_cast<int64_t>(integerEnd - i) - 1;
  } else {
    k = -static_cast<int64_t>(i - integerEnd);
  }
  if (e != std::string::npos) {
    size_t j = e + 1;
    const bool negative = j < number.size() && number[j] == '-';
    if (negative) ++j;
    int64_t exponent = 0;
    for (; j < number.size() && exponent < 1000000; ++j)
      exponent = exponent * 10 + (number[j] - '0');
    k += negative ? -exponent : exponent;
  }
  return k >= 0;
}

}  // namespace

std::optional<int32_t> ScanInteger(const QString& text) {
  const QString s = text.left(kIntegerChars);
  qsizetype i = SkipBlanks(s, 0);
  bool negative = false;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) negative = s[i++] == u'-';
  if (i >= s.size() || !IsDigit(s[i])) return std::nullopt;
  // Digits beyond the range wrap round in 32 bits, as the runtime's scan
  // of "%d" does.
  uint32_t value = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i) {
    value = value * 10u + static_cast<uint32_t>(s[i].unicode() - u'0');
  }
  if (negative) value = 0u - value;
  return static_cast<int32_t>(value);
}

std::optional<double> ScanNumber(const QString& text) {
  const QString s = text.left(kNumberChars);
  qsizetype i = SkipBlanks(s, 0);
  std::string number;
  if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
    if (s[i] == u'-') number += '-';
    ++i;
  }
  int digits = 0;
  for (; i < s.size() && IsDigit(s[i]); ++i, ++digits) number += static_cast<char>(s[i].unicode());
  if (i < s.size() && s[i] == u'.') {
    number += '.';
    for (++i; i < s.size() && IsDigit(s[i]); ++i, ++digits) {
      number += static_cast<char>(s[i].unicode());
    }
  }
  if (digits == 0) return std::nullopt;
  // An exponent counts only when digits follow it.
  if (i < s.size() && (s[i] == u'e' || s[i] == u'E')) {
    qsizetype j = i + 1;
    std::string exponent = "e";
    if (j < s.size() && (s[j] == u'+' || s[j] == u'-')) {
      if (s[j] == u'-') exponent += '-';
      ++j;
    }
    if (j < s.size() && IsDigit(s[j])) {
      for (; j < s.size() && IsDigit(s[j]); ++j) exponent += static_cast<char>(s[j].unicode());
      number += exponent;
    }
  }
  double value = 0;
  const char* first = number.data();
  auto [end, error] = std::from_chars(first, first + number.size(), value);
  (void)end;
  if (error == std::errc::result_out_of_range) {
    // Too large gives infinity, too small zero, as the runtime's scan does.
    const bool negative = number[0] == '-';
    value = OutOfRangeIsLarge(number) ? std::numeric_limits<double>::infinity() : 0.0;
    if (negative) value = -value;
  } else if (error != std::errc()) {
    return std::nullopt;
  }
  return value;
}

bool IsIncompleteNumber(const QString& text, bool fraction) {
  qsizetype i = SkipBlanks(text, 0);
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  if (i == text.size()) return true;
  // A bare point waits for digits in an integer edit too: a person may
  // start ".5" before seeing the field takes whole numbers; the digits
  // that follow make the mistake plain.
  if (text[i] == u'.' && i + 1 == text.size()) return true;
  if (!fraction) return false;
  qsizetype digits = 0;
  for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  if (i < text.size() && text[i] == u'.') {
    // A point at the end waits for its decimals (or is a bare point).
    if (++i == text.size()) return true;
    for (; i < text.size() && IsDigit(text[i]); ++i) ++digits;
  }
  if (digits == 0 || i >= text.size() || (text[i] != u'e' && text[i] != u'E')) return false;
  // An exponent waits for its digits.
  ++i;
  if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) ++i;
  return i == text.size();
}

QString FormatInteger(int32_t value) { return QString::number(value); }

QString FormatNumber(float value) {
  // Qt's printf formats numbers without regard to the locale, like the
  // dialogs always did.
  return QString::asprintf("%.*g", 6, static_cast<double>(value));
}

std::u16string MultiLineText(const QPlainTextEdit* edit) {
  QString raw = edit->document()->toRawText();
  raw.replace(QChar::ParagraphSeparator, QStringLiteral("\r\n"));
  raw.replace(QChar::LineSeparator, QStringLiteral("\r\n"));
  return ToU16(raw);
}

void SetMultiLineText(QPlainTextEdit* edit, std::u16string_view text) {
  QString s = Fragment(text);
  s.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  edit->setPlainText(s);
}

DataExchange::DataExchange(ExchangeHost& host, bool saveAndValidate)
    : host_(host), save_(saveAndValidate) {}

void DataExchange::Check(QAbstractButton* box, int32_t& value) {
  if (failed_) return;
  if (save_) {
    value = box->isChecked() ? 1 : 0;
    return;
  }
  if (value < 0 || value > 2) value = 0;
  if (auto* check = dynamic_cast<QCheckBox*>(box); check && value == 2) {
    check->setCheckState(Qt::PartiallyChecked);
  } else {
    box->setChecked(value == 1);
  }
}

void DataExchange::Integer(QLineEdit* edit, int32_t& value) {
  if (failed_) return;
  if (!save_) {
    edit->setText(FormatInteger(value));
    return;
  }
  // The person is still typing this number: nothing to store, nothing to say.
  if (edit == host_.Notifier() && IsIncompleteNumber(edit->text(), false)) return;
  std::optional<int32_t> read = ScanInteger(edit->text());
  if (!read) return Fail(edit, kEnterInteger);
  value = *read;
}

void DataExchange::Number(QLineEdit* edit, float& value) {
  if (failed_) return;
  if (!save_) {
    edit->setText(FormatNumber(value));
    return;
  }
  if (edit == host_.Notifier() && IsIncompleteNumber(edit->text(), true)) return;
  std::optional<double> read = ScanNumber(edit->text());
  if (!read) return Fail(edit, kEnterNumber);
  value = static_cast<float>(*read);
}

void DataExchange::Text(QLineEdit* edit, std::u16string& value) {
  if (failed_) return;
  if (save_) {
    value = ToU16(edit->text());
  } else {
    edit->setText(Fragment(value));
  }
}

void DataExchange::Text(QPlainTextEdit* edit, std::u16string& value) {
  if (failed_) return;
  if (save_) {
    value = MultiLineText(edit);
  } else {
    SetMultiLineText(edit, value);
  }
}

// Controls a person types text into.
bool TakesTyping(const QWidget* w) {
  return dynamic_cast<const QLineEdit*>(w) != nullptr ||
         dynamic_cast<const QPlainTextEdit*>(w) != nullptr;
}

void DataExchange::Fail(QWidget* edit, const char* message) {
  failed_ = true;
  // Where the person is typing: a message about another edit must not take
  // the keys meant for this one.
  QPointer<QWidget> typing = QApplication::focusWidget();
  if (!host_.messageShown_) {
    // A handler that reads the fields twice meets the same mistake twice;
    // the person hears of it once.
    if (host_.handlerDepth_ > 0) host_.messageShown_ = true;
    // A box that took the focus would take the keys typed after it too.
    if (typing && typing == host_.Notifier() && TakesTyping(typing)) {
      ShowMessageWhileTyping(host_.HostWidget(), QString::fromUtf8(message), QMessageBox::Warning);
    } else {
      ShowMessage(host_.HostWidget(), QString::fromUtf8(message), QMessageBox::Warning);
    }
  }
  if (typing && typing != edit && TakesTyping(typing) && typing->isVisible() &&
      typing->isEnabled()) {
    typing->setFocus(Qt::OtherFocusReason);
    return;
  }
  edit->setFocus(Qt::OtherFocusReason);
  if (auto* line = dynamic_cast<QLineEdit*>(edit)) line->selectAll();
}

bool ExchangeHost::UpdateData(bool saveAndValidate) {
  ++exchangeDepth_;
  DataExchange dx(*this, saveAndValidate);
  DoDataExchange(dx);
  --exchangeDepth_;
  return !dx.failed();
}

void ExchangeHost::RunHandlerFor(const QObject* sender, const std::function<void()>& handler) {
  if (Exchanging()) return;
  const QObject* outer = notifier_;
  if (handlerDepth_ == 0) notifier_ = sender;
  RunHandler(handler);
  notifier_ = outer;
}

void ExchangeHost::RunHandler(const std::function<void()>& handler) {
  if (Exchanging()) return;
  if (handlerDepth_ == 0) messageShown_ = false;
  ++handlerDepth_;
  handler();
  --handlerDepth_;
}

}  // namespace qm::ui
