#include "textio/edit.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstring>

namespace rl::textio {

namespace {

__extension__ typedef unsigned __int128 u128;

constexpr u128 pow10Computed(int n) {
  u128 p = 1;
  for (int i = 0; i < n; ++i) p *= 10;
  return p;
}

// 10^0 .. 10^38 (the largest power below 2^128), built once at compile time:
// the same values the loop above gives, without its run-time multiplications.
constexpr std::array<u128, 39> kPow10Wide = [] {
  std::array<u128, 39> t{};
  for (int i = 0; i < 39; ++i) t[static_cast<std::size_t>(i)] = pow10Computed(i);
  return t;
}();

constexpr u128 pow10u(int n) {
  if (n >= 0 && n < 39) return kPow10Wide[static_cast<std::size_t>(n)];
  return pow10Computed(n);
}

constexpr std::uint32_t kPow10[10] = {1,      10,      100,      1000,      10000,
                                      100000, 1000000, 10000000, 100000000, 1000000000};

void fillStars(char* out, int w) {
  std::memset(out, '*', static_cast<std::size_t>(w));
}

// floor(m * 2^e2 * 10^s) for the rare tiny values whose product does not fit
// 128 bits: a small fixed-size multi-word product, exact.
std::uint64_t scaleSlow(std::uint32_t m, int e2, int s) {
  constexpr int kLimbs = 9;
  std::uint32_t limb[kLimbs] = {m};
  for (int k = 0; k < s; ++k) {
    std::uint64_t carry = 0;
    for (auto& l : limb) {
      std::uint64_t v = static_cast<std::uint64_t>(l) * 10 + carry;
      l = static_cast<std::uint32_t>(v);
      carry = v >> 32;
    }
  }
  int shift = -e2;  // e2 < 0 on this path
  int words = shift / 32;
  int bits = shift % 32;
  std::uint64_t lo = 0;
  for (int k = 0; k < 2; ++k) {
    int idx = words + k;
    std::uint64_t cur = idx < kLimbs ? limb[idx] : 0;
    std::uint64_t next = idx + 1 < kLimbs ? limb[idx + 1] : 0;
    std::uint64_t part = ((cur >> bits) | (bits ? (next << (32 - bits)) : 0)) & 0xffffffffu;
    lo |= part << (32 * k);
  }
  return lo;
}

// floor(m * 2^e2 * 10^s), exact; the result is below 10^10 by the caller's
// choice of s.
std::uint64_t scale(std::uint32_t m, int e2, int s) {
  if (e2 >= 0) {
    u128 v = static_cast<u128>(m) << e2;
    if (s >= 0) return static_cast<std::uint64_t>(v * pow10u(s));
    return static_cast<std::uint64_t>(v / pow10u(-s));
  }
  if (s <= 27) return static_cast<std::uint64_t>((static_cast<u128>(m) * pow10u(s)) >> (-e2));
  return scaleSlow(m, e2, s);
}

// "00" to "99": two digits per step halve the chain of divisions.
constexpr std::array<char, 200> kDigitPairs = [] {
  std::array<char, 200> t{};
  for (int i = 0; i < 100; ++i) {
    t[static_cast<std::size_t>(2 * i)] = static_cast<char>('0' + i / 10);
    t[static_cast<std::size_t>(2 * i + 1)] = static_cast<char>('0' + i % 10);
  }
  return t;
}();

// The n lowest decimal digits of v, ending just before end.
void putDigits(char* end, std::uint32_t v, int n) {
  for (; n >= 2; n -= 2) {
    const std::uint32_t pair = v % 100;
    v /= 100;
    end -= 2;
    std::memcpy(end, &kDigitPairs[2 * pair], 2);
  }
  if (n == 1) *--end = static_cast<char>('0' + v % 10);
}

// 10^0 .. 10^12: the scales of the 64-bit product of formatRealQuick.
constexpr std::uint64_t kPow10Long[13] = {1,
                                          10,
                                          100,
                                          1000,
                                          10000,
                                          100000,
                                          1000000,
                                          10000000,
                                          100000000,
                                          1000000000,
                                          10000000000,
                                          100000000000,
                                          1000000000000};

// [-].digits E±xx right-justified in w positions (or w asterisks when it
// does not fit): r holds the D digits, k the decimal exponent, |k| < 100.
template <int D>
void putRealField(char* out, int w, bool neg, std::uint32_t r, int k) {
  const int len = (neg ? 1 : 0) + D + 5;
  if (len > w) return fillStars(out, w);
  // The listing's fields have a blank or two in front: one fixed store
  // covers them (what lies past them is written next).
  if (w >= 8 && w - len <= 8)
    std::memcpy(out, "        ", 8);
  else
    std::memset(out, ' ', static_cast<std::size_t>(w - len));
  char* p = out + (w - len);
  if (neg) *p++ = '-';
  *p++ = '.';
  putDigits(p + D, r, D);
  p += D;
  *p++ = 'E';
  *p++ = k < 0 ? '-' : '+';
  const auto e = static_cast<std::size_t>(k < 0 ? -k : k);
  std::memcpy(p, &kDigitPairs[2 * e], 2);
}

// formatRealQuick for D digits, D from 1 to 7.
template <int D>
void formatRealQuickOf(char* out, int w, float value) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(value);
  if ((bits & 0x7fffffffu) == 0) return putRealField<D>(out, w, false, 0, 0);  // +0 and -0
  const int expField = static_cast<int>((bits >> 23) & 0xffu);
  // Denormals, values from 2^23 up, infinities and NaN are the general path's.
  if (expField == 0 || expField >= 150) return formatReal(out, w, D, value);
  const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;
  const int shift = 150 - expField;  // the value is m / 2^shift
  // The decimal exponent (value = 0.ddd x 10^k), or one below it.
  int k = (((expField - 127) * 78913) >> 18) + 1;
  // D + 1 digits: the kept ones and the one that rounds them; the product
  // stays below 2^24 x 10^12 < 2^64.
  const int scale = D + 1 - k;
  if (scale < 0 || scale > 12 || shift > 63) return formatReal(out, w, D, value);
  std::uint64_t q = (m * kPow10Long[scale]) >> shift;  // floor(value x 10^scale), exact
  if (q >= kPow10Long[D + 1]) {  // floor(floor(y) / 10) == floor(y / 10)
    q /= 10;
    ++k;
  }
  if (q >= kPow10Long[D + 1] || q < kPow10Long[D]) return formatReal(out, w, D, value);
  auto r = static_cast<std::uint32_t>(q / 10);
  if (q % 10 >= 5) ++r;  // half up on the first digit dropped
  if (r == kPow10Long[D]) {  // a carry out of the leading digit
    r = static_cast<std::uint32_t>(kPow10Long[D - 1]);
    ++k;
  }
  putRealField<D>(out, w, (bits >> 31) != 0, r, k);
}

}  // namespace

