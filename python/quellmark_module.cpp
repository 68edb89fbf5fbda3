// SPDX-License-Identifier: Apache-2.0
// The Python module quellmark over libquellmark's C++ interface:
//
//   import quellmark
//   symbol = quellmark.Symbol(type="ean13", data="590123412345", module_width=0.33)
//   symbol.save("label.png", dpi=600)
//
// Keyword options are quellmark-render's option names with _ for -. Every
// draw works on a copy of the settings taken while the interpreter's lock
// is held and then lets the lock go, so threads draw at once and a thread
// changing a Symbol cannot disturb another drawing it.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>
#include <utility>

#include "quellmark/quellmark.h"

namespace py = pybind11;

namespace {

// The module's exception types; they live as long as the interpreter.
PyObject* refusedType = nullptr;
// Null until module initialisation fills it, as is refusedType. Raise hands both to Python, so it
// relies on that having succeeded.
PyObject* badOptionType = nullptr;

// Turns a failed result into a Python exception: kRefused and kBadOption pick the module's own
// types, and a failure with another status becomes OSError. PyErr_SetString sets the interpreter's
// error and error_already_set carries it out through C++, so the caller must hold the
// interpreter's lock.
[[noreturn]] void Raise(const quellmark::Result& result) {
  PyObject* type = PyExc_OSError;
  if (result.status == quellmark::Status::kRefused) type = refusedType;
  if (result.status == quellmark::Status::kBadOption) type = badOptionType;
  PyErr_SetString(type, result.message.c_str());
  throw py::error_already_set();
}

void Require(const quellmark::Result& result) {
  if (!result) Raise(result);
}

[[noreturn]] void RaiseBadOption(const std::string& message) {
  Raise({quellmark::Status::kBadOption, message});
}

// An option's value as the command line would spell it.
std::string OptionText(const std::string& name, const py::handle& value) {
  // Tested before int because Python's bool is a subclass of int: True would otherwise be spelled
  // "True" by the branch below instead of "yes".
  if (py::isinstance<py::bool_>(value)) return value.cast<bool>() ? "yes" : "no";
  if (py::isinstance<py::int_>(value) || py::isinstance<py::float_>(value) ||
      py::isinstance<py::str>(value)) {
    // Python's own str() does the spelling, so the float 0.33 becomes "0.33" and the int 600
    // becomes "600", whatever the C++ locale.
    return py::str(value).cast<std::string>();
  }
  RaiseBadOption("the option " + name + " takes a str, int, float or bool, not " +
                 py::str(py::type::of(value).attr("__name__")).cast<std::string>());
}

// The data as bytes: text in UTF-8, or bytes as they are (NULs included).
std::string DataBytes(const py::handle& value) {
  if (py::isinstance<py::bytes>(value)) return value.cast<std::string>();
  if (py::isinstance<py::bytearray>(value)) return py::bytes(value.cast<py::bytearray>());
  if (py::isinstance<py::str>(value)) return value.cast<std::string>();
  RaiseBadOption("the data is a str or bytes, not " +
                 py::str(py::type::of(value).attr("__name__")).cast<std::string>());
}

// Takes the name by value because it is rewritten in place: module_width becomes module-width
// before it is looked up. Throws a Python error when the value's type or the option is not
// accepted, so a caller applying several options can stop part way.
void SetOne(quellmark::Symbol& symbol, std::string name, const py::handle& value) {
  for (char& c : name) {
    if (c == '_') c = '-';
  }
  if (name == "data") {
    // The data skips OptionText, which takes no bytes and would turn a bool or a number into text.
    symbol.SetData(DataBytes(value));
  } else if (name == "type" && py::isinstance<py::int_>(value) &&
             !py::isinstance<py::bool_>(value)) {
    // An int given as the type is a symbology number. A bool is kept out although Python counts it
    // as an int, so type=True goes on to SetOption as "yes" rather than selecting number 1.
    Require(symbol.SetSymbology(value.cast<int>()));
  } else {
    Require(symbol.SetOption(name, OptionText(name, value)));
  }
}

// Applies keyword options: the symbology first, since it says what the
// others mean, then the rest in the order given.
void SetAll(quellmark::Symbol& symbol, const py::kwargs& options) {
  if (options.contains("type")) SetOne(symbol, "type", options["type"]);
  for (const auto& [key, value] : options) {
    std::string name = py::str(key).cast<std::string>();
    // Already applied before the loop; a second pass would set the symbology again after other
    // options had been given.
    if (name == "type") continue;
    SetOne(symbol, std::move(name), value);
  }
}

// A file system path (str, bytes or os.PathLike) as the bytes the system takes.
std::string PathBytes(const py::object& path) {
  // os.fsencode encodes a str with the file system encoding, passes bytes through and asks an
  // os.PathLike for its path; other types raise TypeError. This runs Python code, so it needs the
  // interpreter's lock.
  return py::module_::import("os").attr("fsencode")(path).cast<std::string>();
}

// What Symbol.render returns. The pixels are held as a Python bytes object, so an image may be
// created, copied or destroyed only with the interpreter's lock held.
struct PyImage {
  int width = 0;
  int height = 0;
  int dpi = 0;
  py::bytes rgb;
};

// The settings behind a Python Symbol. The drawing methods are const and share one order: copy the
// settings, release the lock, call the library on C++ values only, and take the lock back at the
// end of the inner block. The result is declared outside that block because Require may raise,
// which needs the lock.
struct PySymbol {
  quellmark::Symbol symbol;

