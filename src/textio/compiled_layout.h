// A layout walked once, at compile time, for a fixed number of real items:
// the file form of the records it makes (their text, the blanks of nX, CR
// LF), with a place left for each E field. A statement of that many reals
// is then a copy of the text and one edit per field (RecordText::add),
// instead of a walk of the layout and a record built a character at a time;
// the bytes are those the walk makes (formatRecords).
//
//   constexpr Layout kLine = "2X,2(E11.4,2X)";
//   constexpr CompiledLayout kLineForTwo{kLine, 2};  // does not compile when
//                                                    // kLine cannot take 2 reals
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "textio/layout.h"
#include "textio/walk.h"

namespace rl::textio {

class CompiledLayout {
 public:
  static constexpr int kMaxText = 256;  // file-form characters, every record
  static constexpr int kMaxReals = 16;
  static constexpr int kMaxRecords = 8;

  // An E field: its first character in the text, its width and digits.
  struct RealField {
    std::uint16_t at = 0;
    std::uint8_t w = 0;
    std::uint8_t d = 0;
  };
  // A record: where its text begins in the file form, its characters
  // without the trailing blanks, those blanks, and the no-line-end mark.
  struct Record {
    std::uint16_t begin = 0;
    std::uint16_t length = 0;
    std::uint16_t trailingBlanks = 0;
    bool keepOpen = false;
  };

  // The layout compiled for `reals` real items; empty when a statement of
  // them would fail (a field that takes no real, items with no field) or
  // when the records outgrow the limits above.
  static constexpr std::optional<CompiledLayout> compile(const Layout& layout, int reals);

  // A compile-time constant; a layout that cannot be compiled does not
  // compile.
  consteval CompiledLayout(const Layout& layout, int reals);

  constexpr const Layout& layout() const { return layout_; }
  constexpr int reals() const { return reals_; }
  // The records as a file holds them, each E field blank.
  constexpr std::string_view fileLines() const {
    return std::string_view(text_.data(), textLength_);
  }
  constexpr std::span<const RealField> fields() const {
    return std::span(fields_.data(), static_cast<std::size_t>(reals_));
  }
  constexpr std::span<const Record> records() const {
    return std::span(records_.data(), recordCount_);
  }

 private:
  constexpr CompiledLayout() = default;

  Layout layout_;
  int reals_ = 0;
  std::array<char, kMaxText> text_{};
  std::uint16_t textLength_ = 0;
  std::array<RealField, kMaxReals> fields_{};
  std::array<Record, kMaxRecords> records_{};
  std::uint16_t recordCount_ = 0;
};

constexpr std::optional<CompiledLayout> CompiledLayout::compile(const Layout& layout, int reals) {
  if (reals < 0 || reals > kMaxReals) return std::nullopt;
  CompiledLayout c;
  c.layout_ = layout;
  c.reals_ = reals;
  bool fits = true;
  int pendingBlanks = 0;  // nX blanks waiting for a character to follow
  std::uint16_t recordBegin = 0;
  auto put = [&](char ch) {
    if (c.textLength_ >= kMaxText) {
      fits = false;
      return;
    }
    c.text_[c.textLength_++] = ch;
  };
  auto flushBlanks = [&] {
    for (; pendingBlanks > 0; --pendingBlanks) put(' ');
  };
  auto end = [&](bool keepOpen) {
    if (c.recordCount_ >= kMaxRecords) {
      fits = false;
      return;
    }
    c.records_[c.recordCount_++] = {recordBegin,
                                    static_cast<std::uint16_t>(c.textLength_ - recordBegin),
                                    static_cast<std::uint16_t>(pendingBlanks), keepOpen};
    flushBlanks();
    put('\r');
    put('\n');
    recordBegin = c.textLength_;
  };
  auto literal = [&](std::string_view t) {
    for (std::size_t i = 0; i < t.size(); ++i) {
      put(t[i]);
      if (t[i] == '"') ++i;  // "" stands for one quote
    }
  };
  LayoutWalk walk(layout);
  int item = 0;
  bool dataSinceRevert = false;
  bool keepOpen = false;
  while (fits) {
    const Field* f = walk.next();
    if (!f) {
      if (item >= reals) break;
      if (!dataSinceRevert) return std::nullopt;
      end(false);
      walk.revert();
      dataSinceRevert = false;
      continue;
    }
    switch (f->kind) {
      case FieldKind::Literal:
        flushBlanks();
        literal(layout.literalText(*f));
        break;
      case FieldKind::Skip:
        pendingBlanks += f->a;
        break;
      case FieldKind::Slash:
        end(false);
        keepOpen = false;
        break;
      case FieldKind::NoLineEnd:
        if (item >= reals) keepOpen = true;
        break;
      case FieldKind::BlankNull:
        break;
      default:
        if (item >= reals) {
          end(keepOpen);
          return fits ? std::optional(c) : std::nullopt;
        }
        if (f->kind != FieldKind::Real || f->a > 255 || f->b > 255) return std::nullopt;
        flushBlanks();
        c.fields_[static_cast<std::size_t>(item++)] = {
            c.textLength_, static_cast<std::uint8_t>(f->a), static_cast<std::uint8_t>(f->b)};
        for (int k = 0; k < f->a; ++k) put(' ');
        dataSinceRevert = true;
    }
  }
  end(keepOpen);
  return fits ? std::optional(c) : std::nullopt;
}

namespace detail {
// Not constexpr: calling it during constant evaluation is what turns a
// layout that cannot be compiled into a compile error.
inline void uncompilableLayout() {}
}  // namespace detail

consteval CompiledLayout::CompiledLayout(const Layout& layout, int reals) {
  auto c = compile(layout, reals);
  if (!c) detail::uncompilableLayout();
  *this = *c;
}

}  // namespace rl::textio
