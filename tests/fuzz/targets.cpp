// The fuzz target functions, compiled into the replay test without any
// fuzzer flags: the same code libFuzzer runs in the fuzz build.
#include "../../fuzz/targets/dialogue.cpp"
#include "../../fuzz/targets/formatted_reader.cpp"
#include "../../fuzz/targets/list_directed.cpp"
#include "../../fuzz/targets/problem_file.cpp"
#include "../../fuzz/targets/scratch_dir.cpp"
