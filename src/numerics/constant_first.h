// The root finder's coefficient order next to Polynomial's. A Polynomial
// holds the highest power first; the root finder takes the constant term
// first, the order its power recurrence runs in. Its coefficients have a
// type of their own, made only by name, so that a Polynomial's coefficients
// (or any bare array) cannot reach it in the other order, and the one
// conversion between the two orders is constantFirstOf.
#pragma once

#include <cstddef>
#include <span>

#include "numerics/polynomial.h"

namespace rl::numerics {

// Coefficients re[k] + j im[k] of s^k, constant term first. A view: the
// caller owns the storage (the root finder shifts it when it splits off
// roots at the origin).
template <typename T>
class ConstantFirst {
 public:
  explicit ConstantFirst(std::span<T> re, std::span<T> im) : re_(re), im_(im) {}
  std::span<T> re() const { return re_; }
  std::span<T> im() const { return im_; }

 private:
  std::span<T> re_;
  std::span<T> im_;
};

// p's coefficients constant term first, written into the first p.order + 1
// entries of `re` with imaginary parts 0 in `im`; the rest are left as
// they are. An order below 0 or one the spans cannot hold writes nothing
// and gives empty spans.
inline ConstantFirst<float> constantFirstOf(const Polynomial& p, std::span<float> re,
                                            std::span<float> im) {
  const ConstantFirst<float> none{{}, {}};
  if (p.order < 0 || static_cast<std::size_t>(p.order) >= p.c.size()) return none;
  const auto count = static_cast<std::size_t>(p.order) + 1;
  if (re.size() < count || im.size() < count) return none;
  for (std::size_t k = 0; k < count; ++k) {
    re[k] = p.c[count - 1 - k];  // the coefficient of s^k
    im[k] = 0.0f;
  }
  return ConstantFirst<float>(re.first(count), im.first(count));
}

}  // namespace rl::numerics
