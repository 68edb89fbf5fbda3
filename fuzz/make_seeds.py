#!/usr/bin/env python3
# SPDX-License-Identifier: Apache-2.0
"""Writes the seed corpora in fuzz/corpus/. The build does not run this;
it is kept so that a seed can be read and changed as the fields it stands
for. The layouts are the ones at the top of each *_fuzzer.cpp."""
import os
import struct
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def linear(code, data, addon=b"", width=50, height=2400, ratio=3000, flags=0b11011,
           font_size=10, font=0, dpi=300, origin=(0, 0)):
    head = struct.pack("<hhhiBhhhhBihh", code, width, height, ratio, flags, 3, 1, 0,
                       font_size, font, dpi, origin[0], origin[1])
    return head + bytes([len(addon)]) + addon + data


def pdf417(data, width=50, row_ratio=3, rows=-1, ecc=-1, text=0, font_size=10, dpi=300,
           export=True, extra=0):
    flags = text | (2 if export else 0) | extra
    return struct.pack("<hhhhBhhhBihh", width, row_ratio, rows, ecc, flags, 1, 0, font_size, 0,
                       dpi, 0, 0) + data


def datamatrix(data, size=50, text=0, font_size=10, dpi=300, export=True, extra=0):
    flags = text | (2 if export else 0) | extra
    return struct.pack("<hBhhhBihh", size, flags, 1, 0, font_size, 0, dpi, 0, 0) + data


def qrcode(data, size=50, text=0, export=True, eci=0, raise_level=0, gs1=0, level=1, version=0,
           mask=-1, font_size=10, dpi=300, rmqr=0, height=0):
    flags = (text | (2 if export else 0) | (eci << 2) | (raise_level << 3) | (gs1 << 4) |
             (rmqr << 5) | (height << 6))
    return struct.pack("<hBBbbhhhBihh", size, flags, level, version, mask, 1, 0, font_size, 0,
                       dpi, 0, 0) + data


def tiff(entries, byte_order=b"II", extra=b""):
    """A directory right after the header, then the values it points at."""
    count = len(entries)
    values_at = 8 + 2 + 12 * count + 4
    body = b""
    directory = struct.pack("<H", count)
    for tag, kind, value in entries:
        if kind == 5:
            directory += struct.pack("<HHII", tag, kind, 1, values_at + len(body))
            body += struct.pack("<II", value, 1)
        else:
            directory += struct.pack("<HHII", tag, kind, 1, value)
    return byte_order + struct.pack("<HI", 42, 8) + directory + struct.pack("<I", 0) + body + extra


def utf16(text):
    return text.encode("utf-16-le", "surrogatepass")


for name, code, data, addon in [
    ("ean8", 0, b"1234567", b""),
    ("ean13_addon5", 3, b"590123412345", b"12345"),
    ("upca", 5, b"01234567890", b""),
    ("upce", 4, b"0123456", b""),
    ("code39", 6, b"CODE 39-ab$", b""),
    ("code128", 7, b"Hello ~~ ~009world", b""),
    ("code128_ean", 8, b"0101234567890128", b""),
    ("interleaved25", 9, b"123456", b""),
    ("industrial25", 10, b"12345", b""),
    ("codabar", 11, b"123456", b""),
    ("postnet", 12, b"12345678901", b""),
    ("code93", 16, b"TEST93", b""),
    ("code93_ascii", 17, b"Quellmark ~013 93", b""),
    ("itf14", 18, b"1540014128876", b""),
    ("upca_addon2", 19, b"03600029145", b"12"),
    ("upce_addon5", 22, b"0425261", b"52495"),
    ("imb", 23, b"0123456709498765432101234567891", b""),
]:
    write("linear", name, linear(code, data, addon))
write("linear", "itf14_bars_only", linear(18, b"15400141288763", flags=0b111011))
write("linear", "extremes", linear(7, bytes(range(1, 100)), width=-32768, height=32767, ratio=0,
                                   flags=0b11111, font_size=-1000, font=5, dpi=100000,
                                   origin=(4000, 4000)))

write("pdf417", "text", pdf417(b"Hello PDF417"))
# The fewest codewords (4), then columns (bits 8 to 128; 31 is an aspect of 1).
write("pdf417", "smallest", pdf417(b"Mixed 1234567890123 text; \xe9 bytes \xe9\xe8", extra=4))
write("pdf417", "columns", pdf417(b"Seven columns of data " * 5, extra=4 | (7 << 3)))
write("pdf417", "rows_to_columns", pdf417(b"Square-ish symbol " * 8, extra=31 << 3))
write("pdf417", "digits_with_text", pdf417(b"0123456789" * 10, text=1))
write("pdf417", "all_bytes", pdf417(bytes(range(256)), export=False))
write("pdf417", "rows_and_level", pdf417(b"Quellmark ~065~~", rows=90, ecc=8, row_ratio=9))
write("pdf417", "extremes", pdf417(b"x" * 40, width=-32768, row_ratio=-1000, rows=1000, ecc=-1000,
                                   text=1, font_size=32767, dpi=100000))

