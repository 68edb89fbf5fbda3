# SPDX-License-Identifier: Apache-2.0
"""Barcode symbols at their true size: the Quellmark library for Python.

    import quellmark
    symbol = quellmark.Symbol(type="ean13", data="590123412345", module_width=0.33)
    symbol.save("label.png", dpi=600)

Keyword options are quellmark-render(1)'s option names with _ for -
(module_width, ecc_level, no_text, ...); switches take bools. Drawing
releases the interpreter's lock, so threads draw at once.
"""

import os
from typing import Any, List, Optional, Tuple, Union

__version__: str

_Path = Union[str, bytes, "os.PathLike[str]", "os.PathLike[bytes]"]
_Value = Union[str, int, float, bool]

class Refused(ValueError):
    """The symbology does not take the data or the settings."""

class BadOption(ValueError):
    """An unknown option, or a value the option does not take."""

def symbologies() -> List[Tuple[int, str, str]]:
    """The symbologies as (number, name, label), in the order of their numbers."""

class Image:
    """A 24-bit image of a symbol with its white margin."""

    @property
    def width(self) -> int: ...
    @property
    def height(self) -> int: ...
    @property
    def dpi(self) -> int: ...
    @property
    def rgb(self) -> bytes:
        """Rows top to bottom, 3 bytes (red, green, blue) a pixel, no padding."""
    def to_pil(self) -> Any:
        """The image as a PIL.Image.Image (needs Pillow)."""

class Symbol:
    """A barcode symbol, starting from the program's defaults (EAN-8 of 1234567)."""

    def __init__(
        self,
        *,
        type: Optional[Union[str, int]] = ...,
        data: Optional[Union[str, bytes, bytearray]] = ...,
        **options: _Value,
    ) -> None:
        """Raises BadOption for an unknown option or a value it does not take."""
    def set(self, **options: Union[_Value, bytes, bytearray]) -> "Symbol":
        """Changes options, all or none; returns the symbol."""
    @property
    def symbology(self) -> int: ...
    def copy(self) -> "Symbol": ...
    def __copy__(self) -> "Symbol": ...
    def __deepcopy__(self, memo: Any) -> "Symbol": ...
    def check(self, dpi: int = 300, format: Optional[str] = None) -> None:
        """Raises Refused when the symbol (or with format, that file) cannot be made."""
    def render(self, dpi: int = 300) -> Image:
        """The symbol on a white image with a 1 mm margin; Refused when it cannot be drawn."""
    def render_file(self, format: str, dpi: int = 300, bits: int = 24) -> bytes:
        """The bytes of a "tiff", "png" (24 or 1 bits), "svg", "pdf" or "eps" file."""
    def save(
        self, path: _Path, dpi: int = 300, format: Optional[str] = None, bits: int = 24
    ) -> None:
        """Saves the file, in the format the extension names unless format is given;
        OSError when it cannot be written."""