void formatRealQuick(char* out, int w, int d, float value) {
  switch (d) {
    case 1:
      return formatRealQuickOf<1>(out, w, value);
    case 2:
      return formatRealQuickOf<2>(out, w, value);
    case 3:
      return formatRealQuickOf<3>(out, w, value);
    case 4:
      return formatRealQuickOf<4>(out, w, value);
    case 5:
      return formatRealQuickOf<5>(out, w, value);
    case 6:
      return formatRealQuickOf<6>(out, w, value);
    case 7:
      return formatRealQuickOf<7>(out, w, value);
    default:
      return formatReal(out, w, d, value);
  }
}

void formatInteger(char* out, int w, std::int16_t value) {
  int v = value;
  unsigned mag = static_cast<unsigned>(v < 0 ? -v : v);
  char tmp[8];
  int n = 0;
  do {
    tmp[n++] = static_cast<char>('0' + mag % 10);
    mag /= 10;
  } while (mag);
  if (v < 0) tmp[n++] = '-';
  if (n > w) return fillStars(out, w);
  int pad = w - n;
  std::memset(out, ' ', static_cast<std::size_t>(pad));
  for (int k = 0; k < n; ++k) out[pad + k] = tmp[n - 1 - k];
}

void formatReal(char* out, int w, int d, float value) {
  if (!std::isfinite(value)) return fillStars(out, w);
  bool neg = value < 0;
  int dd = d < 7 ? d : 7;
  std::uint32_t r = 0;  // the dd rounded digits
  int k = 0;            // decimal exponent: value = 0.ddd * 10^k
  std::uint32_t bits = std::bit_cast<std::uint32_t>(value) & 0x7fffffffu;
  if (bits != 0) {
    std::uint32_t expField = bits >> 23;
    std::uint32_t m = bits & 0x7fffffu;
    int e2 = -149;
    if (expField != 0) {
      m |= 0x800000u;
      e2 = static_cast<int>(expField) - 150;
    }
    int log2 = 31 - std::countl_zero(m) + e2;
    k = ((log2 * 78913) >> 18) + 1;  // equal to the true exponent or one below
    std::uint64_t q = scale(m, e2, 8 - k);
    while (q >= 100000000u) {  // floor(floor(y)/10) == floor(y/10)
      q /= 10;
      ++k;
    }
    while (q < 10000000u) {  // never expected; kept for safety
      --k;
      q = scale(m, e2, 8 - k);
    }
    std::uint32_t q8 = static_cast<std::uint32_t>(q);  // the leading 8 digits, truncated
    // The digit below the dd kept ones decides the rounding. The divisors
    // are spelled out for the usual widths so that they are divisions by
    // constants; the quotients are the same for every width.
    std::uint32_t below = 0;
    switch (dd) {
      case 4:
        r = q8 / 10000u;
        below = q8 / 1000u;
        break;
      case 7:
        r = q8 / 10u;
        below = q8;
        break;
      case 6:
        r = q8 / 100u;
        below = q8 / 10u;
        break;
      default: {
        const std::uint32_t drop = kPow10[8 - dd];
        r = q8 / drop;
        below = q8 / (drop / 10);
      }
    }
    if (below % 10 >= 5) ++r;
    if (r == kPow10[dd]) {
      r = kPow10[dd - 1];
      ++k;
    }
  }
  int expAbs = k < 0 ? -k : k;
  int expDigits = expAbs > 99 ? 3 : 2;
  int len = (neg ? 1 : 0) + 1 + d + (expDigits == 3 ? 4 : 4);
  if (len > w) return fillStars(out, w);
  char* p = out;
  int pad = w - len;
  std::memset(p, ' ', static_cast<std::size_t>(pad));
  p += pad;
  if (neg) *p++ = '-';
  *p++ = '.';
  putDigits(p + dd, r, dd);
  p += dd;
  for (int z = dd; z < d; ++z) *p++ = '0';
  if (expDigits == 2) *p++ = 'E';
  *p++ = k < 0 ? '-' : '+';
  putDigits(p + expDigits, static_cast<std::uint32_t>(expAbs), expDigits);
}

