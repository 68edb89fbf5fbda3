# SPDX-License-Identifier: Apache-2.0
"""The Python module against what it promises: each family drawn and read
back by zxing-cpp, every file format, refusals as exceptions, and threads
drawing at once. Run by ./test with PYTHONPATH at the build's module."""

import os
import pathlib
import re
import sys
import threading

import pytest

import quellmark

# The reader and Pillow come with tools/install-deps; without them only
# the tests that need them are skipped.
try:
    import zxingcpp
except ImportError:
    zxingcpp = None
try:
    import PIL.Image
except ImportError:
    PIL = None
needs_reader = pytest.mark.skipif(zxingcpp is None or PIL is None,
                                  reason="zxing-cpp's Python module or Pillow is not installed")

# (options, the format zxing-cpp names, the text it reads)
FAMILIES = [
    (dict(type="ean13", data="590123412345", module_width=0.33), "EAN13", "5901234123457"),
    (dict(type="code128", data="Quellmark 2.3", no_text=True), "Code128", "Quellmark 2.3"),
    (dict(type="pdf417", data="PDF417 from Python", rows=8), "PDF417", "PDF417 from Python"),
    (dict(type="datamatrix", data="Data Matrix from Python", module_size=0.5), "DataMatrix",
     "Data Matrix from Python"),
    (dict(type="qrcode", data="https://example.org/quellmark", ecc_level="H"), "QRCode",
     "https://example.org/quellmark"),
]
FAMILY_IDS = [f[0]["type"] for f in FAMILIES]

SIGNATURES = {
    "tiff": lambda b: b[:4] in (b"II*\0", b"MM\0*"),
    "png": lambda b: b.startswith(b"\x89PNG\r\n\x1a\n"),
    "svg": lambda b: b"<svg" in b[:1000],
    "pdf": lambda b: b.startswith(b"%PDF-") and b.rstrip().endswith(b"%%EOF"),
    "eps": lambda b: b.startswith(b"%!PS-Adobe-") and b"EPSF-" in b.split(b"\n", 1)[0],
}


@needs_reader
@pytest.mark.parametrize("options,zxing_format,text", FAMILIES, ids=FAMILY_IDS)
def test_each_family_reads_back(options, zxing_format, text):
    image = quellmark.Symbol(**options).render(dpi=300)
    assert image.dpi == 300
    assert len(image.rgb) == image.width * image.height * 3
    picture = image.to_pil()
    assert picture.size == (image.width, image.height)
    assert picture.mode == "RGB" and picture.tobytes() == image.rgb
    result = zxingcpp.read_barcode(picture)
    assert result is not None and result.valid, options
    assert result.format == getattr(zxingcpp.BarcodeFormat, zxing_format)
    assert result.text == text


@pytest.mark.parametrize("options,_format,_text", FAMILIES, ids=FAMILY_IDS)
def test_every_format_in_memory_and_saved(options, _format, _text, tmp_path):
    symbol = quellmark.Symbol(**options)
    for name, looks_right in SIGNATURES.items():
        made = symbol.render_file(name, dpi=300)
        assert looks_right(made), (name, made[:16])
        symbol.check(dpi=300, format=name)
        # By extension (a pathlib path), and named over an extension saying nothing.
        by_extension = tmp_path / ("label." + name)
        symbol.save(by_extension, dpi=300)
        assert by_extension.read_bytes() == made
        named = tmp_path / "label.dat"
        symbol.save(str(named), dpi=300, format=name)
        assert named.read_bytes() == made
    # A 1-bit TIFF is its own format (Group 4); a PNG is as deep as its
    # pixels need: 1 bit for black and white, 8-bit grey for anti-aliased
    # text. Asked for 1 bit, it is always 1 bit (IHDR's bit depth, byte 24).
    assert symbol.render_file("tiff", dpi=300, bits=1) != symbol.render_file("tiff", dpi=300)
    assert symbol.render_file("png", bits=1)[24] == 1
    assert symbol.render_file("png")[24] in (1, 8)


def test_options_are_the_command_line_s():
    narrow = quellmark.Symbol(type="ean13", data="590123412345", module_width=0.33)
    wide = quellmark.Symbol(type="ean13", data="590123412345", module_width=0.5)
    assert wide.render().width > narrow.render().width
    # A switch as a bool, and the symbology by number.
    plain = quellmark.Symbol(type="ean13", data="590123412345", text=False)
    assert plain.render().rgb != wide.set(module_width=0.33).render().rgb
    assert quellmark.Symbol(type=15, data="q").render_file("svg") == quellmark.Symbol(
        type="qrcode", data="q").render_file("svg")
    assert quellmark.Symbol(type="datamatrix").symbology == 14
    # The data as bytes keeps a NUL.
    with_nul = quellmark.Symbol(type="code128", data=b"A\0B", no_text=True).render().rgb
    without = quellmark.Symbol(type="code128", data=b"AB", no_text=True).render().rgb
    assert with_nul != without


@needs_reader
def test_defaults_and_copies():
    default = quellmark.Symbol()
    assert default.symbology == 0
    assert zxingcpp.read_barcode(default.render().to_pil()).text == "12345670"
    copy = default.copy()
    default.set(data="9638507")
    assert zxingcpp.read_barcode(copy.render().to_pil()).text == "12345670"


