/*
 * Maps file names to output devices by their stem and keeps the connected units in a small vector
 * scanned by unit number, where a missing unit gives null from find and leaves remove without
 * effect.
 */
#include "textio/units.h"

#include <algorithm>

namespace rl::textio {

namespace {

// Only `a` is folded to capitals, so `b` must be given in capitals.
bool sameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 32) : a[i];
    if (x != b[i]) return false;
  }
  return true;
}

}  // namespace

std::optional<Device> deviceFor(std::string_view name) {
  auto dot = name.rfind('.');
  std::string_view stem = dot == std::string_view::npos ? name : name.substr(0, dot);
  if (sameLetters(stem, "CON") || sameLetters(stem, "USER")) return Device::Out;
  if (sameLetters(stem, "ERR")) return Device::Err;
  if (sameLetters(stem, "LPT1") || sameLetters(stem, "PRN")) return Device::Printer;
  if (sameLetters(stem, "LINE")) return Device::Aux;
  return std::nullopt;
}

std::string_view trimName(std::string_view name) {
  while (!name.empty() && (name.back() == ' ' || name.back() == '\0')) name.remove_suffix(1);
  return name;
}

Connection* UnitTable::find(Unit u) {
  for (auto& c : units_)
    if (c->unit == u) return c.get();
  return nullptr;
}

Connection& UnitTable::add(Connection c) {
  if (units_.size() >= kMaxUnits) throw IoError{ErrorCode::TooManyUnits, ""};
  // Each connection has its own heap allocation, so references handed out stay valid when the
  // vector grows or another unit is removed.
  units_.push_back(std::make_unique<Connection>(std::move(c)));
  return *units_.back();
}

void UnitTable::remove(Unit u) {
  std::erase_if(units_, [u](const auto& c) { return c->unit == u; });
}

}  // namespace rl::textio
