// A snapshot of the emulated graphics screen as an indexed-colour PNG whose
// palette is the colours the mode shows. By default the picture is stretched
// (nearest neighbour, every screen pixel a crisp block) to the 4:3 screen a
// person saw, 1280x960; on request it keeps the mode's own pixels.
#pragma once

#include <span>
#include <string>

#include "adapter/display_adapter.h"

namespace rl::host {

struct SnapshotOptions {
  bool nativePixels = false;  // one PNG pixel per screen pixel
  int width = 1280;           // picture size when not native
  int height = 960;
};

// Writes the snapshot to path. Returns "" on success, otherwise a one-line
// description of what went wrong (text mode, bad size, file not writable)
// that leaves naming the file to the caller's report.
// Never throws.
std::string savePngSnapshot(const adapter::DisplayAdapter& display, const std::string& path,
                            const SnapshotOptions& options = {}) noexcept;

// The same snapshot as the bytes of a PNG file, for pictures sent to a
// terminal; "" when it cannot be made (text mode, bad size). Never throws.
std::string encodePngSnapshot(const adapter::DisplayAdapter& display,
                              const SnapshotOptions& options = {}) noexcept;

// A picture in 24-bit colour (`rgb` row by row, `width` x `height`) as the
// bytes of a PNG file, for terminal pictures made smaller than the screen;
// "" when it cannot be made. Never throws.
std::string encodePngRgb(int width, int height, std::span<const adapter::Rgb> rgb) noexcept;

}  // namespace rl::host
