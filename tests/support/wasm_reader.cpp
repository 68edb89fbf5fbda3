// SPDX-License-Identifier: Apache-2.0
#include "tests/support/wasm_reader.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace qm::test {

namespace {

// The value of "key":"..." in one JSON object of the reader's output (the
// reader prints flat objects of strings, with JSON's escapes).
std::string Field(const std::string& object, const std::string& key) {
  // The pattern includes the colon and the opening quote, so the key matches only where a string
  // value follows; a missing key gives an empty string.
  const std::string quoted = "\"" + key + "\":\"";
  size_t at = object.find(quoted);
  if (at == std::string::npos) return {};
  std::string out;
  for (size_t i = at + quoted.size(); i < object.size() && object[i] != '"'; ++i) {
    // A backslash that ends the object has nothing to escape and is copied like an ordinary
    // character.
    if (object[i] != '\\' || i + 1 >= object.size()) {
      out += object[i];
      continue;
    }
    const char e = object[++i];
    if (e == 'u' && i + 4 < object.size()) {
      const unsigned code = static_cast<unsigned>(std::stoul(object.substr(i + 1, 4), nullptr, 16));
      i += 4;
      if (code < 0x80) {
        out += static_cast<char>(code);
      } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
      } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
      }
    } else {
      // Apart from n, t and r, an escaped character stands for itself, as in \" and \\.
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e == 'r' ? '\r' : e;
    }
  }
  return out;
}

// Two digits make one byte, so "5d64" becomes "]d"; a single digit left at the end is ignored.
std::string FromHex(const std::string& hex) {
  std::string out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
  }
  return out;
}

}  // namespace

bool WasmReaderAvailable() {
  std::ifstream reader(QM_WASM_READER_DIR "/node_modules/zxing-wasm/package.json");
  return reader.good() && std::system("node --version >/dev/null 2>&1") == 0;
}

std::vector<WasmDecoded> DecodeWasm(const std::vector<uint8_t>& grey, int width, int height,
                                    const std::string& format, int quiet) {
  const int w = width + 2 * quiet;
  const int h = height + 2 * quiet;
  char path[] = "/tmp/qm-wasm-XXXXXX";
  // mkstemp fills in the X's and creates the file. Its descriptor is closed at once because the
  // stream below opens the file by name.
  const int fd = mkstemp(path);
  if (fd < 0) return {};
  close(fd);
  {
    // The stream lives in its own block so that the file is flushed and closed before node reads
    // it.
    std::ofstream out(path, std::ios::binary);
    // The header of a binary PGM: width, height and the highest grey value, then one byte per
    // pixel.
    out << "P5\n" << w << " " << h << "\n255\n";
    std::vector<char> row(static_cast<size_t>(w), static_cast<char>(255));
    for (int y = 0; y < h; ++y) {
      // The row buffer is reused, so it is made white again each time; rows in the top and bottom
      // border stay that way.
      std::fill(row.begin(), row.end(), static_cast<char>(255));
      const int sy = y - quiet;
      if (sy >= 0 && sy < height) {
        for (int x = 0; x < width; ++x) {
          row[static_cast<size_t>(x + quiet)] =
              static_cast<char>(grey[static_cast<size_t>(sy) * width + x]);
        }
      }
      out.write(row.data(), w);
    }
  }
  const std::string command =
      "node " QM_WASM_READER_DIR "/read.mjs " + std::string(path) + " " + format + " 2>&1";
  // The reader prints one JSON array; anything else is node failing to run
  // (a busy machine can starve it), which is no reading: it is tried again.
  std::string output;
  for (int attempt = 0; attempt < 3; ++attempt) {
    output.clear();
    // When the pipe cannot be opened, output stays empty and the next attempt follows.
    if (FILE* pipe = popen(command.c_str(), "r")) {
      char buffer[4096];
      size_t n;
      while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, n);
      pclose(pipe);
    }
    // An empty array also starts with a bracket, so "nothing found" counts as an answer and is not
    // tried again.
    if (!output.empty() && output[0] == '[') break;
  }
  // The file has to last through all attempts, so it is removed only here.
  unlink(path);
  std::vector<WasmDecoded> results;
  size_t start = 0;
  while ((start = output.find('{', start)) != std::string::npos) {
    const size_t end = output.find('}', start);
    if (end == std::string::npos) break;
    const std::string object = output.substr(start, end - start + 1);
    results.push_back({Field(object, "format"), Field(object, "text"),
                       FromHex(Field(object, "bytes")), Field(object, "symbologyIdentifier"),
                       Field(object, "version"), Field(object, "ecLevel")});
    start = end + 1;
  }
  return results;
}

std::optional<WasmDecoded> DecodeWasmOne(const std::vector<uint8_t>& grey, int width, int height,
                                         const std::string& format, int quiet) {
  // The search is narrowed to the format already; the reader names some
  // formats in short in its results ("DataBarExp", "DataBarLtd").
  std::vector<WasmDecoded> all = DecodeWasm(grey, width, height, format, quiet);
  if (all.empty()) return std::nullopt;
  return all.front();
}

}  // namespace qm::test
