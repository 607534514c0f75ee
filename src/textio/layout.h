// Line layouts in the field notation, parsed once into a flat list of typed
// fields.
//
//   layout  ::= [ item { [","] item } ]      (a comma is optional only next to "/")
//   item    ::= [r] group | [r] data | "/" | "\" | literal | [n] "X" | "BN"
//   group   ::= "(" layout ")"
//   data    ::= "I" w | "E" w "." d | "A" [w]
//   literal ::= '"' { char | '""' } '"'       ("" stands for one double quote)
//   r, n, w ::= decimal digits, at least 1;  d ::= decimal digits, at least 1
//
// Letters may be upper or lower case; blanks between items are ignored.
// Example: R"(15X,"Choose graphics display mode",/,20X,"1=EGA (640x350, 16 color)")".
//
// `Layout` has a consteval constructor: a malformed layout constant does not
// compile. `Layout::parse` does the same work on any text and reports the
// fault instead (used by tests and by anything that takes layouts at run time).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace rl::textio {

enum class FieldKind : std::uint8_t {
  Literal,     // text = source[a, a+b), "" pairs unescaped when written
  Skip,        // nX, a = n
  Slash,       // end of record
  NoLineEnd,   // the "\" mark
  Integer,     // Iw, a = w
  Real,        // Ew.d, a = w, b = d
  Character,   // A (a = 0) or Aw (a = w)
  BlankNull,   // BN
  GroupOpen,   // r(, a = r, b = index of the matching GroupClose
  GroupClose,  // ), b = index of the matching GroupOpen
};

struct Field {
  FieldKind kind = FieldKind::Slash;
  std::uint16_t repeat = 1;  // data fields only
  std::uint16_t a = 0;
  std::uint16_t b = 0;
};

constexpr bool isDataField(FieldKind k) {
  return k == FieldKind::Integer || k == FieldKind::Real || k == FieldKind::Character;
}

class Layout {
 public:
  static constexpr int kMaxFields = 64;
  static constexpr int kMaxDepth = 8;

  struct ParseResult;
  // Parses any text; the result holds either the layout or the offset and
  // wording of the first fault.
  static constexpr ParseResult parse(std::string_view text);

  // Compile-time layout constant; a malformed text is a compile error.
  consteval Layout(const char* text);  // NOLINT: implicit on purpose

  constexpr int size() const { return count_; }
  constexpr const Field& operator[](int i) const { return fields_[i]; }
  // Where the walk resumes when the layout is exhausted and items remain:
  // the last outermost group, or the start.
  constexpr int reversionPoint() const { return reversion_; }
  constexpr std::string_view source() const { return source_; }
  constexpr std::string_view literalText(const Field& f) const { return source_.substr(f.a, f.b); }

  constexpr Layout() = default;

 private:
  std::array<Field, kMaxFields> fields_{};
  std::uint16_t count_ = 0;
  std::uint16_t reversion_ = 0;
  std::string_view source_;
};

struct Layout::ParseResult {
  std::optional<Layout> layout;
  std::size_t errorAt = 0;
  std::string_view error;
};

namespace detail {

constexpr char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
}
constexpr bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace detail

