// A whole game by keys alone, in the window with the real content: the title
// and the menu by Enter, the focus taken by Tab to the level list's arrow and
// to START, a defeat given up by Down and Enter on "Give up", the results left
// by the focus on the menu button, back at the menu; the Escape way too. Each
// key goes through the window's bindings (content/input.json) as a player's would.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "backends/sdl/window_game.h"
#include "game/battle/control_light.h"
#include "game/menus/click_zo.h"
#include "tests/e2e/window_input.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

// Runs frames until `done` holds or `seconds` of game time pass.
template <class Done>
bool runUntil(WindowGame& g, double seconds, Done done) {
    const double end = g.runtime().time().now() + seconds;
    while (g.runtime().time().now() < end) {
        if (done()) return true;
        if (!g.step()) return false;
    }
    return done();
}

std::string focusedName(Runtime& rt) {
    const SceneObject* f = rt.focus().focused();
    return f ? f->name() : "";
}

WindowSettings keysSettings() {
    WindowSettings s = offscreenSettings();
    // Level 1 passed with two stars: level 2 is open.
    s.sets = {{"SoSaoLv1", std::int32_t{2}}, {"DiemPlayerLv1", 9000.0f}, {"DiemEnemyLv1", 3000.0f}};
    return s;
}

// From the title to a defeat in level 2, by keys alone.
void playToDefeat(WindowGame& game) {
    Runtime& rt = game.runtime();
    auto scene = [&] { return rt.scene().name(); };
    // The title: Enter until it leads on to the menu.
    ASSERT_EQ(scene(), "title");
    ASSERT_TRUE(runUntil(game, 30, [&] {
        if (scene() == "title") tapKey(game, SDLK_RETURN);
        return scene() == "menu";
    }));
    // The menu's title word: Enter once the curtain is up, then the level list.
    auto& curtain = *rt.scene().find("TextTitle")->behaviour<game::ClickZo>();
    ASSERT_TRUE(runUntil(game, 20, [&] { return curtain.GDtran == 1; }));
    tapKey(game, SDLK_RETURN);
    ASSERT_TRUE(runUntil(game, 20, [&] { return curtain.GDtran == 3; }));
    game.step();
    // Level 2 by the list's arrow, then START.
    ASSERT_TRUE(tabOnto(game, "ChonBaiUp"));
    tapKey(game, SDLK_RETURN);
    ASSERT_TRUE(tabOnto(game, "ManChonGem"));
    tapKey(game, SDLK_RETURN);
    ASSERT_TRUE(runUntil(game, 10, [&] { return scene() == "battle"; }));
    EXPECT_EQ(rt.store().getInt("Level2"), 2);
    // Nobody plays: the defeat comes.
    ASSERT_TRUE(runUntil(game, 90, [&] {
        const auto* c = scene() == "battle" ? rt.scene().find("Light")->behaviour<game::ControlLight>() : nullptr;
        const SceneObject* giveUp = rt.scene().find("NutChoiThua");
        return c && c->defeat.VS_Chet_1 && giveUp && rt.pressable(*giveUp);
    }));
}

TEST(WindowKeys, TitleToADefeatGivenUpByTheFocusAndBackToTheMenu) {
    WindowGame game(test::gameRegistry(), keysSettings());
    game.start();
    Runtime& rt = game.runtime();
    auto scene = [&] { return rt.scene().name(); };
    playToDefeat(game);
    if (HasFatalFailure()) return;
    // The defeat's two buttons: Down from Retry to "Give up", Enter presses it.
    tapKey(game, SDLK_DOWN);
    tapKey(game, SDLK_DOWN);
    EXPECT_EQ(focusedName(rt), "NutChoiThua");
    EXPECT_TRUE(rt.focus().shown());
    tapKey(game, SDLK_RETURN);
    ASSERT_TRUE(runUntil(game, 10, [&] { return scene() == "results"; }));
    EXPECT_GT(rt.store().getInt("SoMiss"), 0);  // the lost song's result, recorded
    // The results: the focus to the menu button, Enter.
    ASSERT_TRUE(runUntil(game, 20, [&] {
        const SceneObject* menu = rt.scene().find("KQ_1");
        return menu && rt.pressable(*menu);
    }));
    ASSERT_TRUE(tabOnto(game, "KQ_1"));
    tapKey(game, SDLK_RETURN);
    ASSERT_TRUE(runUntil(game, 10, [&] { return scene() == "menu"; }));
    game.finish();
}

TEST(WindowKeys, TitleToADefeatGivenUpByEscapeAndBackToTheMenu) {
    WindowGame game(test::gameRegistry(), keysSettings());
    game.start();
    Runtime& rt = game.runtime();
    auto scene = [&] { return rt.scene().name(); };
    playToDefeat(game);
    if (HasFatalFailure()) return;
    tapKey(game, SDLK_ESCAPE);
    ASSERT_TRUE(runUntil(game, 10, [&] { return scene() == "results"; }));
    // The results: Escape is back to the menu once its button is there.
    ASSERT_TRUE(runUntil(game, 20, [&] {
        if (scene() == "results" && rt.scene().find("KQ_1") && rt.pressable(*rt.scene().find("KQ_1")))
            tapKey(game, SDLK_ESCAPE);
        return scene() == "menu";
    }));
    game.finish();
}

}  // namespace
}  // namespace quorest::sdl
