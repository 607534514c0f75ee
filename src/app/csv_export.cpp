/*
 * Turns sweep results and traced branches into CSV text and sees the files through from opening to
 * closing. The exporter builds all rows of one call in a string and passes them to deliverCsvRows,
 * which adds the header if it is still owed and flushes. A write failure nulls the exporter's
 * stream pointer, so later calls for that file do nothing, and sets a flag that closeCsvFiles
 * reads. The exporter points into the files held by CsvFiles, so it must not write once they are
 * closed.
 */
#include "app/csv_export.h"

#include <cstdio>

namespace rl::app {
namespace {

constexpr std::string_view kPoleHeader =
    "problem,pass,gain,pole,re,im,magnitude,angle_deg,damping,natural_frequency\r\n";
constexpr std::string_view kBranchHeader = "problem,branch,gain,re,im\r\n";

std::string formatted(const char* format, double v) {
  // The longest result of "%.17g" has 24 characters, as in -1.7976931348623157e+308, so 40 leaves
  // room to spare.
  char text[40];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

bool needsQuotes(std::string_view f) {
  return f.find_first_of(",\"\r\n") != std::string_view::npos;
}

// An inner quote is doubled: a"b becomes "a""b" with the outer quotes.
std::string quoted(std::string_view f) {
  std::string q = "\"";
  for (char c : f) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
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
    : poles_(poles), branches_(branches), err_(err) {}

void CsvExport::sweptGain(int problem, int pass, float gain,
                          std::span<const problem::PoleRow> poles) {
  if (poles_ == nullptr) return;
  std::string rows;
  for (std::size_t i = 0; i < poles.size(); ++i) {
    const problem::PoleRow& p = poles[i];
    if (!p.found) {
      // A root the finder did not find is no pole: its number fields stay empty.
      rows += csvRecord({std::to_string(problem), std::to_string(pass), csvNumber(gain),
                         std::to_string(i + 1), "", "", "", "", "", ""});
      continue;
    }
    rows +=
        csvRecord({std::to_string(problem), std::to_string(pass), csvNumber(gain),
                   std::to_string(i + 1), csvNumber(p.re), csvNumber(p.im), csvNumber(p.magnitude),
                   csvNumber(p.angleDeg), csvNumber(p.damping), csvNumber(p.naturalFrequency)});
  }
  deliver(poles_, polesHeaded_, kPoleHeader, rows, "--csv");
}

void CsvExport::traced(int problem, const trace::Trace& trace) {
  if (branches_ == nullptr) return;
  std::string rows;
  for (std::size_t b = 0; b < trace.branches.size(); ++b)
    for (const trace::Vertex& v : trace.branches[b])
      rows += csvRecord({std::to_string(problem), std::to_string(b + 1), csvNumber(v.gain),
                         csvNumber(v.s.real()), csvNumber(v.s.imag())});
  deliver(branches_, branchesHeaded_, kBranchHeader, rows, "--trace-csv");
}

void CsvExport::finish() {
  // A null stream passes through deliverCsvRows untouched, so a file not asked for, or dropped
  // before its header, needs no check here.
  if (!polesHeaded_) deliver(poles_, polesHeaded_, kPoleHeader, {}, "--csv");
  if (!branchesHeaded_) deliver(branches_, branchesHeaded_, kBranchHeader, {}, "--trace-csv");
}

bool deliverCsvRows(seams::OutputStream*& out, bool& headed, std::string_view header,
                    std::string_view rows, const char* what, seams::OutputStream& err) {
  if (out == nullptr) return true;
  try {
    if (!headed) out->write(header);
    // Set only after the header write returns, and before the rows, so a failure in the rows
    // cannot lead to a second header.
    headed = true;
    out->write(rows);
    out->flush();
    return true;
  } catch (const seams::StreamFailure& f) {
    // `out` refers to the caller's own pointer; clearing it before the report means the file stays
    // dropped even if writing to `err` throws.
    out = nullptr;
    try {
      err.write(std::string("rootlocus: ") + what + " file no longer written: " + f.what() + "\n");
      err.flush();
    } catch (...) {
    }
    return false;
  }
}

void CsvExport::deliver(seams::OutputStream*& out, bool& headed, std::string_view header,
                        std::string_view rows, const char* what) {
  if (!deliverCsvRows(out, headed, header, rows, what, err_)) failed_ = true;
}

CsvFiles openCsvFiles(const Options& options, seams::OutputStream& err) {
  CsvFiles c;
  if (!options.csv && !options.traceCsv) return c;
  seams::OutputStream* streams[2] = {nullptr, nullptr};
  const std::optional<std::string>* names[2] = {&options.csv, &options.traceCsv};
  const char* optionNames[2] = {"--csv", "--trace-csv"};
  for (int i = 0; i < 2; ++i) {
    if (!*names[i]) continue;
    auto file = CsvFile::open(**names[i], optionNames[i], c.claimed, c.error);
    // The exporter is still null here and `error` holds the reason; a file opened in the first
    // round stays owned by c.files.
    if (!file) return c;
    if (file->identity()) c.claimed.push_back({*file->identity(), optionNames[i]});
    // Taken before the move; the CsvFile itself stays where it is on the heap, so the pointer
    // outlives both the move and the return of c.
    streams[i] = file.get();
    c.files.push_back(std::move(file));
  }
  c.exporter = std::make_unique<CsvExport>(streams[0], streams[1], err);
  return c;
}

bool closeCsvFiles(CsvFiles& csv, bool normalStop, seams::OutputStream& err) {
  if (csv.exporter && normalStop) csv.exporter->finish();
  // Read after finish(), which can itself fail while writing a header.
  const bool whole = !(csv.exporter && csv.exporter->failed());
  // The closing call stands left of && so that the files are closed even when `whole` is already
  // false.
  return closeExportFiles(csv.files, err) && whole;
}

bool closeExportFiles(std::vector<std::unique_ptr<CsvFile>>& files, seams::OutputStream& err) {
  bool whole = true;
  for (auto& file : files) {
    const std::string fault = file->close();
    if (fault.empty()) continue;
    whole = false;
    try {
      err.write(std::string("rootlocus: ") + file->option() +
                " file not written completely: " + fault + "\n");
      err.flush();
    } catch (...) {
    }
  }
  return whole;
}

}  // namespace rl::app
