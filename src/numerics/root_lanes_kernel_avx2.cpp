// The lanes kernel for processors with AVX2 but not AVX-512 (this file alone
// is compiled for it, see CMakeLists.txt): four lanes, one vector register
// each value.
#define RL_LANE_COUNT 4
#define RL_LANE_KERNEL solveAvx2
#include "numerics/root_lanes_kernel_body.h"
