// SPDX-License-Identifier: Apache-2.0
#include "cli/batch.h"

#include <fcntl.h>
#include <malloc.h>
#include <pthread.h>
#include <signal.h>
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
#include <new>
#include <optional>
#include <stdexcept>
#include <thread>
#include <unordered_set>
#include <vector>

#include "cli/batch_input.h"
#include "cli/batch_names.h"
#include "cli/batch_paths.h"
#include "cli/option_table.h"
#include "core/render_target.h"
#include "core/settings.h"
#include "core/text_codec.h"
#include "engine/records.h"
#include "output/active_symbol.h"
#include "output/bitmap_limits.h"
#include "output/export.h"
#include "output/file_save.h"
#include "verify/verify.h"

namespace qm {

namespace {

using Clock = std::chrono::steady_clock;

// As many workers as -j takes, and as the saves in progress the program
// keeps track of for an interruption (output/file_save.cpp).
constexpr int kMaxWorkers = 1024;
// The most lines a worker takes at once.
constexpr long kMaxChunk = 16;

using LabelRecords = SymbolRecords;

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
  int folder = -1;      // the folder of `path`, kept open by the batch (or -1)
  std::string error;    // set when the line failed before it reached a worker
  bool joined = false;  // a label of one ZPL job: kept for the job's one file
};

struct Outcome {
  bool done = false;
  bool ok = false;
  long line = 0;
  std::string message;
  bool unreadable = false;  // --verify refused it
  std::string label;        // a joined job's label
};

// What a worker keeps from one symbol to the next.
struct WorkerState {
  LabelRecords records;
  std::string bytes;
  bool unreadable = false;  // the last symbol failed --verify
};

std::string ExecuteLine(const Job& job, const LabelRecords& start, int32_t margin,
                        WorkerState& state) {
  if (!job.error.empty()) return job.error;
  LabelRecords& rec = state.records;
  rec.Reset(start);
  std::string error = ApplyRequestTo(job.request, rec);
  if (error.empty()) error = ApplyOutputRequest(job.request, rec.output);
  if (!error.empty()) return error;
  auto paint = [&rec](RenderTarget& target) { return RenderSymbol(target, rec.Settings()); };
  RefusalReason refusal;
  ExportOptions file = job.file;
  const SymbolSettings settings = rec.Settings();
  file.symbol = &settings;
  if (job.request.verify.value_or(false)) {
    file.verify = [&settings, &state](const GrayRaster& raster) -> std::string {
      VerifyResult checked = VerifyRaster(raster, settings);
      if (checked.status != VerifyStatus::kFailed) return {};
      state.unreadable = true;
      return "not written: " + checked.message;
    };
  }
  error = RenderSymbolFile(file, margin, paint, state.bytes, &refusal);
  if (state.unreadable) return error;
  if (!error.empty()) {
    const int32_t dpi = IsVectorFormat(job.file.format) ? kVectorDpi : job.request.resolution;
    return refusal.kind != Refusal::kNone ? RefusalMessage(refusal, rec.linear.codeType, dpi)
                                          : error;
  }
  if (job.joined) return {};
  // A link found where a label goes is replaced, never written through.
  // The names of a batch are new as a rule: made in the open folder at
  // once, and looked at more closely only when something is there.
  return SaveNewFileContents(job.folder, job.path, state.bytes,
                             SaveOptions{.durable = false, .followLinks = false});
}

// A line that runs out of memory fails alone, with the one message the
// program has for it; the batch goes on with the next.
std::string Execute(const Job& job, const LabelRecords& start, int32_t margin, WorkerState& state) {
  state.unreadable = false;  // a line that fails before --verify is no reading's fault
  try {
    return ExecuteLine(job, start, margin, state);
  } catch (const std::bad_alloc&) {
    return "There is not enough memory for the image.";
  } catch (const std::length_error&) {
    return "There is not enough memory for the image.";
  }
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

// The folders the labels go into, kept open for the whole batch, so that
// each label is made in its folder without the folder's path being walked
// again. A batch that spreads over very many folders keeps the first ones.
class OpenFolders {
 public:
  OpenFolders() = default;
  OpenFolders(const OpenFolders&) = delete;
  OpenFolders& operator=(const OpenFolders&) = delete;
  ~OpenFolders() {
    for (const auto& [name, fd] : fds_) {
      if (fd >= 0) close(fd);
    }
  }
  // The descriptor of the path's folder, or -1 (the save then finds it).
  int Of(const std::string& path) {
    const size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "."
                         : slash == 0               ? "/"
                                                    : path.substr(0, slash);
    if (lastValid_ && folder == last_) return lastFd_;
    auto it = fds_.find(folder);
    if (it == fds_.end()) {
      if (fds_.size() >= kMaxOpen) return -1;
      it = fds_.emplace(folder, open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)).first;
    }
    last_ = std::move(folder);
    lastFd_ = it->second;
    lastValid_ = true;
    return lastFd_;
  }

 private:
  static constexpr size_t kMaxOpen = 256;
  std::map<std::string, int> fds_;
  std::string last_;
  int lastFd_ = -1;
  bool lastValid_ = false;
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
      // The pattern's folder holds no field when its names are relative to
      // it; braces there stay as typed.
      patternFolder_ = FolderPart(config.base.output);
      if (patternFolder_.find('{') != std::string::npos) patternFolder_.clear();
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
    return outputColumn_ < 0 && pattern_ && (pattern_->UniqueByConstruction() || OneZplJob());
  }
  // -o labels.zpl, a name without a field: every label goes into one job.
  bool OneZplJob() const {
    const CliRequest& base = config_->base;
    const std::optional<FileFormat> format =
        base.format ? FormatFromName(*base.format) : FormatFromExtension(base.output);
    return outputColumn_ < 0 && pattern_ && base.output.find('{') == std::string::npos &&
           format == FileFormat::kZpl;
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
      // A name from the list stays inside the folder the person chose (the
      // -o pattern's, or the window's), unless they let it out.
      if (LeavesFolder(name) && !config_->allowOutside) {
        error = "the output name " + name + " leaves the folder of the labels" +
                (config_->folder.empty() ? " (--allow-outside lets it)" : "");
        return {};
      }
      if (config_->folder.empty() && name[0] != '/' && !patternFolder_.empty()) {
        name = patternFolder_ + "/" + name;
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
  std::string patternFolder_;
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
      visit(name, record.line);
    }
    if (bytes.failed()) {
      error = "the batch input cannot be read";
      return false;
    }
    return true;
  };
  // Names are compared by the file they write, not by their spelling.
  FileIdentities identities;
  std::vector<uint64_t> hashes;
  total = 0;
  if (!pass([&](const std::string& name, long) {
        ++total;
        if (checkNames && !name.empty()) hashes.push_back(NameHash(identities.Of(name)));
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
  std::map<std::string, std::pair<long, std::string>> seen;  // identity -> line, name
  std::string collision;
  if (!pass([&](const std::string& name, long line) {
        if (name.empty() || !collision.empty()) return;
        const std::string identity = identities.Of(name);
        if (shared.count(NameHash(identity)) == 0) return;
        auto [it, fresh] = seen.emplace(identity, std::make_pair(line, name));
        if (!fresh) {
          const std::string& first = it->second.second;
          collision = "lines " + std::to_string(it->second.first) + " and " + std::to_string(line) +
                      " would both write " +
                      (first == name ? name : first + " (also spelled " + name + ")") +
                      "; nothing was written";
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

// One worker a core, but no more than the memory available holds workers
// of the largest labels: a bitmap may take up to kMaxBitmapBytes, and its
// file about as much again.
int DefaultWorkers() {
  int workers = static_cast<int>(std::thread::hardware_concurrency());
  if (workers <= 0) workers = 1;
  long long availableKb = 0;
  if (std::FILE* meminfo = std::fopen("/proc/meminfo", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, meminfo) != nullptr) {
      if (std::sscanf(line, "MemAvailable: %lld kB", &availableKb) == 1) break;
    }
    std::fclose(meminfo);
  }
  if (availableKb > 0) {
    const long long perWorker = 2 * kMaxBitmapBytes / 1024;
    workers = static_cast<int>(std::clamp<long long>(availableKb / perWorker, 1, workers));
  }
  return std::min(workers, kMaxWorkers);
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
  struct stat st;
  if (input == "-" && fstat(STDIN_FILENO, &st) != 0) {
    // A closed standard input is no empty batch.
    result.inputError = true;
    say(std::string("standard input cannot be read: ") + std::strerror(errno));
    return result;
  }
  FilePtr file(input == "-" ? stdin : std::fopen(input.c_str(), "rb"));
  if (!file) {
    result.inputError = true;
    say("the batch " + input + " cannot be read: " + std::strerror(errno));
    return result;
  }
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
        result.inputError = true;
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

  int workers = config.base.jobs > 0 ? config.base.jobs : DefaultWorkers();
  // Lines are handed out, and their outcomes handed back, a chunk at a
  // time: one lock and one wake-up for each chunk rather than each label.
  // Small chunks for few lines, so that every worker gets some.
  const long chunk = std::clamp<long>(total > 0 ? total / (4L * workers) : kMaxChunk, 1, kMaxChunk);
  const long window = 4L * workers * chunk;

  std::mutex mutex;
  std::condition_variable workReady;
  std::condition_variable outcomeReady;
  std::deque<Job> queue;
  std::vector<Outcome> outcomes(static_cast<size_t>(window));
  bool closing = false;
  std::atomic<long> queued{0};  // the queue's length, read without the lock

  auto work = [&] {
    WorkerState state;
    std::vector<Job> jobs;
    std::vector<std::string> whys;
    std::vector<char> unreadable;     // --verify refused the job
    std::vector<std::string> labels;  // a joined job's label
    for (;;) {
      jobs.clear();
      {
        std::unique_lock lock(mutex);
        workReady.wait(lock, [&] { return closing || !queue.empty(); });
        if (queue.empty()) return;
        // A fair share of what waits, so that a short batch still spreads.
        const long take = std::clamp<long>(static_cast<long>(queue.size()) / workers, 1, chunk);
        while (!queue.empty() && static_cast<long>(jobs.size()) < take) {
          jobs.push_back(std::move(queue.front()));
          queue.pop_front();
        }
        queued.store(static_cast<long>(queue.size()), std::memory_order_relaxed);
      }
      whys.resize(jobs.size());
      unreadable.assign(jobs.size(), 0);
      labels.assign(jobs.size(), std::string());
      for (size_t i = 0; i < jobs.size(); ++i) {
        whys[i] = Execute(jobs[i], start, margin, state);
        unreadable[i] = state.unreadable ? 1 : 0;
        if (jobs[i].joined && whys[i].empty()) labels[i] = std::move(state.bytes);
      }
      {
        std::lock_guard lock(mutex);
        for (size_t i = 0; i < jobs.size(); ++i) {
          Outcome& o = outcomes[static_cast<size_t>(jobs[i].seq % window)];
          o.done = true;
          o.ok = whys[i].empty();
          o.line = jobs[i].line;
          o.message = std::move(whys[i]);
          o.unreadable = unreadable[i] != 0;
          o.label = std::move(labels[i]);
        }
      }
      outcomeReady.notify_one();
    }
  };

  std::vector<std::thread> threads;
  WorkerState inlineState;  // one worker: the symbols are made on this thread
  if (workers > 1) {
    for (int i = 0; i < workers; ++i) threads.emplace_back(work);
  }

  // One ZPL job: the labels in line order, written once at the end.
  const bool joined = layout.OneZplJob();
  std::string jobPath;
  std::string zplJob;
  DurableFolders durable;
  OpenFolders openFolders;
  std::unordered_set<std::string> madeFolders;
  std::vector<Job> pending;  // made, not yet handed out
  long submitted = 0;
  long reported = 0;
  bool stop = false;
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
      result.lastLine = done.line;
      wait = false;
      lock.unlock();
      if (done.ok) {
        ++result.written;
        zplJob += done.label;
      } else {
        ++result.failed;
        if (done.unreadable) ++result.unverified;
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

  auto handOut = [&] {
    if (pending.empty()) return;
    const long handed = static_cast<long>(pending.size());
    std::unique_lock lock(mutex);
    while (submitted + static_cast<long>(pending.size()) - reported > window) report(lock, true);
    for (Job& job : pending) {
      job.seq = submitted++;
      queue.push_back(std::move(job));
    }
    pending.clear();
    queued.store(static_cast<long>(queue.size()), std::memory_order_relaxed);
    report(lock, false);
    lock.unlock();
    // As many workers woken as there are shares to take, not all of them
    // for a line or two.
    if (handed >= workers) {
      workReady.notify_all();
    } else {
      for (long i = 0; i < handed; ++i) workReady.notify_one();
    }
  };

  RecordReader reader(*bytes, layout.separator(), layout.FirstLine());
  Record record;
  for (long n = 1; !stop && reader.Next(record); ++n) {
    if (hooks.cancel != nullptr && hooks.cancel->load()) {
      result.cancelled = true;
      break;
    }
    if (record.line < config.startLine) continue;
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
    if (job.error.empty()) {
      // The folders a name needs are made once, as mkdir -p would.
      const std::string folder = FolderPart(job.path);
      if (!folder.empty() && madeFolders.insert(folder).second) {
        std::vector<std::string> created;
        job.error = MakeFolders(folder, created);
        for (const std::string& f : created) say("made the folder " + f);
      }
    }
    if (job.error.empty()) {
      durable.Note(job.path);
      job.folder = openFolders.Of(job.path);
    }
    job.joined = joined;
    if (joined) jobPath = job.path;
    if (workers == 1) {
      std::string why = Execute(job, start, margin, inlineState);
      const bool ok = why.empty();
      finished({true, ok, job.line, why, inlineState.unreadable,
                job.joined && ok ? std::move(inlineState.bytes) : std::string()});
      continue;
    }
    pending.push_back(std::move(job));
    // A full chunk goes out, and so does whatever there is when the
    // workers have run dry.
    if (static_cast<long>(pending.size()) >= chunk || queued.load(std::memory_order_relaxed) == 0) {
      handOut();
    }
  }
  // Lines read but not begun are not begun when the batch stops.
  if (stop || result.cancelled) pending.clear();
  handOut();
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
    result.inputError = true;
    say("the batch input could not be read to its end");
  }
  result.total = total;
  if (joined && result.written > 0) {
    // The labels that were made, in one file for lp -o raw.
    const std::string why = SaveFileContents(jobPath, zplJob);
    if (!why.empty()) {
      say(why);
      ++result.failed;
      result.written = 0;
    }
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

int RunBatchCommand(const CliRequest& request) {
  // Every symbol allocates and frees bitmaps of the same few sizes. By
  // default the C library hands large blocks back to the system at once and
  // maps them afresh, so every symbol would pay for its pages again; keep
  // them in the heap instead.
  mallopt(M_MMAP_THRESHOLD, 64 << 20);
  mallopt(M_TRIM_THRESHOLD, 256 << 20);
  BatchConfig config{request, {}};
  config.allowOutside = request.allowOutside;
  config.startLine = request.startLine;
  ProgressLine bar(!request.quiet && isatty(STDERR_FILENO) != 0);
  BatchHooks hooks;

  // SIGINT and SIGTERM stop the batch between symbols rather than in the
  // middle of one: they are blocked on every thread and taken by a watcher
  // of their own, which stops the handing out of lines. The symbols being
  // made are finished, so no temporary file is left behind, and the batch
  // says how far it came.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  sigset_t previousMask;
  pthread_sigmask(SIG_BLOCK, &stopSignals, &previousMask);
  std::atomic<bool> cancel{false};
  std::atomic<bool> finishing{false};
  std::atomic<int> caught{0};
  std::thread watcher([&] {
    int signal = 0;
    while (sigwait(&stopSignals, &signal) == 0) {
      if (finishing.load()) return;
      caught.store(signal);
      cancel.store(true);
      return;
    }
  });
  hooks.cancel = &cancel;
  hooks.message = [&bar](const std::string& text) {
    bar.Clear();
    std::fprintf(stderr, "quellmark-render: %s\n", text.c_str());
  };
  if (!request.quiet && isatty(STDERR_FILENO) != 0) {
    hooks.progress = [&bar](const BatchProgress& p) { bar.Draw(p); };
  }
  BatchResult result = RunBatch(config, hooks);
  bar.Clear();
  finishing.store(true);
  if (caught.load() == 0) pthread_kill(watcher.native_handle(), SIGTERM);
  watcher.join();
  if (const int signal = caught.load(); signal != 0) {
    // Said whatever --quiet asks: a stopped run is resumed from this line.
    std::fprintf(stderr,
                 "quellmark-render: stopped by %s: %ld written, %ld failed; the last line done "
                 "is %ld (resume with --start-line %ld)\n",
                 signal == SIGINT ? "SIGINT" : "SIGTERM", result.written, result.failed,
                 result.lastLine, result.lastLine + 1);
    pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
    return 128 + signal;
  }
  pthread_sigmask(SIG_SETMASK, &previousMask, nullptr);
  if (!result.started) return result.inputError ? 3 : 1;
  if (!request.quiet) {
    const double rate = result.seconds > 0 ? (result.written + result.failed) / result.seconds : 0;
    std::fprintf(stderr, "quellmark-render: %ld written, %ld failed, in %.2f s (%.0f a second)\n",
                 result.written, result.failed, result.seconds, rate);
  }
  if (result.inputError) return 3;
  if (result.unverified > 0) return static_cast<int>(CliExit::kNotVerified);
  return result.failed == 0 && !result.cancelled ? 0 : 1;
}

}  // namespace qm
