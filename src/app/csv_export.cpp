#include "app/csv_export.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "os/fd_output.h"

namespace rl::app {
namespace {

constexpr std::string_view kPoleHeader =
    "problem,pass,gain,pole,re,im,magnitude,angle_deg,damping,natural_frequency\r\n";
constexpr std::string_view kBranchHeader = "problem,branch,gain,re,im\r\n";

// A file descriptor the export owns, closed after its last bytes.
class OwnedFile : public seams::OutputStream {
 public:
  explicit OwnedFile(int fd) : fd_(fd), out_(fd) {}
  ~OwnedFile() override {
    try {
      out_.flush();
    } catch (...) {
    }
    ::close(fd_);
  }
  void write(std::string_view bytes) override { out_.write(bytes); }
  void flush() override { out_.flush(); }

 private:
  int fd_;
  host::FdOutput out_;
};

std::string formatted(const char* format, double v) {
  char text[40];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

bool needsQuotes(std::string_view f) {
  return f.find_first_of(",\"\r\n") != std::string_view::npos;
}

std::string quoted(std::string_view f) {
  std::string q = "\"";
  for (char c : f) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

// Opens `path` for the export: created, or emptied when it exists.
std::unique_ptr<seams::OutputStream> openForExport(const std::string& path, std::string& error,
                                                   const char* option) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    error = std::string("cannot open ") + option + " file '" + path + "': " + std::strerror(errno);
    return nullptr;
  }
  return std::make_unique<OwnedFile>(fd);
}

}  // namespace

std::string csvRecord(const std::vector<std::string>& fields) {
  std::string r;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) r += ',';
    r += needsQuotes(fields[i]) ? quoted(fields[i]) : fields[i];
  }
  return r + "\r\n";
}

std::string csvNumber(float v) {
  return formatted("%.9g", static_cast<double>(v));
}

std::string csvNumber(double v) {
  return formatted("%.17g", v);
}

CsvExport::CsvExport(seams::OutputStream* poles, seams::OutputStream* branches,
                     seams::OutputStream& err)
    : poles_(poles), branches_(branches), err_(err) {
  deliver(poles_, kPoleHeader, "--csv");
  deliver(branches_, kBranchHeader, "--trace-csv");
}

void CsvExport::sweptGain(int problem, int pass, float gain,
                          std::span<const problem::PoleRow> poles) {
  if (poles_ == nullptr) return;
  std::string rows;
  for (std::size_t i = 0; i < poles.size(); ++i) {
    const problem::PoleRow& p = poles[i];
    rows +=
        csvRecord({std::to_string(problem), std::to_string(pass), csvNumber(gain),
                   std::to_string(i + 1), csvNumber(p.re), csvNumber(p.im), csvNumber(p.magnitude),
                   csvNumber(p.angleDeg), csvNumber(p.damping), csvNumber(p.naturalFrequency)});
  }
  deliver(poles_, rows, "--csv");
}

void CsvExport::traced(int problem, const trace::Trace& trace) {
  if (branches_ == nullptr) return;
  std::string rows;
  for (std::size_t b = 0; b < trace.branches.size(); ++b)
    for (const trace::Vertex& v : trace.branches[b])
      rows += csvRecord({std::to_string(problem), std::to_string(b + 1), csvNumber(v.gain),
                         csvNumber(v.s.real()), csvNumber(v.s.imag())});
  deliver(branches_, rows, "--trace-csv");
}

void CsvExport::deliver(seams::OutputStream*& out, std::string_view bytes, const char* what) {
  if (out == nullptr) return;
  try {
    out->write(bytes);
    out->flush();
  } catch (const seams::StreamFailure& f) {
    out = nullptr;
    try {
      err_.write(std::string("rootlocus: ") + what + " file no longer written: " + f.what() + "\n");
      err_.flush();
    } catch (...) {
    }
  }
}

CsvFiles openCsvFiles(const Options& options, seams::OutputStream& err) {
  CsvFiles c;
  if (!options.csv && !options.traceCsv) return c;
  seams::OutputStream* poles = nullptr;
  seams::OutputStream* branches = nullptr;
  if (options.csv) {
    c.files.push_back(openForExport(*options.csv, c.error, "--csv"));
    if (!c.files.back()) return c;
    poles = c.files.back().get();
  }
  if (options.traceCsv) {
    c.files.push_back(openForExport(*options.traceCsv, c.error, "--trace-csv"));
    if (!c.files.back()) return c;
    branches = c.files.back().get();
  }
  c.exporter = std::make_unique<CsvExport>(poles, branches, err);
  return c;
}

}  // namespace rl::app
