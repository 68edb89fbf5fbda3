// SPDX-License-Identifier: Apache-2.0
// libquellmark: the public Symbol over the program's settings records,
// renderers and file writers. Each call builds records and a target of its
// own from the start values and the options set, so nothing process-wide is
// read or written, and nothing here needs Qt.
#include "quellmark/quellmark.h"

#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <stdexcept>

#include "cli/options.h"
#include "core/recording_surface.h"
#include "core/refusal.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/surface.h"
#include "core/symbology.h"
#include "core/text_codec.h"
#include "engine/records.h"
#include "output/active_symbol.h"
#include "output/artwork.h"
#include "output/export.h"
#include "output/file_save.h"
#include "output/symbol_bitmap.h"
#include "output/vector_drawing.h"
#include "verify/verify.h"

namespace quellmark {

namespace {

// The output margin of the bitmaps, in tenths of a millimetre.
constexpr int32_t kMargin = 10;

using Records = qm::SymbolRecords;

// Passes the result of RenderSymbol on: the callers here that own the target take 0 as a refusal
// and then read target.refusal for the reason, so a renderer that returns 0 should leave the
// reason there.
int RenderRecords(const Records& records, qm::RenderTarget& target) {
  return qm::RenderSymbol(target, records.Settings());
}

std::string ToUtf8(std::u16string_view text) { return qm::ToUtf8(text); }

// The renderers' drawing operations on the caller's canvas.
class CanvasSurface : public qm::Surface {
 public:
  // Keeps a reference to the canvas, which therefore has to outlive the surface; DrawOn builds the
  // surface on its own stack for the length of one drawing.
  explicit CanvasSurface(Canvas& canvas) : canvas_(canvas) {}
  void FillRectangle(float x, float y, float width, float height) override {
    canvas_.FillRectangle(x, y, width, height);
  }
  qm::SizeF MeasureString(std::u16string_view text, const qm::FontSpec& font,
                          const qm::RectF& layout, qm::StringAlignment align) override {
    qm::SizeF size;
    // The canvas puts its answer into the two fields of `size`. Of the layout box it gets the
    // width alone, so it can wrap to that width but cannot tell how high the box is.
    canvas_.MeasureText(ToUtf8(text), ToUtf8(font.family), font.emPoints, layout.width,
                        static_cast<int>(align), size.width, size.height);
    return size;
  }
  void DrawString(std::u16string_view text, const qm::FontSpec& font, const qm::RectF& layout,
                  qm::StringAlignment align) override {
    // The alignment crosses over as the number of the enumerator, so renumbering
    // qm::StringAlignment would change what every Canvas receives.
    canvas_.DrawText(ToUtf8(text), ToUtf8(font.family), font.emPoints, layout.x, layout.y,
                     layout.width, layout.height, static_cast<int>(align));
  }
  void DrawStringAt(std::u16string_view text, const qm::FontSpec& font, float x, float y) override {
    // Text at a point uses the same canvas call with a width, height and alignment of 0, so a
    // Canvas has to accept an empty box as well as a laid out one.
    canvas_.DrawText(ToUtf8(text), ToUtf8(font.family), font.emPoints, x, y, 0, 0, 0);
  }

 private:
  Canvas& canvas_;
};

Result Fail(Status status, std::string message) { return {status, std::move(message)}; }

// Runs a drawing call; a failed allocation anywhere below it (a huge
// symbol under a memory limit) becomes a result, never an exception or an
// ended process in the caller's program.
template <typename Call>
Result Guarded(Call&& call) {
  try {
    // The result is built inside the try block, so an allocation that fails at any depth of the
    // drawing lands in the handlers below. Exceptions of types not named there pass on to the
    // caller.
    return call();
  } catch (const std::bad_alloc&) {
    return Fail(Status::kFileError, "There is not enough memory for the image.");
  } catch (const std::length_error&) {
    // A standard container throws this when asked for more elements than it can ever hold, before
    // it tries to allocate; to the caller it means the same as a lack of memory.
    return Fail(Status::kFileError, "There is not enough memory for the image.");
  }
}

}  // namespace

const char* Version() { return QUELLMARK_VERSION; }

const char* FormatName(Format format) {
  // The Format overloads of RenderFile and Save go through these names, so each one must be a name
  // that qm::FormatFromName takes. Without a default label, a compiler can warn about a new format
  // that has no case.
  switch (format) {
    case Format::kPng:
      return "png";
    case Format::kSvg:
      return "svg";
    case Format::kPdf:
      return "pdf";
    case Format::kEps:
      return "eps";
    case Format::kZpl:
      return "zpl";
    case Format::kTiff:
      // TIFF leaves the switch for the return below it, so a value outside the enumeration also
      // gets a name and the function has a result on every path.
      break;
  }
  return "tiff";
}

std::vector<SymbologyInfo> Symbologies() {
  std::vector<SymbologyInfo> list;
  for (const qm::Symbology& s : qm::kSymbologies) {
    list.push_back({s.code, std::string(s.name), std::string(s.label)});
  }
  return list;
}

Canvas::~Canvas() = default;

// The request is the whole state of a symbol. The drawing methods are const and fill records of
// their own, so one symbol can be drawn at several resolutions in turn without one call affecting
// the next.
struct Symbol::Impl {
  qm::CliRequest request;

