// A game controller in the window: SDL's controller button events, as a
// plugged-in pad sends them, play the battle's lanes (the d-pad and the face
// buttons), Start pauses, and with the pause panel open the d-pad moves the
// focus through it and A presses. The left stick does what the d-pad does,
// past a dead zone, and a direction held on the panel steps on and on.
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

void pushStick(SDL_GameControllerAxis axis, float lean) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 0;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = static_cast<Sint16>(lean * 32767.0f);
    push(e);
}

TEST(WindowPad, TheStickPlaysTheLanesPastItsDeadZoneAndAHeldDirectionStepsOnThroughThePanel) {
    WindowGame game(test::gameRegistry(), padSettings());
    game.start();
    Runtime& rt = game.runtime();
    for (int i = 0; i < 10; ++i) game.step();
    auto& left = *rt.scene().find("Key_Left")->behaviour<game::Button_Left>();
    auto& down = *rt.scene().find("Key_Down")->behaviour<game::Buttton_Down>();
    // A lean inside the dead zone presses nothing; past half the reach it
    // holds the lane, and it lets go only back inside the dead zone.
    const struct {
        SDL_GameControllerAxis axis;
        float lean;
        Color left, down;
    } leans[] = {{SDL_CONTROLLER_AXIS_LEFTX, -0.3f, kReleased, kReleased},
                 {SDL_CONTROLLER_AXIS_LEFTX, -0.8f, kPressed, kReleased},
                 {SDL_CONTROLLER_AXIS_LEFTX, -0.4f, kPressed, kReleased},
                 {SDL_CONTROLLER_AXIS_LEFTX, -0.1f, kReleased, kReleased},
                 {SDL_CONTROLLER_AXIS_LEFTY, 0.9f, kReleased, kPressed},
                 {SDL_CONTROLLER_AXIS_LEFTY, 0.0f, kReleased, kReleased}};
    int i = 0;
    for (const auto& l : leans) {
        pushStick(l.axis, l.lean);
        game.step();
        EXPECT_EQ(left.MuiTen->color, l.left) << "lean " << i;
        EXPECT_EQ(down.MuiTen->color, l.down) << "lean " << i;
        ++i;
    }

    // Paused, the stick held down walks the four entries: one step at once,
    // then another after the repeat's delay and one each repeat after that.
    padPress(game, SDL_CONTROLLER_BUTTON_START);
    game.step();
    ASSERT_EQ(rt.time().timeScale(), 0);
    auto focused = [&] { return rt.focus().focused() ? rt.focus().focused()->name() : std::string(); };
    pushStick(SDL_CONTROLLER_AXIS_LEFTY, 1.0f);
    game.step();
    EXPECT_EQ(focused(), "Menu_1");  // the first step shows the focus
    const int fps = 30;              // offscreenSettings' frame rate
    for (int f = 0; f < static_cast<int>(common::KeyRouter::kRepeatDelay * fps) + 2; ++f) game.step();
    EXPECT_EQ(focused(), "Menu_2");
    for (int f = 0; f < static_cast<int>(common::KeyRouter::kRepeatEvery * fps) + 1; ++f) game.step();
    EXPECT_EQ(focused(), "Menu_3");
    pushStick(SDL_CONTROLLER_AXIS_LEFTY, 0.0f);
    for (int f = 0; f < fps; ++f) game.step();
    EXPECT_EQ(focused(), "Menu_3");  // let go: no more steps
    EXPECT_EQ(down.MuiTen->color, kReleased);
    game.finish();
}

}  // namespace
}  // namespace quorest::sdl
