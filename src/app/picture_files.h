// Picture files of the plot in vector form and in the report style: at
// each key wait,
//
//   --svg=PATTERN   an SVG document,
//   --pdf=PATTERN   a PDF document,
//   --png=PATTERN   with --style=report, a PNG drawn from the same picture
//                   (in the screen style --png stays the display's
//                   snapshot, see snapshots.h),
//
// each PATTERN numbered as for --png ("%d" is the wait number). The screen
// style draws what the display shows, from the drawing the plot layer
// records; the report style lays the pass's figure out afresh. A file that
// cannot be written is reported on the error stream, the run goes on and
// ends with kPictureNotWrittenStatus; every file is replaced whole or not
// at all (os/picture_file.h).
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "adapter/display_adapter.h"
#include "app/options.h"
#include "dialogue/dialogue.h"
#include "draw/recording.h"
#include "figure/plot_figure.h"
#include "seams/streams.h"
#include "vector/picture.h"

namespace rl::app {

// Writes a drawn picture's document to path; "" when it is written, else
// why not. An empty document is one that could not be drawn (cairo missing
// for a PDF or PNG).
std::string writeDrawnPicture(const std::string& path, const std::string& bytes);

// Where the screen style's picture comes from: what the display shows now.
class ScreenPictureSource {
 public:
  virtual ~ScreenPictureSource() = default;
  virtual vector::Picture screenPicture() const = 0;
};

// The screen style's source in a run: a recording of the drawing
// description (added to the plotting layer's canvas), shown in the
// display's colours of the moment.
class ScreenDrawing : public ScreenPictureSource {
 public:
  explicit ScreenDrawing(const adapter::DisplayAdapter& display) : display_(display) {}
  // The back-end to hand the plot's primitives to.
  draw::Canvas& canvas() { return recording_; }
  vector::Picture screenPicture() const override;

 private:
  const adapter::DisplayAdapter& display_;
  draw::Recording recording_;
};

class PictureFiles : public dialogue::PlotPassObserver {
 public:
  // screen may be null when the style is the report's.
  PictureFiles(const Options& options, const ScreenPictureSource* screen, seams::OutputStream& err);

  void passDescribed(const figure::PlotFigure& figure) override;
  void beforeKeyWait() override;

  // The report style needs the figure of every pass.
  bool wantsFigures() const { return style_ == PictureStyle::Report; }
  int failures() const { return failures_; }

 private:
  vector::Picture picture() const;
  void write(const std::optional<std::string>& pattern, const std::string& bytes);
  void tell(const std::string& line) noexcept;

  std::optional<std::string> png_, svg_, pdf_;
  PictureStyle style_;
  const ScreenPictureSource* screen_;
  seams::OutputStream& err_;
  figure::PlotFigure figure_;
  int waits_ = 0;
  int failures_ = 0;
};

// The picture files the options ask for; null when none are.
std::unique_ptr<PictureFiles> pictureFilesFor(const Options& options,
                                              const ScreenPictureSource* screen,
                                              seams::OutputStream& err);

}  // namespace rl::app
