#include "window/sdl_presenter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <vector>

#include "adapter/font.h"
#include "presenting/refresh_pacer.h"
#include "window/pick_overlay.h"
#include "window/step_window.h"
#include "window/window_libraries.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>
#include <SDL_syswm.h>

#include "os/silenced_descriptor.h"
#include "window/sdl_keys.h"
#endif
#ifdef RL_HAVE_X11
#include <X11/Xlib.h>
#endif

namespace rl::host {

using seams::kEscapeKey;

#ifdef RL_HAVE_SDL2

struct SdlPresenter::Impl {
  explicit Impl(adapter::DisplayAdapter& d)
      : display(d), pacer(std::chrono::milliseconds(1000 / kFramesPerSecond), kStride) {}
  ~Impl() {
    stepView.close();
    destroyWindow();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  void destroyWindow() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    texture = nullptr;
    renderer = nullptr;
    window = nullptr;
  }

  bool makeWindow() {
    if (window) return true;
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 0;
    int h = 0;
    defaultWindowSize(usable.w, usable.h, w, h);
    window = SDL_CreateWindow("rootlocus", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                              SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN);
    if (!window) return false;
    renderer = SDL_CreateRenderer(window, -1, 0);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
      destroyWindow();
      return false;
    }
    return true;
  }

