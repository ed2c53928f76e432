// A game controller in the window: SDL's controller button events, as a
// plugged-in pad sends them, play the battle's lanes (the d-pad and the face
// buttons), Start pauses, and with the pause panel open the d-pad moves the
// focus through it and A presses.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "backends/sdl/window_game.h"
#include "game/lanes/input_buttons.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

void pushPad(Uint32 type, SDL_GameControllerButton b) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = 0;
    e.cbutton.button = static_cast<Uint8>(b);
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    push(e);
}

void padPress(WindowGame& g, SDL_GameControllerButton b) {
    pushPad(SDL_CONTROLLERBUTTONDOWN, b);
    g.step();
    pushPad(SDL_CONTROLLERBUTTONUP, b);
    g.step();
}

WindowSettings padSettings() {
    WindowSettings s = offscreenSettings();
    s.scene = "battle";
    s.sets = {{"Level2", std::int32_t{1}}};
    return s;
}

const Color kPressed{0, 0.7f, 1, 1}, kReleased{1, 1, 1, 1};

TEST(WindowPad, TheDPadAndTheFaceButtonsPlayTheLanesStartPausesAndTheDPadMovesThroughThePanel) {
    WindowGame game(test::gameRegistry(), padSettings());
    game.start();
    Runtime& rt = game.runtime();
    for (int i = 0; i < 10; ++i) game.step();
    auto& left = *rt.scene().find("Key_Left")->behaviour<game::Button_Left>();
    auto& down = *rt.scene().find("Key_Down")->behaviour<game::Buttton_Down>();
    ASSERT_EQ(left.MuiTen->color, kReleased);

    const struct {
        SDL_GameControllerButton button;
        Image* lane;
    } lanes[] = {{SDL_CONTROLLER_BUTTON_DPAD_LEFT, left.MuiTen},
                 {SDL_CONTROLLER_BUTTON_X, left.MuiTen},
                 {SDL_CONTROLLER_BUTTON_DPAD_DOWN, down.MuiTen},
                 {SDL_CONTROLLER_BUTTON_A, down.MuiTen}};
    for (const auto& l : lanes) {
        pushPad(SDL_CONTROLLERBUTTONDOWN, l.button);
        game.step();
        EXPECT_EQ(l.lane->color, kPressed) << "button " << int(l.button);
        pushPad(SDL_CONTROLLERBUTTONUP, l.button);
        game.step();
        EXPECT_EQ(l.lane->color, kReleased) << "button " << int(l.button);
    }

    // Start pauses; the lanes are under the panel, so the d-pad moves the
    // focus down its entries and A presses the one it is on.
    padPress(game, SDL_CONTROLLER_BUTTON_START);
    game.step();
    ASSERT_EQ(rt.time().timeScale(), 0);
    padPress(game, SDL_CONTROLLER_BUTTON_DPAD_DOWN);  // shows the focus on the first entry
    ASSERT_NE(rt.focus().focused(), nullptr);
    EXPECT_EQ(rt.focus().focused()->name(), "Menu_1");
    EXPECT_EQ(down.MuiTen->color, kReleased);
    padPress(game, SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(rt.focus().focused()->name(), "Menu_2");
    padPress(game, SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(rt.focus().focused()->name(), "Menu_1");
    padPress(game, SDL_CONTROLLER_BUTTON_A);  // "Continue"
    game.step();
    EXPECT_EQ(rt.time().timeScale(), 1);
    // B goes back: it pauses nothing in play (it is the right lane there).
    padPress(game, SDL_CONTROLLER_BUTTON_B);
    EXPECT_EQ(rt.time().timeScale(), 1);
    game.finish();
}

}  // namespace
}  // namespace quorest::sdl