  PyImage Render(int dpi) const {
    quellmark::Symbol copy = symbol;
    quellmark::Image image;
    quellmark::Result result;
    {
      py::gil_scoped_release release;
      result = copy.RenderImage(dpi, image);
    }
    Require(result);
    // Copies the pixels into a bytes object of exactly image.rgb.size() bytes; zero bytes among
    // them do not end it.
    return {image.width, image.height, image.dpi,
            py::bytes(reinterpret_cast<const char*>(image.rgb.data()), image.rgb.size())};
  }

  py::bytes RenderFile(const std::string& format, int dpi, int bits) const {
    quellmark::Symbol copy = symbol;
    std::string bytes;
    quellmark::Result result;
    {
      py::gil_scoped_release release;
      result = copy.RenderFile(format, dpi, bytes, bits);
    }
    Require(result);
    return py::bytes(bytes);
  }

  void Save(const py::object& path, int dpi, const std::optional<std::string>& format,
            int bits) const {
    quellmark::Symbol copy = symbol;
    // Converted before the lock is released, since PathBytes calls into Python; the save itself
    // then sees a plain string.
    const std::string where = PathBytes(path);
    quellmark::Result result;
    {
      py::gil_scoped_release release;
      result = format ? copy.Save(where, *format, dpi, bits) : copy.Save(where, dpi, bits);
    }
    Require(result);
  }

  void Check(int dpi, const std::optional<std::string>& format) const {
    quellmark::Symbol copy = symbol;
    quellmark::Result result;
    {
      py::gil_scoped_release release;
      result = format ? copy.Check(*format, dpi) : copy.Check(dpi);
    }
    Require(result);
  }
};

std::string SymbologyName(int number) {
  for (const quellmark::SymbologyInfo& info : quellmark::Symbologies()) {
    if (info.number == number) return info.name;
  }
  // A number missing from the list is shown as its digits, so repr still has something to print.
  return std::to_string(number);
}

}  // namespace

