#include "cli/batch.h"

#include <fcntl.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_set>
#include <vector>

#include "cli/batch_input.h"
#include "cli/batch_names.h"
#include "cli/option_table.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "output/active_symbol.h"
#include "output/export.h"
#include "output/file_save.h"
#include "output/gray_raster.h"
#include "output/raster_formats.h"
#include "output/symbol_bitmap.h"
#include "output/tiff_packbits.h"

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

// One symbol's records, owned outright: a worker's own copy of what the
// pages keep process-wide.
struct LabelRecords {
  LinearSettings linear{};
  Pdf417Settings pdf417{};
  DataMatrixSettings dataMatrix{};
  QrCodeSettings qrCode{};
  OutputSettings output{};

  LabelRecords() = default;
  LabelRecords(const LabelRecords&) = delete;
  LabelRecords& operator=(const LabelRecords&) = delete;
  ~LabelRecords() { Release(); }

  // The start values, with no data buffers.
  void Reset(const LabelRecords& start) {
    Release();
    linear = start.linear;
    pdf417 = start.pdf417;
    dataMatrix = start.dataMatrix;
    qrCode = start.qrCode;
    output = start.output;
    pdf417.data.clear();
    pdf417.dataLength = 0;
    dataMatrix.data.clear();
    dataMatrix.dataLength = 0;
    qrCode.data.clear();
    qrCode.dataLength = 0;
  }
  void Release() {
    ReleaseSymbolText(pdf417.data, pdf417.dataLength);
    ReleaseSymbolText(dataMatrix.data, dataMatrix.dataLength);
    ReleaseSymbolText(qrCode.data, qrCode.dataLength);
  }
};

int RenderLabel(RenderTarget& target, const LabelRecords& r) {
  return RenderSymbol(target, SymbolSettings{r.linear.codeType, &r.linear, &r.pdf417, &r.dataMatrix,
                                             &r.qrCode, &r.output});
}

bool EndsWithNoCase(std::string_view text, std::string_view tail) {
  if (text.size() < tail.size()) return false;
  for (size_t i = 0; i < tail.size(); ++i) {
    char c = text[text.size() - tail.size() + i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != tail[i]) return false;
  }
  return true;
}

struct Job {
  long seq = 0;
  long line = 0;
  CliRequest request;
  std::string path;
  ExportOptions file;
  std::string error;  // set when the line failed before it reached a worker
};

struct Outcome {
  bool done = false;
  bool ok = false;
  long line = 0;
  std::string message;
};

// What a worker keeps from one symbol to the next.
struct WorkerState {
  LabelRecords records;
  GrayRaster raster;
  std::string bytes;
};

std::string Execute(const Job& job, const LabelRecords& start, int32_t margin, WorkerState& state) {
  if (!job.error.empty()) return job.error;
  LabelRecords& rec = state.records;
  rec.Reset(start);
  std::string error =
      ApplyRequestTo(job.request, rec.linear, rec.pdf417, rec.dataMatrix, rec.qrCode);
  if (error.empty()) error = ApplyOutputRequest(job.request, rec.output);
  if (!error.empty()) return error;
  auto paint = [&rec](RenderTarget& target) { return RenderLabel(target, rec); };
  RefusalReason refusal;
  const int32_t dpi = job.request.resolution;
  // Vector formats and PNG: the export every output shares.
  if (job.file.format != FileFormat::kTiff) {
    error = RenderSymbolFile(job.file, margin, paint, state.bytes, &refusal);
    if (!error.empty()) {
      return refusal.kind != Refusal::kNone ? RefusalMessage(refusal, rec.linear.codeType, dpi)
                                            : error;
    }
    return SaveFileContents(job.path, state.bytes, SaveOptions{.durable = false});
  }
  // TIFF: without text the symbol goes straight from the grey raster to the
  // file; with text it is painted by Qt.
  QImage image;
  switch (RenderSymbolRaster(dpi, margin, paint, state.raster, refusal, error)) {
    case RasterOutcome::kDrawn:
      error = job.file.bits == 1 ? EncodeMonoTiffPackBits(state.raster, dpi, state.bytes)
                                 : EncodeTiffPackBits(state.raster, dpi, state.bytes);
      break;
    case RasterOutcome::kRefused:
      return RefusalMessage(refusal, rec.linear.codeType, dpi);
    case RasterOutcome::kTooLarge:
      return error;
    case RasterOutcome::kHasText: {
      SymbolBitmap bitmap = RenderSymbolBitmap(dpi, margin, paint, &refusal);
      if (bitmap.image.isNull()) {
        return bitmap.error.empty() ? RefusalMessage(refusal, rec.linear.codeType, dpi)
                                    : bitmap.error;
      }
      image = std::move(bitmap.image);
      break;
    }
  }
  if (!image.isNull()) {
    error = job.file.bits == 1 ? EncodeMonoTiff(image, dpi, state.bytes)
                               : EncodeTiffPackBits(image, dpi, state.bytes);
  }
  if (!error.empty()) return error;
  return SaveFileContents(job.path, state.bytes, SaveOptions{.durable = false});
}

