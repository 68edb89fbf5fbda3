// SPDX-License-Identifier: Apache-2.0
// A small ZPL interpreter of the tests' own: it reads a job back into its
// labels, their frame commands and fields, and decodes ^GFA graphic
// fields to 1-bit rows, so the tests check the labels by what a printer
// would take from them rather than by their spelling.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace qm::test {

struct ZplField {
  int x = 0;
  int y = 0;
  std::string barcode;                // "^BE", ... or empty
  std::vector<std::string> params;    // the barcode command's parameters
  std::vector<std::string> byParams;  // ^BY's
  std::string data;                   // ^FD, with ^FH's escapes decoded
  bool graphic = false;
  int bytesPerRow = 0;
  std::vector<std::vector<uint8_t>> rows;  // a graphic's decoded rows
  std::string comment;                     // ^FX
};

struct ZplLabel {
  std::map<std::string, std::string> frame;  // "^PW" -> "635", "~SD" -> "25", ...
  std::vector<ZplField> fields;
};

inline std::vector<std::string> SplitParams(const std::string& text) {
  std::vector<std::string> out(1);
  for (char c : text) {
    if (c == ',') {
      out.emplace_back();
    } else if (c != '\n') {
      out.back().push_back(c);
    }
  }
  return out;
}

inline int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// ^GFA's compressed hex to rows of bytes, or nothing when it is malformed.
inline std::optional<std::vector<std::vector<uint8_t>>> DecodeGfa(const std::string& data,
                                                                  int bytesPerRow, int total) {
  std::vector<std::vector<uint8_t>> rows;
  std::string hex;
  const size_t rowDigits = static_cast<size_t>(bytesPerRow) * 2;
  auto endRow = [&]() -> bool {
    if (hex.size() != rowDigits) return false;
    std::vector<uint8_t> row(static_cast<size_t>(bytesPerRow));
    for (size_t i = 0; i < row.size(); ++i)
      row[i] = static_cast<uint8_t>(HexValue(hex[2 * i]) * 16 + HexValue(hex[2 * i + 1]));
    rows.push_back(std::move(row));
    hex.clear();
    return true;
  };
  int count = 0;
  for (char c : data) {
    if (c == '\n' || c == '\r') continue;
    if (c >= 'G' && c <= 'Y') {
      count += c - 'G' + 1;
    } else if (c >= 'g' && c <= 'z') {
      count += (c - 'g' + 1) * 20;
    } else if (c == ',' || c == '!') {
      if (count != 0) return std::nullopt;
      hex.append(rowDigits - hex.size(), c == ',' ? '0' : 'F');
      if (!endRow()) return std::nullopt;
    } else if (c == ':') {
      if (count != 0 || !hex.empty() || rows.empty()) return std::nullopt;
      rows.push_back(rows.back());
    } else if (HexValue(c) >= 0 && !(c >= 'a' && c <= 'f')) {
      hex.append(static_cast<size_t>(count == 0 ? 1 : count), c);
      count = 0;
      if (hex.size() > rowDigits) return std::nullopt;
      if (hex.size() == rowDigits && !endRow()) return std::nullopt;
    } else {
      return std::nullopt;
    }
  }
  if (!hex.empty() || count != 0) return std::nullopt;
  if (static_cast<int>(rows.size()) * bytesPerRow != total) return std::nullopt;
  return rows;
}

// The labels of a job; nothing when a command is malformed.
inline std::optional<std::vector<ZplLabel>> ReadZpl(const std::string& job) {
  std::vector<ZplLabel> labels;
  ZplLabel* label = nullptr;
  ZplField field;
  bool hexEscapes = false;
  size_t i = 0;
  while (i < job.size()) {
    const char c = job[i];
    if (c != '^' && c != '~') {
      if (c != '\n' && c != '\r' && c != ' ') return std::nullopt;
      ++i;
      continue;
    }
    if (i + 3 > job.size()) return std::nullopt;
    const std::string command = job.substr(i, 3);
    i += 3;
    // Field data runs to ^FS; every other command's parameters to the next
    // command.
    size_t end =
        command == "^FD" || command == "^FX" ? job.find("^FS", i) : job.find_first_of("^~", i);
    if (end == std::string::npos) end = job.size();
    const std::string text = job.substr(i, end - i);
    i = end;
    if (command == "^XA") {
      labels.emplace_back();
      label = &labels.back();
      continue;
    }
    if (label == nullptr) return std::nullopt;
    if (command == "^XZ") {
      label = nullptr;
    } else if (command == "^PW" || command == "^LL" || command == "^LH" || command == "~SD") {
      label->frame[command] =
          SplitParams(text)[0] + (command == "^LH" ? "," + SplitParams(text)[1] : "");
    } else if (command == "^FO") {
      field = ZplField();
      hexEscapes = false;
      const std::vector<std::string> p = SplitParams(text);
      field.x = std::stoi(p[0]);
      field.y = std::stoi(p[1]);
    } else if (command == "^BY") {
      field.byParams = SplitParams(text);
    } else if (command == "^FH") {
      hexEscapes = true;
    } else if (command == "^FX") {
      field.comment = text;
    } else if (command == "^FD") {
      std::string data;
      for (size_t k = 0; k < text.size(); ++k) {
        if (hexEscapes && text[k] == '_' && k + 2 < text.size()) {
          data.push_back(static_cast<char>(HexValue(text[k + 1]) * 16 + HexValue(text[k + 2])));
          k += 2;
        } else {
          data.push_back(text[k]);
        }
      }
      field.data = data;
    } else if (command == "^GF") {
      // "A,b,c,d,data"
      const std::vector<std::string> p = SplitParams(text);
      if (p.size() < 5 || p[0] != "A") return std::nullopt;
      const size_t dataAt =
          text.find(',', text.find(',', text.find(',', text.find(',') + 1) + 1) + 1);
      field.graphic = true;
      field.bytesPerRow = std::stoi(p[3]);
      std::optional<std::vector<std::vector<uint8_t>>> rows =
          DecodeGfa(text.substr(dataAt + 1), field.bytesPerRow, std::stoi(p[2]));
      if (!rows) return std::nullopt;
      field.rows = std::move(*rows);
    } else if (command == "^FS") {
      label->fields.push_back(field);
      field = ZplField();
      hexEscapes = false;
    } else if (command.size() == 3 && command[0] == '^' && command[1] == 'B') {
      field.barcode = command;
      field.params = SplitParams(text);
    } else {
      return std::nullopt;
    }
  }
  if (label != nullptr) return std::nullopt;  // a label without ^XZ
  return labels;
}

}  // namespace qm::test