write("datamatrix", "digits", datamatrix(b"123456"))
# The fewest codewords (4), the legacy 144 order (8), the size choice (16,
# 32) and DMRE (64); a fixed size takes its rows from the first data byte.
write("datamatrix", "smallest_schemes",
      datamatrix(b"ABCDEFGH abcdefgh AB*CD>EF A.B,C-D/ \xe9\xe8\xe0\xe9\xe8\xe0 1234", extra=4))
write("datamatrix", "smallest_rectangular", datamatrix(b"RECT 0123456789 rect", extra=4 | 16 | 64))
write("datamatrix", "fixed_size", datamatrix(b"\x04 fixed 16 x 16", extra=4 | 48))
write("datamatrix", "legacy144", datamatrix(b"\xc4" * 1556, extra=4 | 8))
write("datamatrix", "text_shown", datamatrix(b"Quellmark Data Matrix " * 20, text=1))
write("datamatrix", "all_bytes", datamatrix(bytes(range(256)), export=False))
write("datamatrix", "escapes", datamatrix(b"~~~065~255~999~"))
write("qrcode", "hello", qrcode(b"HELLO WORLD"))
write("qrcode", "mixed_modes", qrcode(b"HTTPS://EXAMPLE.COM/0123456789abc~~~065", level=2, text=1))
write("qrcode", "all_bytes", qrcode(bytes(range(256)), level=3, export=False))
write("qrcode", "eci_utf8", qrcode("Gr\u00fc\u00dfe \u20ac".encode(), eci=1, raise_level=1))
write("qrcode", "gs1", qrcode(b"0109501101020917" b"10AB%12\x1d" b"21xyz", gs1=1))
write("qrcode", "forced", qrcode(b"12345678901234567890", version=1, mask=5, level=3))
write("qrcode", "version40", qrcode(b"7" * 7089, level=0, version=40, export=False))
write("qrcode", "extremes", qrcode(b"9" * 3200, size=32767, text=1, dpi=100000))
# The same fields drive Micro QR (flag bit 5 clear) and rMQR (set, the
# height index in bits 6 and 7).
write("qrcode", "micro_m1", qrcode(b"12345", level=0))
write("qrcode", "micro_forced", qrcode(b"AB12", level=1, version=3, mask=2, text=1))
write("qrcode", "micro_bytes", qrcode(b"hello, micro", level=2))
write("qrcode", "rmqr_height", qrcode(b"RMQR 0123456789", level=3, rmqr=1, height=1))
write("qrcode", "rmqr_largest", qrcode(b"5" * 361, rmqr=1, version=32, export=False))

def aztec(data, size=50, text=0, runes=0, gs1=0, compact=1, eci=None, percent=18, layers=0,
          font_size=10, dpi=300):
    flags = text | (runes << 1) | (gs1 << 2) | (compact << 3) | ((eci is not None) << 4)
    return struct.pack("<hBBbihhhBihh", size, flags, percent, layers, eci or 0, 1, 0, font_size,
                       0, dpi, 0, 0) + data


write("aztec", "hello", aztec(b"Hello, World! 0123456789\r\n. : ~~~065", text=1))
write("aztec", "all_bytes", aztec(bytes(range(256))))
write("aztec", "eci_utf8", aztec("Gr\u00fc\u00dfe \u20ac".encode(), eci=26))
write("aztec", "gs1", aztec(b"(01)09501101530003(10)AB-123(21)XYZ", gs1=1))
write("aztec", "fixed_full", aztec(b"A" * 40, layers=9, compact=0, percent=45))
write("aztec", "largest", aztec(b"5" * 3832))
write("aztec", "rune", aztec(b"255", runes=1, text=1))
write("datamatrix", "extremes", datamatrix(b"9" * 3200, size=32767, text=1, dpi=100000))

dpi = struct.pack("<i", 300)
well_formed = tiff([(256, 4, 10), (257, 4, 10), (282, 5, 72), (283, 5, 72), (296, 3, 2)])
write("tiff_patch", "well_formed", dpi + well_formed)
write("tiff_patch", "big_endian", dpi + tiff([(282, 5, 72), (283, 5, 72)], byte_order=b"MM"))
write("tiff_patch", "truncated", dpi + well_formed[:40])
write("tiff_patch", "offset_outside", struct.pack("<i", 100000) + tiff([(282, 4, 0xFFFFFFF0),
                                                                       (283, 5, 72)]))
write("tiff_patch", "header_only", struct.pack("<i", -1) + b"II*\x00\x08\x00\x00\x00")

write("text_codec", "ascii", bytes([3]) + utf16("123") + utf16("Hello, World 1234567"))
write("text_codec", "western", bytes([0]) + utf16("Grüße € „quoted“ – ½ ÿ"))
write("text_codec", "outside", bytes([1]) + utf16("Ж") + utf16("日本 😀 \ud800x") + b"\x00")
write("text_codec", "all_bytes", bytes([0]) + bytes(range(256)) + bytes(range(255, -1, -1)))


def big_text(register, digits, as_digits=True):
    return bytes([0x80 if as_digits else 0, register, len(digits)]) + digits


def big_op(code, d, a, b):
    return bytes([code, d | (a << 2) | (b << 4)])


