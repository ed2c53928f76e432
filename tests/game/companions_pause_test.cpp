// The pause panel and the in-battle navigation on the real battle scene:
// pause and continue with the song's sources going on from their place, the
// battle standing still meanwhile, retry and back-to-menu while paused, and
// giving up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/control_light.h"
#include "game/companions/pause_panel.h"
#include "game/results/scene_kq.h"
#include "platform/audio/audio_source.h"
#include "platform/scene/scene_switcher.h"
#include "platform/view/parts.h"
#include "tests/game/screens_support.h"

namespace quorest::test::pause {
namespace {

using game::ChoiThua;
using game::ControlLight;
using game::NutPause;
using screens::sameColour;

const Color kWhite{1, 1, 1, 1};
const Color kPressed{0, 0.5f, 1, 1};
const Vec3 kShown{1, 1, 0};
const Vec3 kHidden{0, 0, 0};

struct Battle {
    std::unique_ptr<headless::HeadlessGame> game;
    int level;

    explicit Battle(int lvl) : level(lvl) {
        auto o = screens::options();
        o.sets = {{"Level2", std::int32_t{lvl}}, {"DoKho", std::int32_t{5}}};
        game = startScene("battle", o);
        game->frame();
    }
    ControlLight& light() { return component<ControlLight>(*game, "Light"); }
    NutPause& pause() { return component<NutPause>(*game, "Pausebutt"); }
    // The level's vocal track: "Body" on level 2, "DJtable" on level 1.
    AudioSource& vocal() { return level == 2 ? *light().sound.Audio_Lirabel_1 : *light().sound.Audio_Lirabel_2; }
    // A click takes two frames: down, then up (the click).
    void click(const std::string& name) {
        game->click(name);
        game->runFrames(2);
    }
    // Until the song plays (its start tick is 0:07).
    void runIntoTheSong() {
        game->runSeconds(6.0);
        ASSERT_TRUE(light().sound.AudioMusic->isPlaying());
    }
    // Forces a defeat and waits for the defeat controls.
    void defeat() {
        light().score.Diem_Enemy = 1.0e6f;
        game->runSteps(40);
        ASSERT_TRUE(light().defeat.VS_Chet_1);
    }
};

TEST(PauseSetUp, ButtonShowsItsPictureInWhiteAndThePanelIsHidden) {
    Battle b(1);
    auto& p = b.pause();
    EXPECT_FALSE(p.on_pause);
    ASSERT_NE(p.Nut->sprite, nullptr);
    EXPECT_EQ(p.Nut->sprite, p.Pause);
    EXPECT_TRUE(sameColour(p.Nut->color, kWhite));
    EXPECT_EQ(p.CV_PAUSE->localScale, kHidden);
    EXPECT_EQ(p.CT_L, &b.light());
    for (const char* n : {"Menu_1", "Menu_3", "Menu_4"})
        EXPECT_TRUE(sameColour(object(*b.game, n).part<Image>()->color, kWhite)) << n;
}

class PauseDuringTheSong : public ::testing::TestWithParam<int> {};

TEST_P(PauseDuringTheSong, MusicAndVocalsStopAndGoOnFromTheirPlace) {
    Battle b(GetParam());
    b.runIntoTheSong();
    auto& light = b.light();
    auto& music = *light.sound.AudioMusic;
    auto& vocal = b.vocal();
    ASSERT_TRUE(vocal.isPlaying());

    b.click("Pausebutt");
    auto& p = b.pause();
    ASSERT_TRUE(p.on_pause);
    EXPECT_EQ(b.game->runtime().time().timeScale(), 0.0f);
    EXPECT_EQ(p.CV_PAUSE->localScale, kShown);
    EXPECT_TRUE(sameColour(p.Nut->color, kPressed));
    EXPECT_TRUE(music.isPaused());
    EXPECT_TRUE(vocal.isPaused());

    // Everything stands still: sources, carriers, clock, fixed steps.
    const double musicAt = music.positionFrames(), vocalAt = vocal.positionFrames();
    const float carrier = light.carriers.CV_Arrow_Y_2;
    const int tick = light.clock.Giay;
    const long long steps = b.game->runtime().time().fixedSteps();
    b.game->runSeconds(3);
    EXPECT_EQ(music.positionFrames(), musicAt);
    EXPECT_EQ(vocal.positionFrames(), vocalAt);
    EXPECT_EQ(light.carriers.CV_Arrow_Y_2, carrier);
    EXPECT_EQ(light.clock.Giay, tick);
    EXPECT_EQ(b.game->runtime().time().fixedSteps(), steps);

    // A second press of the pause button changes nothing.
    b.click("Pausebutt");
    EXPECT_TRUE(p.on_pause);
    EXPECT_EQ(music.positionFrames(), musicAt);

    // Continue: one frame of playback from where they stopped.
    b.game->click("Menu_1");
    b.game->frame();
    b.game->frame();
    EXPECT_FALSE(p.on_pause);
    EXPECT_EQ(b.game->runtime().time().timeScale(), 1.0f);
    EXPECT_EQ(p.CV_PAUSE->localScale, kHidden);
    EXPECT_TRUE(sameColour(p.Nut->color, kWhite));
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(vocal.isPlaying());
    EXPECT_EQ(music.positionFrames(), musicAt + screens::kFrameSamples);
    EXPECT_EQ(vocal.positionFrames(), vocalAt + screens::kFrameSamples);
    // The notes rise again from where they stood: the resuming frame's step and ten more.
    b.game->runFrames(10);
    const float rise = GetParam() == 1 ? 0.12f : 0.15f;
    EXPECT_NEAR(light.carriers.CV_Arrow_Y_2 - carrier, 11 * rise, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(Pause, PauseDuringTheSong, ::testing::Values(1, 2));

// Going to the background (minimised, page hidden, focus lost) pauses the
// battle as the pause button does, in the song and before it; continue is
// still the only way back.
TEST(PauseOnFocusLoss, OpensThePanelAndStopsTheMusicUntilContinue) {
    Battle b(1);
    b.runIntoTheSong();
    auto& music = *b.light().sound.AudioMusic;
    auto& p = b.pause();
    b.game->host().focusLost();
    b.game->frame();
    ASSERT_TRUE(p.on_pause);
    EXPECT_EQ(p.CV_PAUSE->localScale, kShown);
    EXPECT_EQ(b.game->runtime().time().timeScale(), 0.0f);
    EXPECT_TRUE(music.isPaused());
    EXPECT_TRUE(b.vocal().isPaused());
    const double musicAt = music.positionFrames();
    const long long steps = b.game->runtime().time().fixedSteps();
    b.game->host().focusLost();  // again while paused: nothing more
    b.game->runSeconds(2);
    EXPECT_TRUE(p.on_pause);
    EXPECT_EQ(music.positionFrames(), musicAt);
    EXPECT_EQ(b.game->runtime().time().fixedSteps(), steps);
    b.click("Menu_1");
    EXPECT_FALSE(p.on_pause);
    EXPECT_TRUE(music.isPlaying());
}

TEST(PauseOnFocusLoss, AScriptedFocusLossBeforeTheSongStopsTimeOnly) {
    auto o = screens::options();
    o.sets = {{"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{5}}};
    o.script = headless::parseScript("scene battle\n2s focus-lost\n", "focus");
    auto g = startScene("battle", o);
    g->runSeconds(4);
    auto& light = component<ControlLight>(*g, "Light");
    EXPECT_TRUE(component<NutPause>(*g, "Pausebutt").on_pause);
    EXPECT_EQ(g->runtime().time().timeScale(), 0.0f);
    EXPECT_FALSE(light.sound.AudioMusic->isPlaying());  // the song had not begun; nothing starts it
    EXPECT_LT(light.clock.Giay, 3);                     // the clock stood still from 2 s on
}

// The defeat screen keeps the pause: its button is there (the heads-up
// display, the lanes and the input buttons are gone), a click or going to the
// background stops game time and the jingle, and the fall stands still until
// continue, after which the jingle stays paused.
TEST(PauseAfterDefeat, TheDefeatScreenPausesByItsButtonAndOnFocusLoss) {
    for (const bool byFocus : {false, true}) {
        SCOPED_TRACE(byFocus ? "focus lost" : "pause button");
        Battle b(2);
        b.runIntoTheSong();
        b.defeat();
        auto& music = *b.light().sound.AudioMusic;
        ASSERT_TRUE(music.isPlaying());  // the jingle
        for (const char* gone :
             {"HUD", "Canvas_ArrowLeft", "Canvas_ArrowRight", "LaneBack_L", "LaneBack_R", "Key_Left", "Key_Up"})
            EXPECT_TRUE(object(*b.game, gone).hidden()) << gone;
        ASSERT_FALSE(object(*b.game, "Pausebutt").hidden());
        ASSERT_TRUE(b.game->runtime().pressable(object(*b.game, "Pausebutt")));
        if (byFocus) {
            b.game->host().focusLost();
            b.game->runFrames(2);
        } else {
            b.click("Pausebutt");
        }
        EXPECT_TRUE(b.pause().on_pause);
        EXPECT_EQ(b.game->runtime().time().timeScale(), 0.0f);
        EXPECT_FALSE(music.isPlaying());
        const auto at = music.positionFrames();
        const int fall = b.light().defeat.DemTG_VSChet;
        b.game->runSeconds(1);
        EXPECT_EQ(music.positionFrames(), at);
        EXPECT_EQ(b.light().defeat.DemTG_VSChet, fall);
        b.click("Menu_1");
        EXPECT_FALSE(b.pause().on_pause);
        EXPECT_EQ(b.game->runtime().time().timeScale(), 1.0f);
        EXPECT_FALSE(music.isPlaying());
        b.game->runSteps(60);
        EXPECT_TRUE(b.light().defeat.VS_Chet_2);  // the fall went on to the down state
    }
}

TEST(PauseNavigation, RetryWhilePausedReloadsTheSameBattleAtTimeScaleOne) {
    Battle b(2);
    b.runIntoTheSong();
    b.click("Pausebutt");
    const auto stored = b.game->runtime().store().values();
    const ControlLight* before = &b.light();
    b.click("Menu_3");
    EXPECT_EQ(b.game->runtime().scene().name(), "battle");
    EXPECT_NE(&b.light(), before);
    b.game->frame();  // the fresh battle's set-up
    EXPECT_EQ(b.game->runtime().time().timeScale(), 1.0f);
    EXPECT_EQ(b.light().match.Level, 2);
    EXPECT_EQ(b.light().clock.Giay, 0);
    EXPECT_FALSE(b.pause().on_pause);
    EXPECT_EQ(b.game->runtime().store().values(), stored);
}

TEST(PauseNavigation, BackToTheMenuWhilePausedKeepsTheLevel) {
    Battle b(3);
    b.game->runSeconds(1);
    b.click("Pausebutt");
    const auto stored = b.game->runtime().store().getInt("Level2");
    b.click("Menu_4");
    EXPECT_EQ(b.game->runtime().scene().name(), "menu");
    EXPECT_EQ(b.game->runtime().scenes().activeIndex(), 1);
    b.game->frame();  // the menu's set-up
    EXPECT_EQ(b.game->runtime().time().timeScale(), 1.0f);
    EXPECT_EQ(b.game->runtime().store().getInt("Level2"), stored);
}

class NavTint : public ::testing::TestWithParam<const char*> {};

TEST_P(NavTint, BlueWhileDownWhiteOnRelease) {
    Battle b(1);
    b.click("Pausebutt");
    auto* image = object(*b.game, GetParam()).part<Image>();
    b.game->fingerDown(1, GetParam());
    b.game->frame();
    EXPECT_TRUE(sameColour(image->color, kPressed));
    for (Behaviour* c : object(*b.game, GetParam()).behaviours()) c->pointerUp({});
    EXPECT_TRUE(sameColour(image->color, kWhite));
}

INSTANTIATE_TEST_SUITE_P(Pause, NavTint, ::testing::Values("Menu_1", "Menu_3", "Menu_4"));

// --- the defeat screen's controls ---------------------------------------------------

TEST(GiveUp, FromTheDefeatScreenRecordsTheLossAndShowsTheResults) {
    Battle b(2);
    b.runIntoTheSong();
    b.defeat();
    const auto& store = b.game->runtime().store();
    b.click("NutChoiThua");
    EXPECT_EQ(b.game->runtime().scene().name(), "results");
    EXPECT_EQ(store.getInt("Level2"), 3);
    EXPECT_EQ(store.getInt("DoKho"), 5);
    EXPECT_EQ(store.getFloat("DiemEnemyLv2"), 1.0e6f);
    EXPECT_TRUE(store.hasKey("SoDiem"));
    EXPECT_TRUE(store.hasKey("SoSaoLV"));
    EXPECT_EQ(store.getInt("SoSaoLV"), store.getInt("SoSaoLv2"));
}

TEST(GiveUp, BeforeAnyNoteRecordsEvenPointsOnceHoweverOftenItIsClicked) {
    Battle b(1);
    b.game->runSteps(5);
    auto& give = component<ChoiThua>(*b.game, "NutChoiThua");
    give.pointerClick({});
    give.pointerClick({});  // same frame: the scene change is already on its way
    const auto& store = b.game->runtime().store();
    EXPECT_EQ(store.getInt("Level2"), 2);
    EXPECT_EQ(store.getInt("SoDiem"), 500);
    EXPECT_EQ(store.getFloat("DiemPlayerLv1"), 500.0f);
    EXPECT_EQ(store.getFloat("DiemEnemyLv1"), 500.0f);
    EXPECT_EQ(store.getInt("SoCXac"), 100);
    EXPECT_EQ(store.getInt("SoMiss"), 0);
    EXPECT_FALSE(store.hasKey("SoSaoLv2"));
    b.game->frame();
    EXPECT_EQ(b.game->runtime().scene().name(), "results");
}

// A give-up while the game is paused: the results open at time scale 1, so
// the score counts up to the stored score and the stars animate.
TEST(GiveUp, WhilePausedTheResultsStillCountUpToTheScore) {
    Battle b(2);
    b.runIntoTheSong();
    b.light().score.Diem_Player = 500 + 10 * 350;
    b.defeat();
    b.pause().pointerClick({});
    ASSERT_EQ(b.game->runtime().time().timeScale(), 0.0f);
    component<ChoiThua>(*b.game, "NutChoiThua").pointerClick({});
    b.game->runFrames(2);
    ASSERT_EQ(b.game->runtime().scene().name(), "results");
    EXPECT_EQ(b.game->runtime().time().timeScale(), 1.0f);
    auto& kq = component<game::SceneKQ>(*b.game, "KQ_BG");
    EXPECT_EQ(kq.SoDiem, 3500);
    b.game->runSteps(200);
    EXPECT_EQ(kq.SoDiemPhu, 3500);
    EXPECT_NE(object(*b.game, "Text_1").part<Label>()->text.find("\n<size=80%>3500\n"), std::string::npos);
}

TEST(Retry, FromTheDefeatScreenReloadsTheBattle) {
    Battle b(1);
    b.runIntoTheSong();
    b.defeat();
    const auto stored = b.game->runtime().store().values();
    b.click("NutChoiLai");
    EXPECT_EQ(b.game->runtime().scene().name(), "battle");
    b.game->frame();
    EXPECT_FALSE(b.light().defeat.VS_Chet_1);
    EXPECT_EQ(b.game->runtime().store().values(), stored);
}

}  // namespace
// The pause panel and the difficulty panel over it hold every press: the lane
// keys under the dim take none (by touch or by their keys); a tap outside the
// difficulty panel closes it as its Close does, and a tap outside the pause
// panel continues; the pause button itself still does nothing while paused.
// Escape's objects, in their order, reach the panel on top.
TEST(PausePanel, HoldsEveryPressAndATapOutsideClosesThePanelOnTop) {
    Battle b(2);
    b.runIntoTheSong();
    Runtime& rt = b.game->runtime();
    const std::vector<std::string> escape = {"DoKho_Exit", "Menu_1", "NutChoiThua", "Pausebutt"};
    EXPECT_EQ(rt.firstPressable(escape), &object(*b.game, "Pausebutt"));
    b.click("Pausebutt");
    ASSERT_TRUE(b.pause().on_pause);
    EXPECT_FALSE(rt.pressable(object(*b.game, "Key_Left")));
    EXPECT_EQ(rt.firstPressable(escape), &object(*b.game, "Menu_1"));
    b.click("Pausebutt");  // its own: nothing
    EXPECT_TRUE(b.pause().on_pause);

    b.click("Menu_2");
    ASSERT_FALSE(object(*b.game, "CV_ChinhDoKho").hidden());
    EXPECT_FALSE(rt.pressable(object(*b.game, "Menu_1")));
    EXPECT_EQ(rt.firstPressable(escape), &object(*b.game, "DoKho_Exit"));
    b.click("Menu_3");  // Retry, under the difficulty panel's dim: closes that panel only
    ASSERT_EQ(rt.scene().name(), "battle");
    EXPECT_TRUE(object(*b.game, "CV_ChinhDoKho").hidden());
    EXPECT_TRUE(b.pause().on_pause);
    EXPECT_EQ(rt.store().getInt("DoKho"), 5);  // stored as the panel's Close stores it

    // The view's left edge, beside the pause panel: continue.
    const float y = static_cast<float>(rt.screen().height()) * 0.5f;
    b.game->frontend().queue({InputEvent::FingerDown, 1, {4, y}, ""});
    b.game->frontend().queueNext({InputEvent::FingerUp, 1, {4, y}, ""});
    b.game->runFrames(2);
    EXPECT_FALSE(b.pause().on_pause);
    EXPECT_EQ(rt.time().timeScale(), 1.0f);
    EXPECT_TRUE(rt.pressable(object(*b.game, "Key_Left")));
}

}  // namespace quorest::test::pause
