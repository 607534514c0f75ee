/*
 * Computes closed-loop step responses and sends each one to the CSV streams, to an emulated
 * display of its own and to the picture files asked for. Gains fixed in advance (loopEntered) and
 * picked gains both pass through respond, which replaces last_, and the picture methods read that
 * together with problem_ and the drawing just made. openStepFiles sets patterns and style before
 * any response is computed. The exporter holds plain pointers to streams owned by StepFiles, so
 * closeStepFiles lets it finish before the files are closed.
 */
#include "app/step_export.h"

#include <utility>

#include "app/csv_export.h"
#include "app/picture_files.h"
#include "app/snapshots.h"
#include "draw/fanout.h"
#include "figure/open_loop_text.h"
#include "plot/display_canvas.h"
#include "presenting/png_snapshot.h"
#include "problem/roots.h"
#include "response/closed_loop_transfer.h"
#include "stepview/step_figure.h"
#include "stepview/step_picture.h"
#include "vector/cairo_render.h"
#include "vector/report_step_picture.h"
#include "vector/screen_picture.h"
#include "vector/svg_writer.h"

namespace rl::app {
namespace {

constexpr std::string_view kSampleHeader = "gain,time,response\r\n";
constexpr std::string_view kFigureHeader =
    "gain,final_value,overshoot_percent,peak_time,rise_time,settling_time,stability\r\n";

// A missing figure becomes an empty field, which keeps it distinct from a figure of zero.
std::string field(const std::optional<double>& v) { return v ? csvNumber(*v) : std::string(); }

// "G(s) = 10 / (s^2 + s), H(s) = 1": the loop a step picture's caption names.
std::string loopText(const problem::Problem& p) {
  using problem::coefficientsOf;
  return figure::transferText("G(s)", coefficientsOf(p.gNum), coefficientsOf(p.gDen)) + ", " +
         figure::transferText("H(s)", coefficientsOf(p.hNum), coefficientsOf(p.hDen));
}

}  // namespace

std::string stepSampleRows(const response::StepResponse& r) {
  std::string rows;
  const std::string gain = csvNumber(r.gain);
  // The loop is bounded by the values, so the response must hold at least as many times.
  for (std::size_t k = 0; k < r.value.size(); ++k)
    rows += csvRecord({gain, csvNumber(r.time[k]), csvNumber(r.value[k])});
  return rows;
}

std::string stepFigureRow(const response::StepResponse& r) {
  response::StepFigures none;
  // Without figures the placeholder gives the reference something to bind to. The final value goes
  // through its own optional, so that the placeholder's number is not written as a result; the row
  // still has its gain and stability word.
  const response::StepFigures& f = r.figures ? *r.figures : none;
  const std::optional<double> final =
      r.figures ? std::optional<double>(f.finalValue) : std::nullopt;
  return csvRecord({csvNumber(r.gain), field(final), field(f.overshootPercent),
                    field(f.peakTime), field(f.riseTime), field(f.settlingTime),
                    response::stabilityWord(r)});
}

StepExport::StepExport(std::vector<double> gains, seams::OutputStream* samples,
                       seams::OutputStream* figures, std::optional<std::string> pngPattern,
                       seams::OutputStream& err)
    : gains_(std::move(gains)),
      samples_(samples),
      figures_(figures),
      pngPattern_(std::move(pngPattern)),
      err_(err) {}

// Must run while the streams are still open. A file that already has its header is left as it is.
void StepExport::finish() {
  if (!samplesHeaded_) deliver(samples_, samplesHeaded_, kSampleHeader, {}, "--step-csv");
  if (!figuresHeaded_) deliver(figures_, figuresHeaded_, kFigureHeader, {}, "--step-figures");
}

void StepExport::loopEntered(int, const problem::Problem& problem) {
  problem_ = problem;
  // picked compares gains alone, so a response kept from the previous loop would be taken for one
  // of the new loop at the same gain.
  last_.reset();
  for (double gain : gains_) respond(gain);
}

const response::StepResponse* StepExport::picked(double gain) {
  if (!problem_) return nullptr;
  // Only the latest response is remembered and the comparison is exact: picking 2, 5 and 2 again
  // records three responses. The returned pointer refers to last_, whose contents the next
  // response replaces.
  if (!last_ || last_->gain != gain) respond(gain);
  return &*last_;
}

// Needs problem_ to be set, which both callers see to. last_ is assigned first because the rows,
// the drawing and the saved pictures are all taken from it.
void StepExport::respond(double gain) {
  last_ = response::stepResponse(*problem_, gain);
  deliver(samples_, samplesHeaded_, kSampleHeader, stepSampleRows(*last_), "--step-csv");
  deliver(figures_, figuresHeaded_, kFigureHeader, stepFigureRow(*last_), "--step-figures");
  // The screen style's vector pictures are drawn from a recording of the
  // screen picture's drawing.
  const bool vectors = (svgPattern_ || pdfPattern_) && style_ == PictureStyle::Screen;
  // Drawn even when no picture file is asked for, because picture() hands this display to others.
  plot::DisplayCanvas screen(picture_);
  draw::Fanout canvas;
  canvas.add(&screen);
  canvas.add(vectors ? &drawing_ : nullptr);
  stepview::drawStepResponse(*last_, canvas);
  if (pngPattern_ || svgPattern_ || pdfPattern_) savePictures();
}

// Has to come before the first response: respond records the drawing only when a vector pattern is
// already set.
void StepExport::writeVectors(std::optional<std::string> svgPattern,
                              std::optional<std::string> pdfPattern) {
  svgPattern_ = std::move(svgPattern);
  pdfPattern_ = std::move(pdfPattern);
}

void StepExport::savePictures() {
  // Raised once per response, before any file is written, so the PNG, SVG and PDF of one response
  // share a number and a failed write does not shift later ones.
  ++pictures_;
  const bool report = style_ == PictureStyle::Report;
  if (pngPattern_ && !report) {
    const std::string path = snapshotPath(*pngPattern_, pictures_);
    tellUnwritten(path, host::savePngSnapshot(picture_, path));
  }
  // With only a screen-style PNG wanted the work is done, and no vector picture is built.
  if (!svgPattern_ && !pdfPattern_ && !(report && pngPattern_)) return;
  const vector::Picture p = vectorPicture();
  // In the report style the PNG is made from the same vector picture as the SVG and PDF.
  if (report && pngPattern_)
    writePicture(snapshotPath(*pngPattern_, pictures_), vector::pngImage(p));
  if (svgPattern_) writePicture(snapshotPath(*svgPattern_, pictures_), vector::svgDocument(p));
  if (pdfPattern_) writePicture(snapshotPath(*pdfPattern_, pictures_), vector::pdfDocument(p));
}

// The report style is built from the response and the loop's coefficients, the screen style from
// the recorded drawing. Either way it describes the latest response, so it must be called after
// the drawing and before the next response.
vector::Picture StepExport::vectorPicture() const {
  if (style_ == PictureStyle::Report) {
    return vector::reportStepPicture(stepview::stepFigureOf(*last_, loopText(*problem_)));
  }
  std::vector<vector::Rgb> palette;
  // The palette is read after the drawing, in the display's own order, and converted to the vector
  // code's colour type.
  for (const adapter::Rgb& c : picture_.rgbPalette()) palette.push_back({c.r, c.g, c.b});
  return vector::screenPicture(drawing_.items(), palette);
}

void StepExport::writePicture(const std::string& path, const std::string& bytes) {
  tellUnwritten(path, writeDrawnPicture(path, bytes));
}

// An empty fault means the picture was written. The failure is counted before the message is
// tried, so it still reaches the exit status when the error stream fails too.
void StepExport::tellUnwritten(const std::string& path, const std::string& fault) {
  if (fault.empty()) return;
  ++pictureFailures_;
  try {
    err_.write("rootlocus: step response not written to " + path + ": " + fault + "\n");
    err_.flush();
  } catch (...) {
  }
}

// The stream pointer and the header flag are the members themselves, passed by reference, so a
// change made while writing holds for later responses. failed_ is set and not cleared again, so a
// later success does not hide a lost row.
void StepExport::deliver(seams::OutputStream*& out, bool& headed, std::string_view header,
                         const std::string& rows, const char* what) {
  if (!deliverCsvRows(out, headed, header, rows, what, err_)) failed_ = true;
}

StepFiles openStepFiles(const Options& options, bool live, std::vector<ClaimedFile>& claimed,
                        seams::OutputStream& err) {
  StepFiles s;
  const bool asked = !options.stepGains.empty() || options.stepCsv || options.stepFigures ||
                     options.stepPng || options.stepSvg || options.stepPdf;
  // The exporter stays null here, and callers have to allow for that.
  if (!asked && !live) return s;
  seams::OutputStream* streams[2] = {nullptr, nullptr};
  const std::optional<std::string>* names[2] = {&options.stepCsv, &options.stepFigures};
  const char* optionNames[2] = {"--step-csv", "--step-figures"};
  for (int i = 0; i < 2; ++i) {
    if (!*names[i]) continue;
    auto file = CsvFile::open(**names[i], optionNames[i], claimed, s.error);
    // Returns without an exporter; the caller tells this case from the one above by the error
    // text.
    if (!file) return s;
    // Claimed at once, so that --step-figures is checked against the file --step-csv has just
    // taken.
    if (file->identity()) claimed.push_back({*file->identity(), optionNames[i]});
    // The pointer stays good when the owner moves into the vector, and when the vector itself is
    // moved, since the file object stays where it is.
    streams[i] = file.get();
    s.files.push_back(std::move(file));
  }
  s.exporter = std::make_unique<StepExport>(options.stepGains, streams[0], streams[1],
                                            options.stepPng, err);
  s.exporter->writeVectors(options.stepSvg, options.stepPdf);
  s.exporter->pictureStyle(options.style);
  return s;
}

bool closeStepFiles(StepFiles& steps, bool normalStop, seams::OutputStream& err) {
  bool whole = true;
  if (steps.exporter) {
    // Comes before the failure test because writing a missing header can itself fail. After an
    // error stop a file without rows gets no header.
    if (normalStop) steps.exporter->finish();
    whole = !steps.exporter->failed() && steps.exporter->pictureFailures() == 0;
  }
  // The closing stands to the left of && so that the files are closed even when something has
  // already failed.
  return closeExportFiles(steps.files, err) && whole;
}

}  // namespace rl::app
