// The SVG document: every item as the element a browser draws, text as
// searchable text, and bytes that are the same for the same picture.
#include "vector/svg_writer.h"

#include <gtest/gtest.h>

namespace rl::vector {
namespace {

// Builds a picture with boxes, lines, marks and texts, writes it with svgDocument and looks for
// the expected elements in the string. The picture is made afresh on each call, so two documents
// can be compared byte for byte without sharing an object. A second, nearly empty picture checks
// that characters XML cannot hold are replaced. The tests search for substrings, so the order of
// the elements is not checked.
Picture onePicture() {
  Picture p;
  p.width = 200;
  p.height = 100;
  p.background = {255, 255, 255};
  p.title = "G(s)H(s) = 1 / (s + 1) & <more>";
  p.items.emplace_back(std::in_place_type<Path>,
                       Path{{{0, 0}, {10.5, 20.25}}, {0, 0, 255}, 2.0, 4.0});
  p.items.emplace_back(std::in_place_type<Mark>,
                       Mark{{50, 50}, Shape::Cross, 8.0, {255, 0, 0}, 1.5});
  p.items.emplace_back(std::in_place_type<Mark>,
                       Mark{{60, 50}, Shape::Circle, 8.0, {0, 128, 0}, 1.0});
  p.items.emplace_back(std::in_place_type<Text>,
                       Text{{20, 90}, "Real axis", 12.0, {0, 0, 0}, Anchor::Middle, false});
  p.items.emplace_back(std::in_place_type<Text>,
                       Text{{10, 50}, "Imaginary axis", 12.0, {0, 0, 0}, Anchor::Middle, true});
  p.items.emplace_back(std::in_place_type<Box>,
                       Box{{1, 2}, 30, 40, {250, 250, 250}, true, {0, 0, 0}});
  return p;
}

TEST(SvgDocument, WritesEachItemAsItsElementWithTextAsText) {
  const std::string svg = svgDocument(onePicture());
  // Numbers are written as short as they go, 2 and not 2.0. A mark's size is its full width: the
  // cross of size 8 at (50, 50) runs from 46 to 54, and the circle's radius is 4. A single dash
  // length stands for the gap as well. Parts that stop before the closing bracket leave room for
  // further attributes.
  const std::vector<std::string> expected = {
      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"200\" height=\"100\" "
      "viewBox=\"0 0 200 100\"",
      "<title>G(s)H(s) = 1 / (s + 1) &amp; &lt;more&gt;</title>",
      "<rect width=\"200\" height=\"100\" fill=\"#ffffff\"/>",
      "<polyline points=\"0,0 10.5,20.25\" fill=\"none\" stroke=\"#0000ff\" stroke-width=\"2\" "
      "stroke-dasharray=\"4\"",
      "<path d=\"M46,46L54,54M46,54L54,46\" fill=\"none\" stroke=\"#ff0000\" "
      "stroke-width=\"1.5\"/>",
      "<circle cx=\"60\" cy=\"50\" r=\"4\" fill=\"none\" stroke=\"#008000\"",
      ">Real axis</text>",
      "text-anchor=\"middle\" transform=\"rotate(-90 10 50)\">Imaginary axis</text>",
      "<rect x=\"1\" y=\"2\" width=\"30\" height=\"40\" fill=\"#fafafa\" stroke=\"#000000\"",
      "</svg>\n",
  };
  for (const std::string& part : expected)
    EXPECT_NE(svg.find(part), std::string::npos) << part << "\nin\n" << svg;
  // Equal pictures must give equal bytes, so nothing that changes from run to run may get into the
  // document.
  EXPECT_EQ(svg, svgDocument(onePicture()));
}

TEST(SvgDocument, KeepsTheDocumentValidWhateverTheTextHolds) {
  Picture p;
  // XML 1.0 forbids the control character 0x01 even when escaped, and 0xff occurs in no valid
  // UTF-8. The first becomes a space, the second a question mark, and the quote is escaped.
  p.items.emplace_back(std::in_place_type<Text>,
                       Text{{0, 10}, std::string("a\x01\xff\"b"), 10.0, {}, Anchor::Start, false});
  const std::string svg = svgDocument(p);
  EXPECT_NE(svg.find(">a ?&quot;b</text>"), std::string::npos) << svg;
}

}  // namespace
}  // namespace rl::vector