// The folders written into, one open descriptor per file system, so that
// one syncfs each makes the whole batch durable at the end.
class DurableFolders {
 public:
  ~DurableFolders() {
    for (const Device& d : devices_) close(d.fd);
  }
  void Note(const std::string& path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    if (folder == last_) return;
    last_ = folder;
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return;  // the save will say why
    for (const Device& d : devices_) {
      if (d.dev == st.st_dev) return;
    }
    int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) devices_.push_back({st.st_dev, fd});
  }
  // Empty on success, or why the files may not be on the disk yet.
  std::string Sync() {
    for (const Device& d : devices_) {
      if (syncfs(d.fd) != 0) {
        return std::string("the files written could not be flushed to the disk: ") +
               std::strerror(errno);
      }
    }
    return {};
  }

 private:
  struct Device {
    dev_t dev;
    int fd;
  };
  std::vector<Device> devices_;
  std::string last_;
};

// How the lines of the input are read and turned into requests and names.
class Layout {
 public:
  // Reads the header (if any) from `in`; false with `error` set when the
  // input cannot be used.
  bool Start(ByteReader& in, const BatchConfig& config, std::string& error) {
    config_ = &config;
    started_ = true;
    in.SkipByteOrderMark();
    const std::string& format = config.base.batchFormat;
    const std::string& input = *config.base.batch;
    std::string first = in.PeekLine();
    if (format == "csv" || format == "tsv") {
      separator_ = format == "csv" ? ',' : '\t';
    } else if (format == "auto") {
      if (EndsWithNoCase(input, ".csv"))
        separator_ = ',';
      else if (EndsWithNoCase(input, ".tsv"))
        separator_ = '\t';
      else if (LooksLikeHeader(first, '\t'))
        separator_ = '\t';
      else if (LooksLikeHeader(first, ','))
        separator_ = ',';
    }
    if (separator_ != 0) {
      // Consume the header line as a record of its own.
      RecordReader reader(in, separator_);
      Record header;
      if (!reader.Next(header)) {
        error = "the batch has no header line";
        return false;
      }
      if (!header.error.empty()) {
        error = "the header line cannot be read: " + header.error;
        return false;
      }
      headerLines_ = header.line;
      for (std::string name : header.fields) {
        name = ColumnName(name);
        if (!IsSymbolOption(name)) {
          error = "the column \"" + name + "\" names no option of a symbol";
          if (name == "version") error += " (the QR Code version is qr-version)";
          return false;
        }
        if (std::find(columns_.begin(), columns_.end(), name) != columns_.end()) {
          error = "the column \"" + name + "\" appears twice";
          return false;
        }
        if (name == "data") dataColumn_ = static_cast<int>(columns_.size());
        if (name == "output") outputColumn_ = static_cast<int>(columns_.size());
        columns_.push_back(name);
      }
      if (dataColumn_ < 0) {
        error = "the batch has no data column";
        return false;
      }
    }
    // Without a type column every line is of the command line's type, which
    // has to use every option given there.
    if (std::find(columns_.begin(), columns_.end(), "type") == columns_.end()) {
      error = UnusedOptionError(config.base, config.base.codeType);
      if (!error.empty()) return false;
    }
    if (!config.base.output.empty()) {
      std::optional<NamePattern> p = NamePattern::Parse(config.base.output, error);
      if (!p) return false;
      pattern_ = std::move(*p);
    } else if (outputColumn_ < 0) {
      error =
          "no name for the files: give -o PATTERN (such as label-{n:05}.tiff) or an output column";
      return false;
    }
    return true;
  }

