// Roots of the next gain from the roots expected there: a few of Aberth's
// corrections, which move every guess to its own root at once, cost far less
// than solving from nothing, and the steps of a trace are short enough for
// the guesses to be good.
#include <algorithm>
#include <cmath>

#include "trace/trace_parts.h"

namespace rl::trace {
namespace {

constexpr int kMostCorrections = 40;
// How far apart guesses of one multiple root are set, in separations.
constexpr double kApartSeparations = 10.0;
constexpr double kEpsilon = 2.220446049250313e-16;

// A root has settled when its residual is within a few rounding errors of
// Horner's rule, whose error grows with the order.
bool settled(std::span<const double> c, std::complex<double> s, std::complex<double> value) {
  const double allowed = (16.0 + 4.0 * static_cast<double>(c.size())) * kEpsilon;
  return std::abs(value) <= allowed * termSize(c, std::abs(s));
}

bool converged(std::span<const double> c, const Roots& z) {
  for (const auto& s : z)
    if (!settled(c, s, evaluate(c, s))) return false;
  return true;
}

// 1/d without the library's guards against infinities, which cost more than
// the rest of a correction; d is a finite, non-zero difference of roots.
std::complex<double> reciprocal(std::complex<double> d) {
  return std::conj(d) / std::norm(d);
}

bool separated(const Roots& z, double separation) {
  for (std::size_t i = 0; i < z.size(); ++i)
    for (std::size_t j = i + 1; j < z.size(); ++j)
      if (std::norm(z[i] - z[j]) <= separation * separation) return false;
  return true;
}

// Guesses that are one multiple root (the branches met at the last gain) are
// set apart around it, because the iteration must start from distinct points.
void pullApart(Roots& z, double separation) {
  const Roots start = z;
  for (std::size_t i = 0; i < z.size(); ++i) {
    int rank = 0;
    for (std::size_t j = 0; j < i; ++j)
      if (std::abs(start[j] - start[i]) <= separation) ++rank;
    if (rank == 0) continue;
    z[i] += std::polar(kApartSeparations * separation, 0.5 + 2.0 * rank);
  }
}

// One Aberth correction of every root not yet settled (a settled root is left
// where it is, as its residual is already noise, which also spares the work
// of its repulsion sum); false when one is not finite.
bool correct(std::span<const double> c, Roots& z) {
  for (std::size_t i = 0; i < z.size(); ++i) {
    const std::complex<double> f = evaluate(c, z[i]);
    if (f == 0.0 || settled(c, z[i], f)) continue;
    const std::complex<double> d = derivativeAt(c, z[i]);
    const std::complex<double> ratio = f / d;
    std::complex<double> repulsion = 0.0;
    for (std::size_t j = 0; j < z.size(); ++j)
      if (j != i) repulsion += reciprocal(z[i] - z[j]);
    z[i] -= ratio / (1.0 - ratio * repulsion);
    if (!std::isfinite(z[i].real()) || !std::isfinite(z[i].imag())) return false;
  }
  return true;
}

// A root this near the real axis, relative to max(1, |root|), is made real,
// so that real branches stay on the axis as they do when the solver finds
// them; the polishing leaves a real root a rounding error off the axis.
constexpr double kRealRootTolerance = 1e-7;

Roots onAxisWhereReal(Roots z) {
  for (auto& s : z)
    if (std::fabs(s.imag()) <= kRealRootTolerance * std::max(1.0, std::abs(s))) s = {s.real(), 0.0};
  return z;
}

}  // namespace

std::optional<Roots> polishRoots(std::span<const double> c, Roots guess, double separation) {
  if (c.empty() || c.front() == 0.0 || guess.size() + 1 != c.size()) return std::nullopt;
  pullApart(guess, separation);
  for (int k = 0; k < kMostCorrections; ++k) {
    if (converged(c, guess)) break;
    if (!correct(c, guess)) return std::nullopt;
  }
  if (!converged(c, guess) || !separated(guess, separation)) return std::nullopt;
  return onAxisWhereReal(guess);
}

}  // namespace rl::trace
