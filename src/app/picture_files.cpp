/*
 * Renders the plot at each key wait and writes one numbered file per requested format.
 * passDescribed stores the pass's figure, and beforeKeyWait turns that figure or the display's
 * recorded drawing into a single picture shared by the SVG, PDF and PNG writers. A failed write is
 * counted and told on the error stream, without stopping the pass.
 */
#include "app/picture_files.h"

#include "app/snapshots.h"
#include "os/picture_file.h"
#include "vector/cairo_render.h"
#include "vector/report_picture.h"
#include "vector/screen_picture.h"
#include "vector/svg_writer.h"

namespace rl::app {

std::string writeDrawnPicture(const std::string& path, const std::string& bytes) {
  if (!bytes.empty()) return host::writePictureFile(path, bytes);
  const std::string missing = vector::cairoMissing();
  // The general text keeps the result from being empty, which would read as success.
  return missing.empty() ? "the picture could not be drawn" : missing;
}

vector::Picture ScreenDrawing::screenPicture() const {
  std::vector<vector::Rgb> palette;
  for (const adapter::Rgb& c : display_.rgbPalette()) palette.push_back({c.r, c.g, c.b});
  return vector::screenPicture(recording_.items(), palette);
}

PictureFiles::PictureFiles(const Options& options, const ScreenPictureSource* screen,
                           seams::OutputStream& err)
    : svg_(options.svgPattern),
      pdf_(options.pdfPattern),
      style_(options.style),
      screen_(screen),
      err_(err) {
  if (options.style == PictureStyle::Report) png_ = options.pngPattern;
}

void PictureFiles::passDescribed(const figure::PlotFigure& figure) {
  // Kept as a copy, because it is needed again at the key wait.
  figure_ = figure;
}

vector::Picture PictureFiles::picture() const {
  if (style_ == PictureStyle::Report) return vector::reportPicture(figure_);
  if (screen_ != nullptr) return screen_->screenPicture();
  return {};
}

void PictureFiles::beforeKeyWait() {
  // Counted before writing, so numbering starts at 1 and the formats of one wait share a number.
  ++waits_;
  const vector::Picture p = picture();
  if (svg_) write(svg_, vector::svgDocument(p));
  if (pdf_) write(pdf_, vector::pdfDocument(p));
  if (png_) write(png_, vector::pngImage(p));
}

void PictureFiles::write(const std::optional<std::string>& pattern, const std::string& bytes) {
  // The pattern must be set; beforeKeyWait tests it before each call.
  const std::string path = snapshotPath(*pattern, waits_);
  const std::string fault = writeDrawnPicture(path, bytes);
  if (fault.empty()) return;
  ++failures_;
  tell("rootlocus: plot not written to " + path + ": " + fault);
}

// The error stream failing as well leaves nothing to tell it with.
void PictureFiles::tell(const std::string& line) noexcept {
  try {
    err_.write(line + "\n");
    err_.flush();
  } catch (...) {
  }
}

std::unique_ptr<PictureFiles> pictureFilesFor(const Options& options,
                                              const ScreenPictureSource* screen,
                                              seams::OutputStream& err) {
  // Has to agree with the constructor: --png alone in the screen style gives no object.
  const bool reportPng = options.style == PictureStyle::Report && options.pngPattern;
  if (!options.svgPattern && !options.pdfPattern && !reportPng) return nullptr;
  return std::make_unique<PictureFiles>(options, screen, err);
}

}  // namespace rl::app
