// SPDX-License-Identifier: Apache-2.0
#include "cli/batch_input.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "cli/batch_names.h"
#include "cli/options.h"

namespace qm {
namespace {

// Feeds small in-memory inputs to the record reader, the output-name pattern, the path helpers and
// the option setter, and compares the results with values written out by hand. The record tests go
// through ReadAll, which drains a reader into copies of line, fields and error, so a test can look
// at the whole sequence after the stream is closed. An error belongs to its own record, and the
// records after it must still arrive. The name and option tests call their functions directly,
// mostly over tables of cases.
struct ReadRecord {
  long line;
  std::vector<std::string> fields;
  std::string error;
};

// A separator of 0 selects plain lines, one field to a line. The stream is opened for reading
// only, so the const_cast never leads to a write into the caller's text.
std::vector<ReadRecord> ReadAll(const std::string& text, char separator) {
  std::FILE* f = fmemopen(const_cast<char*>(text.data()), text.size(), "r");
  EXPECT_NE(f, nullptr);
  ByteReader bytes(f);
  RecordReader reader(bytes, separator);
  std::vector<ReadRecord> out;
  // One Record is reused for each call of Next, so its contents are copied into the result before
  // the next call overwrites them.
  Record r;
  while (reader.Next(r)) out.push_back({r.line, r.fields, r.error});
  std::fclose(f);
  return out;
}

using Fields = std::vector<std::string>;

TEST(BatchRecords, CsvQuotingAsRfc4180) {
  auto got = ReadAll(
      "a,b,c\r\n"
      "\"x, y\",\"say \"\"hi\"\"\",\r\n"
      "\n"
      "\"two\nlines\",,\"\"\n"
      "last,no,break",
      ',');
  ASSERT_EQ(got.size(), 4u);
  EXPECT_EQ(got[0].fields, (Fields{"a", "b", "c"}));
  EXPECT_EQ(got[1].fields, (Fields{"x, y", "say \"hi\"", ""}));
  EXPECT_EQ(got[1].line, 2);
  // The blank line 3 is skipped but counted; the quoted line break is data.
  EXPECT_EQ(got[2].fields, (Fields{"two\nlines", "", ""}));
  EXPECT_EQ(got[2].line, 4);
  EXPECT_EQ(got[3].fields, (Fields{"last", "no", "break"}));
  EXPECT_EQ(got[3].line, 6);
  for (const ReadRecord& r : got) EXPECT_EQ(r.error, "") << r.line;
}

TEST(BatchRecords, MalformedQuotingIsReportedAndReadingGoesOn) {
  struct Case {
    const char* text;
    const char* error;
  };
  const Case cases[] = {
      {"ab\"c,d\nok,1\n", "a quote inside a field"},
      {"\"ab\"c,d\nok,1\n", "text after the closing quote"},
  };
  for (const Case& c : cases) {
    auto got = ReadAll(c.text, ',');
    ASSERT_EQ(got.size(), 2u) << c.text;
    EXPECT_NE(got[0].error.find(c.error), std::string::npos) << got[0].error;
    EXPECT_EQ(got[1].fields, (Fields{"ok", "1"}));
    EXPECT_EQ(got[1].error, "");
    EXPECT_EQ(got[1].line, 2);
  }
  // An open quote takes in everything up to the end of the input, including the later break and
  // comma, so there are two records here and not three.
  auto open = ReadAll("ok\n\"never closed\n,\n", ',');
  ASSERT_EQ(open.size(), 2u);
  EXPECT_NE(open[1].error.find("not closed"), std::string::npos);
}

TEST(BatchRecords, TabsAndPlainLines) {
  // With a tab as separator the comma is plain data, while quotes still protect a tab inside a
  // field.
  auto tsv = ReadAll("a\tb,c\t\"q\tq\"\n", '\t');
  ASSERT_EQ(tsv.size(), 1u);
  EXPECT_EQ(tsv[0].fields, (Fields{"a", "b,c", "q\tq"}));

  // Plain lines are taken verbatim: quotes and commas are data.
  auto plain = ReadAll("\"a\",b\r\n\n  x  \n", 0);
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_EQ(plain[0].fields, (Fields{"\"a\",b"}));
  EXPECT_EQ(plain[1].fields, (Fields{"  x  "}));
  EXPECT_EQ(plain[1].line, 3);
}

TEST(BatchRecords, ARecordOverTheLimitIsRefusedNotKept) {
  // The limit is passed by ten bytes. The rest of the long line has to be thrown away up to its
  // break, or its tail would come back as a record before "next".
  std::string text(kMaxRecordBytes + 10, '7');
  text += "\nnext\n";
  auto got = ReadAll(text, 0);
  ASSERT_EQ(got.size(), 2u);
  EXPECT_NE(got[0].error, "");
  EXPECT_LE(got[0].fields[0].size(), kMaxRecordBytes);
  EXPECT_EQ(got[1].fields, (Fields{"next"}));
}

TEST(BatchNames, PatternsExpand) {
  struct Case {
    const char* pattern;
    long n;
    long line;
    const char* data;
    const char* expected;
  };
  const Case cases[] = {
      {"label-{n}.tiff", 7, 9, "x", "label-7.tiff"},
      {"label-{n:05}.tiff", 7, 9, "x", "label-00007.tiff"},
      {"{line:3}-{data}.tiff", 7, 9, "ABC", "009-ABC.tiff"},
      {"out/{data}.tiff", 1, 2, "a/b\\c", "out/a_b_c.tiff"},
      {"{{n}}{n}", 12, 2, "", "{n}12"},
      {"{data}.tiff", 1, 2, "..", "__.tiff"},
      {"{data}", 1, 2, ".", "_"},
      // Widths past what a fixed buffer of 32 would hold.
      {"{n:40}", 7, 9, "", "0000000000000000000000000000000000000007"},
      {"a{line:32}.png", 7, 123456, "", "a00000000000000000000000000123456.png"},
  };
  for (const Case& c : cases) {
    std::string error;
    auto p = NamePattern::Parse(c.pattern, error);
    ASSERT_TRUE(p.has_value()) << c.pattern << ": " << error;
    EXPECT_EQ(p->Expand(c.n, c.line, c.data), c.expected) << c.pattern;
  }
}

TEST(BatchNames, BadPatternsAreRefused) {
  for (const char* bad : {"{x}.tiff", "{n.tiff", "n}.tiff", "{n:ab}", "{data:05}", "{n:}"}) {
    std::string error;
    EXPECT_FALSE(NamePattern::Parse(bad, error).has_value()) << bad;
    EXPECT_NE(error, "") << bad;
  }
}

TEST(BatchNames, OnlyASingleNumberFieldIsUniqueByConstruction) {
  struct Case {
    const char* pattern;
    bool unique;
  };
  // The answer comes from the pattern alone. Two numbers side by side lose their boundary: 1 and
  // 112 read the same as 11 and 12, both 1112.
  const Case cases[] = {{"a-{n}.tiff", true},   {"{line}.tiff", true}, {"fixed.tiff", false},
                        {"{data}.tiff", false}, {"{n}{data}", false},  {"{n}{line}", false}};
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(NamePattern::Parse(c.pattern, error)->UniqueByConstruction(), c.unique) << c.pattern;
  }
}

TEST(BatchNames, DataIsMadeSafe) {
  struct Case {
    std::string data;
    std::string expected;
  };
  // The result holds at most 100 bytes and never half a character: 99 letters plus a two-byte
  // character make 101, so the whole character goes and 99 bytes remain. Each byte that is not
  // valid UTF-8 costs one underscore, and empty data still yields a usable name.
  const Case cases[] = {
      {"12345", "12345"},
      {"tab\there\nnl\x7f", "tab_here_nl_"},
      {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},  // UTF-8 stays
      {"bad\xFF\xC3(", "bad__("},                  // not UTF-8
      {"\xC2\x85", "_"},                           // a C1 control
      {"", "_"},
      {std::string(99, 'a') + "\xC3\xA9", std::string(99, 'a')},  // cut before the character
      {std::string(300, 'b'), std::string(100, 'b')},
  };
  for (const Case& c : cases) EXPECT_EQ(SafeNamePart(c.data), c.expected) << c.data;
}

TEST(BatchNames, PathsThatNameTheSameFileCompareEqual) {
  EXPECT_EQ(NormalizedPath("./a//b/./c.tiff"), "a/b/c.tiff");
  EXPECT_EQ(NormalizedPath("a/b/c.tiff"), "a/b/c.tiff");
  // Repeated leading slashes shrink to one but not to none, since an absolute path must stay
  // distinct from a relative one.
  EXPECT_EQ(NormalizedPath("//x/y"), "/x/y");
  EXPECT_NE(NormalizedPath("/a"), NormalizedPath("a"));
}

TEST(BatchColumns, ColumnValuesGoThroughTheCommandLineOptions) {
  // One request is carried through all calls. An empty return means the value was accepted,
  // anything else is the error text.
  CliRequest r;
  EXPECT_EQ(SetSymbolOption(r, "type", "datamatrix"), "");
  EXPECT_EQ(r.codeType, kDataMatrix);
  EXPECT_EQ(SetSymbolOption(r, "module-size", "0.5"), "");
  EXPECT_EQ(r.moduleSizeMm, 0.5);
  EXPECT_EQ(SetSymbolOption(r, "no-text", "yes"), "");
  EXPECT_EQ(r.showText, false);
  // A false value for a negative option switches the text back on, which also lets the next call
  // show that "text" with "false" turns it off again.
  EXPECT_EQ(SetSymbolOption(r, "no-text", "0"), "");
  EXPECT_EQ(r.showText, true);
  EXPECT_EQ(SetSymbolOption(r, "text", "false"), "");
  EXPECT_EQ(r.showText, false);
  EXPECT_NE(SetSymbolOption(r, "module-size", "big"), "");
  EXPECT_NE(SetSymbolOption(r, "text", "maybe"), "");
  EXPECT_NE(SetSymbolOption(r, "type", "qrcode-9"), "");
  EXPECT_FALSE(IsSymbolOption("batch"));
  EXPECT_FALSE(IsSymbolOption("jobs"));
  EXPECT_TRUE(IsSymbolOption("output"));
}

}  // namespace
}  // namespace qm
