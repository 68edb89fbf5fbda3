// SPDX-License-Identifier: Apache-2.0
// libquellmark's C interface: each handle is a quellmark::Symbol with the
// status and message of its last call, and each function is one call of the
// C++ interface inside a net that turns anything thrown into a status.
#include "quellmark/quellmark_c.h"

#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <new>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "quellmark/quellmark.h"

// Report and quellmark_last_status turn one status enumeration into the other by a plain cast, so
// the numbers have to agree; a difference stops the build here.
static_assert(QUELLMARK_OK == static_cast<int>(quellmark::Status::kOk));
static_assert(QUELLMARK_REFUSED == static_cast<int>(quellmark::Status::kRefused));
static_assert(QUELLMARK_BAD_OPTION == static_cast<int>(quellmark::Status::kBadOption));
static_assert(QUELLMARK_FILE_ERROR == static_cast<int>(quellmark::Status::kFileError));
static_assert(QUELLMARK_NOT_VERIFIED == static_cast<int>(quellmark::Status::kNotVerified));
// A C caller's constant goes to SetSymbology as a bare number, so one that differed from its C++
// counterpart would select another symbology without an error.
static_assert(QUELLMARK_EAN8 == static_cast<int>(quellmark::Symbology::kEan8));
static_assert(QUELLMARK_EAN13_ADDON5 == static_cast<int>(quellmark::Symbology::kEan13AddOn5));
static_assert(QUELLMARK_CODE128 == static_cast<int>(quellmark::Symbology::kCode128));
static_assert(QUELLMARK_POSTNET == static_cast<int>(quellmark::Symbology::kPostnet));
static_assert(QUELLMARK_PDF417 == static_cast<int>(quellmark::Symbology::kPdf417));
static_assert(QUELLMARK_DATAMATRIX == static_cast<int>(quellmark::Symbology::kDataMatrix));
static_assert(QUELLMARK_QRCODE == static_cast<int>(quellmark::Symbology::kQrCode));
static_assert(QUELLMARK_MAXICODE == static_cast<int>(quellmark::Symbology::kMaxiCode));
static_assert(QUELLMARK_MICRO_QR == static_cast<int>(quellmark::Symbology::kMicroQrCode));
static_assert(QUELLMARK_DATABAR == static_cast<int>(quellmark::Symbology::kDataBarOmni));

struct quellmark_symbol {
  quellmark::Symbol symbol;
  // The answer of the last call; mutable, since the calls that only look
  // (check) report through it as well.
  mutable quellmark::Result last;

  // The last image drawn, so that asking for the size and then for the
  // pixels draws once; any change of the settings forgets it.
  std::vector<unsigned char> image;
  // This, the width and the height describe `image` and mean something once an image has been
  // drawn; imageKept says whether the pixels may be reused.
  int imageDpi = 0;
  int imageWidth = 0;
  int imageHeight = 0;
  bool imageKept = false;
};

namespace {

constexpr const char* kNoMemory = "There is not enough memory for the image.";

// Needs a handle that is not null, which Run has made sure of. The handle can be const because
// `last` is mutable.
quellmark_status Report(const quellmark_symbol* h, quellmark::Result result) {
  h->last = std::move(result);
  return static_cast<quellmark_status>(h->last.status);
}

// The answer when something was thrown: the status, and the message when
// there is memory for it.
quellmark_status Thrown(const quellmark_symbol* h, const char* message) noexcept {
  try {
    // Building the message may itself run out of memory. The handler below then sets a number and
    // clears a string, neither of which allocates, so the promise of noexcept holds.
    h->last = {quellmark::Status::kFileError, message};
  } catch (...) {
    h->last.status = quellmark::Status::kFileError;
    h->last.message.clear();
  }
  return QUELLMARK_FILE_ERROR;
}

// Runs `call` (returning a quellmark::Result) for handle `h`; nothing
// thrown leaves it.
template <typename Call>
quellmark_status Run(const quellmark_symbol* h, Call&& call) {
  // Without a handle there is nowhere to keep a message, so the returned status is the whole
  // answer, and `call` is not run. The callers' lambdas can therefore use the handle without
  // testing it.
  if (h == nullptr) return QUELLMARK_BAD_OPTION;
  try {
    return Report(h, call());
  } catch (const std::bad_alloc&) {
    // std::bad_alloc derives from std::exception, so it has to be caught first to get the wording
    // about memory.
    return Thrown(h, kNoMemory);
  } catch (const std::exception& e) {
    // The text belongs to the exception; Thrown copies it into the handle while the exception is
    // still alive.
    return Thrown(h, e.what());
  } catch (...) {
    return Thrown(h, "the library failed unexpectedly");
  }
}

quellmark::Result Bad(std::string message) {
  return {quellmark::Status::kBadOption, std::move(message)};
}

// The changes of the settings: the kept image is no longer the symbol's.
template <typename Call>
quellmark_status Change(quellmark_symbol* h, Call&& call) {
  // Run tests the handle too, but later than the two lines below use it. They run before the
  // change is tried, so a change that is refused also drops the image.
  if (h != nullptr) {
    h->imageKept = false;
    h->image.clear();
  }
  return Run(h, std::forward<Call>(call));
}

const std::vector<quellmark::SymbologyInfo>* SymbologyList() {
  try {
    // Built on the first call and kept until the program ends, so the pointers handed out for
    // names and labels stay good. If building it throws, the static counts as not initialised and
    // the next call tries again.
    static const std::vector<quellmark::SymbologyInfo> list = quellmark::Symbologies();
    return &list;
  } catch (...) {
    return nullptr;
  }
}

const quellmark::SymbologyInfo* SymbologyAt(int index) {
  const std::vector<quellmark::SymbologyInfo>* list = SymbologyList();
  // Indexes run from 0 to the count less one; anything else, or a list that could not be built,
  // gives null, which the three functions using this turn into their own answer.
  if (list == nullptr || index < 0 || static_cast<size_t>(index) >= list->size()) return nullptr;
  return &(*list)[static_cast<size_t>(index)];
}

}  // namespace