  bool started() const { return started_; }
  // Line number of the first record after the header.
  long FirstLine() const { return headerLines_ + 1; }
  char separator() const { return separator_; }
  bool NamesAreUnique() const {
    return outputColumn_ < 0 && pattern_ && pattern_->UniqueByConstruction();
  }

  // The file a record writes, or empty with `error` set.
  std::string NameOf(const Record& record, long n, std::string& error) const {
    error.clear();
    if (!record.error.empty()) {
      error = record.error;
      return {};
    }
    if (separator_ != 0 && record.fields.size() != columns_.size()) {
      error = "the line has " + std::to_string(record.fields.size()) + " fields, the header " +
              std::to_string(columns_.size());
      return {};
    }
    const std::string& data = separator_ == 0 ? record.fields[0] : record.fields[dataColumn_];
    std::string name;
    if (outputColumn_ >= 0 && !record.fields[outputColumn_].empty()) {
      name = record.fields[outputColumn_];
      if (name == "-") {
        error = "the output cell is -, but a batch writes files, never standard output";
        return {};
      }
      for (unsigned char c : name) {
        if (c < 0x20 || c == 0x7F) {
          error = "the output name has a control character";
          return {};
        }
      }
    } else if (pattern_) {
      name = pattern_->Expand(n, record.line, data);
    } else {
      error = "the output column is empty and no -o pattern was given";
      return {};
    }
    if (!config_->folder.empty() && name[0] != '/') name = config_->folder + "/" + name;
    return name;
  }

  // The request of a record: the command line's, then its columns.
  std::string RequestOf(const Record& record, CliRequest& request) const {
    request = config_->base;
    request.batch.reset();
    if (separator_ == 0) {
      request.data = record.fields[0];
      return {};
    }
    for (size_t i = 0; i < columns_.size(); ++i) {
      const std::string& value = record.fields[i];
      if (static_cast<int>(i) == outputColumn_) continue;
      // An empty cell leaves the command line's value, but data is data.
      if (value.empty() && static_cast<int>(i) != dataColumn_) continue;
      std::string error = SetSymbolOption(request, columns_[i], value);
      if (!error.empty()) return error;
    }
    // A filled cell the line's type would ignore is refused for the line;
    // the command line's options are defaults for the lines that use them.
    for (size_t i = 0; i < columns_.size(); ++i) {
      if (record.fields[i].empty()) continue;
      std::string error = OptionTypeError(columns_[i], request.codeType);
      if (!error.empty()) return error;
    }
    return {};
  }

 private:
  static std::string ColumnName(std::string name) {
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == '-') name.erase(0, 1);
    for (char& c : name) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      if (c == '_') c = '-';
    }
    if (name == "o") name = "output";
    return name;
  }

  static bool LooksLikeHeader(const std::string& line, char separator) {
    if (line.find(separator) == std::string::npos) return false;
    std::string error;
    bool data = false;
    for (const std::string& field : SplitLine(line, separator, error)) {
      std::string name = ColumnName(field);
      if (!IsSymbolOption(name)) return false;
      data = data || name == "data";
    }
    return error.empty() && data;
  }

  const BatchConfig* config_ = nullptr;
  bool started_ = false;
  char separator_ = 0;
  long headerLines_ = 0;
  std::vector<std::string> columns_;
  int dataColumn_ = -1;
  int outputColumn_ = -1;
  std::optional<NamePattern> pattern_;
};

struct FileCloser {
  void operator()(std::FILE* f) const {
    if (f != nullptr && f != stdin) std::fclose(f);
  }
};
using FilePtr = std::unique_ptr<std::FILE, FileCloser>;