def test_refusals_raise_with_the_message():
    symbol = quellmark.Symbol(type="ean13", data="12ab")
    with pytest.raises(quellmark.Refused, match="EAN-13 takes 12 or 13 digits"):
        symbol.render()
    for call in (symbol.check, lambda: symbol.render_file("png"), lambda: symbol.save("x.png")):
        with pytest.raises(quellmark.Refused):
            call()
    assert issubclass(quellmark.Refused, ValueError)
    assert issubclass(quellmark.BadOption, ValueError)
    assert not issubclass(quellmark.Refused, quellmark.BadOption)
    too_long = quellmark.Symbol(type="qrcode", data="x" * 200, qr_version=1)
    with pytest.raises(quellmark.Refused) as refused:
        too_long.render_file("svg")
    assert str(refused.value)
    assert quellmark.Symbol(type="qrcode", data="x").check() is None


def test_bad_options_and_file_errors(tmp_path):
    with pytest.raises(quellmark.BadOption, match="no-such-option"):
        quellmark.Symbol(no_such_option=1)
    with pytest.raises(quellmark.BadOption):
        quellmark.Symbol(type="no-such-code")
    with pytest.raises(quellmark.BadOption):
        quellmark.Symbol(module_width="wide")
    with pytest.raises(quellmark.BadOption):
        quellmark.Symbol(module_width=[1])
    symbol = quellmark.Symbol(type="qrcode", data="set")
    before = symbol.render_file("svg")
    # All or nothing: the good option before the bad one is not kept either.
    with pytest.raises(quellmark.BadOption):
        symbol.set(ecc_level="H", no_such_option=True)
    assert symbol.render_file("svg") == before
    with pytest.raises(quellmark.BadOption):
        symbol.render_file("gif")
    with pytest.raises(quellmark.BadOption):
        symbol.render_file("svg", bits=1)
    with pytest.raises(quellmark.BadOption):
        symbol.save(tmp_path / "label.gif")
    with pytest.raises(TypeError):
        symbol.save(tmp_path / "label.png", format=3)
    with pytest.raises(OSError, match="cannot be written"):
        symbol.save(tmp_path / "no-such-folder" / "label.png")


def test_symbologies_and_version():
    listed = quellmark.symbologies()
    assert [n for n, _, _ in listed] == list(range(len(listed)))
    assert (1, "ean13", "EAN-13") in listed
    assert (15, "qrcode", "QR Code") in listed
    assert re.fullmatch(r"\d+\.\d+(\.\d+)?", quellmark.__version__)


def test_four_threads_draw_what_one_draws():
    jobs = [(options, fmt) for options, _, _ in FAMILIES for fmt in ("png", "svg", "pdf")]
    sequential = [quellmark.Symbol(**o).render_file(f, dpi=600) for o, f in jobs]
    images = [quellmark.Symbol(**o).render(dpi=600).rgb for o, _, _ in FAMILIES]
    results = [[None] * len(jobs) for _ in range(4)]
    drawn = [[None] * len(FAMILIES) for _ in range(4)]
    start = threading.Barrier(4)
    errors = []

    # Half the workers make Symbols of their own, half draw the same ones.
    shared_jobs = [quellmark.Symbol(**o) for o, _ in jobs]
    shared_families = [quellmark.Symbol(**o) for o, _, _ in FAMILIES]

    def draw(worker):
        try:
            start.wait()
            own = worker % 2 == 0
            for round_ in range(3):
                for i, (o, f) in enumerate(jobs):
                    symbol = quellmark.Symbol(**o) if own else shared_jobs[i]
                    results[worker][i] = symbol.render_file(f, dpi=600)
                for i, (o, _, _) in enumerate(FAMILIES):
                    symbol = quellmark.Symbol(**o) if own else shared_families[i]
                    drawn[worker][i] = symbol.render(dpi=600).rgb
        except Exception as error:  # reported below, in the test's own thread
            errors.append(error)

    threads = [threading.Thread(target=draw, args=(w,)) for w in range(4)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    assert not errors
    for worker in range(4):
        assert results[worker] == sequential
        assert drawn[worker] == images


def test_the_lock_is_released_while_drawing():
    # With an endless switch interval the interpreter never takes its lock
    # from a thread; it changes hands only when a thread lets it go. So the
    # main thread, woken as the drawer starts, runs Python before the drawer
    # finishes only if the draw lets the lock go.
    big = quellmark.Symbol(type="qrcode", data="x" * 2000, module_size=1.0)
    events = []
    starting = threading.Event()

    def drawer():
        starting.set()
        big.render(dpi=1200)
        events.append("drawn")

    interval = sys.getswitchinterval()
    sys.setswitchinterval(1000.0)
    try:
        thread = threading.Thread(target=drawer)
        thread.start()
        starting.wait()
        events.append("python ran")
        thread.join()
    finally:
        sys.setswitchinterval(interval)
    assert events == ["python ran", "drawn"]


def test_the_type_hints_name_what_the_module_has():
    import ast

    stub = pathlib.Path(quellmark.__file__).with_name("quellmark.pyi")
    tree = ast.parse(stub.read_text())
    top = {n.name for n in tree.body if isinstance(n, (ast.ClassDef, ast.FunctionDef))}
    top |= {n.target.id for n in tree.body if isinstance(n, ast.AnnAssign)}
    public = {name for name in dir(quellmark) if not name.startswith("_")} | {"__version__"}
    assert top == public
    # Each class's own members (not those it inherits), both ways.
    for cls in (n for n in tree.body if isinstance(n, ast.ClassDef)):
        hinted = {n.name for n in cls.body if isinstance(n, ast.FunctionDef)}
        real = set(vars(getattr(quellmark, cls.name)))
        assert hinted <= real, (cls.name, hinted - real)
        assert {r for r in real if not r.startswith("_")} <= hinted, cls.name
