// One canvas that hands every primitive to several back-ends in turn, in
// the order they were added: the emulated display first, then whoever
// else draws the same picture (the terminal's text layer, a recording).
#pragma once

#include <vector>

#include "draw/canvas.h"

namespace rl::draw {

class Fanout final : public Canvas {
 public:
  // A null back-end is passed over.
  void add(Canvas* to) {
    if (to != nullptr) to_.push_back(to);
  }

  void picture(const Picture& p) override {
    for (Canvas* c : to_) c->picture(p);
  }
  void colours(const Colours& v) override {
    for (Canvas* c : to_) c->colours(v);
  }
  void frame(const Frame& f) override {
    for (Canvas* c : to_) c->frame(f);
  }
  void line(const Line& l) override {
    for (Canvas* c : to_) c->line(l);
  }
  void markers(const Markers& m) override {
    for (Canvas* c : to_) c->markers(m);
  }
  void text(const Text& t) override {
    for (Canvas* c : to_) c->text(t);
  }
  void clear(const Region& r) override {
    for (Canvas* c : to_) c->clear(r);
  }
  bool drawsAnything() const override {
    for (const Canvas* c : to_)
      if (c->drawsAnything()) return true;
    return false;
  }

 private:
  std::vector<Canvas*> to_;
};

}  // namespace rl::draw
