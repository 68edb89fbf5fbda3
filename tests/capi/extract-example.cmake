# SPDX-License-Identifier: Apache-2.0
# The example program of libquellmark(3), as C: the lines between the
# page's example markers with roff's escapes undone.
# usage: cmake -DPAGE=libquellmark.3.in -DOUT=example.c -P extract-example.cmake
file(READ ${PAGE} page)
set(begin ".\\\" example-begin\n")
set(end ".\\\" example-end\n")
string(FIND "${page}" "${begin}" from)
string(FIND "${page}" "${end}" to)
if(from LESS 0 OR to LESS from)
  message(FATAL_ERROR "${PAGE} has no example between its markers")
endif()
string(LENGTH "${begin}" skip)
math(EXPR from "${from} + ${skip}")
math(EXPR length "${to} - ${from}")
string(SUBSTRING "${page}" ${from} ${length} code)
string(REPLACE "\\e" "\\" code "${code}")
string(REPLACE "\\-" "-" code "${code}")
file(WRITE ${OUT} "${code}")
