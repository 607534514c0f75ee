// The drawing description's items as one line of text each, so that a test
// can compare what a drawing produced with a readable list:
//   "line Axis (264,180)-(432,180) world (-1,0)-(2,0) colour 7"
//   "markers '*' ClosedLoopPole colour 14: (320,180) world (0,0)"
//   "text Number TickLabel \"-1\" at (256,159) world (-1,0) colour 7"
#pragma once

#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "draw/recording.h"

namespace rl::testing {

// The enumerator's numeric value is the index into the table, so the names must stay in the order
// of draw::Part, with one entry for each part. The array is local, but the pointer returned is to
// a string literal and stays valid after the call.
inline const char* partName(draw::Part p) {
  constexpr const char* kNames[] = {"Unnamed",    "Axis",         "Tick",         "TickLabel",
                                    "Grid",       "DampingGrid",  "DampingLabel", "Asymptote",
                                    "Branch",     "OpenLoopPole", "OpenLoopZero", "ClosedLoopPole",
                                    "BreakPoint", "AxisCrossing", "DesignTarget", "DesignBranch"};
  return kNames[static_cast<int>(p)];
}

// The world part appears only when the place carries one. Fractions get the stream's default six
// significant digits, so 0.33333333 reads 0.333333 and smaller differences don't show in a
// comparison.
inline std::string placeText(const draw::Place& p) {
  std::ostringstream s;
  s << "(" << p.pixel.x << "," << p.pixel.y << ")";
  if (p.world) s << " world (" << p.world->x << "," << p.world->y << ")";
  return s.str();
}

// Tries each kind in turn: get_if gives null unless the item holds that kind, so at most one
// branch writes. An item that matches none would give an empty string.
inline std::string describe(const draw::Item& item) {
  std::ostringstream s;
  if (const auto* p = std::get_if<draw::Picture>(&item)) {
    s << "picture mode " << p->mode << " " << p->width << "x" << p->height << " cell "
      << p->cellWidth << "x" << p->cellHeight << " top " << p->topPixelRow;
  } else if (const auto* c = std::get_if<draw::Colours>(&item)) {
    s << "colours " << c->background << " " << c->palette;
  } else if (std::get_if<draw::Frame>(&item)) {
    s << "frame";
  } else if (const auto* l = std::get_if<draw::Line>(&item)) {
    s << "line " << partName(l->part) << " " << placeText(l->from) << "-" << placeText(l->to)
      << " colour " << l->colour;
    // Written only when nonzero, so an expected line without "dash" also asserts a dash of 0.
    if (l->dash != 0) s << " dash " << l->dash;
  } else if (const auto* m = std::get_if<draw::KeptMarkers>(&item)) {
    s << "markers ";
    // kPlus is spelled as a word; other codes print as the character itself, so 42 reads '*'.
    if (m->code == draw::kPlus)
      s << "plus";
    else
      s << "'" << static_cast<char>(m->code) << "'";
    s << " " << partName(m->part) << " colour " << m->colour << ":";
    // One item can hold several places; they follow on the same line in stored order.
    for (const draw::Place& p : m->at) s << " " << placeText(p);
  } else if (const auto* t = std::get_if<draw::KeptText>(&item)) {
    // Only the Number kind gets a prefix. The characters go in unescaped, so a quote inside them
    // appears as it is.
    s << "text " << (t->kind == draw::TextKind::Number ? "Number " : "") << partName(t->part)
      << " \"" << t->characters << "\" at " << placeText(t->at) << " colour " << t->colour;
    if (t->direction != 0) s << " direction " << t->direction;
  } else if (const auto* r = std::get_if<draw::Region>(&item)) {
    s << "clear (" << r->lowerLeft.x << "," << r->lowerLeft.y << ")-(" << r->upperRight.x << ","
      << r->upperRight.y << ")";
  }
  return s.str();
}

// Keeps the drawing order, one string per item, so index i here is item i.
inline std::vector<std::string> describeAll(const std::vector<draw::Item>& items) {
  std::vector<std::string> out;
  for (const draw::Item& i : items) out.push_back(describe(i));
  return out;
}

}  // namespace rl::testing
