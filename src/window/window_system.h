// Starting and stopping the window system under the program's windows:
// the window libraries loaded (see window_libraries.h), SDL's video started
// with the program's hints, proof that a display server can show a window,
// and word of that server going away.
//
// A display server that goes away under a window (killed, or the window
// killed with xkill) is fatal to the window library: it is told once
// through the DisplayLost callback, which must not return (the run cannot
// go on inside the library); without a callback, or when it returns, the
// process ends with status 1.
#pragma once

#include <functional>
#include <string>

#ifdef RL_HAVE_SDL2
struct SDL_Window;
#endif

namespace rl::host {

// Told the name of a display that was lost; must not return.
using DisplayLost = std::function<void(const std::string& display)>;

// Loads the libraries and starts SDL's video; true once a window could be
// created (a hidden one, destroyed again). False, with `error` saying why
// and the video stopped again, when there is no display server, SDL only
// offers its dummy or offscreen drivers, or this build has no SDL2. From
// then on a lost display server is told to `*lost`, which must live as
// long as the video runs.
bool startWindowSystem(const DisplayLost* lost, std::string& error);

// Stops SDL's video (after every window is destroyed).
void stopWindowSystem();

#ifdef RL_HAVE_SDL2
// The X11 window id of `window`, 0 when there is none or it is no X11
// window (tests find the window by it).
unsigned long nativeWindowId(SDL_Window* window);
#endif

}  // namespace rl::host
