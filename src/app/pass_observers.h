// Several plot pass observers heard as one (the PNG snapshots, a live view,
// the check for a pending interrupt), in the order they were added.
#pragma once

#include <vector>

#include "dialogue/dialogue.h"

namespace rl::app {

class PassObservers : public dialogue::PlotPassObserver {
 public:
  // Null observers are passed over.
  void add(dialogue::PlotPassObserver* observer) {
    if (observer != nullptr) observers_.push_back(observer);
  }
  bool empty() const { return observers_.empty(); }

  void afterSweepPoint() override {
    for (auto* o : observers_) o->afterSweepPoint();
  }
  bool seesSweepPoints() const override {
    for (auto* o : observers_)
      if (o->seesSweepPoints()) return true;
    return false;
  }
  void beforeKeyWait() override {
    for (auto* o : observers_) o->beforeKeyWait();
  }
  void plotFramed(const plot::PlotFrame& frame, std::int16_t topPixelRow,
                  const trace::Trace& locus) override {
    for (auto* o : observers_) o->plotFramed(frame, topPixelRow, locus);
  }
  void passDescribed(const figure::PlotFigure& figure) override {
    for (auto* o : observers_) o->passDescribed(figure);
  }

 private:
  std::vector<dialogue::PlotPassObserver*> observers_;
};

}  // namespace rl::app
