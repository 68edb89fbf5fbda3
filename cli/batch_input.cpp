// SPDX-License-Identifier: Apache-2.0
#include "cli/batch_input.h"

#include <cstring>

namespace qm {

namespace {

// Reads a byte stream through a 64 KiB buffer and cuts it into records, either whole lines or
// delimited fields with quoting. RecordReader pulls single bytes from a ByteReader, which refills
// its buffer from the input and can copy what it reads to a second stream. Next picks the parser
// by the separator and passes over blank records. Faults in a record go into its error text, and
// reading continues with the following record.
constexpr size_t kBufferBytes = size_t{64} << 10;

}  // namespace

ByteReader::ByteReader(std::FILE* in, std::FILE* tee) : in_(in), tee_(tee), buffer_(kBufferBytes) {}

// Moves unread bytes to the front before reading more, so pointers into the buffer do not survive
// a call. Bytes left over still count as success at the end of the input.
bool ByteReader::Fill() {
  if (eof_ || failed_) return false;
  // Keep what is left (PeekLine may fill with bytes still unread).
  if (pos_ > 0) {
    std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
    end_ -= pos_;
    pos_ = 0;
  }
  // With no room left, fread would be asked for 0 bytes and its 0 would be taken for the end of
  // input.
  if (end_ == buffer_.size()) return true;
  size_t n = std::fread(buffer_.data() + end_, 1, buffer_.size() - end_, in_);
  if (n == 0) {
    if (std::ferror(in_)) failed_ = true;
    eof_ = true;
    return end_ > pos_;
  }
  if (tee_ != nullptr && std::fwrite(buffer_.data() + end_, 1, n, tee_) != n) failed_ = true;
  end_ += n;
  return true;
}

std::string ByteReader::PeekLine() {
  for (;;) {
    const char* start = buffer_.data() + pos_;
    const size_t available = end_ - pos_;
    const void* nl = std::memchr(start, '\n', available);
    // Fill can add nothing to a full buffer, so without this test a line longer than the buffer
    // would loop forever; its first 64 KiB are returned instead.
    const bool full = pos_ == 0 && end_ == buffer_.size();
    if (nl != nullptr || eof_ || failed_ || full) {
      size_t n =
          nl != nullptr ? static_cast<size_t>(static_cast<const char*>(nl) - start) : available;
      if (n > 0 && start[n - 1] == '\r') --n;
      return std::string(start, n);
    }
    Fill();
  }
}

void ByteReader::SkipByteOrderMark() {
  PeekLine();  // makes sure the first bytes are in the buffer
  if (end_ - pos_ >= 3 && std::memcmp(buffer_.data() + pos_, "\xEF\xBB\xBF", 3) == 0) {
    pos_ += 3;
    consumed_ += 3;
  }
}

void RecordReader::EndOfLine(int c) {
  // CR LF counts as one line end, so the line number rises once.
  if (c == '\r' && in_.Peek() == '\n') in_.Get();
  ++line_;
}

bool RecordReader::Next(Record& record) {
  for (;;) {
    record.fields.clear();
    record.error.clear();
    bool got = separator_ == 0 ? NextPlain(record) : NextDelimited(record);
    if (!got) return false;
    // A line holding only "" is skipped as blank too, while a lone separator gives two empty
    // fields and is kept.
    const bool blank =
        record.error.empty() && record.fields.size() == 1 && record.fields[0].empty();
    if (!blank) return true;
  }
}

bool RecordReader::NextPlain(Record& record) {
  int c = in_.Get();
  if (c < 0) return false;
  record.line = line_;
  std::string& text = record.fields.emplace_back();
  // An overlong line is still read to its end, so the next record starts on a fresh line.
  for (; c >= 0 && c != '\n' && c != '\r'; c = in_.Get()) {
    if (text.size() < kMaxRecordBytes) {
      text.push_back(static_cast<char>(c));
    } else if (record.error.empty()) {
      record.error = "the line is longer than 1 MiB";
    }
  }
  if (c >= 0) EndOfLine(c);
  return true;
}

// A state machine over single bytes: with a comma, a,"b ""c""" gives the fields a and b "c".
bool RecordReader::NextDelimited(Record& record) {
  enum State { kFieldStart, kUnquoted, kQuoted, kQuoteInQuoted };
  int c = in_.Get();
  if (c < 0) return false;
  record.line = line_;
  State state = kFieldStart;
  std::string field;
  size_t bytes = 0;
  auto fail = [&](const char* why) {
    if (record.error.empty()) record.error = why;
  };
  auto append = [&](int ch) {
    // The limit covers the fields of a record together, not each one.
    if (++bytes > kMaxRecordBytes) {
      fail("the record is longer than 1 MiB");
      return;
    }
    field.push_back(static_cast<char>(ch));
  };
  for (;; c = in_.Get()) {
    if (c < 0) {
      if (state == kQuoted) fail("a quoted field is not closed before the end of the input");
      break;
    }
    const bool lineBreak = c == '\n' || c == '\r';
    if (state == kQuoted) {
      if (c == '"') {
        state = kQuoteInQuoted;
      } else {
        if (lineBreak) {
          // A line break inside quotes belongs to the field, as one '\n'.
          EndOfLine(c);
          c = '\n';
        }
        append(c);
      }
      continue;
    }
    if (lineBreak) {
      EndOfLine(c);
      break;
    }
    if (c == separator_) {
      record.fields.push_back(std::move(field));
      field.clear();
      state = kFieldStart;
      continue;
    }
    switch (state) {
      case kFieldStart:
        if (c == '"') {
          state = kQuoted;
        } else {
          append(c);
          state = kUnquoted;
        }
        break;
      case kUnquoted:
        if (c == '"') fail("a quote inside a field that does not begin with one");
        append(c);
        break;
      case kQuoteInQuoted:
        if (c == '"') {
          append(c);
          state = kQuoted;
        } else {
          fail("text after the closing quote of a field");
          append(c);
        }
        break;
      case kQuoted:
        break;
    }
  }
  record.fields.push_back(std::move(field));
  return true;
}

std::vector<std::string> SplitLine(const std::string& line, char separator, std::string& error) {
  // Next would skip an empty line and yield no field at all.
  if (line.empty()) return {std::string()};
  std::FILE* f = fmemopen(const_cast<char*>(line.data()), line.size(), "r");
  std::vector<std::string> fields;
  if (f == nullptr) {
    error = "the line cannot be read";
    return fields;
  }
  ByteReader bytes(f);
  RecordReader reader(bytes, separator);
  Record record;
  if (reader.Next(record)) {
    fields = std::move(record.fields);
    error = record.error;
  }
  std::fclose(f);
  return fields;
}

}  // namespace qm