namespace {

bool isBlank(char c) {
  return c == ' ' || c == '\t';
}

// The field without its blanks and tabs, into a fixed buffer; false when it
// is longer than any number can be.
struct Compact {
  char buf[256];
  std::size_t n = 0;
  bool tooLong = false;
  explicit Compact(std::string_view s) {
    for (char c : s) {
      if (isBlank(c)) continue;
      if (n == sizeof buf) {
        tooLong = true;
        return;
      }
      buf[n++] = c;
    }
  }
};

// A refused field: the error, and a value of 0 that callers must not use.
template <class Result>
Result failure(ErrorCode error) {
  Result res;
  res.ok = false;
  res.error = error;
  res.value = 0;
  return res;
}

// Where the digits of a non-empty field start: past its sign, if it has one.
std::size_t skipSign(const Compact& c, bool& negative) {
  negative = c.buf[0] == '-';
  return (c.buf[0] == '+' || negative) ? 1 : 0;
}

int digitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

}  // namespace

IntResult parseInteger(std::string_view field, bool allowEmpty) {
  Compact c(field);
  IntResult res;
  const auto fail = failure<IntResult>;
  if (c.tooLong) return fail(ErrorCode::BadCharacter);
  if (c.n == 0) return allowEmpty ? res : fail(ErrorCode::BadCharacter);
  bool neg = false;
  std::size_t i = skipSign(c, neg);
  int base = 10;
  std::size_t hash = std::string_view(c.buf + i, c.n - i).find('#');
  if (hash != std::string_view::npos) {
    if (hash == 0) {
      base = 16;
    } else {
      int b = 0;
      for (std::size_t k = i; k < i + hash; ++k) {
        if (c.buf[k] < '0' || c.buf[k] > '9') return fail(ErrorCode::BadCharacter);
        b = b * 10 + (c.buf[k] - '0');
        if (b > 36) return fail(ErrorCode::BadCharacter);
      }
      if (b < 2) return fail(ErrorCode::BadCharacter);
      base = b;
    }
    i += hash + 1;
  }
  if (i >= c.n) return fail(ErrorCode::BadCharacter);
  std::int64_t v = 0;
  bool big = false;
  for (; i < c.n; ++i) {
    int dv = digitValue(c.buf[i]);
    if (dv >= base) return fail(ErrorCode::BadCharacter);
    v = v * base + dv;
    if (v > 100000) {
      big = true;
      v = 100000;
    }
  }
  if (neg) v = -v;
  if (big || v < -32768 || v > 32767) return fail(ErrorCode::IntegerOutOfRange);
  res.value = static_cast<std::int16_t>(v);
  return res;
}

