/*
 * Writes a transfer function's numerator and denominator, each followed by its roots, as listing
 * records.
 */
#include "listing/open_loop_listing.h"

#include <cstddef>
#include <span>

namespace rl::listing {
namespace {

using problem::Polynomial;
using problem::Roots;
using textio::Layout;
using textio::RecordText;

constexpr Layout kNumeratorHeading = R"L(5X,/,2X,"NUMERATOR COEFFICIENTS OF GH")L";
constexpr Layout kZerosHeading = R"L(5X,/,2X,"OPEN LOOP ZEROS OF GH")L";
constexpr Layout kDenominatorHeading = R"L(5X,/,2X,"COEFFICIENTS OF DENOMINATOR OF GH")L";
constexpr Layout kPolesHeading = R"L(5X,/,2X,"OPEN LOOP POLES OF GH")L";
constexpr Layout kCoefficients = "4(2X,E11.4)";
constexpr Layout kRoot = "4X,2(E11.4,2X)";
constexpr Layout kEnd = R"L(2X,/,/,2X,"****************",/)L";

// Slots 1 to order+1, four to a line.
void addCoefficients(RecordText& out, const Layout& heading, const Polynomial& p) {
  out.add(heading);
  // A polynomial of order n has n + 1 coefficients: order 5 passes six, printed as a line of four
  // and a line of two.
  out.add(kCoefficients, {std::span(p.c.data(), static_cast<std::size_t>(p.order) + 1)});
}

// The roots under `heading`, tidied; a constant has no heading.
void addRoots(RecordText& out, const Layout& heading, const Roots& found) {
  if (found.count == 0) return;
  // Tidying makes a separate Roots for display, so the roots in gh stay as found.
  const Roots shown = problem::tidied(found);
  out.add(heading);
  for (int i = 0; i < shown.count; ++i) out.add(kRoot, {shown.re[i], shown.im[i]});
}

}  // namespace

RecordText openLoopListing(const problem::OpenLoop& gh) {
  RecordText out;
  addCoefficients(out, kNumeratorHeading, gh.num);
  // Zeros follow the numerator and poles the denominator, so with a constant numerator the listing
  // goes straight on to the denominator's heading.
  addRoots(out, kZerosHeading, gh.roots.zeros);
  addCoefficients(out, kDenominatorHeading, gh.den);
  addRoots(out, kPolesHeading, gh.roots.poles);
  out.add(kEnd);
  return out;
}

}  // namespace rl::listing
