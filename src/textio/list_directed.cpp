/*
 * Turns free-form input text into item values. The scanner cuts the lines of its source into
 * tokens, and the reading loop converts each token by the kind of the item it falls on. Token
 * texts are views into the scanner's current line, so a token is converted before the next one is
 * asked for. A slash token ends the read and leaves the remaining items as they were.
 */
#include "textio/list_directed.h"

#include <algorithm>

#include "textio/edit.h"

namespace rl::textio {

namespace {

enum class TokenKind { Value, Null, Slash };

struct Token {
  TokenKind kind;
  std::string_view text;
};

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}
bool endsPlain(char c) {
  return isBlank(c) || c == ',' || c == '/';
}

class Scanner {
 public:
  // Takes the first line at once, so a read with no items still uses up a line.
  explicit Scanner(LineSource& src) : src_(src), line_(src.nextLine()) {}

  Token next() {
    if (repeatLeft_ > 0) {
      --repeatLeft_;
      return repeat_;
    }
    while (true) {
      while (pos_ < line_.size() && isBlank(line_[pos_])) ++pos_;
      if (pos_ >= line_.size()) {
        // pendingSeparator_ outlives the line, so a comma that opens the next line still belongs
        // to the value before it.
        line_ = src_.nextLine();
        pos_ = 0;
        continue;
      }
      char c = line_[pos_];
      if (c == ',') {
        ++pos_;
        // The first comma after a value only closes it; a further one is a null. "1,,2" gives 1, a
        // null, then 2.
        if (pendingSeparator_) {
          pendingSeparator_ = false;
          continue;
        }
        return {TokenKind::Null, {}};
      }
      // The slash is not stepped over, so a further call would meet it again.
      if (c == '/') return {TokenKind::Slash, {}};
      pendingSeparator_ = true;
      return valueOrRepeat();
    }
  }

 private:
  Token valueOrRepeat() {
    std::size_t start = pos_;
    std::size_t p = pos_;
    while (p < line_.size() && line_[p] >= '0' && line_[p] <= '9') ++p;
    if (p > start && p < line_.size() && line_[p] == '*') {
      long r = 0;
      // Capping at each digit keeps the sum below 10000010, so a long digit string cannot
      // overflow.
      for (std::size_t k = start; k < p; ++k) r = std::min(r * 10 + (line_[k] - '0'), 1000000L);
      if (r < 1) throw IoError{ErrorCode::WrongForm, ""};
      pos_ = p + 1;
      Token t{TokenKind::Null, {}};
      // With a blank, comma, slash or line end after the star, the run is of nulls: "2*,5" gives
      // two nulls, then 5.
      if (pos_ < line_.size() && !endsPlain(line_[pos_])) t = {TokenKind::Value, scanValue()};
      // The kept view stays valid because next() hands out the repeats before it fetches another
      // line.
      repeat_ = t;
      repeatLeft_ = r - 1;
      return t;
    }
    return {TokenKind::Value, scanValue()};
  }

  // Returns the text with its apostrophes or parentheses, by which the converters tell the forms
  // apart. Callers have ruled out a blank, comma or slash here, so the result has at least one
  // character.
  std::string_view scanValue() {
    std::size_t start = pos_;
    char c = line_[pos_];
    if (c == '\'') {
      ++pos_;
      while (true) {
        if (pos_ >= line_.size()) throw IoError{ErrorCode::WrongForm, ""};
        if (line_[pos_] == '\'') {
          if (pos_ + 1 < line_.size() && line_[pos_ + 1] == '\'') {
            pos_ += 2;
            continue;
          }
          ++pos_;
          break;
        }
        ++pos_;
      }
    } else if (c == '(') {
      std::size_t close = line_.find(')', pos_);
      if (close == std::string_view::npos) throw IoError{ErrorCode::WrongForm, ""};
      pos_ = close + 1;
    } else {
      while (pos_ < line_.size() && !endsPlain(line_[pos_])) ++pos_;
    }
    return line_.substr(start, pos_ - start);
  }

  LineSource& src_;
  std::string_view line_;
  std::size_t pos_ = 0;
  bool pendingSeparator_ = false;
  Token repeat_{TokenKind::Null, {}};
  long repeatLeft_ = 0;
};

bool isQuotedOrComplex(std::string_view t) {
  return t.front() == '\'' || t.front() == '(';
}

std::int16_t toInteger(std::string_view t) {
  if (isQuotedOrComplex(t)) throw IoError{ErrorCode::WrongForm, ""};
  IntResult r = parseInteger(t, false);
  if (!r.ok) throw IoError{r.error, ""};
  return r.value;
}

float toReal(std::string_view t) {
  if (isQuotedOrComplex(t)) throw IoError{ErrorCode::WrongForm, ""};
  RealResult r = parseReal(t, 0, false);
  if (!r.ok) throw IoError{r.error, ""};
  return r.value;
}

void toText(std::string_view t, std::span<char> dest) {
  if (t.front() != '\'') throw IoError{ErrorCode::WrongForm, ""};
  std::size_t n = 0;
  // The bounds leave out the enclosing apostrophes. 'it''s' yields it's; characters beyond the
  // item's length are dropped.
  for (std::size_t k = 1; k + 1 < t.size(); ++k) {
    if (t[k] == '\'') ++k;  // the first of a doubled pair
    if (n < dest.size()) dest[n++] = t[k];
  }
  std::fill(dest.begin() + static_cast<std::ptrdiff_t>(n), dest.end(), ' ');
}

}  // namespace

void readListDirected(LineSource& src, std::span<const InItem> items) {
  Scanner sc(src);
  for (const InItem& item : items) {
    for (std::size_t e = 0; e < item.count(); ++e) {
      Token t = sc.next();
      if (t.kind == TokenKind::Slash) return;
      if (t.kind == TokenKind::Null) continue;
      switch (item.kind) {
        case ItemKind::Integer:
          *item.i = toInteger(t.text);
          break;
        case ItemKind::Real:
          *item.f = toReal(t.text);
          break;
        case ItemKind::Character:
          toText(t.text, item.text);
          break;
        case ItemKind::IntegerArray:
          item.ints[e] = toInteger(t.text);
          break;
        case ItemKind::RealArray:
          item.reals[e] = toReal(t.text);
          break;
      }
    }
  }
}

}  // namespace rl::textio