  // A texture of the current mode's size.
  bool makeTexture() {
    if (texture && textureWidth == display.width() && textureHeight == display.height())
      return true;
    if (texture) SDL_DestroyTexture(texture);
    textureWidth = display.width();
    textureHeight = display.height();
    textureCellHeight = display.cellHeight();
    texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                textureWidth, textureHeight);
    return texture != nullptr;
  }

  void show() {
    if (!makeWindow()) return;
    SDL_ShowWindow(window);
    SDL_RaiseWindow(window);
    SDL_StartTextInput();
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    keys.clear();
    visible = true;
    redraw();
  }

  void hide() {
    if (window) SDL_HideWindow(window);
    stepView.hide();
    visible = false;
    keys.clear();
    forgetPick();
  }

  void redraw() {
    auto start = RefreshPacer::Clock::now();
    display.takeDirty();
    if (!visible || !display.graphics() || !makeTexture()) {
      pacer.skipped();
      return;
    }
    auto palette = display.rgbPalette();
    std::uint32_t argb[16] = {};
    for (std::size_t i = 0; i < palette.size() && i < 16; ++i)
      argb[i] = 0xff000000u | (std::uint32_t{palette[i].r} << 16) |
                (std::uint32_t{palette[i].g} << 8) | palette[i].b;
    auto pixels = display.pixels();
    frame.resize(pixels.size());
    for (std::size_t i = 0; i < pixels.size(); ++i) frame[i] = argb[pixels[i] & 15];
    SDL_UpdateTexture(texture, nullptr, frame.data(), textureWidth * 4);
    int ww = 0;
    int wh = 0;
    SDL_GetRendererOutputSize(renderer, &ww, &wh);
    ScreenRect r = fitScreen(ww, wh, textureWidth);
    SDL_Rect dst{r.x, r.y, r.w, r.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderCopy(renderer, texture, nullptr, &dst);
    if (picked) drawPick(*picked, r);
    SDL_RenderPresent(renderer);
    drawnChanges = display.changeCount();
    pacer.framed(start);
  }

  void closedByUser() {
    hide();
    closed = true;
    keys.push_back(kEscapeKey);
  }

  void keyDown(const SDL_KeyboardEvent& e) {
    std::optional<Key> key = keyOfKeyDown(e.keysym);
    if (key) keys.push_back(*key);
  }

  void textInput(const SDL_TextInputEvent& e) {
    if (std::optional<Key> key = keyOfText(e.text)) keys.push_back(*key);
  }

  // --- the pointer ---

  void setTitle(const std::string& text) {
    if (window && text != shownTitle) SDL_SetWindowTitle(window, text.c_str());
    shownTitle = text;
  }

  void forgetPick() {
    picked.reset();
    setTitle(kTitle);
  }

  // Window coordinates to screen pixels; false outside the picture.
  bool toScreen(int wx, int wy, double& x, double& y, double& windowPixelsPerPixel) const {
    int ww = 0, wh = 0, ow = 0, oh = 0;
    SDL_GetWindowSize(window, &ww, &wh);
    SDL_GetRendererOutputSize(renderer, &ow, &oh);
    if (ww < 1 || wh < 1 || textureWidth < 1 || textureHeight < 1) return false;
    const double ox = static_cast<double>(wx) * ow / ww;
    const double oy = static_cast<double>(wy) * oh / wh;
    const ScreenRect r = fitScreen(ow, oh, textureWidth);
    x = (ox - r.x) * textureWidth / r.w;
    y = (oy - r.y) * textureHeight / r.h;
    windowPixelsPerPixel = static_cast<double>(r.w) / textureWidth;
    return x >= 0.0 && y >= 0.0 && x < textureWidth && y < textureHeight;
  }

  void pointerMoved(const SDL_MouseMotionEvent& e) {
    // A window that appears under a still pointer reports a motion of zero;
    // only the person's own moves change the title.
    if (!reader || (e.xrel == 0 && e.yrel == 0)) return;
    if (e.state & SDL_BUTTON_LMASK) return pickAt(e.x, e.y);
    double x = 0.0, y = 0.0, k = 1.0;
    const std::string at = toScreen(e.x, e.y, x, y, k) ? reader->coordinates(x, y) : "";
    setTitle(at.empty() ? std::string(kTitle) : std::string(kTitle) + "  " + at);
  }

  void pickAt(int wx, int wy) {
    if (!reader) return;
    double x = 0.0, y = 0.0, k = 1.0;
    if (!toScreen(wx, wy, x, y, k)) return;
    picked = reader->pick(x, y, kReachPixels / k, kSnapPixels / k);
    if (picked && picked->step) {
      int px = 0, py = 0, pw = 0, ph = 0;
      SDL_GetWindowPosition(window, &px, &py);
      SDL_GetWindowSize(window, &pw, &ph);
      stepView.show(*picked->step, px, py, pw);
    }
    const std::string at = reader->coordinates(x, y);
    if (picked)
      setTitle(std::string(kTitle) + "  " + picked->summary);
    else
      setTitle(at.empty() ? std::string(kTitle) : std::string(kTitle) + "  " + at);
    needRedraw = true;
  }

  void drawGlyphs(const std::string& line, int x, int y, int unit, int cellHeight) {
    for (std::size_t i = 0; i < line.size(); ++i) {
      const int left = x + static_cast<int>(i) * 8 * unit;
      adapter::eachSetPixel(adapter::glyphFor(static_cast<unsigned char>(line[i]), cellHeight),
                            [&](int column, int row) {
                              SDL_Rect dot{left + column * unit, y + row * unit, unit, unit};
                              SDL_RenderFillRect(renderer, &dot);
                            });
    }
  }

  void drawRing(int cx, int cy, int radius) {
    std::vector<SDL_Point> points;
    for (int i = 0; i < 64; ++i) {
      const double a = i * 6.283185307179586 / 64.0;
      points.push_back({cx + static_cast<int>(std::lround(radius * std::cos(a))),
                        cy + static_cast<int>(std::lround(radius * std::sin(a)))});
    }
    SDL_RenderDrawPoints(renderer, points.data(), static_cast<int>(points.size()));
  }

  void drawPick(const PointerPick& pick, const ScreenRect& r) {
    const PickOverlay o =
        layoutPickOverlay(pick, r, textureWidth, textureHeight, textureCellHeight);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    for (int t = 0; t < o.unit; ++t) {
      SDL_RenderDrawLine(renderer, o.crossX - o.crossArm, o.crossY + t, o.crossX + o.crossArm,
                         o.crossY + t);
      SDL_RenderDrawLine(renderer, o.crossX + t, o.crossY - o.crossArm, o.crossX + t,
                         o.crossY + o.crossArm);
    }
    SDL_SetRenderDrawColor(renderer, 0, 255, 255, 255);
    for (const auto& [x, y] : o.rings)
      for (int t = 0; t < o.unit; ++t) drawRing(x, y, o.ringRadius + t);
    SDL_Rect box{o.box.x, o.box.y, o.box.w, o.box.h};
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 255, 255, 255, 255);
    SDL_RenderDrawRect(renderer, &box);
    for (std::size_t i = 0; i < pick.lines.size(); ++i)
      drawGlyphs(pick.lines[i], o.textX, o.textY + static_cast<int>(i) * o.lineHeight, o.unit,
                 textureCellHeight);
  }

  void handle(const SDL_Event& e) {
    if (!visible) return;
    if (e.type == SDL_WINDOWEVENT && stepView.owns(e.window.windowID)) {
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) stepView.hide();
      if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
          e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
        stepView.exposed();
      return;
    }
    // The pointer in the step view is not the pointer on the plot.
    if ((e.type == SDL_MOUSEMOTION && stepView.owns(e.motion.windowID)) ||
        (e.type == SDL_MOUSEBUTTONDOWN && stepView.owns(e.button.windowID)))
      return;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        pointerMoved(e.motion);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) pickAt(e.button.x, e.button.y);
        break;
      case SDL_QUIT:
        closedByUser();
        break;
      case SDL_KEYDOWN:
        keyDown(e.key);
        break;
      case SDL_TEXTINPUT:
        textInput(e.text);
        break;
      case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_CLOSE)
          closedByUser();
        else if (e.window.event == SDL_WINDOWEVENT_EXPOSED ||
                 e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
          needRedraw = true;
        break;
      default:
        break;
    }
  }

  void pump() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) handle(e);
    if (needRedraw && visible) {
      needRedraw = false;
      redraw();
    }
  }

  static constexpr const char* kTitle = "rootlocus";
  // How near a branch a click must be, in window pixels.
  static constexpr double kReachPixels = 12.0;
  static constexpr double kSnapPixels = 5.0;

  adapter::DisplayAdapter& display;
  DisplayLost lost;
  RefreshPacer pacer;
  const PointerReader* reader = nullptr;
  std::optional<PointerPick> picked;
  StepWindow stepView;  // the picked gain's step response
  std::string shownTitle = kTitle;
  SDL_Window* window = nullptr;
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  int textureWidth = 0;
  int textureHeight = 0;
  // The cell height of the mode the texture was made for: the read-out's
  // font matches the picture's, even after the display went back to text.
  int textureCellHeight = 8;
  std::vector<std::uint32_t> frame;
  std::deque<Key> keys;
  bool visible = false;
  bool closed = false;  // closed by the person; stays hidden until text mode
  bool needRedraw = false;
  std::uint64_t drawnChanges = 0;
};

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
  auto* impl = static_cast<SdlPresenter::Impl*>(data);
  const char* name = DisplayString(x);
  if (impl->lost) impl->lost(name ? name : "");
  std::_Exit(1);
}
#endif

