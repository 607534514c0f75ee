// PNG snapshots of the plot: one picture of the emulated display each time a
// plot pass is about to wait for its key.
//
//   --png=PATTERN   each "%d" in PATTERN becomes the number of the wait in
//                   the run (1, 2, ...); every other character, "%" included,
//                   is taken as it stands. Without "%d" each snapshot
//                   overwrites the last.
//   default         "rootlocus-%d.png" in the current folder, announced in
//                   one line on standard error per picture.
//   --png-native    the mode's own pixels instead of 1280x960.
//
// A snapshot that cannot be written is reported on the error stream and the
// run goes on; a run whose --png pictures were not all written ends with
// kPictureNotWrittenStatus instead of 0. A picture goes to a temporary file
// in the target's folder first and replaces the target only when complete;
// a target that is not a regular file is refused and left alone.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "adapter/display_adapter.h"
#include "app/options.h"
#include "dialogue/dialogue.h"
#include "seams/streams.h"

namespace rl::app {

inline constexpr std::string_view kDefaultSnapshotPattern = "rootlocus-%d.png";
// The exit status of a run that ended normally but missed an asked-for picture.
inline constexpr int kPictureNotWrittenStatus = 3;

// The file name of wait number n under the pattern.
std::string snapshotPath(std::string_view pattern, int n);

class SnapshotObserver : public dialogue::PlotPassObserver {
 public:
  // No pattern: the default pattern. announce: one line on err per picture.
  SnapshotObserver(const adapter::DisplayAdapter& display, std::optional<std::string> pattern,
                   bool native, bool announce, seams::OutputStream& err);

  void beforeKeyWait() override;

  int waits() const { return waits_; }
  // Pictures that could not be written.
  int failures() const { return failures_; }

 private:
  void tell(const std::string& line) noexcept;

  const adapter::DisplayAdapter& display_;
  std::string pattern_;
  bool native_;
  bool announce_;
  seams::OutputStream& err_;
  int waits_ = 0;
  int failures_ = 0;
};

// The exit status of a run that ended with `status`: a normal end becomes
// kPictureNotWrittenStatus when pictures were asked for with --png and one
// or more could not be written, or when otherFailures (the picture files of
// picture_files.h that could not be written) is above 0.
int statusAfterPictures(int status, const Options& options, const SnapshotObserver* snapshots,
                        int otherFailures = 0);

// The snapshots the options ask for: --png in the screen style, or the
// default when the display is left to choose (--display=auto), no live view
// exists and no --svg or --pdf pictures are asked for. Null when no
// snapshots are wanted.
std::unique_ptr<SnapshotObserver> snapshotsFor(const Options& options, bool liveView,
                                               const adapter::DisplayAdapter& display,
                                               seams::OutputStream& err);

}  // namespace rl::app
