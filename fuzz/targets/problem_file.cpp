// Arbitrary bytes as a problem file, loaded through the dialogue's
// loadProblem with the file's name typed at its prompt. A load that
// completes with orders and coefficients that can be saved is then saved,
// loaded again and saved again: the two saved files must be the same bytes
// (saving rounds every coefficient once; a second round changes nothing).
//
// The same four records also go straight through the text I/O layer's disk
// units with the record layout, read, written, read and written again, with
// the same demand on the two written files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <span>
#include <string>

#include "console_rig.h"
#include "scratch_dir.h"
#include "support/dialogue_rig.h"
#include "targets.h"

namespace rl::fuzz {

namespace problem {

std::string slurp(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void spill(const std::string& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) std::abort();  // the scratch folder must take the file
}

// Orders a save can write and coefficients whose four-digit rounding stays
// inside the real range (3.4028E+38 would round up to .3403E+39).
bool savable(const numerics::Polynomial& p) {
  if (p.order < 0 || p.order >= numerics::kSlots) return false;
  return std::all_of(p.c.begin(), p.c.begin() + p.order + 1,
                     [](float v) { return std::isfinite(v) && std::fabs(v) < 3.4e38f; });
}

using Record = numerics::Polynomial;

// Reads four records from unit 3; false when the run ended or an order is
// outside what a record can hold.
bool readRecords(textio::TextIO& io, const std::string& name, std::array<Record, 4>& out) {
  constexpr textio::Layout kRecord = "I4,101(E12.4)";
  bool inRange = true;
  bool done = completes([&] {
    io.openUnit(3, name, "OLD");
    io.rewindUnit(3);
    for (Record& r : out) {
      auto rd = io.beginRead(3, kRecord);
      rd.take({r.order});
      if (r.order < 0 || r.order >= numerics::kSlots) {
        inRange = false;
        rd.end();
        break;
      }
      rd.take({std::span<float>(r.c.data(), static_cast<std::size_t>(r.order) + 1)});
      rd.end();
    }
    io.closeUnit(3, "KEEP");
  });
  return done && inRange;
}

void writeRecords(textio::TextIO& io, const std::string& name, const std::array<Record, 4>& in) {
  constexpr textio::Layout kRecord = "I4,101(E12.4)";
  bool done = completes([&] {
    io.openUnit(4, name, "UNKNOWN");
    io.rewindUnit(4);
    for (const Record& r : in)
      io.writeFormatted(
          4, kRecord,
          {r.order, std::span<const float>(r.c.data(), static_cast<std::size_t>(r.order) + 1)});
    io.closeUnit(4, "KEEP");
  });
  if (!done) std::abort();  // the scratch folder takes any record
}

void recordRoundTrip(const std::string& file, const std::string& copy1, const std::string& copy2) {
  ConsoleRig rig("");
  std::array<Record, 4> first{}, second{};
  if (!readRecords(rig.io, file, first)) return;
  if (!std::all_of(first.begin(), first.end(), savable)) return;
  writeRecords(rig.io, copy1, first);
  if (!readRecords(rig.io, copy1, second)) std::abort();  // a written file reads back
  for (std::size_t k = 0; k < first.size(); ++k)
    if (first[k].order != second[k].order) std::abort();
  writeRecords(rig.io, copy2, second);
  if (slurp(copy1) != slurp(copy2)) std::abort();
}

}  // namespace problem

int fuzzProblemFile(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = scratchDir();
  emptyScratchDir();
  const std::string file = dir + "/problem.txt";
  const std::string saved1 = dir + "/saved1.txt";
  const std::string saved2 = dir + "/saved2.txt";
  problem::spill(file, data, size);
  problem::recordRoundTrip(file, dir + "/copy1.txt", dir + "/copy2.txt");

  testing::DialogueRig rig(file + "\n" + saved1 + "\n" + saved1 + "\n" + saved2 + "\n");
  dialogue::Dialogue& d = rig.dialogue;
  if (rig.run([&] { d.loadProblem(); }) != -1) return 0;  // the error stop
  const dialogue::RunState& st = rig.state();
  if (!problem::savable(st.problem.gNum) || !problem::savable(st.problem.gDen) ||
      !problem::savable(st.problem.hNum) || !problem::savable(st.problem.hDen))
    return 0;
  if (rig.run([&] { d.saveProblem(); }) != -1) std::abort();
  if (rig.run([&] { d.loadProblem(); }) != -1) std::abort();  // a saved file loads
  if (rig.run([&] { d.saveProblem(); }) != -1) std::abort();
  if (problem::slurp(saved1) != problem::slurp(saved2)) std::abort();
  return 0;
}

}  // namespace rl::fuzz
