/*
 * Loads SDL2 and optionally Xlib with dlopen and defines functions under the libraries' own names
 * that pass each call on. One macro list per library drives both the check of names and the
 * definitions, so the two cannot drift apart. The first loadWindowLibraries call fills a
 * process-wide record with the handles or the error, and later calls only read it. A forwarder
 * looks up its target through that record at its first call, so the load has to come before it.
 */
#include "window/window_libraries.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

#include <cstdlib>
#ifdef RL_HAVE_X11
#include <X11/Xlib.h>
#endif

// Every SDL2 function the window calls: its result, name, parameters and
// the arguments passed on. The list serves twice: to check at load time
// that each is there, and to define each as a forwarder.
#define RL_SDL_FUNCTIONS(F)                                                                       \
  F(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                  \
  F(int, SDL_InitSubSystem, (Uint32 flags), (flags))                                              \
  F(void, SDL_QuitSubSystem, (Uint32 flags), (flags))                                             \
  F(const char*, SDL_GetError, (void), ())                                                        \
  F(const char*, SDL_GetCurrentVideoDriver, (void), ())                                           \
  F(int, SDL_GetDisplayUsableBounds, (int index, SDL_Rect* rect), (index, rect))                  \
  F(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags), \
    (title, x, y, w, h, flags))                                                                   \
  F(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                     \
  F(void, SDL_ShowWindow, (SDL_Window * window), (window))                                        \
  F(void, SDL_HideWindow, (SDL_Window * window), (window))                                        \
  F(void, SDL_RaiseWindow, (SDL_Window * window), (window))                                       \
  F(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))          \
  F(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))               \
  F(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))           \
  F(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))                                     \
  F(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info))   \
  F(SDL_Renderer*, SDL_CreateRenderer, (SDL_Window * window, int index, Uint32 flags),            \
    (window, index, flags))                                                                       \
  F(void, SDL_DestroyRenderer, (SDL_Renderer * r), (r))                                           \
  F(int, SDL_GetRendererOutputSize, (SDL_Renderer * r, int* w, int* h), (r, w, h))                \
  F(SDL_Texture*, SDL_CreateTexture, (SDL_Renderer * r, Uint32 format, int access, int w, int h), \
    (r, format, access, w, h))                                                                    \
  F(void, SDL_DestroyTexture, (SDL_Texture * t), (t))                                             \
  F(int, SDL_UpdateTexture,                                                                       \
    (SDL_Texture * t, const SDL_Rect* rect, const void* pixels, int pitch),                       \
    (t, rect, pixels, pitch))                                                                     \
  F(int, SDL_SetRenderDrawColor, (SDL_Renderer * r, Uint8 red, Uint8 g, Uint8 b, Uint8 a),        \
    (r, red, g, b, a))                                                                            \
  F(int, SDL_RenderClear, (SDL_Renderer * r), (r))                                                \
  F(int, SDL_RenderCopy,                                                                          \
    (SDL_Renderer * r, SDL_Texture * t, const SDL_Rect* from, const SDL_Rect* to),                \
    (r, t, from, to))                                                                             \
  F(int, SDL_RenderDrawLine, (SDL_Renderer * r, int x1, int y1, int x2, int y2),                  \
    (r, x1, y1, x2, y2))                                                                          \
  F(int, SDL_RenderDrawPoints, (SDL_Renderer * r, const SDL_Point* points, int count),            \
    (r, points, count))                                                                           \
  F(int, SDL_RenderDrawRect, (SDL_Renderer * r, const SDL_Rect* rect), (r, rect))                 \
  F(int, SDL_RenderFillRect, (SDL_Renderer * r, const SDL_Rect* rect), (r, rect))                 \
  F(void, SDL_RenderPresent, (SDL_Renderer * r), (r))                                             \
  F(void, SDL_PumpEvents, (void), ())                                                             \
  F(int, SDL_PollEvent, (SDL_Event * event), (event))                                             \
  F(int, SDL_WaitEventTimeout, (SDL_Event * event, int timeout), (event, timeout))                \
  F(void, SDL_FlushEvents, (Uint32 first, Uint32 last), (first, last))                            \
  F(void, SDL_StartTextInput, (void), ())

#ifdef RL_HAVE_X11
// Both functions concern a lost display connection. Either one missing makes the load drop Xlib as
// a whole, so xlibLoaded() vouches for the pair.
#define RL_XLIB_FUNCTIONS(F)                                                                    \
  F(XIOErrorHandler, XSetIOErrorHandler, (XIOErrorHandler handler), (handler))                  \
  F(void, XSetIOErrorExitHandler, (Display * display, XIOErrorExitHandler handler, void* data), \
    (display, handler, data))
#else
// An empty list lets the same expansions below compile without X11: no names to check and no
// forwarders to define.
#define RL_XLIB_FUNCTIONS(F)
#endif

