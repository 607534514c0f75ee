// The fuzz targets as plain functions, so that libFuzzer (fuzz/main/) and
// the corpus replay test (tests/fuzz/) run the same code. Each takes any
// bytes, returns 0, and aborts (through a sanitizer or std::abort) only on
// a real fault: the error stop of the text I/O layer is a normal outcome.
#pragma once

#include <cstddef>
#include <cstdint>

namespace rl::fuzz {

// Lines through readFormatted under one of the program's layouts (or a
// layout taken from the input itself), selected by the first byte.
int fuzzFormattedReader(const std::uint8_t* data, std::size_t size);

// Lines through readListDirected into a mix of items selected by the first
// bytes.
int fuzzListDirected(const std::uint8_t* data, std::size_t size);

// The bytes as a problem file, loaded by the dialogue's loadProblem.
int fuzzProblemFile(const std::uint8_t* data, std::size_t size);

// The bytes as the standard input of a whole dialogue.
int fuzzDialogue(const std::uint8_t* data, std::size_t size);

// The same with the traced locus in use: sketching rules with the gain
// advice, branches on the plot and every swept gain and trace recorded.
int fuzzDialogueTraced(const std::uint8_t* data, std::size_t size);

}  // namespace rl::fuzz
