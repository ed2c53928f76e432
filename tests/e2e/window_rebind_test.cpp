// A key rebound in the options' keys panel, by keys alone, plays its lane and
// survives a restart: in the menu the focus goes to Options, Keys and the
// left lane's row; F (the down lane's) is refused with a message; A is bound.
// A new window on the same store then plays the left lane by A, no longer by
// the arrow.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "backends/sdl/window_game.h"
#include "game/lanes/input_buttons.h"
#include "game/menus/click_zo.h"
#include "platform/input/key_actions.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

std::string text(Runtime& rt, const std::string& object) { return rt.scene().find(object)->part<Label>()->text; }

WindowSettings settingsOn(const std::string& store, const std::string& scene) {
    WindowSettings s = offscreenSettings();
    s.storePath = store;
    s.scene = scene;
    return s;
}

TEST(WindowRebind, AReboundKeyPlaysItsLaneAndSurvivesARestart) {
    const std::string store = test::tempDir("rebind") + "/settings";
    {
        WindowGame game(test::gameRegistry(), settingsOn(store, "menu"));
        game.start();
        Runtime& rt = game.runtime();
        auto& curtain = *rt.scene().find("TextTitle")->behaviour<game::ClickZo>();
        for (int i = 0; i < 600 && curtain.GDtran != 1; ++i) game.step();
        tapKey(game, SDLK_RETURN);
        for (int i = 0; i < 600 && curtain.GDtran != 3; ++i) game.step();
        game.step();
        ASSERT_TRUE(tabOnto(game, "TextCaiDat"));
        tapKey(game, SDLK_RETURN);
        ASSERT_TRUE(tabOnto(game, "Nut_Phim"));
        tapKey(game, SDLK_RETURN);
        ASSERT_TRUE(tabOnto(game, "Phim_Left"));
        EXPECT_EQ(text(rt, "Phim_Left"), "Left lane: Left");
        tapKey(game, SDLK_RETURN);
        EXPECT_EQ(rt.keyActions().capturing(), "left");
        EXPECT_EQ(text(rt, "Phim_Left"), "Left lane: ?");
        EXPECT_EQ(text(rt, "Phim_Message"), "Press a key (Escape: no change)");
        tapKey(game, SDLK_f);  // the down lane's: refused, still waiting
        EXPECT_EQ(text(rt, "Phim_Message"), "F is taken by Down lane");
        EXPECT_EQ(rt.keyActions().capturing(), "left");
        tapKey(game, SDLK_a);
        EXPECT_EQ(rt.keyActions().capturing(), "");
        EXPECT_EQ(text(rt, "Phim_Left"), "Left lane: A");
        EXPECT_EQ(text(rt, "Phim_Message"), "Left lane: A");
        tapKey(game, SDLK_ESCAPE);  // closes the keys panel
        EXPECT_EQ(rt.scene().find("CV_Phim")->localScale.x, 0);
        game.finish();
    }
    // A new start on the same store: A plays the left lane, the arrow does not.
    WindowSettings s = settingsOn(store, "battle");
    s.sets = {{"Level2", std::int32_t{1}}};
    WindowGame game(test::gameRegistry(), s);
    game.start();
    Runtime& rt = game.runtime();
    for (int i = 0; i < 10; ++i) game.step();
    auto& left = *rt.scene().find("Key_Left")->behaviour<game::Button_Left>();
    const Color pressed{0, 0.7f, 1, 1}, released{1, 1, 1, 1};
    pushKey(SDL_KEYDOWN, SDLK_a);
    game.step();
    EXPECT_EQ(left.MuiTen->color, pressed);
    pushKey(SDL_KEYUP, SDLK_a);
    game.step();
    EXPECT_EQ(left.MuiTen->color, released);
    pushKey(SDL_KEYDOWN, SDLK_LEFT);
    game.step();
    EXPECT_EQ(left.MuiTen->color, released);
    pushKey(SDL_KEYUP, SDLK_LEFT);
    game.step();
    game.finish();
}

}  // namespace
}  // namespace quorest::sdl
