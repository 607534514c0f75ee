#include "window/window_system.h"

#include <cstdlib>

#include "window/window_libraries.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>
#include <SDL_syswm.h>

#include "os/silenced_descriptor.h"
#endif
#ifdef RL_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace rl::host {

#ifdef RL_HAVE_SDL2

namespace {

// Starts SDL's video and opens a hidden window, which the caller closes;
// nullptr, with the reason in `error` and the video stopped again, when no
// window can be had. While SDL looks for a display server, it and the
// libraries under it (Wayland's "XDG_RUNTIME_DIR is invalid", say) would
// write to standard error; the caller tells a failure in the program's own
// words instead.
SDL_Window* openProbeWindow(std::string& error) {
  SilencedDescriptor quiet(2);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    return nullptr;
  }
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "dummy" || driver == "offscreen" || driver == "evdev") {
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "cannot open a window: no display server (SDL video driver " + driver + ")";
    return nullptr;
  }
  SDL_Window* probe = SDL_CreateWindow("rootlocus", 0, 0, 1, 1, SDL_WINDOW_HIDDEN);
  if (!probe) {
    error = std::string("cannot open a window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  return probe;
}

#ifdef RL_HAVE_X11
// Xlib's own report of a lost connection takes two lines; the program
// makes its own one-line report.
int quietly(Display*) {
  return 0;
}

void displayGone(Display* x, void* data) {
  const auto* lost = static_cast<const DisplayLost*>(data);
  const char* name = DisplayString(x);
  if (lost && *lost) (*lost)(name ? name : "");
  std::_Exit(1);
}
#endif

// From here on a lost display server is told to `lost`.
void hearOfLostDisplay(SDL_Window* window, const DisplayLost* lost) {
#ifdef RL_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!xlibLoaded()) return;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(&quietly);
  XSetIOErrorExitHandler(info.info.x11.display, &displayGone,
                         const_cast<void*>(static_cast<const void*>(lost)));
#else
  (void)window;
  (void)lost;
#endif
}

}  // namespace

bool startWindowSystem(const DisplayLost* lost, std::string& error) {
  if (!loadWindowLibraries(error)) return false;
  // The program's own terminal guard handles Ctrl-C; SDL must not take it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A plot window has no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_Window* probe = openProbeWindow(error);
  if (!probe) return false;
  hearOfLostDisplay(probe, lost);
  SDL_DestroyWindow(probe);
  return true;
}

void stopWindowSystem() {
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

unsigned long nativeWindowId(SDL_Window* window) {
  if (!window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

#else  // no SDL2 in this build

bool startWindowSystem(const DisplayLost*, std::string& error) {
  error = "cannot open a window: this rootlocus was built without SDL2";
  return false;
}

void stopWindowSystem() {}

#endif

}  // namespace rl::host
