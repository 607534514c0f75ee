// The run's numbers as CSV files (--csv, --trace-csv), written as the run
// goes: each swept gain's rows are delivered before the sweep goes on, so a
// file is complete whenever the run stops, the error stop included.
//
//   --csv=FILE        problem,pass,gain,pole,re,im,magnitude,angle_deg,
//                     damping,natural_frequency: one row per closed-loop pole
//                     of every swept gain, as the listing shows it
//   --trace-csv=FILE  problem,branch,gain,re,im: every vertex of every traced
//                     branch of every problem
//
// RFC 4180: a header row, CRLF line ends, a field quoted when it holds a
// comma, a quote or a line end. Single-precision values are written with
// nine significant digits and double ones with seventeen, enough to read
// back the very values. A file gets its header with its first rows, or at
// the normal stop when it has none; a run that stops with an error before
// any rows leaves the file as it was found (see csv_file.h). A file that
// cannot be written is reported once on the error stream and left; the run
// goes on, and a normal stop then ends with the status of a file asked for
// and not written (3, as for a --png picture).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/csv_file.h"
#include "app/options.h"
#include "dialogue/sweep_recorder.h"
#include "seams/streams.h"

namespace rl::app {

// One record: the fields joined by commas, quoted where needed, with CRLF.
std::string csvRecord(const std::vector<std::string>& fields);
std::string csvNumber(float v);
std::string csvNumber(double v);

// Writes `rows` to a CSV file, its header first when none is written yet. A
// file that cannot be written is reported once on `err` ("rootlocus: WHAT
// file no longer written: ...") and dropped: `out` becomes null and the
// result is false. A null `out` writes nothing.
bool deliverCsvRows(seams::OutputStream*& out, bool& headed, std::string_view header,
                    std::string_view rows, const char* what, seams::OutputStream& err);

class CsvExport : public dialogue::SweepRecorder {
 public:
  // Either stream may be null.
  CsvExport(seams::OutputStream* poles, seams::OutputStream* branches, seams::OutputStream& err);
  void sweptGain(int problem, int pass, float gain,
                 std::span<const problem::PoleRow> poles) override;
  void traced(int problem, const trace::Trace& trace) override;
  // The normal stop: a file without rows gets its header.
  void finish();
  // A file stopped being written.
  bool failed() const { return failed_; }

 private:
  void deliver(seams::OutputStream*& out, bool& headed, std::string_view header,
               std::string_view rows, const char* what);

  seams::OutputStream* poles_;
  seams::OutputStream* branches_;
  seams::OutputStream& err_;
  bool polesHeaded_ = false;
  bool branchesHeaded_ = false;
  bool failed_ = false;
};

// The files the options name, claimed for the export (see csv_file.h).
struct CsvFiles {
  std::vector<std::unique_ptr<CsvFile>> files;
  std::vector<ClaimedFile> claimed;     // the files that have an identity
  std::unique_ptr<CsvExport> exporter;  // null when no CSV option is given
  std::string error;                    // a file that cannot be had
};
CsvFiles openCsvFiles(const Options& options, seams::OutputStream& err);

// The end of the run: at the normal stop (`normalStop`) the headers still
// owed, then every file written out and closed, a failure reported on
// `err`. True when every file is complete.
bool closeCsvFiles(CsvFiles& csv, bool normalStop, seams::OutputStream& err);

// Writes out and closes each file, reporting on `err` each that is not
// complete; true when all are.
bool closeExportFiles(std::vector<std::unique_ptr<CsvFile>>& files, seams::OutputStream& err);

}  // namespace rl::app