  // Fills `records` for a render at `dpi`; a value an option does not take
  // is reported here.
  Result Prepare(int dpi, Records& records) const {
    // The resolution belongs to the call, not to the symbol, so it goes into a copy and the stored
    // request stays as the options left it.
    qm::CliRequest r = request;
    r.resolution = dpi;
    qm::CliResult applied = qm::ApplyRequestToRecords(r, records, qm::Wording::kLibrary);
    if (!applied.ok()) {
      // Data the records cannot hold unchanged is refused like data the
      // symbology does not take; the rest are values an option does not take.
      return Fail(applied.exit == qm::CliExit::kRefused ? Status::kRefused : Status::kBadOption,
                  std::move(applied.message));
    }
    return {};
  }

  // The symbol on a white bitmap with the margin.
  Result Bitmap(int dpi, qm::GrayRaster& out, qm::OutputSettings* output = nullptr) const {
    Records records;
    // A Result tests as true when it is a success. The records are not used after a failed
    // Prepare, since they may be filled in part.
    if (Result r = Prepare(dpi, records); !r) return r;
    qm::RefusalReason refusal;
    // The callback borrows `records`, a local, so it may be called during this render but not kept
    // for later.
    qm::SymbolBitmap bitmap = qm::RenderSymbolBitmap(
        dpi, kMargin,
        [&records](qm::RenderTarget& target) { return RenderRecords(records, target); }, &refusal);
    if (!bitmap.ok()) {
      // A failure comes in two forms: a text of the bitmap's own, which goes first, or a refusal
      // by the renderer, which still has to be put into words for this symbology and resolution.
      if (!bitmap.error.empty()) return Fail(Status::kRefused, bitmap.error);
      return Refusal(refusal, dpi);
    }
    out = std::move(bitmap.raster);
    // The raster holds greys alone, so ImageOf asks for the output settings as well to learn the
    // colours; a null pointer means the caller does not need them.
    if (output != nullptr) *output = records.output;
    return {};
  }

  // The dry run of a file at `dpi`: with `image`, an image beyond the
  // limits is refused too.
  Result DryRun(int dpi, int checkDpi, bool image) const {
    Records records;
    if (Result r = Prepare(dpi, records); !r) return r;
    // The records are prepared at `dpi`, but the check runs at `checkDpi`; the two differ for
    // vector files, which are drawn at qm::kVectorDpi whatever the caller asks for. An empty
    // answer means nothing was found to refuse.
    std::string why = qm::DescribeRejection(records.Settings(), kMargin, checkDpi, image);
    if (!why.empty()) return Fail(Status::kRefused, std::move(why));
    return {};
  }

  // What the encoder chooses at `dpi`, from a dry run on a recording
  // surface.
  Result DescribeAt(int dpi, std::string& description) const {
    Records records;
    if (Result r = Prepare(dpi, records); !r) return r;
    qm::RecordingSurface surface;
    qm::RenderTarget target;
    // The target holds a plain pointer, so the surface is declared before it and lives at least as
    // long.
    target.graphics = &surface;
    target.margin = kMargin;
    target.dpi = dpi;
    if (RenderRecords(records, target) == 0) return Refusal(target.refusal, dpi);
    // The description is read from the target after the render has filled it in, so it has to
    // follow the call above and is left untouched when the symbol is refused.
    description = qm::DescribeChoice(target, records.linear.codeType);
    return {};
  }

  Result DrawOn(Canvas& canvas, int x, int y, int dpi, int* width, int* height) const;
  Result ImageOf(int dpi, Image& image) const;
  Result FileOf(std::string_view format, int dpi, std::string& bytes, int bits) const;

