// SPDX-License-Identifier: Apache-2.0
// The --help text of quellmark-render.
#include <string>

#include "cli/options.h"
#include "core/symbology.h"

namespace qm {

namespace {

// Everything in the help after the list of types.
constexpr const char* kOptionsHelp =
    "  --data TEXT            the data as typed (tilde escapes where the symbology has them)\n"
    "  --addon DIGITS         EAN add-on, 2 or 5 digits (ean13 with one draws ean13-addon2 or\n"
    "                         ean13-addon5)\n"
    "  --module-width MM      narrow module width (linear, PDF417, DataBar; -1 automatic for\n"
    "                         PDF417)\n"
    "  --module-height MM     bar height (linear)\n"
    "  --module-size MM       module size (Data Matrix, QR Code, Aztec, Micro QR, rMQR;\n"
    "                         MaxiCode's module pitch)\n"
    "  --ratio R              wide-to-narrow ratio (Code 39, 2 of 5, Codabar)\n"
    "  --row-ratio N          PDF417 row height in module widths (-1 automatic)\n"
    "  --rows N               PDF417 rows (-1 automatic)\n"
    "  --columns N            PDF417 data columns 1 to 30 (0 automatic)\n"
    "  --pdf417-aspect R      PDF417: rows to columns of the whole symbol that the automatic\n"
    "                         counts come closest to (0 keeps --row-ratio's rows)\n"
    "  --smallest | --no-smallest\n"
    "                         PDF417, Data Matrix: the fewest codewords over every scheme\n"
    "  --ecc-level N          PDF417 error-correction level (-1 automatic)\n"
    "  --ecc-level L|M|Q|H    QR Code error-correction level (M at start); Micro QR takes L, M\n"
    "                         or Q, rMQR M or H\n"
    "  --qr-version N         QR Code version 1 to 40 (0 automatic)\n"
    "  --mask N               QR Code mask 0 to 7, Micro QR 0 to 3 (-1 automatic)\n"
    "  --eci utf8|none|N      QR Code, Data Matrix, PDF417: the data in UTF-8 behind an ECI\n"
    "                         000026 header (without it, data with a character of Windows-1252\n"
    "                         such as the euro sign gets ECI 000023); Aztec: any ECI number\n"
    "                         0 to 999999 first (26 or utf8: the data in UTF-8)\n"
    "  --dm-size SIZE         Data Matrix: auto (square, at start), auto-rectangular, auto-any\n"
    "                         or rows x columns (16x16, 12x36, the DMRE 8x48 ...)\n"
    "  --dmre | --no-dmre     Data Matrix: the automatic rectangular and any-shape choices may\n"
    "                         take the rectangular extension sizes\n"
    "  --dm-144-legacy | --no-dm-144-legacy\n"
    "                         Data Matrix 144 x 144: error correction in the older readers' order\n"
    "  --segments N           DataBar Expanded Stacked: segments a row, 2 to 20 and even (4)\n"
    "  --aztec-ecc PERCENT    Aztec: check words, 5 to 95 percent of the symbol (23)\n"
    "  --aztec-layers N       Aztec: 1 to 32 layers (0 automatic; above 4 is full range)\n"
    "  --aztec-compact | --aztec-full\n"
    "                         Aztec with --aztec-layers: compact (1 to 4 layers) or full range\n"
    "  --micro-version M1..M4 Micro QR size (auto at start)\n"
    "  --rmqr-size RxC        rMQR size R7x43 ... R17x139 (auto at start)\n"
    "  --rmqr-height N        rMQR, automatic size: 7, 9, 11, 13, 15 or 17 rows (0 any)\n"
    "  --maxicode-mode N      MaxiCode mode 2 to 6 (0 automatic)\n"
    "  --postal-code TEXT     MaxiCode modes 2 and 3: the postal code (digits for mode 2)\n"
    "  --country N            MaxiCode modes 2 and 3: ISO 3166 country number 0 to 999\n"
    "  --service-class N      MaxiCode modes 2 and 3: service class 0 to 999\n"
    "  --maxicode-append N/M  MaxiCode: symbol N of M (2 to 8) of a structured append, or none\n"
    "  --raise-level | --no-raise-level\n"
    "                         QR Code: a stronger level while the data fits the version\n"
    "  --no-text | --text     human-readable text off (linear, DataBar) or on (PDF417, Data\n"
    "                         Matrix, QR Code, Aztec, Micro QR, rMQR); MaxiCode has none\n"
    "  --no-checksum | --checksum\n"
    "                         leave out the optional check character, or add it (Code 39,\n"
    "                         2 of 5; Postnet's shows only with --show-checksum)\n"
    "  --show-checksum | --no-show-checksum\n"
    "                         show or hide the check character in the text\n"
    "  --show-start-stop | --no-show-start-stop\n"
    "                         show or hide start and stop characters in the text\n"
    "  --gs1 | --no-gs1       the data is GS1 data, (01)09501101530003(10)ABC (datamatrix,\n"
    "                         qrcode, aztec; code128-ean-ucc takes data that starts with a\n"
    "                         bracket as GS1; DataBar data is always GS1, or 13/14 digits)\n"
    "  --gs1-digital-link | --no-gs1-digital-link\n"
    "                         the GS1 data in brackets as a GS1 Digital Link web address, or\n"
    "                         a typed link (https://id.gs1.org/01/...) checked (datamatrix,\n"
    "                         qrcode)\n"
    "  --dl-domain URL        the Digital Link's domain (default https://id.gs1.org)\n"
    "  --quiet-zones | --no-quiet-zones\n"
    "                         margins of each symbology's standard quiet zone (at least 1 mm);\n"
    "                         EAN shows its light-margin indicators > (and < on EAN-8)\n"
    "  --snap-to-dots | --no-snap-to-dots\n"
    "                         modules and wide elements a whole number of output dots\n"
    "                         (TIFF, PNG and print; the nearest to the width asked for)\n"
    "  --bar-width-reduction N  every bar N micrometres narrower (or N dots: 1dots), the\n"
    "                         spaces wider by the same, for ink spread\n"
    "  --rotate DEGREES       0, 90, 180 or 270 clockwise, text and quiet zones with it\n"
    "  --fg RRGGBB            colour of the bars and modules (000000)\n"
    "  --bg RRGGBB|none       colour of the background (ffffff); none: transparent (PNG,\n"
    "                         SVG, PDF, EPS); colours below 40 % symbol contrast are refused\n"
    "  --cmyk C,M,Y,K         the bars in CMYK percentages for PDF and EPS\n"
    "  --invert               light modules on a dark ground (QR Code, Micro QR, rMQR,\n"
    "                         Data Matrix, Aztec Code)\n"
    "  --margin MM            white around the symbol (1 mm), quiet zones on top of it;\n"
    "                         --margin-left, --margin-right, --margin-top, --margin-bottom\n"
    "  --module-dots N        the X dimension exactly N dots at --resolution\n"
    "  --height-x N           linear bar height of N X dimensions\n"
    "  --fit-width MM         the largest whole-dot X at --resolution whose artwork fits\n"
    "  --bearer-bars-only | --bearer-box\n"
    "                         ITF-14: bearer bars above and below only, or the whole box\n"
    "  --bearer-bars | --no-bearer-bars\n"
    "                         bearer bars above and below 2 of 5 Interleaved\n"
    "  --font FAMILY          font of the human-readable text\n"
    "  --font-size POINTS     size of the human-readable text (not EAN and UPC, whose digits\n"
    "                         follow the module width)\n"
    "  --resolution DPI       resolution of TIFF and PNG images (default 300); SVG, PDF and\n"
    "                         EPS are drawn resolution-free and do not use it\n"
    "  --format FORMAT        tiff png svg pdf eps; without it the extension of -o decides\n"
    "                         (.tif .tiff .png .svg .pdf .eps)\n"
    "  --bits 24|1            24-bit RGB (default) or 1-bit black and white, for TIFF\n"
    "                         (CCITT Group 4) and PNG\n"
    "  --format zpl           a ZPL II label (.zpl) for a 203, 300 or 600 dpi printer\n"
    "  --zpl native|graphic   the printer's own barcode command (default, where it makes the\n"
    "                         same symbol; else a graphic, said in a ^FX comment) or the\n"
    "                         1-bit raster as a ^GFA graphic field\n"
    "  --zpl-width MM, --zpl-length MM\n"
    "                         label width (^PW) and length (^LL); default the symbol's\n"
    "  --zpl-home X,Y         label home (^LH) in dots\n"
    "  --zpl-darkness N       darkness 0 to 30 (~SD); default the printer's\n"
    "  --verify               read every image back (zxing-cpp) before it is written; a\n"
    "                         symbol that does not read as its data is not written (exit 4)\n"
    "  -o, --output FILE      the file to write; - writes to standard output (needs --format)\n"
    "  --batch FILE           one symbol a line of FILE (- for standard input): plain data\n"
    "                         lines, or CSV/TSV whose header names options; -o is then a\n"
    "                         pattern of names (never -): {n} {n:05} {line} {data}; its\n"
    "                         missing folders are made; an output column's names are\n"
    "                         relative to the pattern's folder and may not leave it\n"
    "  --batch-format FORMAT  auto (default), plain, csv or tsv\n"
    "  -j, --jobs N           workers of a batch (default: one per core, fewer when the\n"
    "                         memory would not hold that many of the largest labels)\n"
    "  -q, --quiet            no progress bar and no summary line in a batch\n"
    "  -v, --verbose          one symbol: one line on standard error naming what the encoder\n"
    "                         chose (size, level, codewords used of the capacity)\n"
    "  --stop-on-error        stop a batch at its first failing line\n"
    "  --start-line N         skip the batch's lines before line N (resume a stopped run)\n"
    "  --allow-outside        let an output column name files outside the -o folder\n"
    "  -h, --help             print this help and exit\n"
    "  --version              print the program's version and exit\n"
    "Long options take their value as --type=ean13 or --type ean13, and may be shortened\n"
    "while they stay unambiguous (--module-s 0.5); short ones as -oFILE, -o FILE, -j4;\n"
    "-- ends the options. An option the chosen type does not use is a usage error naming\n"
    "the types that take it; in a batch a filled cell the line's type does not use fails\n"
    "that line.\n"
    "exit status: 0 written (or help, version), 1 the data or settings are refused,\n"
    "  2 a usage error (unknown option, missing or bad value), 3 the file cannot be\n"
    "  written, the batch's input cannot be read, or the system failed, 4 --verify read\n"
    "  a symbol back as other than its data (nothing written for it); a batch stopped\n"
    "  by SIGINT or SIGTERM exits 130 or 143 after saying how far it came\n";

}  // namespace

// Builds the --help text in three parts: a fixed head, the list of type names, and the hand-set
// option text. The names come from kSymbologies, so a type added to that table shows up here
// without an edit. The head ends in the middle of the --type line, and the word lambda carries on
// from there, adding one word at a time and breaking lines as they fill. The string and the column
// count are shared by all calls of the lambda and have to stay in step. The result is returned as
// a string; nothing is printed here.
std::string CliUsage() {
  // Column, counted from 0, where the descriptions start: 25 characters come before the text in
  // the option lines below the list. That text and the --type line carry their padding as typed
  // spaces, so a change here moves only the continuation lines of the type list, and the typed
  // spaces have to be changed with it.
  constexpr size_t kIndent = 25;
  // The longest line the type list may reach, without its newline. With 25 characters of
  // indentation, 75 are left for words. The option text is broken by hand and does not follow this
  // value.
  constexpr size_t kWidth = 100;
  // The last line is left open on purpose, without a newline, since the type names continue it.
  // Its padding stops at 24 characters, one short of kIndent, because each word brings its own
  // leading space.
  std::string usage =
      "usage: quellmark-render --type TYPE --data TEXT -o FILE [options]\n"
      "       quellmark-render --help | --version\n"
      "  --type TYPE           ";
  // Length of the open last line: everything after the last newline. Subtracting 1 leaves the
  // newline itself out, so "  --type TYPE" with its 11 spaces gives 24. Measuring it keeps the
  // first line's wrapping right even if the literal above is reworded.
  size_t column = usage.size() - usage.rfind('\n') - 1;
  // Captures by reference because every call both appends to the text and moves the column. The
  // parameter is a std::string, so a literal converts by itself, and the word has to be a single
  // unbroken one: a newline inside it would make the column count wrong.
  auto word = [&](const std::string& w) {
    // The 1 is the space in front of the word. A line of exactly 100 is still allowed: at column
    // 94 a word of 5 letters gives 94 + 1 + 5 = 100 and stays, while one of 6 gives 101 and moves
    // to the next line. A word is never split, so one longer than 75 would run past the width even
    // on a fresh line.
    if (column + 1 + w.size() > kWidth) {
      // One space less than kIndent, as the word's own leading space fills the last place and the
      // text lands at column 25. Breaking before the word also means that the finished line has no
      // trailing space.
      usage += "\n" + std::string(kIndent - 1, ' ');
      // The newline is not counted, only the 24 spaces after it. Without this reset the column
      // would stay near the limit and nearly every later word would get a line of its own.
      column = kIndent - 1;
    }
    // Reached whether or not the line was broken, so the separator is the same in both cases and
    // the first type name needs no special treatment.
    usage += " " + w;
    // Counts bytes, which equal columns as long as the names are plain ASCII. After a break, a
    // word of 6 letters leaves the column at 24 + 1 + 6 = 31.
    column += 1 + w.size();
  };
  // The names appear in the table's own order. The explicit conversion makes the std::string that
  // the lambda takes.
  for (const Symbology& s : kSymbologies) word(std::string(s.name));
  // The closing remark goes through the same wrapping, one word per call, so a line may break
  // between any two of them. Passed as one string it would move to the next line as a whole.
  for (const char* w : {"(or", "the", "number", "0", "to"}) word(w);
  // The highest type number is one below the count, since numbering starts at 0: a table of 40
  // types would print "39)". The bracket is joined to the number before the call, so neither a
  // space nor a line break can come between them.
  word(std::to_string(kSymbologyCount - 1) + ")");
  // Ends the type list, which the lambda leaves open. The column is not reset here, so a further
  // word added after this point would be wrapped by a stale count.
  usage += "\n";
  // The option text is appended whole, not through the lambda, which would lose its line breaks
  // and two-column layout. It ends with its own newline, so the caller gets complete lines.
  return usage + kOptionsHelp;
}

}  // namespace qm