def big_int(code, register, value):
    return bytes([code, register]) + struct.pack("<i", value)


write("big_number", "mixed",
      big_text(0, b"123456789012345678901234567890") + big_text(1, b"-987654321") +
      big_op(5, 2, 0, 1) + big_op(6, 3, 2, 1) + big_op(3, 2, 2, 3) + big_op(4, 3, 0, 1) +
      big_op(13, 0, 0, 1) + big_op(14, 0, 2, 0))
write("big_number", "karatsuba",
      big_text(0, b"7" * 250) + big_text(1, b"3" * 240) + big_op(5, 2, 0, 1) +
      big_op(6, 3, 2, 1) + big_op(6, 3, 2, 0) + big_op(18, 0, 2, 0))
write("big_number", "pow_and_bytes",
      big_int(1, 0, 900) + big_int(1, 1, 16) + big_op(7, 2, 0, 1) +
      bytes([2, 3]) + struct.pack("<h", 6) + bytes([6]) + b"abcdef" +
      big_op(6, 3, 3, 2) + big_op(8, 3, 3, 0) + big_op(15, 0, 3, 0))
write("big_number", "small_ops",
      big_int(1, 0, -2**31) + big_op(14, 0, 0, 0) + big_int(12, 1, -1) +
      big_int(10, 2, 2**31 - 1) + big_int(11, 3, -7) + big_op(16, 1, 0, 0) +
      big_op(17, 0, 0, 0) + struct.pack("<i", 1) + big_op(19, 2, 2, 0) +
      big_text(0, b"12x5", as_digits=False))


EXCHANGE_ALPHABET = "0123456789+-.eE \t\r\nkqz"


def exchange(mode, integer, number, text):
    if mode == 0:
        body = bytes(EXCHANGE_ALPHABET.index(c) for c in text)
    else:
        body = utf16(text)
    return bytes([mode]) + struct.pack("<ii", integer, number) + body


write("data_exchange", "integer", exchange(0, -2**31, 2500, "  -72kqz"))
write("data_exchange", "number", exchange(0, 300, -1, "\t+0.2899999e+1 "))
write("data_exchange", "exponent_without_digits", exchange(0, 0, 2**31 - 1, "12e+"))
write("data_exchange", "unicode", exchange(1, 2**31 - 1, 0, "\u00a0\u2003-12\u0663"))



def databar(data, type_=0, width=33, text=0, segments=4, font_size=10, dpi=300):
    return struct.pack("<hBBbhhhBihh", width, text, type_, segments, 1, 0, font_size, 0, dpi, 0,
                       0) + data


write("databar", "omni", databar(b"(01)09501101530003", text=1))
write("databar", "digits", databar(b"0950110153000", type_=2))
write("databar", "limited", databar(b"(01)15012345678907", type_=4))
write("databar", "compressed", databar(b"(01)98898765432106(3202)012345(15)991231", type_=5))
write("databar", "modes", databar(b"(01)09501101530003(10)AB-c(21)x!y(240)12", type_=6,
                                  segments=6, text=1))
write("databar", "capacity", databar(b"(91)" + b"Q" * 40, type_=5))
write("databar", "extremes", databar(b"(01)09501101530003", type_=3, width=32767, dpi=100000))

if len(sys.argv) > 1:
    with open(sys.argv[1], "rb") as f:
        write("tiff_patch", "libtiff_written", struct.pack("<i", 1200) + f.read())

write("gs1", "label", b"(01)09501101530003(17)250630(10)ABC123")
write("gs1", "longest", b"(01)09501101530003(21)12345678901234567890(10)ABCDEFGHIJKLMNOPQRST")
write("gs1", "checks", b"(00)106141411234567897(4309)18000000003600000000(4307)DE(4321)1"
      b"(4330)001234-(4300)AB%4f(8008)2501011259")
write("gs1", "associations", b"(01)09501101530003(3103)000125(21)5(250)X(3920)100(02)0")
write("gs1", "escapes", b"(01)09501101530003(91)A\\(B)(92)!\"%&')*+,-./:;<=>?_az")
write("gs1", "alphanumeric", b"(8013)1987654Ad4X4bL5ttr2310c2K(8010)AB(8011)0"
      b"(8020)A(415)5412345678908(8007)GB82WEST12345698765432(8030)ab-_09==")


def maxicode(data, size=88, mode=0, position=0, total=0, country=0, service=0, postal=b"",
             dpi=300):
    return struct.pack("<hbbbhhB", size, mode, position, total, country, service,
                       len(postal)) + postal + struct.pack("<ihh", dpi, 0, 0) + data


write("maxicode", "mode4", maxicode(b"HELLO WORLD 0123456789 abc"))
write("maxicode", "carrier_header", maxicode(b"[)>\x1e01\x1d96152382802\x1d840\x1d001\x1d1Z00"))
write("maxicode", "mode3_fields", maxicode(b"ABC", postal=b"B1050", country=56, service=999))
write("maxicode", "mode5_sets", maxicode(bytes(range(256))[:60], mode=5))
write("maxicode", "append", maxicode(b"PART", mode=6, position=3, total=8, dpi=100000))