namespace rl::host {
namespace {

// What the one load found. The dynamic loader's state is the process's
// own, so this record of it is too.
struct Loaded {
  // Set before the attempt, so a failed load is remembered and not tried again.
  bool tried = false;
  // Null until SDL2 is loaded with every listed function; its being set is what counts as success.
  void* sdl = nullptr;
  // May stay null after a successful load, since Xlib is optional.
  void* xlib = nullptr;
  // Why SDL2 was refused; stays empty on success and when only Xlib is absent.
  std::string error;
};

// A static inside the function is built at first use, so it is ready however early the first call
// comes.
Loaded& loaded() {
  static Loaded state;
  return state;
}

// Keeps just the name of each entry, as a string with a trailing comma, to make the lists below.
#define RL_NAME(result, name, params, args) #name,
constexpr const char* kSdlNames[] = {RL_SDL_FUNCTIONS(RL_NAME)};
// The closing nullptr keeps the array from being empty, which C++ does not allow, when the Xlib
// list has no entries. hasAll() skips it.
[[maybe_unused]] constexpr const char* kXlibNames[] = {RL_XLIB_FUNCTIONS(RL_NAME) nullptr};
#undef RL_NAME

// Stops at the first absent name and puts it in `missing`, which is left alone when all are found.
bool hasAll(void* library, const char* const* names, std::size_t count, std::string& missing) {
  for (std::size_t i = 0; i < count; ++i)
    if (names[i] && !dlsym(library, names[i])) {
      missing = names[i];
      return false;
    }
  return true;
}

void load(Loaded& l) {
  l.tried = true;
  // RTLD_NOW resolves the library's own undefined functions here, so a broken installation fails
  // at this point and not in the middle of drawing. RTLD_LOCAL keeps its symbols out of the scope
  // used by libraries loaded later.
  l.sdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (!l.sdl) {
    // dlerror() clears its message when read, so the one result is kept for both the test and the
    // text.
    const char* why = dlerror();
    l.error = std::string("cannot open a window: cannot load SDL2: ") + (why ? why : "not found");
    return;
  }
  std::string missing;
  // An SDL2 too old for one listed function is refused here with that name in the error; otherwise
  // the program would abort in resolve() when it first called it.
  if (!hasAll(l.sdl, kSdlNames, std::size(kSdlNames), missing)) {
    l.error = "cannot open a window: the SDL2 found has no " + missing;
    dlclose(l.sdl);
    l.sdl = nullptr;
    return;
  }
#ifdef RL_HAVE_X11
  l.xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
  // Failure here leaves l.error empty and SDL2 loaded: windows still work, and only the word of a
  // lost display is given up. What hasAll() writes to `missing` is dropped.
  if (l.xlib && !hasAll(l.xlib, kXlibNames, std::size(kXlibNames), missing)) {
    dlclose(l.xlib);
    l.xlib = nullptr;
  }
#endif
}

// The function `name` of a loaded library; loadWindowLibraries() has
// checked that it is there.
void* resolve(void* library, const char* name) {
  // The null test matters because dlsym with a null handle can mean a search of the program's
  // global scope, not a failure.
  void* f = library ? dlsym(library, name) : nullptr;
  if (!f) std::abort();  // called before a successful load: a fault in the program
  return f;
}

}  // namespace

bool loadWindowLibraries(std::string& error) {
  Loaded& l = loaded();
  if (!l.tried) load(l);
  // Written on success too, so whatever text the caller's string held is replaced by an empty one.
  error = l.error;
  return l.sdl != nullptr;
}

bool xlibLoaded() {
  return loaded().xlib != nullptr;
}

}  // namespace rl::host

// Turns one list entry into a function. For SDL_ShowWindow it defines void
// SDL_ShowWindow(SDL_Window * window), whose body ends in return real(window); returning a void
// expression is legal C++. The static pointer is looked up once, at the first call. Its type comes
// from the header's declaration through decltype, so the arguments passed on are checked against
// the real signature.
#define RL_FORWARD(library, result, name, params, args)                         \
  result name params {                                                          \
    static const auto real =                                                    \
        reinterpret_cast<decltype(&::name)>(rl::host::resolve(library, #name)); \
    return real args;                                                           \
  }
// The handle is read inside the forwarder at its first call, not at program start, when it would
// still be null.
#define RL_FORWARD_SDL(result, name, params, args) \
  RL_FORWARD(rl::host::loaded().sdl, result, name, params, args)
#define RL_FORWARD_XLIB(result, name, params, args) \
  RL_FORWARD(rl::host::loaded().xlib, result, name, params, args)

extern "C" {
// C linkage gives these definitions the unmangled names that the SDL2 and Xlib headers declare, so
// ordinary calls elsewhere in the program link to them.
RL_SDL_FUNCTIONS(RL_FORWARD_SDL)
RL_XLIB_FUNCTIONS(RL_FORWARD_XLIB)
}

#else  // built without SDL2

namespace rl::host {

// Keeps the same contract as the loading version, so callers need no build test of their own.
bool loadWindowLibraries(std::string& error) {
  error = "cannot open a window: this rootlocus was built without SDL2";
  return false;
}

bool xlibLoaded() {
  return false;
}

}  // namespace rl::host

#endif
