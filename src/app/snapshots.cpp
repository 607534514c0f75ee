/*
 * Numbers the waits for a key, saves the emulated display as a PNG at each, and folds failed
 * pictures into the exit status. snapshotsFor decides at start-up whether a run has an observer at
 * all; its beforeKeyWait then does the saving and counting, and statusAfterPictures reads the
 * count once the dialogue has ended. The observer keeps references to the display and the error
 * stream, so both must outlive it.
 */
#include "app/snapshots.h"

#include <utility>

#include "presenting/png_snapshot.h"
#include "textio/visible_text.h"

namespace rl::app {

std::string snapshotPath(std::string_view pattern, int n) {
  std::string path;
  // Every "%d" is replaced, so "a%d-%d.png" with n = 3 gives "a3-3.png". A "%" at the very end
  // fails the bounds test and is copied.
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] == 'd') {
      path += std::to_string(n);
      ++i;
    } else {
      path += pattern[i];
    }
  }
  return path;
}

SnapshotObserver::SnapshotObserver(const adapter::DisplayAdapter& display,
                                   std::optional<std::string> pattern, bool native, bool announce,
                                   seams::OutputStream& err)
    : display_(display),
      pattern_(pattern ? std::move(*pattern) : std::string(kDefaultSnapshotPattern)),
      native_(native),
      announce_(announce),
      err_(err) {}

void SnapshotObserver::beforeKeyWait() {
  // Counted before the save and whatever its result, so a failed picture leaves a gap in the
  // numbers.
  ++waits_;
  const std::string path = snapshotPath(pattern_, waits_);
  host::SnapshotOptions options;
  options.nativePixels = native_;
  const std::string fault = host::savePngSnapshot(display_, path, options);
  if (!fault.empty()) {
    ++failures_;
    tell("rootlocus: plot not written to " + path + ": " + fault);
  } else if (announce_) {
    tell("rootlocus: plot written to " + path);
  }
}

// The error stream failing as well leaves nothing to tell it with. The
// line names a file: its control characters are shown as escapes.
void SnapshotObserver::tell(const std::string& line) noexcept {
  try {
    err_.write(textio::visibleText(line) + "\n");
    err_.flush();
  } catch (...) {
  }
}

int statusAfterPictures(int status, const Options& options, const SnapshotObserver* snapshots,
                        int otherFailures) {
  // An error status is kept; only a normal end can turn into a missed picture.
  if (status != 0) return status;
  // Failures of the default pictures leave the status alone, since no --png pattern is set then.
  if (options.pngPattern && snapshots && snapshots->failures() > 0) return kPictureNotWrittenStatus;
  if (otherFailures > 0) return kPictureNotWrittenStatus;
  return status;
}

std::unique_ptr<SnapshotObserver> snapshotsFor(const Options& options, bool liveView,
                                               const adapter::DisplayAdapter& display,
                                               seams::OutputStream& err) {
  // A report-style PNG is drawn with the vector pictures (picture_files.h).
  if (options.pngPattern && options.style == PictureStyle::Report) return nullptr;
  if (options.pngPattern)
    return std::make_unique<SnapshotObserver>(display, options.pngPattern, options.pngNative, false,
                                              err);
  // Pictures asked for as SVG or PDF take the place of the default PNGs.
  if (options.svgPattern || options.pdfPattern) return nullptr;
  if (options.display == DisplayChoice::Auto && !liveView)
    return std::make_unique<SnapshotObserver>(display, std::nullopt, options.pngNative, true, err);
  return nullptr;
}

}  // namespace rl::app
