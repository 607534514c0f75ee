// Arbitrary bytes as a problem file, loaded through the dialogue's
// loadProblem with the file's name typed at its prompt. A load that
// completes with orders and coefficients that can be saved is then saved,
// loaded again and saved again: the two saved files must be the same bytes
// (saving rounds every coefficient once; a second round changes nothing).
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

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

}  // namespace problem

int fuzzProblemFile(const std::uint8_t* data, std::size_t size) {
  const std::string& dir = scratchDir();
  emptyScratchDir();
  const std::string file = dir + "/problem.txt";
  const std::string saved1 = dir + "/saved1.txt";
  const std::string saved2 = dir + "/saved2.txt";
  problem::spill(file, data, size);

  testing::DialogueRig rig(file + "\n" + saved1 + "\n" + saved1 + "\n" + saved2 + "\n");
  dialogue::Dialogue& d = rig.dialogue;
  if (rig.run([&] { d.loadProblem(); }) != -1) return 0;  // the error stop
  const dialogue::RunState& st = d.state();
  if (!problem::savable(st.gNum) || !problem::savable(st.gDen) || !problem::savable(st.hNum) ||
      !problem::savable(st.hDen))
    return 0;
  if (rig.run([&] { d.saveProblem(); }) != -1) std::abort();
  if (rig.run([&] { d.loadProblem(); }) != -1) std::abort();  // a saved file loads
  if (rig.run([&] { d.saveProblem(); }) != -1) std::abort();
  if (problem::slurp(saved1) != problem::slurp(saved2)) std::abort();
  return 0;
}

}  // namespace rl::fuzz
