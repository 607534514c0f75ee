/*
 * Checks how a press is split between two SDL events: keyOfKeyDown answers for named keys and Ctrl
 * chords, keyOfText for ordinary characters, so an "a" is not reported by its key-down.
 */
#include "window/sdl_keys.h"

#include <gtest/gtest.h>

#ifdef RL_HAVE_SDL2
namespace rl::host {
namespace {

SDL_Keysym keysym(SDL_Keycode sym, Uint16 mod = KMOD_NONE) {
  SDL_Keysym k{};
  k.sym = sym;
  k.mod = mod;
  return k;
}

// Kind 1 carries a character code, Ctrl+C being 3; kind 0 carries a code for keys without a
// character, such as 72 for Up.
TEST(SdlKeys, KeysOfTheirOwnAreTheKeyWaitsKeys) {
  const struct {
    SDL_Keycode sym;
    Uint16 mod;
    seams::Key key;
  } cases[] = {
      {SDLK_RETURN, KMOD_NONE, {1, 13}}, {SDLK_KP_ENTER, KMOD_NONE, {1, 13}},
      {SDLK_ESCAPE, KMOD_NONE, {1, 27}}, {SDLK_BACKSPACE, KMOD_NONE, {1, 8}},
      {SDLK_TAB, KMOD_NONE, {1, 9}},     {SDLK_UP, KMOD_NONE, {0, 72}},
      {SDLK_DELETE, KMOD_NONE, {0, 83}}, {SDLK_F1, KMOD_NONE, {0, 59}},
      {SDLK_F10, KMOD_NONE, {0, 68}},    {SDLK_F12, KMOD_NONE, {0, 134}},
      {SDLK_c, KMOD_LCTRL, {1, 3}},
  };
  for (const auto& c : cases) EXPECT_EQ(keyOfKeyDown(keysym(c.sym, c.mod)), c.key) << c.sym;
}

TEST(SdlKeys, OrdinaryCharactersComeAsTextByTheirFirstByte) {
  EXPECT_FALSE(keyOfKeyDown(keysym(SDLK_a)));
  EXPECT_EQ(keyOfText("a"), (seams::Key{1, 'a'}));
  // One accented letter, two bytes in UTF-8: only the lead byte counts.
  EXPECT_EQ(keyOfText("\xc3\xa9"), (seams::Key{1, 0xc3}));
  EXPECT_FALSE(keyOfText(""));
}

}  // namespace
}  // namespace rl::host
#endif