extern "C" {

const char* quellmark_version(void) { return quellmark::Version(); }

int quellmark_symbology_count(void) {
  const std::vector<quellmark::SymbologyInfo>* list = SymbologyList();
  // A list that could not be built counts as empty, so a caller's loop over the indexes simply
  // does not run.
  return list == nullptr ? 0 : static_cast<int>(list->size());
}

int quellmark_symbology_number(int index) {
  const quellmark::SymbologyInfo* info = SymbologyAt(index);
  return info == nullptr ? -1 : info->number;
}

const char* quellmark_symbology_name(int index) {
  const quellmark::SymbologyInfo* info = SymbologyAt(index);
  // The string belongs to the list, so the caller must not free it.
  return info == nullptr ? nullptr : info->name.c_str();
}

const char* quellmark_symbology_label(int index) {
  const quellmark::SymbologyInfo* info = SymbologyAt(index);
  return info == nullptr ? nullptr : info->label.c_str();
}

quellmark_symbol* quellmark_create(void) {
  try {
    // An exception must not cross into C code, so a failed allocation becomes a null handle.
    return new quellmark_symbol();
  } catch (...) {
    return nullptr;
  }
}

quellmark_symbol* quellmark_copy(const quellmark_symbol* other) {
  if (other == nullptr) return nullptr;
  try {
    // Owned by a smart pointer until the settings are copied, so an exception in between frees it.
    // The copy takes the settings alone: its last result and its kept image start afresh.
    auto copy = std::make_unique<quellmark_symbol>();
    copy->symbol = other->symbol;
    return copy.release();
  } catch (...) {
    return nullptr;
  }
}

void quellmark_destroy(quellmark_symbol* symbol) { delete symbol; }

quellmark_status quellmark_last_status(const quellmark_symbol* symbol) {
  return symbol == nullptr ? QUELLMARK_BAD_OPTION
                           : static_cast<quellmark_status>(symbol->last.status);
}

const char* quellmark_last_message(const quellmark_symbol* symbol) {
  // The pointer leads into the handle's own string, so a later call that reports a result, or
  // destroying the handle, can make it invalid; a caller that needs the text longer has to copy
  // it.
  return symbol == nullptr ? "no symbol (NULL handle)" : symbol->last.message.c_str();
}

quellmark_status quellmark_set_symbology(quellmark_symbol* symbol, const char* name) {
  return Change(symbol, [&]() -> quellmark::Result {
    // A string view cannot be built from a null pointer, so this test has to come first.
    if (name == nullptr) return Bad("no symbology named (NULL)");
    return symbol->symbol.SetSymbology(std::string_view(name));
  });
}

quellmark_status quellmark_set_symbology_number(quellmark_symbol* symbol, int number) {
  return Change(symbol, [&] { return symbol->symbol.SetSymbology(number); });
}

quellmark_status quellmark_set_option(quellmark_symbol* symbol, const char* name,
                                      const char* value) {
  return Change(symbol, [&]() -> quellmark::Result {
    // The name is tested before the value, because the message about a missing value contains the
    // name.
    if (name == nullptr) return Bad("no option named (NULL)");
    if (value == nullptr) return Bad("no value for the option " + std::string(name) + " (NULL)");
    return symbol->symbol.SetOption(name, value);
  });
}

quellmark_status quellmark_set_data(quellmark_symbol* symbol, const char* bytes, size_t length) {
  return Change(symbol, [&]() -> quellmark::Result {
    // Null with a length of 0 is accepted as empty data. The length is given rather than measured,
    // so the data may contain zero bytes.
    if (bytes == nullptr && length != 0) return Bad("no data (NULL) of a length above 0");
    symbol->symbol.SetData(length == 0 ? std::string_view() : std::string_view(bytes, length));
    return {};
  });
}

quellmark_status quellmark_check(const quellmark_symbol* symbol, const char* format, int dpi) {
  return Run(symbol, [&] {
    // Without a format the plain check runs, which leaves out the limits on images.
    return format == nullptr ? symbol->symbol.Check(dpi) : symbol->symbol.Check(format, dpi);
  });
}

size_t quellmark_render_image(quellmark_symbol* symbol, int dpi, unsigned char* buffer,
                              size_t capacity, int* width, int* height) {
  quellmark_status status = Run(symbol, [&]() -> quellmark::Result {
    // A kept image serves again at the same resolution alone; at another one it is drawn anew.
    if (!symbol->imageKept || symbol->imageDpi != dpi) {
      // Dropped before drawing and set again as the last step, so a refusal or an exception in
      // between cannot leave old pixels marked as current.
      symbol->imageKept = false;
      quellmark::Image image;
      if (quellmark::Result r = symbol->symbol.RenderImage(dpi, image); !r) return r;
      symbol->image.assign(image.rgb.begin(), image.rgb.end());
      symbol->imageDpi = dpi;
      symbol->imageWidth = image.width;
      symbol->imageHeight = image.height;
      symbol->imageKept = true;
    }
    return {};
  });
  // 0 means failure, with the reason in the handle's last status and message; the width and height
  // are not written.
  if (status != QUELLMARK_OK) return 0;
  if (width != nullptr) *width = symbol->imageWidth;
  if (height != nullptr) *height = symbol->imageHeight;
  const size_t size = symbol->image.size();
  // A 100 by 50 image needs 100 * 50 * 3 = 15000 bytes. With a null buffer or a capacity of 14999
  // nothing is copied, the 15000 is still returned, and the image stays for the next call.
  if (buffer != nullptr && capacity >= size) {
    std::memcpy(buffer, symbol->image.data(), size);
    // Given away: the next call draws afresh rather than keeping a copy.
    symbol->imageKept = false;
    // Swapping with an empty vector gives the memory back at once; clear() would keep it reserved.
    std::vector<unsigned char>().swap(symbol->image);
  }
  return size;
}

quellmark_status quellmark_render_file(quellmark_symbol* symbol, const char* format, int dpi,
                                       int bits, unsigned char** bytes, size_t* length) {
  // Set before anything can fail, even for a null handle, so after any failure the caller holds a
  // null pointer, which quellmark_free accepts.
  if (bytes != nullptr) *bytes = nullptr;
  if (length != nullptr) *length = 0;
  return Run(symbol, [&]() -> quellmark::Result {
    if (format == nullptr) return Bad("no file format named (NULL)");
    if (bytes == nullptr || length == nullptr) return Bad("nowhere to put the file (NULL)");
    std::string made;
    if (quellmark::Result r = symbol->symbol.RenderFile(format, dpi, made, bits); !r) return r;
    // malloc(0) may give NULL: a file is never empty, but keep one byte.
    auto* copy = static_cast<unsigned char*>(std::malloc(made.empty() ? 1 : made.size()));
    if (copy == nullptr) return {quellmark::Status::kFileError, kNoMemory};
    // Copied by length, since a file may contain zero bytes. The block then belongs to the caller,
    // who gives it back through quellmark_free.
    std::memcpy(copy, made.data(), made.size());
    *bytes = copy;
    *length = made.size();
    return {};
  });
}

quellmark_status quellmark_save(quellmark_symbol* symbol, const char* path, const char* format,
                                int dpi, int bits) {
  return Run(symbol, [&]() -> quellmark::Result {
    if (path == nullptr) return Bad("no file named (NULL)");
    // Without a format, the extension of the path decides.
    return format == nullptr ? symbol->symbol.Save(path, dpi, bits)
                             : symbol->symbol.Save(path, format, dpi, bits);
  });
}

// Pairs with the malloc in quellmark_render_file inside the same library, as a caller's program
// may use another C runtime with a heap of its own.
void quellmark_free(void* bytes) { std::free(bytes); }

}  // extern "C"
