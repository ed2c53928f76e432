// The music that fills the waits: carried on under the menu's curtain and on
// the way to the battle, the battle's waiting music under the countdown, the
// dialogue, the song's end and the defeat screen, and the results' loop. Each
// plays at the stored music volume (the effects volume for the defeat sting),
// follows the options slider where there is one, and stops when it must: the
// song starts alone.
#include <gtest/gtest.h>

#include "game/battle/control_light.h"
#include "game/menus/menu_page.h"
#include "platform/audio/audio_source.h"
#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"

using namespace quorest;
using namespace quorest::test;

namespace {

using Sets = std::vector<std::pair<std::string, SettingsStore::Value>>;

std::unique_ptr<headless::HeadlessGame> openScene(const std::string& scene, Sets sets, const std::string& script = "") {
    auto o = defaultOptions();
    o.scene = scene;
    o.sets = std::move(sets);
    o.script = headless::parseScript(script, "test script");
    return startGame(o);
}

AudioSource& source(headless::HeadlessGame& g, const std::string& name) {
    AudioSource* a = object(g, name).part<AudioSource>();
    if (!a) throw std::runtime_error("no audio source on " + name);
    return *a;
}

// Runs frames until `done` holds (at most `seconds`); false if it never did.
template <class F>
bool runUntil(headless::HeadlessGame& g, double seconds, F done) {
    for (long long i = 0; i < static_cast<long long>(seconds * 60); ++i) {
        if (done()) return true;
        g.frame();
    }
    return done();
}

}  // namespace

TEST(WaitingMusic, MenuMusicCarriesOnUnderTheCurtainAtTheSliderVolume) {
    auto g = openScene("menu", {{"AmLuongNhac", 0.3f}});
    g->runSeconds(1.5);
    const auto& page = component<game::MenuPage>(*g, "Bg_image");
    AudioSource& lead = source(*g, "Bg_image");
    AudioSource& carry = source(*g, "Music_Carry");
    ASSERT_EQ(lead.clip, page.FirstMusic);
    const double at = lead.positionFrames();
    g->tap("TextTitle");
    g->runFrames(2);
    ASSERT_NE(lead.clip, page.FirstMusic) << "the confirm sound did not replace the music";
    EXPECT_TRUE(carry.isPlaying());
    EXPECT_EQ(carry.clip, page.FirstMusic);
    // It goes on where the music was (two frames on, the tap's up included).
    EXPECT_NEAR(carry.positionFrames(), at + 2 * AudioClip::kRate / 60.0, AudioClip::kRate / 60.0);
    EXPECT_GT(carry.volume, 0.28f);
    EXPECT_LE(carry.volume, 0.3f);

    // The options slider drives it, as it drives the menu's music.
    auto* slider = object(*g, "Slider_vol_1").template part<Slider>();
    ASSERT_NE(slider, nullptr);
    slider->setValue(0.1f);
    g->runFrames(2);
    EXPECT_LE(carry.volume, 0.1f);
    EXPECT_GT(carry.volume, 0.08f);

    // Music plays all through the curtain; the list's music takes over and the
    // carried music is gone within a quarter second.
    bool heard = true;
    ASSERT_TRUE(runUntil(*g, 6, [&] {
        heard = heard && (carry.isPlaying() || (lead.isPlaying() && lead.loop));
        return lead.loop && lead.clip == page.StartScreen;
    }));
    EXPECT_TRUE(heard) << "a frame without music under the curtain";
    g->runSeconds(0.3);
    EXPECT_FALSE(carry.isPlaying());
}

TEST(WaitingMusic, TheListMusicFadesOutOnTheWayToTheBattle) {
    auto g = openScene("menu", {{"AmLuongNhac", 0.5f}});
    g->runSeconds(1.5);
    g->tap("TextTitle");
    g->runSeconds(6);
    AudioSource& carry = source(*g, "Music_Carry");
    g->tap("ManChonGem");
    g->runFrames(2);
    ASSERT_TRUE(carry.isPlaying());
    float last = carry.volume;
    // Quiet by the time the battle replaces the menu (a squared fade).
    while (g->runtime().scene().name() == "menu" && g->runtime().time().fixedSteps() < 100000) {
        last = carry.volume;
        g->frame();
    }
    EXPECT_EQ(g->runtime().scene().name(), "battle");
    EXPECT_LT(last, 0.5f * 0.15f);
}

