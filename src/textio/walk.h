// The walk through a layout: yields its fields one at a time with groups
// and repeat counts expanded, and resumes at the reversion point when asked.
#pragma once

#include "textio/layout.h"

namespace rl::textio {

class LayoutWalk {
 public:
  constexpr explicit LayoutWalk(const Layout& layout) : layout_(&layout) {}

  // The next field to act on; nullptr at the end of the layout.
  constexpr const Field* next() {
    const Layout& l = *layout_;
    while (idx_ < l.size()) {
      const Field& f = l[idx_];
      if (f.kind == FieldKind::GroupOpen) {
        stack_[depth_++] = {idx_, f.a};
        ++idx_;
        continue;
      }
      if (f.kind == FieldKind::GroupClose) {
        Frame& top = stack_[depth_ - 1];
        if (--top.left > 0) {
          idx_ = top.open + 1;
        } else {
          --depth_;
          ++idx_;
        }
        continue;
      }
      if (f.repeat > 1) {
        if (repLeft_ == 0) repLeft_ = f.repeat;
        if (--repLeft_ == 0) ++idx_;
        return &f;
      }
      ++idx_;
      return &f;
    }
    return nullptr;
  }

  // Resumes at the last outermost group (with its repeat count) or the start.
  constexpr void revert() {
    idx_ = layout_->reversionPoint();
    depth_ = 0;
    repLeft_ = 0;
  }

 private:
  struct Frame {
    int open;
    int left;
  };
  const Layout* layout_;
  int idx_ = 0;
  Frame stack_[Layout::kMaxDepth]{};
  int depth_ = 0;
  int repLeft_ = 0;
};

}  // namespace rl::textio