// The first pass: counts the lines and refuses names that two lines share.
// Only 8 bytes a line are kept (a hash of the name); when two hashes match,
// a further pass over the input tells a true collision from chance.
bool CheckNames(std::FILE* in, const BatchConfig& config, bool checkNames, long& total,
                std::string& error) {
  auto pass = [&](auto&& visit) {
    std::rewind(in);
    ByteReader bytes(in);
    Layout layout;
    if (!layout.Start(bytes, config, error)) return false;
    RecordReader reader(bytes, layout.separator(), layout.FirstLine());
    Record record;
    std::string why;
    for (long n = 1; reader.Next(record); ++n) {
      std::string name = layout.NameOf(record, n, why);
      visit(name.empty() ? name : NormalizedPath(name), record.line);
    }
    if (bytes.failed()) {
      error = "the batch input cannot be read";
      return false;
    }
    return true;
  };
  std::vector<uint64_t> hashes;
  total = 0;
  if (!pass([&](const std::string& name, long) {
        ++total;
        if (checkNames && !name.empty()) hashes.push_back(NameHash(name));
      })) {
    return false;
  }
  if (!checkNames) return true;
  std::sort(hashes.begin(), hashes.end());
  std::unordered_set<uint64_t> shared;
  for (size_t i = 1; i < hashes.size(); ++i) {
    if (hashes[i] == hashes[i - 1]) shared.insert(hashes[i]);
  }
  hashes = {};
  if (shared.empty()) return true;
  std::map<std::string, long> seen;
  std::string collision;
  if (!pass([&](const std::string& name, long line) {
        if (name.empty() || !collision.empty() || shared.count(NameHash(name)) == 0) return;
        auto [it, fresh] = seen.emplace(name, line);
        if (!fresh) {
          collision = "lines " + std::to_string(it->second) + " and " + std::to_string(line) +
                      " would both write " + name + "; nothing was written";
        }
      })) {
    return false;
  }
  if (!collision.empty()) {
    error = collision;
    return false;
  }
  return true;
}

}  // namespace

