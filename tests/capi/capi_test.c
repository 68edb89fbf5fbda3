// SPDX-License-Identifier: Apache-2.0
/* libquellmark's C interface against its C++ one: one symbol of each
   family drawn to a buffer, to file bytes and to a file must be the C++
   interface's byte for byte; refusals carry the C++ status and message; a
   buffer too small is left alone and told the size.
   usage: capi_test OUTPUT_DIR */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "quellmark/quellmark_c.h"
#include "reference.h"

// Draws the same request twice, once through the quellmark_ functions and once through the
// reference_ functions, and compares bytes, sizes, status and messages. Make turns a request into
// a handle, which CheckImage and CheckFile then draw from. The other Check functions cover
// embedded NULs, copies, refusals, short buffers and the symbology list. EXPECT adds to the two
// counters here and carries on after a failure, so one run reports every mismatch; main turns the
// totals into the exit status.
static int failures = 0;
static int checks = 0;

// The condition is evaluated exactly once, so it may hold the call under test. The message
// arguments are evaluated only after it has failed, so quellmark_last_message there describes that
// very call. At least a format string must follow the condition. The do/while makes the macro one
// statement, usable in an if without braces.
#define EXPECT(condition, ...)                                                \
  do {                                                                        \
    ++checks;                                                                 \
    if (!(condition)) {                                                       \
      ++failures;                                                             \
      fprintf(stderr, "%s:%d: failed: %s: ", __FILE__, __LINE__, #condition); \
      fprintf(stderr, __VA_ARGS__);                                           \
      fputc('\n', stderr);                                                    \
    }                                                                         \
  } while (0)

// Nothing here creates the folder; it has to exist before CheckFile saves into it.
static const char* outputDir = ".";

/* A handle set up as `request` says, through the C interface. */
static quellmark_symbol* Make(const reference_request* request) {
  quellmark_symbol* symbol = quellmark_create();
  if (symbol == NULL) {
    fprintf(stderr, "quellmark_create gave NULL\n");
    exit(1);
  }
  // Symbology, data, option: the same order as Prepare in reference.cpp, so both sides build their
  // symbol alike.
  EXPECT(quellmark_set_symbology(symbol, request->type) == QUELLMARK_OK, "%s: %s", request->type,
         quellmark_last_message(symbol));
  // QUELLMARK_OK is expected even for data the symbology cannot hold: CheckRefusals passes "12ab"
  // for ean13 through here, and the refusal has to come only when the symbol is drawn or checked.
  EXPECT(quellmark_set_data(symbol, request->data, request->length) == QUELLMARK_OK, "%s",
         request->type);
  if (request->option != NULL) {
    EXPECT(quellmark_set_option(symbol, request->option, request->value) == QUELLMARK_OK,
           "%s %s=%s: %s", request->type, request->option, request->value,
           quellmark_last_message(symbol));
  }
  // The caller owns the handle and ends it with quellmark_destroy.
  return symbol;
}

// Two empty buffers are equal even when their pointers are NULL; the size test keeps memcmp from
// being called with them.
static int SameBytes(const unsigned char* a, size_t aSize, const unsigned char* b, size_t bSize) {
  return aSize == bSize && (aSize == 0 || memcmp(a, b, aSize) == 0);
}

// Gives the whole file in a malloc buffer that the caller frees, or NULL with size 0 if it cannot
// be opened, measured or read in full.
static unsigned char* ReadFile(const char* path, size_t* size) {
  // Binary mode keeps line endings as they are on Windows; the comparison is byte for byte.
  FILE* file = fopen(path, "rb");
  unsigned char* bytes = NULL;
  long length;
  *size = 0;
  if (file == NULL) return NULL;
  // The file is measured by seeking to its end, then rewound for reading. The order matters:
  // length is only set once the first seek has worked, and is only used inside this branch.
  if (fseek(file, 0, SEEK_END) == 0 && (length = ftell(file)) >= 0 &&
      fseek(file, 0, SEEK_SET) == 0) {
    // The extra byte makes an empty file give a real pointer, since malloc(0) may return NULL and
    // would look like a failed read.
    bytes = malloc((size_t)length + 1);
    if (bytes != NULL && fread(bytes, 1, (size_t)length, file) == (size_t)length) {
      *size = (size_t)length;
    } else {
      free(bytes);
      bytes = NULL;
    }
  }
  fclose(file);
  return bytes;
}

/* The image: asked for its size first, then drawn into a buffer of exactly
   that size. */
static void CheckImage(const reference_request* request, int dpi) {
  quellmark_symbol* symbol = Make(request);
  unsigned char* want;
  size_t wantSize;
  // The two sides start from different values, 0 and -1, so a call that leaves width and height
  // unset fails the comparison instead of matching by chance.
  int wantWidth = 0, wantHeight = 0, width = -1, height = -1;
  char message[REFERENCE_MESSAGE];
  size_t needed, written;
  unsigned char* got;
  EXPECT(reference_image(request, dpi, &want, &wantSize, &wantWidth, &wantHeight, message) == 0,
         "the C++ interface refused %s: %s", request->type, message);
  // A NULL buffer of size 0 is the size query: it returns the bytes needed and fills in width and
  // height without drawing anywhere.
  needed = quellmark_render_image(symbol, dpi, NULL, 0, &width, &height);
  EXPECT(needed == wantSize, "%s: size %lu, C++ %lu", request->type, (unsigned long)needed,
         (unsigned long)wantSize);
  EXPECT(width == wantWidth && height == wantHeight, "%s: %dx%d, C++ %dx%d", request->type, width,
         height, wantWidth, wantHeight);
  // Rows carry no padding: an image of 100 by 50 pixels would need exactly 15000 bytes.
  EXPECT(needed == (size_t)width * (size_t)height * 3, "%s: not 3 bytes a pixel", request->type);
  got = malloc(needed);
  // Width and height may be NULL when the caller has no use for them.
  written = quellmark_render_image(symbol, dpi, got, needed, NULL, NULL);
  // The returned size alone proves nothing, because a buffer that is too small gets the same
  // number back (see CheckSmallBuffer). The status and the empty message show that the drawing
  // succeeded.
  EXPECT(written == needed && quellmark_last_status(symbol) == QUELLMARK_OK &&
             strcmp(quellmark_last_message(symbol), "") == 0,
         "%s: %s", request->type, quellmark_last_message(symbol));
  EXPECT(SameBytes(got, written, want, wantSize), "%s: the pixels differ from C++'s",
         request->type);
  // Both buffers come from plain malloc, one made here and one in reference.cpp, so free is right
  // for each.
  free(got);
  free(want);
  quellmark_destroy(symbol);
}

/* The file's bytes in memory and saved, against the C++ interface's. */
static void CheckFile(const reference_request* request, const char* format, int bits) {
  quellmark_symbol* symbol = Make(request);
  unsigned char *want, *got = NULL, *saved;
  size_t wantSize, gotSize = 0, savedSize;
  char message[REFERENCE_MESSAGE], path[1024];
  EXPECT(reference_file(request, format, 300, bits, &want, &wantSize, message) == 0,
         "the C++ interface refused %s %s: %s", request->type, format, message);
  EXPECT(quellmark_render_file(symbol, format, 300, bits, &got, &gotSize) == QUELLMARK_OK,
         "%s %s: %s", request->type, format, quellmark_last_message(symbol));
  EXPECT(SameBytes(got, gotSize, want, wantSize), "%s %s: %lu bytes, C++ %lu", request->type,
         format, (unsigned long)gotSize, (unsigned long)wantSize);
  // This buffer was allocated by the library and goes back through quellmark_free, unlike want and
  // saved.
  quellmark_free(got);

  /* By extension, and by a format named over an extension that says none. */
  snprintf(path, sizeof path, "%s/%s-%d.%s", outputDir, request->type, bits, format);
  EXPECT(quellmark_save(symbol, path, NULL, 300, bits) == QUELLMARK_OK, "%s: %s", path,
         quellmark_last_message(symbol));
  saved = ReadFile(path, &savedSize);
  EXPECT(saved != NULL && SameBytes(saved, savedSize, want, wantSize), "%s differs from C++'s",
         path);
  free(saved);
  // The bit depth keeps the 24-bit and 1-bit files apart, as in ean13-24.png and ean13-1.png, but
  // the .dat name leaves out the format. Each format therefore overwrites the last one's .dat
  // file, which is why it is read back straight after saving.
  snprintf(path, sizeof path, "%s/%s-%d.dat", outputDir, request->type, bits);
  EXPECT(quellmark_save(symbol, path, format, 300, bits) == QUELLMARK_OK, "%s: %s", path,
         quellmark_last_message(symbol));
  saved = ReadFile(path, &savedSize);
  EXPECT(saved != NULL && SameBytes(saved, savedSize, want, wantSize), "%s differs from C++'s",
         path);
  free(saved);
  free(want);
  quellmark_destroy(symbol);
}

// Other checks pick entries by position: 0 in CheckCopy, 3 in CheckSmallBuffer and 4 in
// CheckDataAndNumbers. Reordering the table changes what they test. The length must match the data
// by hand count, as no terminator is relied on.
static const reference_request kFamilies[] = {
    {"ean13", "590123412345", 12, "module-width", "0.33"},
    {"code128", "Quellmark 2.3", 13, "module-height", "12"},
    {"pdf417", "PDF417 from C", 13, "rows", "6"},
    {"datamatrix", "Data Matrix from C", 18, "module-size", "0.4"},
    {"qrcode", "https://example.org/quellmark", 29, "ecc-level", "Q"},
};

static void CheckFamilies(void) {
  static const char* const kFormats[] = {"tiff", "png", "svg", "pdf", "eps"};
  size_t i, f;
  for (i = 0; i < sizeof kFamilies / sizeof kFamilies[0]; ++i) {
    CheckImage(&kFamilies[i], 300);
    for (f = 0; f < sizeof kFormats / sizeof kFormats[0]; ++f)
      CheckFile(&kFamilies[i], kFormats[f], 24);
    // One bit a pixel is tried for the raster formats only; CheckRefusals expects a 1-bit svg to
    // be turned down.
    CheckFile(&kFamilies[i], "png", 1);
    CheckFile(&kFamilies[i], "tiff", 1);
  }
}

/* NUL bytes are data like any other, and the symbology by number is the
   same symbol as by name. */
static void CheckDataAndNumbers(void) {
  // The length is written out because strlen would stop at the NUL and give 1 instead of 3.
  static const reference_request withNul = {"code128", "A\0B", 3, NULL, NULL};
  static const reference_request withoutNul = {"code128", "AB", 2, NULL, NULL};
  quellmark_symbol* byName = Make(&kFamilies[4]);
  quellmark_symbol* byNumber = Make(&kFamilies[4]);
  unsigned char *a, *b;
  size_t aSize, bSize;
  char message[REFERENCE_MESSAGE];
  CheckImage(&withNul, 200);
  // The compound literals are throwaway ints: reference_image writes width and height through its
  // pointers on success, so NULL would not do here.
  EXPECT(reference_image(&withNul, 200, &a, &aSize, &(int){0}, &(int){0}, message) == 0, "%s",
         message);
  EXPECT(reference_image(&withoutNul, 200, &b, &bSize, &(int){0}, &(int){0}, message) == 0, "%s",
         message);
  // CheckImage has shown that C and C++ agree on "A\0B"; this shows that the agreed picture is not
  // simply that of "AB".
  EXPECT(!SameBytes(a, aSize, b, bSize), "the NUL was dropped from the data");
  free(a);
  free(b);

  // Make already set byNumber to qrcode, so it is moved to ean8 first. Without that detour a
  // set_symbology_number that did nothing would still pass. The data has to survive both changes.
  EXPECT(quellmark_set_symbology(byNumber, "ean8") == QUELLMARK_OK, "%s",
         quellmark_last_message(byNumber));
  EXPECT(quellmark_set_symbology_number(byNumber, QUELLMARK_QRCODE) == QUELLMARK_OK, "%s",
         quellmark_last_message(byNumber));
  EXPECT(quellmark_render_file(byName, "svg", 300, 24, &a, &aSize) == QUELLMARK_OK, "%s",
         quellmark_last_message(byName));
  EXPECT(quellmark_render_file(byNumber, "svg", 300, 24, &b, &bSize) == QUELLMARK_OK, "%s",
         quellmark_last_message(byNumber));
  EXPECT(SameBytes(a, aSize, b, bSize), "QR Code by number differs from QR Code by name");
  quellmark_free(a);
  quellmark_free(b);
  quellmark_destroy(byName);
  quellmark_destroy(byNumber);
}

/* A copy keeps the settings and goes its own way after. */
static void CheckCopy(void) {
  quellmark_symbol* original = Make(&kFamilies[0]);
  quellmark_symbol* copy = quellmark_copy(original);
  unsigned char *a, *b;
  size_t aSize, bSize;
  EXPECT(copy != NULL, "quellmark_copy gave NULL");
  // Only the original gets new data, after the copy was made; the copy must go on drawing
  // 590123412345.
  EXPECT(quellmark_set_data(original, "978020137962", 12) == QUELLMARK_OK, "set_data");
  EXPECT(quellmark_render_file(copy, "svg", 300, 24, &a, &aSize) == QUELLMARK_OK, "%s",
         quellmark_last_message(copy));
  EXPECT(quellmark_render_file(original, "svg", 300, 24, &b, &bSize) == QUELLMARK_OK, "%s",
         quellmark_last_message(original));
  EXPECT(!SameBytes(a, aSize, b, bSize), "the copy followed the original's new data");
  quellmark_free(a);
  quellmark_free(b);
  b = NULL;
  EXPECT(
      reference_file(&kFamilies[0], "svg", 300, 24, &b, &bSize, (char[REFERENCE_MESSAGE]){0}) == 0,
      "reference");
  // The copy is drawn again, now after the original has been drawn too, and held against a fresh
  // C++ symbol of the first request.
  EXPECT(quellmark_render_file(copy, "svg", 300, 24, &a, &aSize) == QUELLMARK_OK, "copy");
  EXPECT(SameBytes(a, aSize, b, bSize), "the copy is not the original's symbol");
  quellmark_free(a);
  // This b came from reference_file, hence free; the earlier b was the library's.
  free(b);
  quellmark_destroy(copy);
  quellmark_destroy(original);
  EXPECT(quellmark_copy(NULL) == NULL, "a copy of NULL");
  // There is no result to test: destroying NULL just has to return.
  quellmark_destroy(NULL);
}

/* Refusals and bad options: the C++ interface's status and message. */
static void CheckRefusals(void) {
  // Each entry passes Make and fails only on drawing: letters in an EAN, too few digits, and 47
  // characters for the smallest QR Code.
  static const reference_request kRefused[] = {
      {"ean13", "12ab", 4, NULL, NULL},
      {"upca", "123", 3, NULL, NULL},
      {"qrcode", "Far more text than version 1 holds at any level", 47, "qr-version", "1"},
  };
  size_t i;
  char message[REFERENCE_MESSAGE];
  unsigned char* bytes;
  size_t size;
  int width = -7;
  for (i = 0; i < sizeof kRefused / sizeof kRefused[0]; ++i) {
    const reference_request* request = &kRefused[i];
    quellmark_symbol* symbol = Make(request);
    // The same int takes both width and height because neither is looked at; a refusal does not
    // write them, and width is reset below in any case.
    int want = reference_image(request, 300, &bytes, &size, &width, &width, message);
    EXPECT(want == QUELLMARK_REFUSED, "C++ did not refuse %s %.*s", request->type,
           (int)request->length, request->data);
    // A marker no drawing could produce, so finding it afterwards proves that the refused call
    // left width alone.
    width = -7;
    EXPECT(quellmark_render_image(symbol, 300, NULL, 0, &width, NULL) == 0 && width == -7,
           "%s drew refused data", request->type);
    // The C++ message arrives cut to 255 characters, so this equality only holds for messages
    // shorter than the buffer.
    EXPECT(quellmark_last_status(symbol) == QUELLMARK_REFUSED &&
               strcmp(quellmark_last_message(symbol), message) == 0 && message[0] != '\0',
           "%s: '%s', C++ '%s'", request->type, quellmark_last_message(symbol), message);
    EXPECT(quellmark_check(symbol, NULL, 300) == QUELLMARK_REFUSED, "%s: check", request->type);
    // Starts from a pointer that is not NULL, so that a NULL afterwards shows render_file cleared
    // it.
    bytes = (unsigned char*)"untouched";
    EXPECT(quellmark_render_file(symbol, "png", 300, 24, &bytes, &size) == QUELLMARK_REFUSED &&
               bytes == NULL && size == 0,
           "%s: render_file", request->type);
    quellmark_destroy(symbol);
  }

  {
    // No symbology or data is ever accepted on this handle, yet the last check expects
    // QUELLMARK_OK. A new handle must therefore be drawable by its defaults, and the rejected
    // settings must not have changed that.
    quellmark_symbol* symbol = quellmark_create();
    // Only the offending name is looked for in the message, which leaves its wording free to
    // change.
    EXPECT(quellmark_set_symbology(symbol, "no-such-code") == QUELLMARK_BAD_OPTION,
           "an unknown symbology");
    EXPECT(strstr(quellmark_last_message(symbol), "no-such-code") != NULL, "'%s'",
           quellmark_last_message(symbol));
    EXPECT(quellmark_set_symbology_number(symbol, 9999) == QUELLMARK_BAD_OPTION, "number 9999");
    EXPECT(quellmark_set_option(symbol, "no-such-option", "1") == QUELLMARK_BAD_OPTION &&
               strstr(quellmark_last_message(symbol), "no-such-option") != NULL,
           "'%s'", quellmark_last_message(symbol));
    EXPECT(quellmark_set_option(symbol, "module-width", "wide") == QUELLMARK_BAD_OPTION,
           "module-width=wide");
    EXPECT(quellmark_set_option(symbol, "module-width", NULL) == QUELLMARK_BAD_OPTION, "NULL");
    EXPECT(quellmark_render_file(symbol, "gif", 300, 24, &bytes, &size) == QUELLMARK_BAD_OPTION,
           "gif");
    EXPECT(quellmark_render_file(symbol, "svg", 300, 1, &bytes, &size) == QUELLMARK_BAD_OPTION,
           "a 1-bit svg");
    EXPECT(quellmark_check(symbol, "gif", 300) == QUELLMARK_BAD_OPTION, "check gif");
    // With a NULL format the extension decides, and gif is not one the library writes.
    EXPECT(quellmark_save(symbol, "label.gif", NULL, 300, 24) == QUELLMARK_BAD_OPTION,
           "an unknown extension");
    // The png extension is valid here, so the failure has to come from opening the file and has
    // its own status.
    EXPECT(quellmark_save(symbol, "/nonexistent-folder/label.png", NULL, 300, 24) ==
               QUELLMARK_FILE_ERROR,
           "a folder that is not there: %s", quellmark_last_message(symbol));
    /* Success clears the message. */
    EXPECT(quellmark_check(symbol, "png", 300) == QUELLMARK_OK &&
               strcmp(quellmark_last_message(symbol), "") == 0,
           "'%s'", quellmark_last_message(symbol));
    quellmark_destroy(symbol);
  }
  EXPECT(quellmark_check(NULL, NULL, 300) == QUELLMARK_BAD_OPTION, "a NULL handle");
  EXPECT(quellmark_last_message(NULL) != NULL, "the message of a NULL handle");
}

/* A buffer one byte short is not written, and the size comes back. */
static void CheckSmallBuffer(void) {
  quellmark_symbol* symbol = Make(&kFamilies[3]);
  size_t needed = quellmark_render_image(symbol, 300, NULL, 0, NULL, NULL);
  unsigned char* buffer = malloc(needed);
  size_t i, untouched = 0;
  int width = 0, height = 0;
  EXPECT(needed > 0, "%s", quellmark_last_message(symbol));
  // Fills the buffer with a known byte, so that any write into it can be counted afterwards.
  memset(buffer, 0xAB, needed);
  EXPECT(quellmark_render_image(symbol, 300, buffer, needed - 1, &width, &height) == needed,
         "the size needed");
  EXPECT((size_t)width * (size_t)height * 3 == needed, "%dx%d", width, height);
  // The comparison gives 1 or 0, so the sum is the number of bytes still holding the fill value.
  for (i = 0; i < needed; ++i) untouched += buffer[i] == 0xAB;
  EXPECT(untouched == needed, "%lu bytes of a too-small buffer were written",
         (unsigned long)(needed - untouched));
  EXPECT(quellmark_render_image(symbol, 300, buffer, needed, NULL, NULL) == needed, "the pixels");
  for (i = 0, untouched = 0; i < needed; ++i) untouched += buffer[i] == 0xAB;
  // A drawn byte may happen to equal the fill value, so the test asks for fewer than half left
  // instead of none.
  EXPECT(untouched < needed / 2, "the pixels were not written");
  free(buffer);
  quellmark_destroy(symbol);
}

static void CheckLists(void) {
  int count = quellmark_symbology_count(), i;
  EXPECT(strcmp(quellmark_version(), QUELLMARK_VERSION) == 0, "version %s, header %s",
         quellmark_version(), QUELLMARK_VERSION);
  // The numbers double as list indexes, checked below, so a count above QUELLMARK_QRCODE means
  // that constant lies inside the list.
  EXPECT(count == reference_symbology_count() && count > QUELLMARK_QRCODE, "%d symbologies", count);
  for (i = 0; i < count; ++i) {
    EXPECT(quellmark_symbology_number(i) == i, "index %d has number %d", i,
           quellmark_symbology_number(i));
    EXPECT(strcmp(quellmark_symbology_name(i), reference_symbology_name(i)) == 0, "%d: %s", i,
           quellmark_symbology_name(i));
    EXPECT(quellmark_symbology_label(i) != NULL && quellmark_symbology_label(i)[0] != '\0', "%d",
           i);
  }
  EXPECT(strcmp(quellmark_symbology_name(QUELLMARK_DATAMATRIX), "datamatrix") == 0, "%s",
         quellmark_symbology_name(QUELLMARK_DATAMATRIX));
  // Valid indexes run from 0 to count - 1; one past either end gives NULL for a name, and past the
  // top gives -1 for a number.
  EXPECT(quellmark_symbology_name(count) == NULL && quellmark_symbology_name(-1) == NULL &&
             quellmark_symbology_number(count) == -1,
         "out of range");
}

int main(int argc, char** argv) {
  if (argc > 1) outputDir = argv[1];
  CheckFamilies();
  CheckDataAndNumbers();
  CheckCopy();
  CheckRefusals();
  CheckSmallBuffer();
  CheckLists();
  printf("%d passed, %d failed\n", checks - failures, failures);
  // Returns 1 and not the number of failures, since POSIX keeps only eight bits of an exit status
  // and 256 failures would read as success.
  return failures == 0 ? 0 : 1;
}
