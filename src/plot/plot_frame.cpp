// The plot frame (world window to pixels, with its checks) and graphic text:
// characters drawn in the scratch cell and copied to any pixel position,
// numeric labels built from them.
#include <algorithm>
#include <cmath>
#include <limits>

#include "plot/plot_layer.h"

namespace rl::plot {
namespace {

// 99999.99 in single precision (47C34FFFh), the largest label.
constexpr float kLargestLabel = 99999.9921875f;
constexpr float kLargestF = std::numeric_limits<float>::max();

// Rounds to single precision; beyond the largest float the result is the
// infinity that rounding to nearest gives.
float single(double v) {
  constexpr double kLargest = static_cast<double>(std::numeric_limits<float>::max());
  const double overflow = std::ldexp(1.0, 128) - std::ldexp(1.0, 103);
  if (v > kLargest) return v >= overflow ? std::numeric_limits<float>::infinity() : kLargestF;
  if (v < -kLargest) return v <= -overflow ? -std::numeric_limits<float>::infinity() : -kLargestF;
  return static_cast<float>(v);
}

// trunc(first - value * scale + 0.5), as the integral real the frame keeps.
float offsetOf(std::int16_t first, float value, float scale) {
  return single(std::trunc(first - static_cast<double>(value) * static_cast<double>(scale) + 0.5));
}

FrameOutcome refused(FrameOutcome out) {
  out.aspectOption = kFrameRefused;
  return out;
}

// The check messages keep the short argument names the program has always
// printed (icol1 to irow2, iopt): they are console output, not code.
bool areaUsable(const FrameRequest& r, FrameReporter& reporter) {
  if (r.leftColumn != r.rightColumn && r.bottomRow != r.topRow) return true;
  reporter.textI5(" icol1= ", r.leftColumn);
  reporter.textI5(" icol2= ", r.rightColumn);
  reporter.textI5(" irow1= ", r.bottomRow);
  reporter.textI5(" irow2=", r.topRow);
  reporter.text(" column values can not be equal");
  reporter.text(" row values can not be equal");
  return false;
}

bool xRangeUsable(const FrameRequest& r, FrameReporter& reporter) {
  if (r.xMax - r.xMin != 0.0f) return true;
  reporter.textE14_6(" xmin= ", r.xMin);
  reporter.textE14_6(" xmax= ", r.xMax);
  reporter.text(" xmin can not equal xmax");
  return false;
}

bool yRangeUsable(const FrameRequest& r, FrameReporter& reporter) {
  if (r.yMax - r.yMin != 0.0f) return true;
  reporter.textI4(" for iopt = ", r.aspectOption);
  reporter.textE14_6(" ymin =", r.yMin);
  reporter.text(" can not equal ");
  reporter.textE14_6(" ymax =", r.yMax);
  return false;
}

// The window's top under aspect scaling, in out.yMax (out.aspectOption
// becomes kTopLowered when it is below the requested top). A mode without a
// pixel size (the text modes) has no aspect window either, and is refused
// with the same message.
bool aspectTop(const FrameRequest& r, const ModeRow& row, FrameReporter& reporter,
               FrameOutcome& out) {
  if (r.yOverX * r.aspect == 0.0f || row.width == 0 || row.height == 0) {
    reporter.textE14_6(" yoverx =", r.yOverX);
    reporter.textE14_6(" aspect =", r.aspect);
    reporter.text(" both must be non-zero");
    return false;
  }
  const int columns = r.rightColumn - r.leftColumn;
  const int rows = r.topRow - r.bottomRow;
  const float ratio = single(
      rows * static_cast<double>(r.yOverX) *
      (static_cast<double>(row.width) / row.height / static_cast<double>(r.aspect)) / columns);
  const float top =
      single(static_cast<double>(ratio) * (r.xMax - r.xMin) + static_cast<double>(r.yMin));
  if (r.yMax > top) out.aspectOption = kTopLowered;
  out.yMax = top;
  return true;
}

}  // namespace

FrameOutcome PlotLayer::setUpFrame(const FrameRequest& r) {
  const FrameOutcome out = checkedFrame(r);
  canvas_.frame(frame_);
  return out;
}

FrameOutcome PlotLayer::checkedFrame(const FrameRequest& r) {
  pen_ = {kSolidLine, 1, kPlusMarker, 1};
  frame_.leftColumn = r.leftColumn;
  frame_.rightColumn = r.rightColumn;
  frame_.bottomRow = r.bottomRow;
  frame_.topRow = r.topRow;
  frame_.xOrigin = r.xOrigin;
  frame_.yOrigin = r.yOrigin;
  FrameOutcome out{r.aspectOption, r.yMax};
  if (!areaUsable(r, reporter_) || !xRangeUsable(r, reporter_)) return refused(out);
  frame_.xScale = static_cast<float>(r.rightColumn - r.leftColumn) / (r.xMax - r.xMin);
  frame_.xOffset = offsetOf(r.leftColumn, r.xMin, frame_.xScale);
  if (r.aspectOption != kAspectScaling) {
    if (!yRangeUsable(r, reporter_)) return refused(out);
  } else if (!aspectTop(r, currentRow(), reporter_, out)) {
    return refused(out);
  }
  frame_.yScale = static_cast<float>(r.topRow - r.bottomRow) / (out.yMax - r.yMin);
  frame_.yOffset = offsetOf(r.bottomRow, r.yMin, frame_.yScale);
  return out;
}

void PlotLayer::drawText(std::int16_t n, std::string_view text, std::int16_t colour, std::int16_t x,
                         std::int16_t y, std::int16_t direction) {
  const auto count = static_cast<std::size_t>(std::clamp<long long>(n, 0, text.size()));
  canvas_.text(
      {text.substr(0, count), {{x, y}, {}}, direction, colour, draw::TextKind::Plain, part_});
}

void PlotLayer::drawNumber(std::int16_t x, std::int16_t y, float& value, std::int16_t decimals) {
  number(x, y, value, decimals, std::nullopt, part_);
}

// The digits from the first that is not a leading zero, each one cell on;
// a negative number's sign in the cell before it, a positive number's cell
// there left blank.
void PlotLayer::number(std::int16_t x, std::int16_t y, float& value, std::int16_t decimals,
                       std::optional<draw::World> anchor, draw::Part part) {
  const bool negative = value < 0.0f;
  if (!(std::fabs(value) <= kLargestLabel)) value = kLargestLabel;
  std::array<std::int16_t, 8> d{};
  leadingDigits(value, d);
  const int cw = currentRow().cellWidth;
  std::array<char, 12> shown{};
  std::size_t length = 0;
  int col = x;
  int first = x;
  bool drawn = false;
  for (int k = 0; k < 5; ++k) {
    if (!drawn && d[static_cast<std::size_t>(k)] == 0) {
      col += cw;
      continue;
    }
    if (!drawn) {
      first = negative ? col : col + cw;
      if (negative) shown[length++] = '-';
      col += cw;
      drawn = true;
    }
    shown[length++] = static_cast<char>(d[static_cast<std::size_t>(k)]);
    col += cw;
  }
  if (decimals > 0) {
    shown[length++] = '.';
    const int last = std::min(5 + decimals, 8);
    for (int k = 5; k < last; ++k)
      shown[length++] = static_cast<char>(d[static_cast<std::size_t>(k)]);
  }
  canvas_.text({std::string_view(shown.data(), length),
                {{saturateTo16Bits(first), y}, anchor},
                0,
                kAxisColour,
                draw::TextKind::Number,
                part});
}

void PlotLayer::leadingDigits(float value, std::array<std::int16_t, 8>& digits) {
  float a = std::fabs(value);
  if (!(a <= kLargestLabel)) a = kLargestLabel;
  const auto whole = static_cast<std::int32_t>(a);
  const auto thousandths = static_cast<std::int32_t>(1000.0 * (static_cast<double>(a) - whole));
  std::int32_t rest = whole;
  for (int k = 4; k >= 0; --k) {
    const std::int32_t digit = rest % 10;
    rest /= 10;
    const bool leading = rest == 0 && digit == 0 && k < 4;
    digits[static_cast<std::size_t>(k)] = leading ? 0 : static_cast<std::int16_t>('0' + digit);
  }
  std::int32_t f = thousandths;
  for (int k = 7; k >= 5; --k) {
    digits[static_cast<std::size_t>(k)] = static_cast<std::int16_t>('0' + f % 10);
    f /= 10;
  }
}

}  // namespace rl::plot
