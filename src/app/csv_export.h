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
// back the very values. A file that cannot be written is reported once on
// the error stream and left; the run goes on.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/options.h"
#include "dialogue/sweep_recorder.h"
#include "seams/streams.h"

namespace rl::app {

// One record: the fields joined by commas, quoted where needed, with CRLF.
std::string csvRecord(const std::vector<std::string>& fields);
std::string csvNumber(float v);
std::string csvNumber(double v);

class CsvExport : public dialogue::SweepRecorder {
 public:
  // Either stream may be null; each gets its header at once.
  CsvExport(seams::OutputStream* poles, seams::OutputStream* branches, seams::OutputStream& err);
  void sweptGain(int problem, int pass, float gain,
                 std::span<const problem::PoleRow> poles) override;
  void traced(int problem, const trace::Trace& trace) override;

 private:
  void deliver(seams::OutputStream*& out, std::string_view bytes, const char* what);

  seams::OutputStream* poles_;
  seams::OutputStream* branches_;
  seams::OutputStream& err_;
};

// The files the options name, opened (created or emptied) for the export.
struct CsvFiles {
  std::vector<std::unique_ptr<seams::OutputStream>> files;
  std::unique_ptr<CsvExport> exporter;  // null when no CSV option is given
  std::string error;                    // a file that cannot be opened
};
CsvFiles openCsvFiles(const Options& options, seams::OutputStream& err);

}  // namespace rl::app
