// The items a statement transfers. A write takes `OutItem`s: 16-bit
// integers, reals, character text and array sections (each element one
// item). A read takes `InItem`s that refer to the caller's variables: an
// integer, a real, a fixed-length character field, or an array section.
//
// Only `std::int16_t` and `float` are integers and reals here: an `int`
// literal or a `double` does not compile, so `{std::int16_t{3}}` or `{3.0f}`
// says which is meant.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace rl::textio {

enum class ItemKind : std::uint8_t { Integer, Real, Character, IntegerArray, RealArray };

template <class T>
concept OtherArithmetic = std::is_arithmetic_v<T> && !std::is_same_v<T, std::int16_t> &&
                          !std::is_same_v<T, float> && !std::is_same_v<T, bool>;

struct OutItem {
  ItemKind kind;
  std::int16_t i = 0;
  float f = 0;
  std::string_view text;
  std::span<const std::int16_t> ints;
  std::span<const float> reals;

  OutItem(std::int16_t v) : kind(ItemKind::Integer), i(v) {}
  OutItem(float v) : kind(ItemKind::Real), f(v) {}
  OutItem(std::string_view v) : kind(ItemKind::Character), text(v) {}
  OutItem(const char* v) : kind(ItemKind::Character), text(v) {}
  OutItem(const std::string& v) : kind(ItemKind::Character), text(v) {}
  OutItem(std::span<const std::int16_t> v) : kind(ItemKind::IntegerArray), ints(v) {}
  OutItem(std::span<const float> v) : kind(ItemKind::RealArray), reals(v) {}
  OutItem(std::span<std::int16_t> v) : kind(ItemKind::IntegerArray), ints(v) {}
  OutItem(std::span<float> v) : kind(ItemKind::RealArray), reals(v) {}
  template <OtherArithmetic T>
  OutItem(T) = delete;  // say std::int16_t or float

  std::size_t count() const {
    return kind == ItemKind::IntegerArray ? ints.size()
           : kind == ItemKind::RealArray  ? reals.size()
                                          : 1;
  }
};

struct InItem {
  ItemKind kind;
  std::int16_t* i = nullptr;
  float* f = nullptr;
  std::span<char> text;
  std::span<std::int16_t> ints;
  std::span<float> reals;

  InItem(std::int16_t& v) : kind(ItemKind::Integer), i(&v) {}
  InItem(float& v) : kind(ItemKind::Real), f(&v) {}
  InItem(std::span<char> v) : kind(ItemKind::Character), text(v) {}
  InItem(std::span<std::int16_t> v) : kind(ItemKind::IntegerArray), ints(v) {}
  InItem(std::span<float> v) : kind(ItemKind::RealArray), reals(v) {}
  template <OtherArithmetic T>
  InItem(T&) = delete;  // say std::int16_t or float

  std::size_t count() const {
    return kind == ItemKind::IntegerArray ? ints.size()
           : kind == ItemKind::RealArray  ? reals.size()
                                          : 1;
  }
};

}  // namespace rl::textio