// From here on a lost display server is told to impl's callback.
void hearOfLostDisplay(SDL_Window* window, SdlPresenter::Impl& impl) {
#ifdef RL_HAVE_X11
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!xlibLoaded()) return;
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(&quietly);
  XSetIOErrorExitHandler(info.info.x11.display, &displayGone, &impl);
#else
  (void)window;
  (void)impl;
#endif
}

}  // namespace

std::unique_ptr<SdlPresenter> SdlPresenter::open(adapter::DisplayAdapter& display,
                                                 std::string& error, DisplayLost lost) {
  if (!loadWindowLibraries(error)) return nullptr;
  // The program's own terminal guard handles Ctrl-C; SDL must not take it.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
  // A plot window has no reason to keep the screen saver away.
  SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
  SDL_Window* probe = openProbeWindow(error);
  if (!probe) return nullptr;
  auto impl = std::make_unique<Impl>(display);
  impl->lost = std::move(lost);
  hearOfLostDisplay(probe, *impl);
  SDL_DestroyWindow(probe);
  return std::unique_ptr<SdlPresenter>(new SdlPresenter(std::move(impl)));
}

void SdlPresenter::modeChanged() {
  Impl& m = *impl_;
  if (!m.display.graphics()) {
    m.hide();
    m.closed = false;
    return;
  }
  m.forgetPick();  // a new pass
  if (m.closed) return;
  if (!m.visible)
    m.show();
  else
    m.redraw();
}

void SdlPresenter::pixelsChanged() {
  Impl& m = *impl_;
  if (m.visible && m.pacer.dueNow()) {
    m.pump();
    if (m.visible) m.redraw();
  }
}

void SdlPresenter::tick() {
  Impl& m = *impl_;
  if (!m.visible || !m.pacer.tick()) return;
  m.pump();
  if (m.visible && m.display.changeCount() != m.drawnChanges)
    m.redraw();
  else
    m.pacer.skipped();
}

void SdlPresenter::present() {
  Impl& m = *impl_;
  if (!m.visible) return;
  m.pump();
  if (m.visible) m.redraw();
}

std::optional<Key> SdlPresenter::pollKey() {
  Impl& m = *impl_;
  m.pump();
  if (m.keys.empty()) return std::nullopt;
  Key k = m.keys.front();
  m.keys.pop_front();
  return k;
}

void SdlPresenter::waitForEvent(int ms) {
  if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
}

bool SdlPresenter::showing() const {
  return impl_->visible || !impl_->keys.empty();
}

void SdlPresenter::setPointerReader(const PointerReader* reader) {
  impl_->reader = reader;
}

std::string SdlPresenter::title() const {
  return impl_->shownTitle;
}

unsigned long SdlPresenter::nativeWindowId() const {
  if (!impl_->window) return 0;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(impl_->window, &info) || info.subsystem != SDL_SYSWM_X11) return 0;
  return static_cast<unsigned long>(info.info.x11.window);
}

#else  // no SDL2 in this build

struct SdlPresenter::Impl {};

std::unique_ptr<SdlPresenter> SdlPresenter::open(adapter::DisplayAdapter&, std::string& error,
                                                 DisplayLost) {
  error = "cannot open a window: this rootlocus was built without SDL2";
  return nullptr;
}
void SdlPresenter::modeChanged() {}
void SdlPresenter::pixelsChanged() {}
void SdlPresenter::tick() {}
void SdlPresenter::present() {}
std::optional<Key> SdlPresenter::pollKey() {
  return std::nullopt;
}
void SdlPresenter::waitForEvent(int) {}
bool SdlPresenter::showing() const {
  return false;
}
void SdlPresenter::setPointerReader(const PointerReader*) {}
std::string SdlPresenter::title() const {
  return "rootlocus";
}
unsigned long SdlPresenter::nativeWindowId() const {
  return 0;
}

#endif

SdlPresenter::SdlPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPresenter::~SdlPresenter() = default;

}  // namespace rl::host
