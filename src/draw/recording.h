// A back-end that keeps the current picture's primitives as a list of
// values, to be replayed whole on another back-end (a vector file written
// at every key wait, a second look at the same picture). A new picture
// starts the list afresh, so it always holds one picture, from its
// Picture primitive on.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "draw/canvas.h"

namespace rl::draw {

// Markers and Text with their own copies of what the primitive only lent.
struct KeptMarkers {
  std::int16_t code = kPlus;
  std::int16_t colour = 0;
  Part part = Part::Unnamed;
  std::vector<Place> at;
  bool operator==(const KeptMarkers&) const = default;
};

struct KeptText {
  std::string characters;
  Place at;
  std::int16_t direction = 0;
  std::int16_t colour = 0;
  TextKind kind = TextKind::Plain;
  Part part = Part::Unnamed;
  bool operator==(const KeptText&) const = default;
};

using Item = std::variant<Picture, Colours, Frame, Line, KeptMarkers, KeptText, Region>;

KeptMarkers kept(const Markers& m);
KeptText kept(const Text& t);
// The primitive a kept item lends out again, over the item's own storage.
Markers lent(const KeptMarkers& m);
Text lent(const KeptText& t);

class Recording final : public Canvas {
 public:
  void picture(const Picture& p) override;
  void colours(const Colours& c) override { items_.emplace_back(c); }
  void frame(const Frame& f) override { items_.emplace_back(f); }
  void line(const Line& l) override { items_.emplace_back(l); }
  void markers(const Markers& m) override { items_.emplace_back(kept(m)); }
  void text(const Text& t) override { items_.emplace_back(kept(t)); }
  void clear(const Region& r) override { items_.emplace_back(r); }

  const std::vector<Item>& items() const { return items_; }

 private:
  std::vector<Item> items_;
};

// Hands every item to the back-end, in order.
void replay(const std::vector<Item>& items, Canvas& to);

}  // namespace rl::draw
