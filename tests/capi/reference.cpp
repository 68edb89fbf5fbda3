// SPDX-License-Identifier: Apache-2.0
// The C++ interface's answers for capi_test.c.
#include "reference.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "quellmark/quellmark.h"

namespace {

// Draws a request through quellmark::Symbol and hands the result over in plain C types. Both
// drawing functions clear the buffer pointer and size, set the symbol up with Prepare, draw only
// if that worked, pass the bytes through Copy and return Answer's status. A refusal thus leaves a
// null pointer and size 0, which the caller may still free, and does not touch width or height.
quellmark::Result Prepare(const reference_request& request, quellmark::Symbol& symbol) {
  if (quellmark::Result r = symbol.SetSymbology(std::string_view(request.type)); !r) return r;
  symbol.SetData(std::string_view(request.data, request.length));
  if (request.option != nullptr) return symbol.SetOption(request.option, request.value);
  return {};
}

// The status leaves as a plain int, so its values must agree with the QUELLMARK_ constants the C
// test compares it with. Longer messages are cut to 255 characters.
int Answer(const quellmark::Result& result, char* message) {
  std::snprintf(message, REFERENCE_MESSAGE, "%s", result.message.c_str());
  return static_cast<int>(result.status);
}

// Asks for one byte when size is 0, since malloc(0) may return null and would abort here.
unsigned char* Copy(const void* from, size_t size) {
  auto* to = static_cast<unsigned char*>(std::malloc(size == 0 ? 1 : size));
  if (to == nullptr) std::abort();
  std::memcpy(to, from, size);
  return to;
}

}  // namespace

extern "C" {

int reference_image(const reference_request* request, int dpi, unsigned char** rgb, size_t* size,
                    int* width, int* height, char* message) {
  *rgb = nullptr;
  *size = 0;
  quellmark::Symbol symbol;
  quellmark::Image image;
  quellmark::Result result = Prepare(*request, symbol);
  if (result) result = symbol.RenderImage(dpi, image);
  if (result) {
    *rgb = Copy(image.rgb.data(), image.rgb.size());
    *size = image.rgb.size();
    *width = image.width;
    *height = image.height;
  }
  return Answer(result, message);
}

int reference_file(const reference_request* request, const char* format, int dpi, int bits,
                   unsigned char** bytes, size_t* size, char* message) {
  *bytes = nullptr;
  *size = 0;
  quellmark::Symbol symbol;
  std::string made;
  quellmark::Result result = Prepare(*request, symbol);
  if (result) result = symbol.RenderFile(format, dpi, made, bits);
  if (result) {
    *bytes = Copy(made.data(), made.size());
    *size = made.size();
  }
  return Answer(result, message);
}

int reference_symbology_count(void) { return static_cast<int>(quellmark::Symbologies().size()); }

const char* reference_symbology_name(int index) {
  // Static, so the returned c_str() pointers outlive the call.
  static const std::vector<quellmark::SymbologyInfo> list = quellmark::Symbologies();
  return list.at(static_cast<size_t>(index)).name.c_str();
}

}  // extern "C"
