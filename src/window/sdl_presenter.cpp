/*
 * Mirrors the emulated screen into the plot's window and turns window events into keys, titles and
 * picks. The entry points rest on two inner steps: pump, which drains SDL's event queue through
 * handle, and redraw, which converts and draws the whole picture. The visible flag, the key queue
 * and the current pick are shared by both. Handling an event can close the window, so callers test
 * visible again between pumping and drawing. In a build without SDL2 the same methods are stubs.
 */
#include "window/sdl_presenter.h"

#include <cstdint>
#include <deque>
#include <vector>

#include "presenting/refresh_pacer.h"
#include "window/step_window.h"
#include "window/window_pick.h"
#include "window/window_system.h"

#ifdef RL_HAVE_SDL2
#include <SDL.h>

#include "window/pick_paint.h"
#include "window/screen_frame.h"
#include "window/screen_window.h"
#include "window/sdl_keys.h"
#endif

namespace rl::host {

using seams::kEscapeKey;

#ifdef RL_HAVE_SDL2

struct SdlPresenter::Impl {
  // The integer division gives the pacer 16 milliseconds a frame.
  Impl(adapter::DisplayAdapter& d, DisplayLost l)
      : display(d),
        lost(std::move(l)),
        pacer(std::chrono::milliseconds(1000 / kFramesPerSecond), kStride) {}
  // Both windows must go before the window system stops. When it never started, as after a failed
  // open, there is nothing to stop.
  ~Impl() {
    stepView.close();
    plot.destroy();
    if (started) stopWindowSystem();
  }

  bool makeWindow() {
    if (plot.exists()) return true;
    // The query's result is not checked; these preset bounds serve when it fails.
    SDL_Rect usable{0, 0, 1920, 1080};
    SDL_GetDisplayUsableBounds(0, &usable);
    int w = 0;
    int h = 0;
    defaultWindowSize(usable.w, usable.h, w, h);
    return plot.create(kWindowTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h);
  }

  void show() {
    if (!makeWindow()) return;
    plot.show();
    SDL_RaiseWindow(plot.window());
    SDL_StartTextInput();
    SDL_PumpEvents();
    // Drops keys pressed before the window appeared, so they cannot answer the next key wait. The
    // pump before it brings waiting system events into the queue, where the flush can reach them.
    SDL_FlushEvents(SDL_KEYDOWN, SDL_TEXTINPUT);
    keys.clear();
    visible = true;
    redraw();
  }

  void hide() {
    plot.hide();
    stepView.hide();
    visible = false;
    keys.clear();
    forgetPick();
  }

  void redraw() {
    auto start = RefreshPacer::Clock::now();
    // The result is ignored because the whole picture is copied in any case.
    display.takeDirty();
    if (!visible || !display.graphics() || !plot.fitTexture(display.width(), display.height())) {
      pacer.skipped();
      return;
    }
    argbFrameOf(display, frame);
    // The read-out is written in the picture's own font.
    plot.draw(frame, [&](SDL_Renderer* renderer, const ScreenRect& picture) {
      if (picked)
        renderPickPaint(renderer, pickPaintOf(*picked, picture, display.width(), display.height(),
                                              display.cellHeight()));
    });
    // tick compares this with the current count to leave out frames in which nothing was drawn.
    drawnChanges = display.changeCount();
    pacer.framed(start);
  }

  void closedByUser() {
    hide();
    closed = true;
    // Must follow hide, which empties the queue. The queued key also keeps showing() true until
    // the key wait has taken it.
    keys.push_back(kEscapeKey);
  }

  // --- the pointer ---

  void setTitle(const std::string& text) {
    // A moving mouse often gives the same text again; comparing first spares the window system
    // those calls.
    if (text != shownTitle) plot.setTitle(text);
    shownTitle = text;
  }

  void forgetPick() {
    picked.reset();
    setTitle(kWindowTitle);
  }

  void pointerMoved(const SDL_MouseMotionEvent& e) {
    // A window that appears under a still pointer reports a motion of zero;
    // only the person's own moves change the title.
    if (!reader || (e.xrel == 0 && e.yrel == 0)) return;
    // A drag picks afresh at each motion, by the same path as a click.
    if (e.state & SDL_BUTTON_LMASK) return clicked(e.x, e.y);
    setTitle(titleAt(*reader, plot.geometry(), e.x, e.y));
  }

  void clicked(int wx, int wy) {
    if (!reader) return;
    std::optional<Click> click = clickAt(*reader, plot.geometry(), wx, wy);
    // With no click result the previous pick and title stay as they are.
    if (!click) return;
    // Only the pick is moved out, so the title is still there to be used below. The pick may
    // itself be empty, which clears the drawing.
    picked = std::move(click->pick);
    if (picked && picked->step) {
      int px = 0, py = 0, pw = 0, ph = 0;
      SDL_GetWindowPosition(plot.window(), &px, &py);
      SDL_GetWindowSize(plot.window(), &pw, &ph);
      // Passes the plot window's current position and width, so the step response is placed by
      // where the person has put the plot.
      stepView.show(*picked->step, px, py, pw);
    }
    setTitle(click->title);
    // Only flagged, so a burst of drag motions handled in one pump costs a single redraw.
    needRedraw = true;
  }

