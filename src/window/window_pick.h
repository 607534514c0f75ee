// What the pointer does in the plot's window, as plain values: a window
// position turned into the screen pixel under it, the title while the
// pointer moves, and the pick a click makes. No window is needed, so the
// whole of it is tested with a reader of its own.
//
// A window's mouse positions are in its own coordinates; its renderer may
// have more pixels (a high-density display), and the picture is
// letterboxed in it (see fitScreen). The reach of a click is a fixed
// number of window pixels however large the picture is shown, so it is
// told to the reader in screen pixels.
#pragma once

#include <optional>
#include <string>

#include "presenting/pointer_reader.h"

namespace rl::host {

inline constexpr const char* kWindowTitle = "rootlocus";
// How near a branch a click must be, and how near a point of the sketching
// rules it snaps to it, in window pixels.
inline constexpr double kReachPixels = 12.0;
inline constexpr double kSnapPixels = 5.0;

// The sizes a window position is turned into a screen pixel with.
struct WindowGeometry {
  int width = 0;  // the window, in the coordinates of its mouse events
  int height = 0;
  int outputWidth = 0;  // the renderer's output, in pixels
  int outputHeight = 0;
  int screenWidth = 0;  // the emulated screen shown in it
  int screenHeight = 0;
};

// A screen pixel (fractions kept; x to the right, y down from the top row)
// and how many window output pixels one screen pixel is shown as.
struct ScreenPoint {
  double x = 0.0;
  double y = 0.0;
  double windowPixelsPerPixel = 1.0;
};

// The screen pixel under window position (wx, wy); none outside the
// picture (the letterbox, beyond the window) or for a window or screen of
// no size.
std::optional<ScreenPoint> screenPointAt(const WindowGeometry& g, int wx, int wy);

// The title with the reader's read-out after two blanks, or the bare title
// for an empty read-out.
std::string titleWith(const std::string& readOut);

// The title while the pointer rests at (wx, wy): the plane's point under it
// ("rootlocus  σ + jω = ..."), or the bare title off the picture or while no
// plot is framed.
std::string titleAt(const PointerReader& reader, const WindowGeometry& g, int wx, int wy);

// A click at (wx, wy). Outside the picture it does nothing: none. Inside it
// makes a new pick, or none near enough (which clears the last one), and
// the title: the pick's one-line read-out, else the point under it.
struct Click {
  std::optional<PointerPick> pick;
  std::string title;
};
std::optional<Click> clickAt(const PointerReader& reader, const WindowGeometry& g, int wx, int wy);

}  // namespace rl::host
