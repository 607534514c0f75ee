// Connections of numbered units: the console, device units (console-type,
// reaching one of the program's output streams) and disk files, and the
// table of at most 20 connected units besides the console.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seams/streams.h"
#include "textio/disk_file.h"

namespace rl::textio {

using Unit = std::int16_t;

enum class Device { Out, Err, Printer, Aux };

// The device a name reaches, letter case ignored, judged by the part before
// its last full stop (PRN.TXT is PRN); nullopt for a disk file name.
std::optional<Device> deviceFor(std::string_view name);

// A file name without its trailing blanks and NUL characters.
std::string_view trimName(std::string_view name);

struct Connection {
  Unit unit = 0;
  std::string name;  // the file name as opened, the device name as given, or "CON"
  bool consoleType = true;
  std::optional<Device> device;        // device units only
  seams::OutputStream* out = nullptr;  // console-type only
  bool readsConsole = false;           // console-type units that can be read
  std::unique_ptr<DiskFile> file;      // disk files only
  bool lineOpen = false;               // console-type: a line is shown and not ended
  bool keepLine = false;               // the last write ended with the "\" mark
};

class UnitTable {
 public:
  static constexpr std::size_t kMaxUnits = 20;
  Connection* find(Unit u);
  // Adds a connection; throws IoError TooManyUnits when the table is full.
  Connection& add(Connection c);
  void remove(Unit u);
  std::vector<std::unique_ptr<Connection>>& all() { return units_; }
  const std::vector<std::unique_ptr<Connection>>& all() const { return units_; }

 private:
  std::vector<std::unique_ptr<Connection>> units_;
};

}  // namespace rl::textio