constexpr Layout::ParseResult Layout::parse(std::string_view s) {
  using detail::isDigit;
  using detail::upper;
  Layout out;
  out.source_ = s;
  ParseResult res;
  std::size_t i = 0;
  std::array<std::uint16_t, kMaxDepth> open{};
  int depth = 0;
  int lastOuterGroup = -1;
  bool needSeparator = false;  // an item was just read; a comma or "/" must follow
  bool afterSlash = false;     // a comma may follow "/" but need not
  auto fail = [&](std::string_view why) {
    res.errorAt = i;
    res.error = why;
    res.layout.reset();
    return res;
  };
  if (s.size() > 60000) return fail("layout too long");
  auto skipBlanks = [&] {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  };
  auto number = [&](int& v) {
    if (i >= s.size() || !isDigit(s[i])) return false;
    v = 0;
    while (i < s.size() && isDigit(s[i])) {
      v = v * 10 + (s[i] - '0');
      if (v > 9999) return false;
      ++i;
    }
    return true;
  };
  auto push = [&](Field f) {
    if (out.count_ >= kMaxFields) return false;
    out.fields_[out.count_++] = f;
    return true;
  };
  while (true) {
    skipBlanks();
    if (i >= s.size()) break;
    char c = s[i];
    if (c == ',') {
      if (!needSeparator && !afterSlash) return fail("empty field before comma");
      needSeparator = false;
      afterSlash = false;
      ++i;
      continue;
    }
    afterSlash = false;
    if (c == '/') {
      ++i;
      if (!push({FieldKind::Slash})) return fail("too many fields");
      needSeparator = false;
      afterSlash = true;
      continue;
    }
    if (c == ')') {
      if (depth == 0) return fail("unmatched )");
      if (!needSeparator && out.fields_[out.count_ - 1].kind != FieldKind::Slash)
        return fail("empty field before )");
      ++i;
      int o = open[--depth];
      out.fields_[o].b = out.count_;
      if (!push({FieldKind::GroupClose, 1, 0, static_cast<std::uint16_t>(o)}))
        return fail("too many fields");
      if (depth == 0) lastOuterGroup = o;
      needSeparator = true;
      continue;
    }
    if (needSeparator) return fail("comma expected");
    if (c == '"') {
      ++i;
      std::size_t start = i;
      while (true) {
        if (i >= s.size()) return fail("unterminated literal");
        if (s[i] == '"') {
          if (i + 1 < s.size() && s[i + 1] == '"') {
            i += 2;
            continue;
          }
          break;
        }
        ++i;
      }
      if (!push({FieldKind::Literal, 1, static_cast<std::uint16_t>(start),
                 static_cast<std::uint16_t>(i - start)}))
        return fail("too many fields");
      ++i;
      needSeparator = true;
      continue;
    }
    if (c == '\\') {
      ++i;
      if (!push({FieldKind::NoLineEnd})) return fail("too many fields");
      needSeparator = true;
      continue;
    }
    int r = 1;
    bool hasCount = number(r);
    if (hasCount && r == 0) return fail("count must be at least 1");
    if (i >= s.size()) return fail("field expected after count");
    c = upper(s[i]);
    if (c == '(') {
      if (depth >= kMaxDepth) return fail("groups nested too deeply");
      open[depth++] = out.count_;
      ++i;
      if (!push({FieldKind::GroupOpen, 1, static_cast<std::uint16_t>(r), 0}))
        return fail("too many fields");
      needSeparator = false;
      continue;
    }
    if (c == 'X') {
      ++i;
      if (!push({FieldKind::Skip, 1, static_cast<std::uint16_t>(r), 0}))
        return fail("too many fields");
      needSeparator = true;
      continue;
    }
    if (c == 'B') {
      if (hasCount || i + 1 >= s.size() || upper(s[i + 1]) != 'N') return fail("unknown field");
      i += 2;
      if (!push({FieldKind::BlankNull})) return fail("too many fields");
      needSeparator = true;
      continue;
    }
    Field f{FieldKind::Integer, static_cast<std::uint16_t>(r), 0, 0};
    ++i;
    int w = 0;
    int d = 0;
    if (c == 'I') {
      if (!number(w) || w == 0) return fail("width expected");
    } else if (c == 'E') {
      f.kind = FieldKind::Real;
      if (!number(w) || w == 0) return fail("width expected");
      if (i >= s.size() || s[i] != '.') return fail(". expected");
      ++i;
      if (!number(d) || d == 0) return fail("digit count expected");
    } else if (c == 'A') {
      f.kind = FieldKind::Character;
      if (number(w) && w == 0) return fail("width must be at least 1");
    } else {
      --i;
      return fail("unknown field");
    }
    f.a = static_cast<std::uint16_t>(w);
    f.b = static_cast<std::uint16_t>(d);
    if (!push(f)) return fail("too many fields");
    needSeparator = true;
  }
  if (depth != 0) return fail("unclosed (");
  if (!needSeparator && out.count_ > 0 && out.fields_[out.count_ - 1].kind != FieldKind::Slash)
    return fail("layout ends with a comma");
  out.reversion_ = static_cast<std::uint16_t>(lastOuterGroup < 0 ? 0 : lastOuterGroup);
  res.layout = out;
  return res;
}

namespace detail {
// Not constexpr: calling it during constant evaluation is what turns a bad
// layout constant into a compile error.
inline void malformedLayout() {}
}  // namespace detail

consteval Layout::Layout(const char* text) {
  std::string_view s(text);
  auto r = parse(s);
  if (!r.layout) detail::malformedLayout();
  *this = *r.layout;
}

}  // namespace rl::textio