  Result Refusal(const qm::RefusalReason& reason, int dpi) const {
    std::string message = qm::RefusalMessage(reason, request.codeType, dpi);
    // A reason without words of its own still gets a message, so a refusal does not reach the
    // caller with an empty text.
    if (message.empty()) message = "the symbol cannot be drawn";
    return Fail(Status::kRefused, std::move(message));
  }
};

Symbol::Symbol() : impl_(std::make_unique<Impl>()) {}
Symbol::~Symbol() = default;
// Copies through Get, so copying a symbol that was moved from gives one with the start values
// instead of following a null pointer.
Symbol::Symbol(const Symbol& other) : impl_(std::make_unique<Impl>(other.Get())) {}
Symbol& Symbol::operator=(const Symbol& other) {
  // Own makes a new Impl when this symbol was moved from; otherwise the assignment reuses the one
  // it has.
  if (this != &other) Own() = other.Get();
  return *this;
}

Symbol::Impl& Symbol::Own() {
  // The way in for changes: a symbol that was moved from has no Impl, and the first setter gives
  // it a fresh one with the start values.
  if (!impl_) impl_ = std::make_unique<Impl>();
  return *impl_;
}

const Symbol::Impl& Symbol::Get() const {
  // The way in for reading: a symbol that was moved from reads as one with the start values,
  // without allocating. The shared object is const, so no symbol can change it for the others.
  static const Impl defaults;
  return impl_ ? *impl_ : defaults;
}
// Moving takes the pointer and allocates nothing, which is what lets it be noexcept; `other` is
// left null, a state that Own and Get both handle.
Symbol::Symbol(Symbol&& other) noexcept : impl_(std::move(other.impl_)) {}
Symbol& Symbol::operator=(Symbol&& other) noexcept {
  impl_ = std::move(other.impl_);
  return *this;
}

Result Symbol::SetSymbology(std::string_view nameOrNumber) {
  std::string error =
      qm::SetSymbolOption(Own().request, "type", nameOrNumber, qm::Wording::kLibrary);
  if (!error.empty()) return Fail(Status::kBadOption, std::move(error));
  return {};
}

Result Symbol::SetSymbology(int number) {
  // Tested before the request is touched, so an unknown number leaves the earlier symbology in
  // place.
  if (qm::FindSymbology(number) == nullptr) {
    return Fail(Status::kBadOption, "there is no symbology number " + std::to_string(number));
  }
  Own().request.codeType = number;
  return {};
}

Result Symbol::SetSymbology(Symbology symbology) {
  return SetSymbology(static_cast<int>(symbology));
}

int Symbol::symbology() const { return Get().request.codeType; }

Result Symbol::SetOption(std::string_view name, std::string_view value) {
  // Options of the command line that are not about the symbol itself.
  if (name == "type") return SetSymbology(value);
  // A file's destination and resolution come with each call in this interface, so these two names
  // get the same answer as an unknown option.
  if (name == "output" || name == "resolution" || !qm::IsSymbolOption(name)) {
    return Fail(Status::kBadOption, "unknown option " + std::string(name));
  }
  std::string error = qm::SetSymbolOption(Own().request, name, value, qm::Wording::kLibrary);
  if (!error.empty()) return Fail(Status::kBadOption, std::move(error));
  return {};
}

// This and the setters below store their values unchecked and so return nothing. A value the
// records do not take shows up as the result of the next call that prepares them, such as Check or
// Draw.
void Symbol::SetData(std::string_view utf8) { Own().request.data = std::string(utf8); }
void Symbol::SetModuleWidth(double mm) { Own().request.moduleWidthMm = mm; }
void Symbol::SetBarHeight(double mm) { Own().request.moduleHeightMm = mm; }
void Symbol::SetModuleSize(double mm) { Own().request.moduleSizeMm = mm; }
void Symbol::SetShowText(bool show) { Own().request.showText = show; }
void Symbol::SetQuietZones(bool on) { Own().request.quietZones = on; }

Result Symbol::SetAddOn(std::string_view digits) { return SetOption("addon", digits); }

Result Symbol::SetFont(std::string_view family, int points) {
  // The two options are set in turn: a refused family leaves the size as it was, while a refused
  // size leaves the new family in place.
  if (Result r = SetOption("font", family); !r) return r;
  return SetOption("font-size", std::to_string(points));
}

// std::to_string writes six decimals, so 2.5 goes on as "2.500000" and finer digits are rounded
// away.
Result Symbol::SetRatio(double ratio) { return SetOption("ratio", std::to_string(ratio)); }

Result Symbol::Check(int dpi) const {
  // With no format named, the limits on the size of an image are not applied.
  return Guarded([&] { return Get().DryRun(dpi, dpi, false); });
}

Result Symbol::Check(std::string_view format, int dpi) const {
  std::optional<qm::FileFormat> chosen = qm::FormatFromName(format);
  if (!chosen) {
    return Fail(Status::kBadOption, "unknown file format " + std::string(format) +
                                        " (tiff, png, svg, pdf, eps or zpl)");
  }
  const bool vector = qm::IsVectorFormat(*chosen);
  // A png at 300 dpi is checked at 300 with the image limits; an svg is checked at qm::kVectorDpi
  // without them, because it has no pixels to run out of.
  return Guarded([&] { return Get().DryRun(dpi, vector ? qm::kVectorDpi : dpi, !vector); });
}

Result Symbol::Describe(int dpi, std::string& description) const {
  return Guarded([&] { return Get().DescribeAt(dpi, description); });
}

Result Symbol::Draw(Canvas& canvas, int x, int y, int dpi, int* width, int* height) const {
  return Guarded([&] { return Get().DrawOn(canvas, x, y, dpi, width, height); });
}

Result Symbol::RenderImage(int dpi, Image& image) const {
  return Guarded([&] { return Get().ImageOf(dpi, image); });
}

Result Symbol::RenderFile(std::string_view format, int dpi, std::string& bytes, int bits) const {
  return Guarded([&] { return Get().FileOf(format, dpi, bytes, bits); });
}

Result Symbol::RenderFile(Format format, int dpi, std::string& bytes, int bits) const {
  return RenderFile(FormatName(format), dpi, bytes, bits);
}

Result Symbol::Save(const std::string& path, Format format, int dpi, int bits) const {
  return Save(path, FormatName(format), dpi, bits);
}

Result Symbol::Impl::DrawOn(Canvas& canvas, int x, int y, int dpi, int* width, int* height) const {
  Records records;
  if (Result r = Prepare(dpi, records); !r) return r;
  CanvasSurface surface(canvas);
  qm::RenderTarget target;
  target.graphics = &surface;
  target.originX = x;
  target.originY = y;
  target.margin = kMargin;
  target.dpi = dpi;
  if (RenderRecords(records, target) == 0) return Refusal(target.refusal, dpi);
  // Written after success alone, and either pointer may be null when the caller does not want that
  // size.
  if (width != nullptr) *width = target.width;
  if (height != nullptr) *height = target.height;
  return {};
}

Result Symbol::Impl::ImageOf(int dpi, Image& image) const {
  qm::GrayRaster raster;
  qm::OutputSettings output;
  if (Result r = Bitmap(dpi, raster, &output); !r) return r;
  // Grey to RGB in one pass over the raster, into the caller's buffer: black
  // is the foreground, white the background (an RGB image has no
  // transparency: a transparent background is white here), a grey between
  // the two in its proportion, as the colour PNG mixes them.
  const int32_t fg = output.cmyk[0] >= 0 ? qm::RgbOfCmyk(output.cmyk) : output.foreground;
  const int32_t bg = output.transparent != 0 ? 0xFFFFFF : output.background;
  // One table of 256 entries for each of red, green and blue, so the loop over the pixels looks
  // values up instead of multiplying and dividing.
  uint8_t mix[3][256];
  for (int c = 0; c < 3; ++c) {
    // Colours are 0xRRGGBB: the shift is 16 for red, 8 for green and 0 for blue.
    const int shift = 16 - 8 * c;
    const int f = (fg >> shift) & 0xFF;
    const int b = (bg >> shift) & 0xFF;
    // Grey 0 gives the foreground and 255 the background exactly. Adding 127 rounds to the
    // nearest: for f = 200, b = 0 and g = 128, 200 * 127 = 25400 is 99.6 times 255, and 25527 /
    // 255 gives 100.
    for (int g = 0; g < 256; ++g)
      mix[c][g] = static_cast<uint8_t>((f * (255 - g) + b * g + 127) / 255);
  }
  // Widened before multiplying: 50000 by 50000 pixels would overflow a 32-bit int.
  const size_t pixels = static_cast<size_t>(raster.width) * static_cast<size_t>(raster.height);
  // The old contents need no clearing, since the loop below writes every byte.
  image.rgb.resize(pixels * 3);
  // A row like the one above it (every row of a bar code's bars, each
  // module's rows of a matrix) is copied, already in RGB.
  const size_t width = static_cast<size_t>(raster.width);
  const uint8_t* in = raster.pixels.data();
  uint8_t* out = image.rgb.data();
  for (int32_t y = 0; y < raster.height; ++y, in += width, out += 3 * width) {
    // The first row has none above it to compare with. The greys are compared, not the RGB, as
    // they are a third of the size.
    if (y > 0 && std::memcmp(in, in - width, width) == 0) {
      std::memcpy(out, out - 3 * width, 3 * width);
      continue;
    }
    for (size_t x = 0; x < width; ++x) {
      const uint8_t g = in[x];
      out[3 * x] = mix[0][g];
      out[3 * x + 1] = mix[1][g];
      out[3 * x + 2] = mix[2][g];
    }
  }
  image.width = raster.width;
  image.height = raster.height;
  image.dpi = dpi;
  return {};
}

Result Symbol::Impl::FileOf(std::string_view format, int dpi, std::string& bytes, int bits) const {
  std::optional<qm::FileFormat> chosen = qm::FormatFromName(format);
  if (!chosen) {
    return Fail(Status::kBadOption, "unknown file format " + std::string(format) +
                                        " (tiff, png, svg, pdf, eps or zpl)");
  }
  if (bits != 24 && bits != 1) {
    return Fail(Status::kBadOption,
                "an image has 24 or 1 bits a pixel, not " + std::to_string(bits));
  }
  // These checks of the arguments come before the records are built, so a wrong combination is
  // reported as a bad option without anything being drawn.
  if (bits == 1 && qm::IsVectorFormat(*chosen)) {
    return Fail(Status::kBadOption, std::string(qm::FormatName(*chosen)) +
                                        " files are drawn in black and white anyway;"
                                        " 1 bit is for tiff and png");
  }
  if (*chosen == qm::FileFormat::kZpl && !qm::IsZplResolution(dpi)) {
    return Fail(Status::kBadOption,
                "a ZPL label is for a printer of 203, 300 or 600 dpi, not " + std::to_string(dpi));
  }
  Records records;
  if (Result r = Prepare(dpi, records); !r) return r;
  qm::ExportOptions options;
  options.format = *chosen;
  options.dpi = dpi;
  options.bits = bits;
  qm::ApplyZplRequest(request, options);
  // A named local, because options.symbol points to it and the check below refers to it until the
  // file is made.
  const qm::SymbolSettings settings = records.Settings();
  options.symbol = &settings;
  // Tells a failed read apart from other errors, since both come back from RenderSymbolFile as a
  // text.
  bool unreadable = false;
  if (request.verify.value_or(false)) {
    options.verify = [&settings, &unreadable](const qm::GrayRaster& raster) -> std::string {
      qm::VerifyResult checked = qm::VerifyRaster(raster, settings);
      // Any status other than kFailed gives an empty text, which counts as no objection to the
      // file.
      if (checked.status != qm::VerifyStatus::kFailed) return {};
      unreadable = true;
      return "not written: " + checked.message;
    };
  }
  qm::RefusalReason refusal;
  std::string made;
  std::string error = qm::RenderSymbolFile(
      options, kMargin,
      [&records](qm::RenderTarget& target) { return RenderRecords(records, target); }, made,
      &refusal);
  // Has to come before the general test of `error`, which would report the same text as kRefused.
  if (unreadable) return Fail(Status::kNotVerified, std::move(error));
  if (!error.empty()) {
    // Vector files are drawn at a resolution of their own.
    if (refusal.kind != qm::Refusal::kNone)
      return Refusal(refusal, qm::IsVectorFormat(*chosen) ? qm::kVectorDpi : dpi);
    return Fail(Status::kRefused, std::move(error));
  }
  // The caller's string is replaced once the whole file is made, so a failed call leaves it as it
  // was.
  bytes = std::move(made);
  return {};
}

Result Symbol::Save(const std::string& path, int dpi, int bits) const {
  std::optional<qm::FileFormat> format = qm::FormatFromExtension(path);
  if (!format) {
    return Fail(Status::kBadOption, "the file " + path +
                                        " has no extension of a known format (.tif, .tiff, .png,"
                                        " .svg, .pdf, .eps, .zpl)");
  }
  return Save(path, qm::FormatName(*format), dpi, bits);
}

Result Symbol::Save(const std::string& path, std::string_view format, int dpi, int bits) const {
  std::string bytes;
  // The file is made in memory first, so a symbol that is refused or fails its check does not get
  // as far as the path.
  if (Result r = RenderFile(format, dpi, bytes, bits); !r) return r;
  // RenderFile has a guard of its own; this one covers the writing. The return type is spelled out
  // because `return {}` gives the compiler nothing to deduce it from.
  return Guarded([&]() -> Result {
    std::string error = qm::SaveFileContents(path, bytes);
    if (!error.empty()) return Fail(Status::kFileError, std::move(error));
    return {};
  });
}

}  // namespace quellmark
