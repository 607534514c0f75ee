// The lanes kernel for any x86-64 processor: two lanes, one SSE2 register
// each value (wider vectors, split by the compiler into pairs, came out
// slower than one polynomial at a time).
#define RL_LANE_COUNT 2
#define RL_LANE_KERNEL solveBaseline
#include "numerics/root_lanes_kernel_body.h"
