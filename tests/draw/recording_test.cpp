/*
 * Checks a canvas that stores the primitives it is given, and one that forwards them to other
 * canvases. A shared helper sends the same seven calls to whichever canvas is under test. The
 * recording cases then look at the stored items, as text or against a second recording filled by
 * replay. The fan-out cases use small logging canvases that write to one common vector, so the
 * order across back-ends can be seen.
 */
#include "draw/recording.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "draw/fanout.h"
#include "support/drawn_items.h"

namespace rl::testing {
namespace {

using draw::Place;
using draw::World;

constexpr draw::Picture kPicture{16, 640, 350, 8, 14, 349};

// One of each primitive, the lent ones over storage that is overwritten
// after the call.
void drawOneOfEach(draw::Canvas& c) {
  c.picture(kPicture);
  c.colours({0, 1});
  c.frame({.leftColumn = 40, .xScale = 56.0f});
  // Only the first end carries a world position, so the expected text has "world" once and the
  // second end as bare pixels.
  c.line({{{1, 2}, World{0.5f, 0.0f}}, {{3, 4}, {}}, 7, 2, draw::Part::Grid});
  std::array<Place, 2> at{{{{10, 20}, World{1.0f, 2.0f}}, {{30, 40}, {}}}};
  c.markers({'X', 14, draw::Part::OpenLoopPole, at});
  // The span still points at this array, so an item that kept the span instead of copying the
  // places would now lose (10,20) and (30,40).
  at.fill({});
  std::string label = "0.5";
  c.text(
      {label, {{100, 50}, World{0.5f, 0.0f}}, 0, 7, draw::TextKind::Number, draw::Part::TickLabel});
  label = "???";
  c.clear({{0, 0}, {7, 13}});
}

const std::vector<std::string> kOneOfEach = {
    "picture mode 16 640x350 cell 8x14 top 349",
    "colours 0 1",
    "frame",
    "line Grid (1,2) world (0.5,0)-(3,4) colour 7 dash 2",
    "markers 'X' OpenLoopPole colour 14: (10,20) world (1,2) (30,40)",
    "text Number TickLabel \"0.5\" at (100,50) world (0.5,0) colour 7",
    "clear (0,0)-(7,13)",
};

TEST(Recording, KeepsEveryPrimitiveInOrderWithItsOwnCopyOfWhatWasLent) {
  draw::Recording r;
  drawOneOfEach(r);
  EXPECT_EQ(describeAll(r.items()), kOneOfEach);
}

TEST(Recording, ANewPictureStartsTheListAfresh) {
  draw::Recording r;
  drawOneOfEach(r);
  // The seven items recorded before must go, which leaves this picture alone at index 0.
  r.picture({2, 0, 0, 8, 8, 199});
  ASSERT_EQ(r.items().size(), 1u);
  EXPECT_EQ(describe(r.items()[0]), "picture mode 2 0x0 cell 8x8 top 199");
}

TEST(Recording, ReplayHandsTheSameItemsToAnotherBackEnd) {
  draw::Recording first;
  drawOneOfEach(first);
  draw::Recording second;
  draw::replay(first.items(), second);
  EXPECT_EQ(second.items(), first.items());
}

// Logs which back-end heard which primitive.
class Log final : public draw::Canvas {
 public:
  // Keeps a reference to the caller's vector, which must outlive the log; two logs given the same
  // vector interleave their entries in call order.
  Log(std::vector<std::string>& heard, std::string name) : heard_(heard), name_(std::move(name)) {}
  void picture(const draw::Picture&) override { hear("picture"); }
  void colours(const draw::Colours&) override { hear("colours"); }
  void frame(const draw::Frame&) override { hear("frame"); }
  void line(const draw::Line&) override { hear("line"); }
  void markers(const draw::Markers& m) override { hear("markers " + std::to_string(m.at.size())); }
  void text(const draw::Text& t) override { hear("text " + std::string(t.characters)); }
  void clear(const draw::Region&) override { hear("clear"); }

 private:
  void hear(const std::string& what) { heard_.push_back(name_ + " " + what); }
  std::vector<std::string>& heard_;
  std::string name_;
};

TEST(Fanout, HandsEveryPrimitiveToEachBackEndInTheOrderAdded) {
  std::vector<std::string> heard;
  Log a(heard, "a");
  Log b(heard, "b");
  draw::Fanout both;
  both.add(&a);
  // A null back-end between two real ones must be skipped without disturbing their order.
  both.add(nullptr);
  both.add(&b);
  drawOneOfEach(both);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"a picture", "b picture", "a colours", "b colours", "a frame",
                                      "b frame", "a line", "b line", "a markers 2", "b markers 2",
                                      "a text 0.5", "b text 0.5", "a clear", "b clear"}));
}

TEST(Fanout, DrawsAnythingOnlyWithABackEndThatDoes) {
  std::vector<std::string> heard;
  Log a(heard, "a");
  draw::Fanout none;
  EXPECT_FALSE(none.drawsAnything());
  draw::Fanout onlyEmpty;
  // Nested on purpose: a fan-out counts as drawing only if something inside it does, so neither an
  // empty one nor a null makes the answer true.
  onlyEmpty.add(&none);
  onlyEmpty.add(nullptr);
  EXPECT_FALSE(onlyEmpty.drawsAnything());
  onlyEmpty.add(&a);
  EXPECT_TRUE(onlyEmpty.drawsAnything());
}

}  // namespace
}  // namespace rl::testing