  // --- the events ---

  void handle(const SDL_Event& e) {
    // The step response's window is offered each event first; what it takes must not reach the
    // plot, or closing it could count as Escape. While the plot is hidden, events are read and
    // dropped.
    if (!visible || stepView.takes(e)) return;
    switch (e.type) {
      case SDL_MOUSEMOTION:
        pointerMoved(e.motion);
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) clicked(e.button.x, e.button.y);
        break;
      case SDL_QUIT:
        closedByUser();
        break;
      case SDL_KEYDOWN:
        if (std::optional<Key> key = keyOfKeyDown(e.key.keysym)) keys.push_back(*key);
        break;
      case SDL_TEXTINPUT:
        if (std::optional<Key> key = keyOfText(e.text.text)) keys.push_back(*key);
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
    // Tested after the queue is drained, as one of the events may have closed the window. The flag
    // is cleared before drawing, so a later request is not lost.
    if (needRedraw && visible) {
      needRedraw = false;
      redraw();
    }
  }

  adapter::DisplayAdapter& display;
  DisplayLost lost;
  bool started = false;  // the window system runs; stopped with this
  RefreshPacer pacer;
  // Not owned: it must outlive its use here or be reset to null.
  const PointerReader* reader = nullptr;
  std::optional<PointerPick> picked;
  ScreenWindow plot;
  StepWindow stepView;  // the picked gain's step response
  std::string shownTitle = kWindowTitle;
  std::vector<std::uint32_t> frame;
  std::deque<Key> keys;
  bool visible = false;
  bool closed = false;  // closed by the person; stays hidden until text mode
  bool needRedraw = false;
  std::uint64_t drawnChanges = 0;
};

std::unique_ptr<SdlPresenter> SdlPresenter::open(adapter::DisplayAdapter& display,
                                                 std::string& error, DisplayLost lost) {
  auto impl = std::make_unique<Impl>(display, std::move(lost));
  // The callback's address is handed over, so it lives in the heap-allocated Impl, which stays put
  // when the owning pointer is moved.
  impl->started = startWindowSystem(&impl->lost, error);
  if (!impl->started) return nullptr;
  return std::unique_ptr<SdlPresenter>(new SdlPresenter(std::move(impl)));
}

// Text mode hides the window and lifts the person's close. A graphics mode drops the old pick,
// then shows the window, or redraws it if it is already up; after a close it does neither.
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
  // Pumping here keeps the window responsive during long drawing. Between due frames the call
  // returns at once.
  if (m.visible && m.pacer.dueNow()) {
    m.pump();
    if (m.visible) m.redraw();
  }
}

void SdlPresenter::tick() {
  Impl& m = *impl_;
  if (!m.visible || !m.pacer.tick()) return;
  m.pump();
  // Pumping may already have redrawn and brought drawnChanges up to date, in which case no second
  // frame is drawn. The pacer is told of the skip.
  if (m.visible && m.display.changeCount() != m.drawnChanges)
    m.redraw();
  else
    m.pacer.skipped();
}

void SdlPresenter::present() {
  Impl& m = *impl_;
  if (!m.visible) return;
  m.pump();
  // Draws without asking the pacer, so the finished picture is up before the wait for a key
  // begins.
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
  // Given no event to fill, SDL leaves the arrival in its queue, and the next pollKey handles it.
  if (SDL_WaitEventTimeout(nullptr, ms) == 1) return;
}

bool SdlPresenter::showing() const {
  // Queued keys count as showing, so that after a close PresentingKeyboard still polls here and
  // finds the Escape instead of waiting on the terminal.
  return impl_->visible || !impl_->keys.empty();
}

void SdlPresenter::setPointerReader(const PointerReader* reader) {
  impl_->reader = reader;
}

std::string SdlPresenter::title() const {
  return impl_->shownTitle;
}

unsigned long SdlPresenter::nativeWindowId() const {
  return host::nativeWindowId(impl_->plot.window());
}

#else  // no SDL2 in this build

struct SdlPresenter::Impl {};

std::unique_ptr<SdlPresenter> SdlPresenter::open(adapter::DisplayAdapter&, std::string& error,
                                                 DisplayLost lost) {
  // Called for the error text; no window can follow, whatever it returns.
  startWindowSystem(&lost, error);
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
  return kWindowTitle;
}
unsigned long SdlPresenter::nativeWindowId() const {
  return 0;
}

#endif

// Defined here, below both versions of Impl, because unique_ptr needs the complete type to destroy
// it.
SdlPresenter::SdlPresenter(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
SdlPresenter::~SdlPresenter() = default;

}  // namespace rl::host