BatchResult RunBatch(const BatchConfig& config, const BatchHooks& hooks) {
  BatchResult result;
  const Clock::time_point started = Clock::now();
  auto say = [&](const std::string& text) {
    if (hooks.message) hooks.message(text);
  };
  auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };

  const std::string& input = *config.base.batch;
  FilePtr file(input == "-" ? stdin : std::fopen(input.c_str(), "rb"));
  if (!file) {
    say("the batch " + input + " cannot be read: " + std::strerror(errno));
    return result;
  }
  struct stat st;
  const bool regular = fstat(fileno(file.get()), &st) == 0 && S_ISREG(st.st_mode);

  // Every name is known before anything is written: unless the names
  // cannot repeat, the input is read once for them first. A file is simply
  // read again; standard input is copied to a temporary file meanwhile.
  long total = -1;
  std::string error;
  std::unique_ptr<ByteReader> bytes;
  Layout layout;
  FilePtr spool;
  if (regular) {
    {
      ByteReader probe(file.get());
      if (!layout.Start(probe, config, error)) {
        say(error);
        return result;
      }
    }
    const bool checkNames = !layout.NamesAreUnique();
    if ((checkNames || hooks.progress) &&
        !CheckNames(file.get(), config, checkNames, total, error)) {
      say(error);
      return result;
    }
    std::rewind(file.get());
    bytes = std::make_unique<ByteReader>(file.get());
    layout = Layout();
  } else {
    spool.reset(std::tmpfile());
    if (!spool) {
      say(std::string("no temporary file for standard input: ") + std::strerror(errno));
      return result;
    }
    bytes = std::make_unique<ByteReader>(file.get(), spool.get());
    if (!layout.Start(*bytes, config, error)) {
      say(error);
      return result;
    }
    if (layout.NamesAreUnique()) {
      // Nothing to check: the lines are made as they arrive.
      bytes->StopTee();
      spool.reset();
    } else {
      while (bytes->Get() >= 0) {
      }
      if (bytes->failed() || std::fflush(spool.get()) != 0) {
        say("standard input cannot be read to its end");
        return result;
      }
      file = std::move(spool);
      if (!CheckNames(file.get(), config, true, total, error)) {
        say(error);
        return result;
      }
      std::rewind(file.get());
      bytes = std::make_unique<ByteReader>(file.get());
      layout = Layout();
    }
  }
  if (!layout.started() && !layout.Start(*bytes, config, error)) {
    say(error);
    return result;
  }
  result.started = true;

  LabelRecords start;
  start.linear = linearSettings;
  start.pdf417 = pdf417Settings;
  start.dataMatrix = dataMatrixSettings;
  start.qrCode = qrCodeSettings;
  start.output = outputSettings;
  // The records' own buffers stay with the process-wide records.
  start.pdf417.data.clear();
  start.pdf417.dataLength = 0;
  start.dataMatrix.data.clear();
  start.dataMatrix.dataLength = 0;
  start.qrCode.data.clear();
  start.qrCode.dataLength = 0;
  const int32_t margin = renderTarget.margin;

  int workers = config.base.jobs > 0 ? config.base.jobs
                                     : static_cast<int>(std::thread::hardware_concurrency());
  if (workers <= 0) workers = 1;
  const long window = 8L * workers;

  std::mutex mutex;
  std::condition_variable workReady;
  std::condition_variable outcomeReady;
  std::deque<Job> queue;
  std::vector<Outcome> outcomes(static_cast<size_t>(window));
  bool closing = false;

  auto work = [&] {
    WorkerState state;
    for (;;) {
      Job job;
      {
        std::unique_lock lock(mutex);
        workReady.wait(lock, [&] { return closing || !queue.empty(); });
        if (queue.empty()) return;
        job = std::move(queue.front());
        queue.pop_front();
      }
      std::string why = Execute(job, start, margin, state);
      {
        std::lock_guard lock(mutex);
        Outcome& o = outcomes[static_cast<size_t>(job.seq % window)];
        o.done = true;
        o.ok = why.empty();
        o.line = job.line;
        o.message = std::move(why);
      }
      outcomeReady.notify_one();
    }
  };

  std::vector<std::thread> threads;
  WorkerState inlineState;  // one worker: the symbols are made on this thread
  if (workers > 1) {
    for (int i = 0; i < workers; ++i) threads.emplace_back(work);
  }

  DurableFolders durable;
  long submitted = 0;
  long reported = 0;
  bool stop = false;
  bool fontsReady = false;
  Clock::time_point lastProgress = started;
  auto progress = [&](bool force) {
    if (!hooks.progress) return;
    Clock::time_point now = Clock::now();
    if (!force && now - lastProgress < std::chrono::milliseconds(100)) return;
    lastProgress = now;
    hooks.progress({reported, result.failed, total, seconds()});
  };
  // Reports the finished symbols in line order; waits for the next one
  // when `wait` is set. Called with the lock held.
  auto report = [&](std::unique_lock<std::mutex>& lock, bool wait) {
    for (;;) {
      Outcome& o = outcomes[static_cast<size_t>(reported % window)];
      if (!o.done) {
        if (!wait || reported == submitted) return;
        outcomeReady.wait_for(lock, std::chrono::milliseconds(100));
        lock.unlock();
        progress(false);
        lock.lock();
        continue;
      }
      Outcome done = std::move(o);
      o = Outcome{};
      ++reported;
      wait = false;
      lock.unlock();
      if (done.ok) {
        ++result.written;
      } else {
        ++result.failed;
        say("line " + std::to_string(done.line) + ": " + done.message);
        if (config.base.stopOnError) stop = true;
      }
      progress(false);
      lock.lock();
    }
  };
  auto finished = [&](const Outcome& o) {
    std::unique_lock lock(mutex);
    outcomes[static_cast<size_t>(submitted % window)] = o;
    ++submitted;
    report(lock, false);
  };

  RecordReader reader(*bytes, layout.separator(), layout.FirstLine());
  Record record;
  for (long n = 1; !stop && reader.Next(record); ++n) {
    if (hooks.cancel != nullptr && hooks.cancel->load()) {
      result.cancelled = true;
      break;
    }
    Job job;
    job.line = record.line;
    job.path = layout.NameOf(record, n, job.error);
    if (job.error.empty()) job.error = layout.RequestOf(record, job.request);
    if (job.error.empty()) {
      // The format from --format or the file's extension, as for one symbol.
      job.request.output = job.path;
      CliResult chosen = ChooseExport(job.request, job.file);
      if (!chosen.ok()) job.error = chosen.message;
    }
    if (job.error.empty()) durable.Note(job.path);
    if (job.error.empty() && !fontsReady &&
        DrawsText(job.request, start.linear, start.pdf417, start.dataMatrix, start.qrCode)) {
      // Drain the workers first: the font machinery starts on this thread
      // while nothing else draws.
      std::unique_lock lock(mutex);
      while (reported < submitted) report(lock, true);
      lock.unlock();
      if (hooks.needFonts) hooks.needFonts();
      fontsReady = true;
    }
    if (workers == 1) {
      std::string why = Execute(job, start, margin, inlineState);
      finished({true, why.empty(), job.line, why});
      continue;
    }
    std::unique_lock lock(mutex);
    while (submitted - reported >= window) report(lock, true);
    job.seq = submitted++;
    queue.push_back(std::move(job));
    lock.unlock();
    workReady.notify_one();
  }
  {
    std::unique_lock lock(mutex);
    if (stop || result.cancelled) {
      // Lines not begun are not begun: the queue holds the newest ones.
      submitted -= static_cast<long>(queue.size());
      queue.clear();
    }
    while (reported < submitted) report(lock, true);
    closing = true;
  }
  workReady.notify_all();
  for (std::thread& t : threads) t.join();
  if (bytes->failed()) {
    ++result.failed;
    say("the batch input could not be read to its end");
  }
  std::string unsynced = durable.Sync();
  if (!unsynced.empty()) {
    say(unsynced);
    result.failed = std::max(result.failed, 1L);
  }
  result.seconds = seconds();
  progress(true);
  return result;
}

