/*
 * Checks which file names select a device and how trailing padding is cut from a name.
 */
#include "textio/units.h"

#include <gtest/gtest.h>

namespace rl::textio {
namespace {

TEST(DeviceFor, ComparesTheStemWithoutCase) {
  struct Case {
    const char* name;
    // No device is expected once a directory precedes the name or a second dot follows: PRN.TXT
    // matches, dir/PRN.TXT does not.
    std::optional<Device> want;
  } cases[] = {{"CON", Device::Out},      {"user", Device::Out},      {"ERR", Device::Err},
               {"LPT1", Device::Printer}, {"prn", Device::Printer},   {"PRN.TXT", Device::Printer},
               {"line.dat", Device::Aux}, {"lpt1.a.b", std::nullopt}, {"dir/PRN.TXT", std::nullopt},
               {".PRN", std::nullopt},    {"PRNX", std::nullopt},     {"listing.txt", std::nullopt},
               {"", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(deviceFor(c.name), c.want) << c.name;
}

TEST(TrimName, DropsTrailingBlanksAndNuls) {
  using namespace std::literals;
  EXPECT_EQ(trimName("a.txt   "), "a.txt");
  // The sv suffix keeps the literal's full length; read as a C string it would end at the first
  // NUL.
  EXPECT_EQ(trimName("a.txt\0\0 \0"sv), "a.txt");
  EXPECT_EQ(trimName("  a b "), "  a b");
  EXPECT_EQ(trimName("    "), "");
}

}  // namespace
}  // namespace rl::textio
