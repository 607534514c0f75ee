// The lanes kernel for any x86-64 processor: four lanes, which the baseline
// instruction set runs as two pairs.
#define RL_LANE_COUNT 4
#define RL_LANE_KERNEL solveBaseline
#include "numerics/root_lanes_kernel_body.h"
