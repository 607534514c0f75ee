/*
 * Writes a picture as SVG text by appending one element per item to a single string. The items
 * keep their order, which in SVG is the paint order, so later ones cover earlier ones. Numbers,
 * colours and free text pass through small formatters first, which keep the coordinates short and
 * the text valid XML. The element writers share no state beyond the output string.
 */
#include "vector/svg_writer.h"

#include <cmath>
#include <cstdio>

namespace rl::vector {
namespace {

// A coordinate with at most two decimals and no trailing zeros.
std::string number(double v) {
  // NaN and infinity would print as words that SVG does not accept as coordinates.
  if (!std::isfinite(v)) v = 0.0;
  char buffer[32];
  // Two fixed decimals put a point in the text, which stops the trimming of zeros: 100 goes from
  // "100.00" to "100." to "100", not to "1".
  std::snprintf(buffer, sizeof buffer, "%.2f", v);
  std::string s = buffer;
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  // Tiny negative values, such as -0.001, round to "-0.00" and are trimmed to "-0".
  if (s == "-0") s = "0";
  return s;
}

std::string colour(Rgb c) {
  // Exactly room for '#', six hex digits and the terminating null.
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "#%02x%02x%02x", c.r, c.g, c.b);
  return buffer;
}

// Works byte by byte into a new string, so the '&' of an entity just written is not escaped again.
// A character of several UTF-8 bytes becomes as many question marks.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      default:
        // Control characters are not allowed in XML, and a byte above 127
        // could make the document invalid UTF-8: a blank or a '?' keeps
        // the cell.
        if (static_cast<unsigned char>(c) < 0x20)
          out += ' ';
        else if (static_cast<unsigned char>(c) > 0x7E)
          out += '?';
        else
          out += c;
    }
  }
  return out;
}

// The leading space lets it follow a closed attribute. Without fill="none" SVG would fill the
// shape in black, polylines included.
std::string stroke(Rgb c, double width) {
  return " fill=\"none\" stroke=\"" + colour(c) + "\" stroke-width=\"" + number(width) + "\"";
}

void path(std::string& out, const Path& p) {
  if (p.points.empty()) return;
  out += "<polyline points=\"";
  for (std::size_t i = 0; i < p.points.size(); ++i) {
    if (i > 0) out += ' ';
    out += number(p.points[i].x) + "," + number(p.points[i].y);
  }
  out += "\"" + stroke(p.colour, p.width);
  // A dash without a gap is written as one number, which SVG repeats for the gap: 8 means 8 drawn
  // and 8 left out.
  if (p.dash > 0.0)
    out += " stroke-dasharray=\"" + number(p.dash) +
           (p.gap > 0.0 ? " " + number(p.gap) : std::string()) + "\"";
  // Square ends reach half the line width past the end points, so a line between pixel centres
  // covers its end pixels. Butt ends leave dash lengths as given.
  out += std::string(" stroke-linecap=\"") + (p.squareEnds ? "square" : "butt") +
         "\" stroke-linejoin=\"round\"/>\n";
}

void mark(std::string& out, const Mark& m) {
  // The size is the full extent, so a dot of size 5 has radius 2.5, and a cross of size 12 at
  // (100, 50) spans 94 to 106 by 44 to 56.
  const double h = m.size / 2.0;
  const std::string x = number(m.at.x), y = number(m.at.y);
  switch (m.shape) {
    case Shape::Circle:
      out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + number(h) + "\"" +
             stroke(m.colour, m.width) + "/>\n";
      return;
    case Shape::Dot:
      out += "<circle cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + number(h) + "\" fill=\"" +
             colour(m.colour) + "\"/>\n";
      return;
    case Shape::Cross:
      out += "<path d=\"M" + number(m.at.x - h) + "," + number(m.at.y - h) + "L" +
             number(m.at.x + h) + "," + number(m.at.y + h) + "M" + number(m.at.x - h) + "," +
             number(m.at.y + h) + "L" + number(m.at.x + h) + "," + number(m.at.y - h) + "\"" +
             stroke(m.colour, m.width) + "/>\n";
      return;
    case Shape::Plus:
      out += "<path d=\"M" + number(m.at.x - h) + "," + y + "L" + number(m.at.x + h) + "," + y +
             "M" + x + "," + number(m.at.y - h) + "L" + x + "," + number(m.at.y + h) + "\"" +
             stroke(m.colour, m.width) + "/>\n";
      return;
  }
}

const char* anchorName(Anchor a) {
  switch (a) {
    case Anchor::Middle:
      return "middle";
    case Anchor::End:
      return "end";
    case Anchor::Start:
      break;
  }
  return "start";
}

void text(std::string& out, const Text& t) {
  const std::string x = number(t.at.x), y = number(t.at.y);
  out += "<text x=\"" + x + "\" y=\"" + y + "\" font-size=\"" + number(t.size) + "\" fill=\"" +
         colour(t.colour) + "\"";
  if (t.anchor != Anchor::Start)
    out += std::string(" text-anchor=\"") + anchorName(t.anchor) + "\"";
  // Turning about the text's own anchor point keeps it in place while it reads upwards.
  if (t.upright) out += " transform=\"rotate(-90 " + x + " " + y + ")\"";
  // Stretches the height alone. The shift cancels the movement this gives the baseline: at y = 200
  // with tallness 1.5, 1.5 * 200 - 100 is 200 again.
  if (!t.upright && t.tallness != 1.0)
    out += " transform=\"matrix(1 0 0 " + number(t.tallness) + " 0 " +
           number(t.at.y * (1.0 - t.tallness)) + ")\"";
  out += ">" + escaped(t.text) + "</text>\n";
}

void box(std::string& out, const Box& b) {
  out += "<rect x=\"" + number(b.corner.x) + "\" y=\"" + number(b.corner.y) + "\" width=\"" +
         number(b.width) + "\" height=\"" + number(b.height) + "\" fill=\"" + colour(b.fill) + "\"";
  if (b.outlined) out += " stroke=\"" + colour(b.outline) + "\" stroke-width=\"1\"";
  out += "/>\n";
}

}  // namespace

std::string svgDocument(const Picture& picture) {
  const std::string w = number(picture.width), h = number(picture.height);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  // The viewBox equals the page size, so item coordinates are used unscaled. Preserving space
  // keeps repeated blanks, which hold the columns of monospace text in place.
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + w + "\" height=\"" + h +
         "\" viewBox=\"0 0 " + w + " " + h + "\" font-family=\"" + kFontFamily +
         ", monospace\" xml:space=\"preserve\">\n";
  if (!picture.title.empty()) out += "<title>" + escaped(picture.title) + "</title>\n";
  // The background comes before the items, or it would paint over them.
  out += "<rect width=\"" + w + "\" height=\"" + h + "\" fill=\"" + colour(picture.background) +
         "\"/>\n";
  for (const Item& item : picture.items) {
    if (const auto* p = std::get_if<Path>(&item)) path(out, *p);
    if (const auto* m = std::get_if<Mark>(&item)) mark(out, *m);
    if (const auto* t = std::get_if<Text>(&item)) text(out, *t);
    if (const auto* b = std::get_if<Box>(&item)) box(out, *b);
  }
  out += "</svg>\n";
  return out;
}

}  // namespace rl::vector
