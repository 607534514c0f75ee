#include "app/locus_pointer.h"

#include "response/figures_text.h"

namespace rl::app {

trace::ScreenMap LocusPointer::screenMap(const plot::PlotFrame& f, std::int16_t topPixelRow) {
  // A world point lands on column trunc(x * scale + offset) and on the row
  // topPixelRow - trunc(y * scale + offset) counted from the top; half a pixel
  // puts it in the middle of that pixel.
  return {f.xScale, f.xOffset + 0.5, -f.yScale, topPixelRow - f.yOffset + 0.5};
}

void LocusPointer::framed(const plot::PlotFrame& frame, std::int16_t topPixelRow,
                          const trace::Trace& locus) {
  map_ = screenMap(frame, topPixelRow);
  framed_ = frame.xScale != 0.0f && frame.yScale != 0.0f;
  locus_ = &locus;
}

std::string LocusPointer::coordinates(double x, double y) const {
  if (!framed_) return "";
  return trace::pointText({map_.worldX(x), map_.worldY(y)});
}

std::optional<host::PointerPick> LocusPointer::pick(double x, double y, double reach,
                                                    double snap) const {
  if (!framed_ || locus_ == nullptr) return std::nullopt;
  const auto found = trace::pickLocus(*locus_, map_, x, y, {reach, snap});
  if (!found) return std::nullopt;
  host::PointerPick p;
  p.x = map_.screenX(found->s.real());
  p.y = map_.screenY(found->s.imag());
  for (const auto& pole : found->poles)
    p.poles.emplace_back(map_.screenX(pole.real()), map_.screenY(pole.imag()));
  p.gain = found->gain;
  p.pole = found->s;
  p.damping = found->zeta;
  p.naturalFrequency = found->wn;
  const response::StepResponse* step = steps_ ? steps_->picked(found->gain) : nullptr;
  if (!step) {
    p.lines = trace::readoutLines(*found);
    p.summary = trace::readoutLine(*found);
    return p;
  }
  p.lines = trace::pointReadoutLines(*found);
  // The figures two to a line, to keep the box narrow.
  const std::vector<std::string> pieces = response::figurePieces(*step);
  for (std::size_t i = 0; i < pieces.size(); i += 2)
    p.lines.push_back(i + 1 < pieces.size() ? pieces[i] + "  " + pieces[i + 1] : pieces[i]);
  for (const std::string& line : trace::poleReadoutLines(*found)) p.lines.push_back(line);
  p.summary = trace::pointReadoutLine(*found) + "  " + response::figuresText(*step, ", ") +
              trace::poleReadoutLine(*found);
  p.step = &steps_->picture();
  return p;
}

}  // namespace rl::app
