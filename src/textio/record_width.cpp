#include "textio/record_width.h"

#include <algorithm>

namespace rl::textio {
namespace {

constexpr std::size_t kCap = std::size_t{1} << 20;

std::size_t plus(std::size_t a, std::size_t b) {
  return std::min(a + b, kCap);
}

std::size_t times(std::size_t a, std::size_t r) {
  return a != 0 && r > kCap / a ? kCap : a * r;
}

// The columns a run of fields covers. Without a record end in it, `head` is
// its whole width; with one, `head` runs up to the first record end, `tail`
// from the last, and `inner` is the widest record wholly inside.
struct Stretch {
  std::size_t head = 0;
  std::size_t tail = 0;
  std::size_t inner = 0;
  bool broken = false;
  bool unsized = false;
};

Stretch then(const Stretch& a, const Stretch& b) {
  Stretch r;
  r.unsized = a.unsized || b.unsized;
  r.broken = a.broken || b.broken;
  r.head = a.broken ? a.head : plus(a.head, b.head);
  r.tail = b.broken ? b.tail : plus(a.broken ? a.tail : a.head, b.head);
  r.inner = std::max(a.inner, b.inner);
  if (a.broken && b.broken) r.inner = std::max(r.inner, plus(a.tail, b.head));
  return r;
}

Stretch repeated(Stretch s, std::size_t r) {
  if (r <= 1) return s;
  if (!s.broken) {
    s.head = times(s.head, r);
  } else {
    s.inner = std::max(s.inner, plus(s.tail, s.head));
  }
  return s;
}

Stretch width(std::size_t w) {
  Stretch s;
  s.head = std::min(w, kCap);
  return s;
}

// The fields from `i` up to (not including) `end`.
Stretch stretchOf(const Layout& l, int i, int end) {
  Stretch s;
  for (; i < end; ++i) {
    const Field& f = l[i];
    Stretch piece;
    switch (f.kind) {
      case FieldKind::Literal:
        piece = width(f.b);
        break;
      case FieldKind::Skip:
        piece = width(f.a);
        break;
      case FieldKind::Slash:
        piece.broken = true;
        break;
      case FieldKind::Integer:
      case FieldKind::Real:
        piece = width(times(f.a, f.repeat));
        break;
      case FieldKind::Character:
        piece = width(times(f.a, f.repeat));
        piece.unsized = f.a == 0;
        break;
      case FieldKind::GroupOpen:
        piece = repeated(stretchOf(l, i + 1, f.b), f.a);
        i = f.b;
        break;
      default:
        break;
    }
    s = then(s, piece);
  }
  return s;
}

}  // namespace

std::optional<std::size_t> widestRecord(const Layout& layout) {
  Stretch s = stretchOf(layout, 0, layout.size());
  std::size_t widest = s.broken ? std::max({s.head, s.tail, s.inner}) : s.head;
  if (s.unsized || widest >= kCap) return std::nullopt;
  return widest;
}

}  // namespace rl::textio