TEST(WaitingMusic, CountdownHasMusicThatStopsBeforeTheSongStarts) {
    for (int level : {1, 2}) {
        SCOPED_TRACE("level " + std::to_string(level));
        auto g = openScene("battle", {{"Level2", level}, {"AmLuongNhac", 0.4f}});
        g->runFrames(1);
        AudioSource& wait = source(*g, "Music_Wait");
        AudioSource& song = source(*g, "Music_All");
        auto& c = component<game::ControlLight>(*g, "Light");
        EXPECT_TRUE(wait.isPlaying());
        EXPECT_FLOAT_EQ(wait.volume, 0.4f * 0.8f);
        ASSERT_NE(wait.clip, nullptr);
        EXPECT_EQ(wait.clip->path, level == 1 ? "sounds/battle_wait_music.wav" : "sounds/battle_wait_music_2.wav")
            << "the level's own loop";
        bool heardGo = false;
        ASSERT_TRUE(runUntil(*g, 10, [&] {
            if (c.opening.DemSoBatDau == 1 && wait.isPlaying() && wait.volume > 0) heardGo = true;
            return song.isPlaying();
        }));
        EXPECT_TRUE(heardGo) << "no music under the countdown's last tick";
        EXPECT_FALSE(wait.isPlaying()) << "the waiting music plays into the song's start";
    }
}

TEST(WaitingMusic, DialoguePlaysOverMusicThatPausesWithTheGame) {
    auto g = openScene("battle", {{"Level2", 3}, {"AmLuongNhac", 0.6f}});
    g->runSeconds(4);
    auto& c = component<game::ControlLight>(*g, "Light");
    AudioSource& wait = source(*g, "Music_Wait");
    ASSERT_FALSE(c.clock.BatDauGame) << "the dialogue holds the clock";
    EXPECT_TRUE(wait.isPlaying());
    EXPECT_FLOAT_EQ(wait.volume, 0.6f * 0.8f);
    ASSERT_NE(wait.clip, nullptr);
    EXPECT_EQ(wait.clip->path, "sounds/battle_wait_music_3.wav");
    g->click("Pausebutt");
    g->runFrames(2);
    EXPECT_TRUE(wait.isPaused());
    g->click("Menu_1");
    g->runFrames(2);
    EXPECT_TRUE(wait.isPlaying());
}

TEST(WaitingMusic, ResultsPlayTheirLoopAtTheMusicVolume) {
    auto g = openScene("results", {{"AmLuongNhac", 0.25f}, {"AmLuongHieuUng", 0.9f}});
    g->runFrames(2);
    AudioSource& music = source(*g, "Music_KQ");
    EXPECT_TRUE(music.isPlaying());
    EXPECT_TRUE(music.loop);
    EXPECT_FLOAT_EQ(music.volume, 0.25f * 0.8f);
}

TEST(WaitingMusic, DefeatStingAtTheEffectsVolumeThenSofterMusicOnTheDefeatScreen) {
    auto g = openScene("battle", {{"Level2", 2}, {"AmLuongNhac", 0.5f}, {"AmLuongHieuUng", 0.7f}});
    auto& c = component<game::ControlLight>(*g, "Light");
    ASSERT_TRUE(runUntil(*g, 60, [&] { return c.defeat.VS_Chet_1; })) << "no defeat without presses";
    AudioSource& light = source(*g, "Light");
    AudioSource& wait = source(*g, "Music_Wait");
    AudioSource& song = source(*g, "Music_All");
    EXPECT_EQ(light.clip, c.DefeatSting);
    EXPECT_TRUE(light.isPlaying());
    EXPECT_FLOAT_EQ(light.volume, 0.7f);
    EXPECT_TRUE(song.isPlaying()) << "the jingle";
    EXPECT_FALSE(wait.isPlaying());
    ASSERT_TRUE(runUntil(*g, 5, [&] { return !song.isPlaying(); }));
    g->runSeconds(1);
    EXPECT_TRUE(wait.isPlaying());
    EXPECT_FLOAT_EQ(wait.volume, 0.5f * 0.8f * 0.5f);
}

TEST(WaitingMusic, SongsEndFillsTheRestOfTheClockAndStopsBeforeTheResults) {
    // Four fingers rest on the buttons: every note is hit.
    auto g = openScene("battle", {{"Level2", 1}, {"AmLuongNhac", 0.5f}},
                       "0.5s down 1 Key_Left\n0.5s down 2 Key_Down\n0.5s down 3 Key_Up\n0.5s down 4 Key_Right\n");
    auto& c = component<game::ControlLight>(*g, "Light");
    AudioSource& wait = source(*g, "Music_Wait");
    AudioSource& song = source(*g, "Music_All");
    ASSERT_TRUE(runUntil(*g, 10, [&] { return song.isPlaying(); }));
    ASSERT_TRUE(runUntil(*g, 90, [&] { return !song.isPlaying(); }));
    EXPECT_TRUE(wait.isPlaying()) << "silence after the song's music";
    bool quietAtTheEnd = false;
    // The battle's objects go with its scene: read them only while it lasts.
    ASSERT_TRUE(runUntil(*g, 5, [&] {
        if (g->runtime().scene().name() != "battle") return true;
        if (c.clock.BatDauGame) quietAtTheEnd = !wait.isPlaying() || wait.volume < 0.05f;
        return !c.clock.BatDauGame;
    }));
    EXPECT_TRUE(quietAtTheEnd) << "the waiting music is cut off by the results";
}
