// The lanes kernel for processors with AVX-512 (this file alone is compiled
// for it, see CMakeLists.txt): eight lanes, one vector register each value.
// (Sixteen, in pairs of registers, came out slower.)
#define RL_LANE_COUNT 8
#define RL_LANE_KERNEL solveAvx512
#include "numerics/root_lanes_kernel_body.h"
