// libFuzzer entry for the problem_file target (see fuzz/targets/targets.h).
#include <cstddef>
#include <cstdint>

#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  return rl::fuzz::fuzzProblemFile(data, size);
}
