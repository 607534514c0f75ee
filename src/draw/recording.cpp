/*
 * Stores a picture's primitives as values that own their data and plays them back, in order,
 * through the Canvas call that matches each stored type.
 */
#include "draw/recording.h"

namespace rl::draw {

KeptMarkers kept(const Markers& m) {
  return {m.code, m.colour, m.part, std::vector<Place>(m.at.begin(), m.at.end())};
}

KeptText kept(const Text& t) {
  return {std::string(t.characters), t.at, t.direction, t.colour, t.kind, t.part};
}

// The result views m's own vector, so m must outlive it and stay unchanged while it is in use.
Markers lent(const KeptMarkers& m) {
  return {m.code, m.colour, m.part, m.at};
}

Text lent(const KeptText& t) {
  return {t.characters, t.at, t.direction, t.colour, t.kind, t.part};
}

void Recording::picture(const Picture& p) {
  items_.clear();
  items_.emplace_back(p);
}

namespace {

struct Replayer {
  Canvas& to;
  void operator()(const Picture& p) const { to.picture(p); }
  void operator()(const Colours& c) const { to.colours(c); }
  void operator()(const Frame& f) const { to.frame(f); }
  void operator()(const Line& l) const { to.line(l); }
  void operator()(const KeptMarkers& m) const { to.markers(lent(m)); }
  void operator()(const KeptText& t) const { to.text(lent(t)); }
  void operator()(const Region& r) const { to.clear(r); }
};

}  // namespace

// The canvas must not be the Recording that owns items: its calls would clear or grow the very
// list being walked.
void replay(const std::vector<Item>& items, Canvas& to) {
  const Replayer r{to};
  for (const Item& item : items) std::visit(r, item);
}

}  // namespace rl::draw
