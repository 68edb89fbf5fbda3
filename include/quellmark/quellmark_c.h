// SPDX-License-Identifier: Apache-2.0
/* libquellmark for C (C99 and later) and for anything that calls C.
 *
 *   quellmark_symbol* symbol = quellmark_create();
 *   quellmark_set_symbology(symbol, "ean13");
 *   quellmark_set_data(symbol, "590123412345", 12);
 *   quellmark_set_option(symbol, "module-width", "0.33");
 *   if (quellmark_save(symbol, "label.png", NULL, 600, 24) != QUELLMARK_OK)
 *     fprintf(stderr, "%s\n", quellmark_last_message(symbol));
 *   quellmark_destroy(symbol);
 *
 * The same symbols as the C++ interface (quellmark/quellmark.h), drawn by
 * the same library: a handle is a quellmark::Symbol, and every function
 * answers what the C++ member of the same name does. No function lets a C++
 * exception out; whatever fails below becomes a status and a message.
 * Different handles may be used by different threads at once; one handle is
 * used by one thread at a time. libquellmark(3) describes every function. */
#ifndef QUELLMARK_QUELLMARK_C_H
#define QUELLMARK_QUELLMARK_C_H

#include <stddef.h>

#include "quellmark/version.h"

#ifdef __cplusplus
extern "C" {
#endif

/* The settings of one symbol, starting from the program's defaults. */
typedef struct quellmark_symbol quellmark_symbol;

/* The values of quellmark::Status. */
typedef enum quellmark_status {
  QUELLMARK_OK = 0,
  QUELLMARK_REFUSED = 1,     /* the symbology does not take the data or the settings */
  QUELLMARK_BAD_OPTION = 2,  /* an unknown option, or a value the option does not take */
  QUELLMARK_FILE_ERROR = 3,  /* the file cannot be written, or the system failed (no memory) */
  QUELLMARK_NOT_VERIFIED = 4 /* with the option verify: the image did not read back as the data */
} quellmark_status;

/* The numbers of quellmark::Symbology, for quellmark_set_symbology_number;
   they never change between versions of the same major number, and later
   versions may add more (quellmark_symbology_count). */
enum quellmark_symbology {
  QUELLMARK_EAN8 = 0,
  QUELLMARK_EAN13 = 1,
  QUELLMARK_EAN13_ADDON2 = 2,
  QUELLMARK_EAN13_ADDON5 = 3,
  QUELLMARK_UPCE = 4,
  QUELLMARK_UPCA = 5,
  QUELLMARK_CODE39 = 6,
  QUELLMARK_CODE128 = 7,
  QUELLMARK_CODE128_EANUCC = 8,
  QUELLMARK_INTERLEAVED_2OF5 = 9,
  QUELLMARK_INDUSTRIAL_2OF5 = 10,
  QUELLMARK_CODABAR = 11,
  QUELLMARK_POSTNET = 12,
  QUELLMARK_PDF417 = 13,
  QUELLMARK_DATAMATRIX = 14,
  QUELLMARK_QRCODE = 15,
  QUELLMARK_CODE93 = 16,
  QUELLMARK_CODE93_ASCII = 17,
  QUELLMARK_ITF14 = 18,
  QUELLMARK_UPCA_ADDON2 = 19,
  QUELLMARK_UPCA_ADDON5 = 20,
  QUELLMARK_UPCE_ADDON2 = 21,
  QUELLMARK_UPCE_ADDON5 = 22,
  QUELLMARK_INTELLIGENT_MAIL = 23,
  QUELLMARK_DATABAR = 24,
  QUELLMARK_DATABAR_TRUNCATED = 25,
  QUELLMARK_DATABAR_STACKED = 26,
  QUELLMARK_DATABAR_STACKED_OMNI = 27,
  QUELLMARK_DATABAR_LIMITED = 28,
  QUELLMARK_DATABAR_EXPANDED = 29,
  QUELLMARK_DATABAR_EXPANDED_STACKED = 30,
  QUELLMARK_AZTEC = 31,
  QUELLMARK_AZTEC_RUNES = 32,
  QUELLMARK_MICRO_QR = 33,
  QUELLMARK_RMQR = 34,
  QUELLMARK_MAXICODE = 35
};

/* The version of the library that is running ("2.4.0"); QUELLMARK_VERSION is
   the one the program was compiled against. */
const char* quellmark_version(void);

/* The symbologies, index 0 to count - 1, in the order of their numbers.
   name is what quellmark_set_symbology takes ("ean13"), label is for
   people ("EAN-13"); an index out of range gives NULL (number: -1). The
   strings live as long as the library. */
int quellmark_symbology_count(void);
int quellmark_symbology_number(int index);
const char* quellmark_symbology_name(int index);
const char* quellmark_symbology_label(int index);

/* A new symbol with the defaults (EAN-8 of 1234567), NULL when there is no
   memory; a copy with the settings of another, NULL when there is no
   memory or other is NULL. destroy takes NULL too. */
quellmark_symbol* quellmark_create(void);
quellmark_symbol* quellmark_copy(const quellmark_symbol* other);
void quellmark_destroy(quellmark_symbol* symbol);

/* The status and the one-line message of the last call on `symbol` that
   returns a status or a size ("" after success). The message stays valid
   until the next call on that handle. */
quellmark_status quellmark_last_status(const quellmark_symbol* symbol);
const char* quellmark_last_message(const quellmark_symbol* symbol);

/* The symbology by name ("datamatrix") or by number as text ("14"), or by
   number. */
quellmark_status quellmark_set_symbology(quellmark_symbol* symbol, const char* name);
quellmark_status quellmark_set_symbology_number(quellmark_symbol* symbol, int number);

/* Any option of quellmark-render(1) about the symbol by its long name
   without the dashes ("module-width", "ecc-level", "no-text", ...) and its
   value as text; switches take yes/no, 1/0 or true/false. */
quellmark_status quellmark_set_option(quellmark_symbol* symbol, const char* name,
                                      const char* value);

/* The data: `length` bytes of UTF-8 at `bytes`, NUL bytes included where
   the symbology encodes them. bytes may be NULL when length is 0. */
quellmark_status quellmark_set_data(quellmark_symbol* symbol, const char* bytes, size_t length);

/* Whether the symbol can be drawn at `dpi`, or, with a format ("tiff",
   "png", "svg", "pdf", "eps"), whether that file can be made: an image too
   large at `dpi` is refused too. format may be NULL. */
quellmark_status quellmark_check(const quellmark_symbol* symbol, const char* format, int dpi);

/* The symbol on a white image with a 1 mm margin at `dpi`: rows top to
   bottom, 3 bytes a pixel (red, green, blue), no padding. Returns the
   number of bytes the image takes (width * height * 3) and sets *width
   and *height (either may be NULL); the pixels are written only when
   capacity is at least that much, so a first call with NULL and 0 asks for
   the size. Returns 0 when the symbol cannot be drawn: the status and the
   message say why. */
size_t quellmark_render_image(quellmark_symbol* symbol, int dpi, unsigned char* buffer,
                              size_t capacity, int* width, int* height);

/* The bytes of a file in `format` ("tiff", "png" at `dpi` with 24 or 1
   `bits` a pixel; "svg", "pdf", "eps" at true size, bits 24), in a buffer
   the library allocates: *bytes receives it and *length its size, to be
   given back to quellmark_free. On failure *bytes is NULL. */
quellmark_status quellmark_render_file(quellmark_symbol* symbol, const char* format, int dpi,
                                       int bits, unsigned char** bytes, size_t* length);

/* The file saved at `path`, replaced whole or not at all, in `format`, or
   when format is NULL in the one the extension names (.tif, .tiff, .png,
   .svg, .pdf, .eps, any letter case). */
quellmark_status quellmark_save(quellmark_symbol* symbol, const char* path, const char* format,
                                int dpi, int bits);

/* Frees a buffer of quellmark_render_file; NULL is allowed. */
void quellmark_free(void* bytes);

#ifdef __cplusplus
}
#endif

#endif
