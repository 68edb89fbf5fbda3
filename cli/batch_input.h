// SPDX-License-Identifier: Apache-2.0
// Reading a batch: one record a line, either plain data lines or CSV/TSV
// with quoting as RFC 4180 gives it. The input is streamed through a fixed
// buffer, so memory stays flat however many lines there are.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace qm {

// Longest record a batch takes; a longer one is reported and skipped.
constexpr size_t kMaxRecordBytes = size_t{1} << 20;

// Bytes of a file through a fixed buffer. When `tee` is given every byte
// read is also written there (standard input kept for a second pass).
class ByteReader {
 public:
  explicit ByteReader(std::FILE* in, std::FILE* tee = nullptr);
  ByteReader(const ByteReader&) = delete;
  ByteReader& operator=(const ByteReader&) = delete;

  // The next byte, or -1 at the end of the input.
  int Get() {
    if (pos_ == end_ && !Fill()) return -1;
    ++consumed_;
    return static_cast<unsigned char>(buffer_[pos_++]);
  }
  int Peek() {
    if (pos_ == end_ && !Fill()) return -1;
    return static_cast<unsigned char>(buffer_[pos_]);
  }
  // The first line of what is left, without consuming it (at most the
  // buffer's size), without its line break.
  std::string PeekLine();
  // Drops a UTF-8 byte-order mark at the current position.
  void SkipByteOrderMark();

  // Stops copying to `tee` (what is buffered has been copied already).
  void StopTee() { tee_ = nullptr; }

  bool failed() const { return failed_; }
  uint64_t consumed() const { return consumed_; }

 private:
  bool Fill();

  std::FILE* in_;
  std::FILE* tee_;
  std::vector<char> buffer_;
  size_t pos_ = 0;
  size_t end_ = 0;
  uint64_t consumed_ = 0;
  bool failed_ = false;
  bool eof_ = false;
};

struct Record {
  long line = 0;  // line of the input on which the record starts, from 1
  std::vector<std::string> fields;
  std::string error;  // why the record cannot be read; fields are then unusable
};

// Splits the input into records. `separator` is ',' or '\t' for CSV/TSV, or
// 0 for plain lines, each line one field taken verbatim. Blank lines are
// skipped (they still count for line numbers).
class RecordReader {
 public:
  RecordReader(ByteReader& in, char separator, long firstLine = 1)
      : in_(in), separator_(separator), line_(firstLine) {}

  // False at the end of the input.
  bool Next(Record& record);

 private:
  bool NextPlain(Record& record);
  bool NextDelimited(Record& record);
  // Consumes one line break starting with `c` ('\n' or '\r').
  void EndOfLine(int c);

  ByteReader& in_;
  char separator_;
  long line_;
};

// The fields of one line of CSV/TSV (a header), with the same quoting.
std::vector<std::string> SplitLine(const std::string& line, char separator, std::string& error);

}  // namespace qm