namespace {

// The progress bar: one line on standard error, redrawn in place.
class ProgressLine {
 public:
  explicit ProgressLine(bool shown) : shown_(shown) {}

  void Draw(const BatchProgress& p) {
    if (!shown_) return;
    char text[160];
    const double rate = p.seconds > 0 ? p.done / p.seconds : 0;
    if (p.total > 0) {
      constexpr int kWidth = 30;
      const double part = std::min(1.0, static_cast<double>(p.done) / p.total);
      const int filled = static_cast<int>(part * kWidth);
      char bar[kWidth + 1];
      for (int i = 0; i < kWidth; ++i) bar[i] = i < filled ? '#' : '.';
      bar[kWidth] = '\0';
      const long left = rate > 0 ? static_cast<long>((p.total - p.done) / rate + 0.5) : 0;
      std::snprintf(text, sizeof text, "[%s] %ld/%ld  %.0f a second  %ld:%02ld left", bar, p.done,
                    p.total, rate, left / 60, left % 60);
    } else {
      std::snprintf(text, sizeof text, "%ld done  %.0f a second", p.done, rate);
    }
    if (p.failed > 0) {
      size_t used = std::strlen(text);
      std::snprintf(text + used, sizeof text - used, "  %ld failed", p.failed);
    }
    std::fprintf(stderr, "\r\033[K%s", text);
    std::fflush(stderr);
    drawn_ = true;
  }
  // Clears the bar so that a message gets a line of its own.
  void Clear() {
    if (!drawn_) return;
    std::fputs("\r\033[K", stderr);
    drawn_ = false;
  }

 private:
  bool shown_;
  bool drawn_ = false;
};

}  // namespace

int RunBatchCommand(const CliRequest& request, const std::function<void()>& needFonts) {
  // Every symbol allocates and frees bitmaps of the same few sizes. By
  // default the C library hands large blocks back to the system at once and
  // maps them afresh, so every symbol would pay for its pages again; keep
  // them in the heap instead.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  const BatchConfig config{request, {}};
  ProgressLine bar(!request.quiet && isatty(STDERR_FILENO) != 0);
  BatchHooks hooks;
  hooks.message = [&bar](const std::string& text) {
    bar.Clear();
    std::fprintf(stderr, "quellmark-render: %s\n", text.c_str());
  };
  if (!request.quiet && isatty(STDERR_FILENO) != 0) {
    hooks.progress = [&bar](const BatchProgress& p) { bar.Draw(p); };
  }
  hooks.needFonts = needFonts;
  BatchResult result = RunBatch(config, hooks);
  bar.Clear();
  if (!result.started) return 1;
  if (!request.quiet) {
    const double rate = result.seconds > 0 ? (result.written + result.failed) / result.seconds : 0;
    std::fprintf(stderr, "quellmark-render: %ld written, %ld failed, in %.2f s (%.0f a second)\n",
                 result.written, result.failed, result.seconds, rate);
  }
  return result.failed == 0 && !result.cancelled ? 0 : 1;
}

}  // namespace qm
