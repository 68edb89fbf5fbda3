// SPDX-License-Identifier: Apache-2.0
/* The C++ interface's answers for the C test to compare with, drawn by
   quellmark::Symbol directly (reference.cpp). A request is a symbology
   name, data bytes and one option (NULL for none). Buffers come from
   malloc; the message is copied into `message` (capacity 256). */
#ifndef QM_TESTS_CAPI_REFERENCE_H
#define QM_TESTS_CAPI_REFERENCE_H

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef struct reference_request {
  const char* type;
  const char* data;
  size_t length;
  const char* option;
  const char* value;
} reference_request;

enum { REFERENCE_MESSAGE = 256 };

int reference_image(const reference_request* request, int dpi, unsigned char** rgb, size_t* size,
                    int* width, int* height, char* message);
int reference_file(const reference_request* request, const char* format, int dpi, int bits,
                   unsigned char** bytes, size_t* size, char* message);
int reference_symbology_count(void);
const char* reference_symbology_name(int index);

#ifdef __cplusplus
}
#endif

#endif