PYBIND11_MODULE(quellmark, m) {
  m.doc() = "Barcode symbols at their true size: the Quellmark library for Python.";
  m.attr("__version__") = quellmark::Version();

  // Created once and kept: the module holds a reference of its own.
  refusedType = PyErr_NewExceptionWithDoc("quellmark.Refused",
                                          "The symbology does not take the data or the settings.",
                                          PyExc_ValueError, nullptr);
  // Like Refused, this derives from ValueError, so one "except ValueError" catches both while
  // OSError stays apart.
  badOptionType = PyErr_NewExceptionWithDoc(
      "quellmark.BadOption", "An unknown option, or a value the option does not take.",
      PyExc_ValueError, nullptr);
  // A null type means Python has already set an error; throwing here makes the import fail with
  // it.
  if (refusedType == nullptr || badOptionType == nullptr) throw py::error_already_set();
  // The handle takes no reference itself; setting the attribute adds the module's. The static
  // pointer keeps the one from creation, so Raise still works if a script deletes or replaces the
  // attribute.
  m.attr("Refused") = py::handle(refusedType);
  m.attr("BadOption") = py::handle(badOptionType);

  m.def(
      "symbologies",
      [] {
        py::list list;
        for (const quellmark::SymbologyInfo& info : quellmark::Symbologies()) {
          list.append(py::make_tuple(info.number, info.name, info.label));
        }
        return list;
      },
      "The symbologies as (number, name, label), in the order of their numbers.");

  py::class_<PyImage>(m, "Image", "A 24-bit image of a symbol with its white margin.")
      .def_readonly("width", &PyImage::width)
      .def_readonly("height", &PyImage::height)
      .def_readonly("dpi", &PyImage::dpi)
      .def_readonly("rgb", &PyImage::rgb,
                    "Rows top to bottom, 3 bytes (red, green, blue) a pixel, no padding.")
      .def(
          "to_pil",
          [](const PyImage& image) {
            // Imported on each call rather than with the module, so quellmark loads without Pillow
            // and only to_pil fails there.
            py::module_ pil = py::module_::import("PIL.Image");
            // Pillow expects unpadded rows, exactly width x height x 3 bytes: 100 x 50 pixels take
            // 15000.
            py::object made =
                pil.attr("frombytes")("RGB", py::make_tuple(image.width, image.height), image.rgb);
            // Pillow keeps the resolution as a (horizontal, vertical) pair, here the same both
            // ways.
            made.attr("info")["dpi"] = py::make_tuple(image.dpi, image.dpi);
            return made;
          },
          "The image as a Pillow image (needs Pillow).")
      .def("__repr__", [](const PyImage& image) {
        return "<quellmark.Image " + std::to_string(image.width) + "x" +
               std::to_string(image.height) + " at " + std::to_string(image.dpi) + " dpi>";
      });

  py::class_<PySymbol>(m, "Symbol",
                       "A barcode symbol: Symbol(type=\"ean13\", data=\"590123412345\", "
                       "module_width=0.33, ...), with quellmark-render's option names.")
      .def(py::init([](const py::kwargs& options) {
        PySymbol made;
        // An option that is not accepted throws here, so the constructor fails and Python gets no
        // half-configured Symbol.
        SetAll(made.symbol, options);
        return made;
      }))
      .def(
          "set",
          [](PySymbol& self, const py::kwargs& options) -> PySymbol& {
            // All or nothing: a refused option leaves the symbol as it was.
            quellmark::Symbol changed = self.symbol;
            // Options are applied one at a time, so set(data="123", colour=[]) changes the data in
            // the copy before the list raises BadOption; self.symbol has not been touched by then.
            SetAll(changed, options);
            self.symbol = std::move(changed);
            // Returned by reference, so Python gets the same Symbol object back and calls can be
            // chained, as in s.set(data="123").save(path).
            return self;
          },
          py::return_value_policy::reference_internal, "Changes options; returns the symbol.")
      .def_property_readonly("symbology",
                             [](const PySymbol& self) { return self.symbol.symbology(); })
      .def("copy", [](const PySymbol& self) { return PySymbol{self.symbol}; })
      .def("__copy__", [](const PySymbol& self) { return PySymbol{self.symbol}; })
      .def("__deepcopy__",
           [](const PySymbol& self, const py::object&) { return PySymbol{self.symbol}; })
      .def("check", &PySymbol::Check, py::arg("dpi") = 300, py::arg("format") = py::none(),
           "Raises Refused when the symbol (or that file) cannot be made at dpi.")
      .def("render", &PySymbol::Render, py::arg("dpi") = 300)
      .def("render_file", &PySymbol::RenderFile, py::arg("format"), py::arg("dpi") = 300,
           py::arg("bits") = 24)
      .def("save", &PySymbol::Save, py::arg("path"), py::arg("dpi") = 300,
           py::arg("format") = py::none(), py::arg("bits") = 24)
      .def("__repr__", [](const PySymbol& self) {
        return "<quellmark.Symbol " + SymbologyName(self.symbol.symbology()) + ">";
      });
}