RealResult parseReal(std::string_view field, int impliedDecimals, bool allowEmpty) {
  Compact c(field);
  RealResult res;
  const auto fail = failure<RealResult>;
  if (c.tooLong) return fail(ErrorCode::BadCharacter);
  if (c.n == 0) return allowEmpty ? res : fail(ErrorCode::BadCharacter);
  bool neg = false;
  std::size_t i = skipSign(c, neg);
  char digits[128];
  int nd = 0;
  int dropped = 0;   // significant digits beyond the kept ones, before the point
  int fraction = 0;  // kept digits after the point
  bool point = false;
  bool anyDigit = false;
  for (; i < c.n; ++i) {
    char ch = c.buf[i];
    if (ch == '.') {
      if (point) return fail(ErrorCode::BadCharacter);
      point = true;
      continue;
    }
    if (ch < '0' || ch > '9') break;
    anyDigit = true;
    if (nd == 0 && ch == '0') {
      if (point) ++fraction;
      continue;
    }
    if (nd < static_cast<int>(sizeof digits)) {
      digits[nd++] = ch;
      if (point) ++fraction;
    } else if (!point) {
      ++dropped;
    }
  }
  if (!anyDigit) return fail(ErrorCode::BadCharacter);
  long exp = 0;
  if (i < c.n) {
    char ch = c.buf[i];
    if (ch == 'E' || ch == 'e' || ch == 'D' || ch == 'd')
      ++i;
    else if (ch != '+' && ch != '-')
      return fail(ErrorCode::BadCharacter);
    bool eneg = false;
    if (i < c.n && (c.buf[i] == '+' || c.buf[i] == '-')) {
      eneg = c.buf[i] == '-';
      ++i;
    }
    if (i >= c.n) return fail(ErrorCode::BadCharacter);
    for (; i < c.n; ++i) {
      if (c.buf[i] < '0' || c.buf[i] > '9') return fail(ErrorCode::BadCharacter);
      exp = exp * 10 + (c.buf[i] - '0');
      if (exp > 100000) exp = 100000;
    }
    if (eneg) exp = -exp;
  }
  if (nd == 0) {
    res.value = neg ? -0.0f : 0.0f;
    return res;
  }
  long e10 = exp + dropped - fraction - (point ? 0 : impliedDecimals);
  // The value is 0.digits * 10^(nd + e10); beyond the real range it fails.
  long magnitude = nd + e10;
  if (magnitude > 39) return fail(ErrorCode::RealOutOfRange);
  if (magnitude < -46) {
    res.value = neg ? -0.0f : 0.0f;
    return res;
  }
  char text[160];
  std::memcpy(text, digits, static_cast<std::size_t>(nd));
  char* p = text + nd;
  *p++ = 'e';
  auto tc = std::to_chars(p, text + sizeof text, e10);
  float v = 0;
  auto fc = std::from_chars(text, tc.ptr, v);
  if (fc.ec == std::errc::result_out_of_range) {
    if (magnitude > 0) return fail(ErrorCode::RealOutOfRange);
    v = 0;
  } else if (fc.ec != std::errc()) {
    return fail(ErrorCode::BadCharacter);
  }
  if (!std::isfinite(v)) return fail(ErrorCode::RealOutOfRange);
  res.value = neg ? -v : v;
  return res;
}

}  // namespace rl::textio
