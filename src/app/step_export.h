// The closed loop's step responses of a run (--step-at, and each gain picked
// on the plot), written as they are computed:
//
//   --step-csv=FILE      gain,time,response: every sample of every response
//   --step-figures=FILE  gain,final_value,overshoot_percent,peak_time,
//                        rise_time,settling_time,stability: one row per
//                        response, a figure that does not exist left empty
//   --step-png=PATTERN   a picture of each response; "%d" becomes its number
//                        in the run (1, 2, ...), as --png numbers its waits
//   --step-svg=PATTERN   the same picture as an SVG document, its text as text
//   --step-pdf=PATTERN   and as a PDF document, numbered alike
//
// In the screen's style (the default) the SVG and PDF are drawn from a
// recording of the screen picture's drawing; with --style=report the PNG,
// SVG and PDF are the report style's picture of the response instead. The
// window's and the terminal's step view are the screen picture either way.
// Every picture is replaced whole or not at all (os/picture_file.h).
//
// CSV as csv_export.h writes it: a header row (with the first rows, or at the
// normal stop when there are none), CRLF, doubles in %.17g; the files are
// claimed like the --csv files (csv_file.h). A file that cannot be written
// is reported once and left, a picture that cannot be written is reported
// and counted; either way a normal end then has the status of a picture not
// written.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "adapter/display_adapter.h"
#include "app/csv_file.h"
#include "app/options.h"
#include "draw/recording.h"
#include "dialogue/loop_recorder.h"
#include "response/step_response.h"
#include "vector/picture.h"
#include "seams/streams.h"

namespace rl::app {

// The records of one response in each file, without the headers.
std::string stepSampleRows(const response::StepResponse& r);
std::string stepFigureRow(const response::StepResponse& r);

class StepExport : public dialogue::LoopRecorder {
 public:
  // Either stream may be null; no pattern: no pictures.
  StepExport(std::vector<double> gains, seams::OutputStream* samples, seams::OutputStream* figures,
             std::optional<std::string> pngPattern, seams::OutputStream& err);

  // Computes the responses at the --step-at gains.
  void loopEntered(int number, const problem::Problem& problem) override;

  // The response at a picked gain, recorded like the others (a pick of the
  // gain just recorded is not recorded twice); null before any problem.
  const response::StepResponse* picked(double gain);

  // The picture of the last response computed (text mode before any).
  const adapter::DisplayAdapter& picture() const { return picture_; }

  // The vector pictures to write of each response as well (no pattern:
  // none).
  void writeVectors(std::optional<std::string> svgPattern,
                    std::optional<std::string> pdfPattern);
  // The look of the picture files.
  void pictureStyle(PictureStyle style) { style_ = style; }

  int pictureFailures() const { return pictureFailures_; }
  // The normal stop: a file without rows gets its header.
  void finish();
  // A file stopped being written.
  bool failed() const { return failed_; }

 private:
  void respond(double gain);
  void deliver(seams::OutputStream*& out, bool& headed, std::string_view header,
               const std::string& rows, const char* what);
  void savePictures();
  vector::Picture vectorPicture() const;
  void writePicture(const std::string& path, const std::string& bytes);
  void tellUnwritten(const std::string& path, const std::string& fault);

  std::vector<double> gains_;
  seams::OutputStream* samples_;
  seams::OutputStream* figures_;
  std::optional<std::string> pngPattern_;
  std::optional<std::string> svgPattern_;
  std::optional<std::string> pdfPattern_;
  PictureStyle style_ = PictureStyle::Screen;
  seams::OutputStream& err_;
  std::optional<problem::Problem> problem_;
  std::optional<response::StepResponse> last_;
  adapter::DisplayAdapter picture_;
  draw::Recording drawing_;  // of picture_, when a vector picture is asked for
  int pictures_ = 0;
  int pictureFailures_ = 0;
  bool samplesHeaded_ = false;
  bool figuresHeaded_ = false;
  bool failed_ = false;
};

// The step files the options name, opened for the export, and the export;
// no export when no step option is given.
struct StepFiles {
  std::vector<std::unique_ptr<CsvFile>> files;
  std::unique_ptr<StepExport> exporter;
  std::string error;  // a file that cannot be had
};
// `live`: a view shows picked responses, so the export is made even
// without a step option. `claimed`: the files other export options hold,
// which the step files may not be; the step files are added to it.
StepFiles openStepFiles(const Options& options, bool live, std::vector<ClaimedFile>& claimed,
                        seams::OutputStream& err);

// The end of the run, as closeCsvFiles: true when every step file and
// every picture was written.
bool closeStepFiles(StepFiles& steps, bool normalStop, seams::OutputStream& err);

}  // namespace rl::app
