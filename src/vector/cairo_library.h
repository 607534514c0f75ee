// cairo, loaded at run time the first time a PDF or PNG picture is drawn
// rather than by the dynamic loader at every start: the cairo library links
// the X libraries, which a run that draws no such picture (or shows no
// window) should not map.
//
// cairo_library.cpp defines each cairo function this folder uses (and
// fontconfig's FcFini, which cairo brings); each forwards to the function
// of that name in the loaded library. Before any of them is called,
// loadCairo() must have returned true.
#pragma once

#include <string>

namespace rl::vector {

// Loads cairo once; later calls say how the first went. False, with `error`
// saying why, when it cannot be loaded or lacks a function used here.
bool loadCairo(std::string& error);

}  // namespace rl::vector
