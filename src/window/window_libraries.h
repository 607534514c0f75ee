// The window library (SDL2) and Xlib, loaded at run time the first time a
// window is asked for rather than by the dynamic loader at every start: a
// run that never opens a window maps neither of them, nor the sound,
// input-method and display libraries SDL2 itself brings (PulseAudio, ALSA,
// Wayland, the X extensions and the codecs behind them).
//
// window_libraries.cpp defines each SDL2 and Xlib function the window uses;
// each forwards to the function of that name in the loaded library. Before
// any of them is called, loadWindowLibraries() must have returned true.
#pragma once

#include <string>

namespace rl::host {

// Loads SDL2 (and Xlib, where it is installed) once; later calls say how
// the first went. False, with `error` saying why, when SDL2 cannot be
// loaded or lacks a function the window uses.
bool loadWindowLibraries(std::string& error);

// Xlib was loaded: the window can hear of a display server that goes away.
bool xlibLoaded();

}  // namespace rl::host
