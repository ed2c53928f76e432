// Results that record what was played, on the real level 2 through scripted
// headless runs: the defeat counts only the notes that passed, a difficulty
// switch records the easiest difficulty the notes were played at, and strict
// presses cannot be beaten by mashing.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "backends/headless/script.h"
#include "game/battle/control_light.h"
#include "game/state/settings_keys.h"
#include "platform/scene/scene.h"
#include "tests/support/game_fixture.h"

using namespace quorest;
using namespace quorest::test;

namespace {

using Sets = std::vector<std::pair<std::string, SettingsStore::Value>>;

// Level 2 at `difficulty` from the battle's start, playing `script` (runner seconds from the start).
std::unique_ptr<headless::HeadlessGame> level2(int difficulty, const std::string& script, Sets more = {}) {
    auto o = defaultOptions();
    o.sets = {{game::keys::kLevel, std::int32_t{2}}, {game::keys::kDifficulty, std::int32_t{difficulty}}};
    for (auto& s : more) o.sets.push_back(std::move(s));
    o.script = headless::parseScript("scene battle\n" + script, "fair results");
    return startScene("battle", o);
}

game::ControlLight& light(headless::HeadlessGame& g) { return component<game::ControlLight>(g, "Light"); }

// Four fingers resting on the four buttons from `at` seconds: a held button
// presses on every fixed step, so every note is hit (not a phone: no
// two-finger guard).
std::string restingFingers(double at = 0.5) {
    std::string s;
    const char* keys[] = {"Key_Left", "Key_Down", "Key_Up", "Key_Right"};
    for (int i = 0; i < 4; ++i) s += std::to_string(at) + "s down " + std::to_string(i + 1) + " " + keys[i] + "\n";
    return s;
}

// The pause panel's difficulty arrow pressed `times` times at `at` seconds, then closed and continued.
std::string switchDifficulty(double at, const char* arrow, int times) {
    std::string s = std::to_string(at) + "s tap Pausebutt\n" + std::to_string(at + 0.05) + "s tap Menu_2\n";
    for (int i = 0; i < times; ++i) s += std::to_string(at + 0.1 + 0.05 * i) + "s tap " + arrow + "\n";
    const double after = at + 0.1 + 0.05 * times;
    return s + std::to_string(after) + "s tap DoKho_Exit\n" + std::to_string(after + 0.05) + "s tap Menu_1\n";
}

// Plays `script` at `difficulty` to the results screen's set-up, with a high
// score of `highScore` stored before; the store as the results screen left it.
SettingsStore::Values playToResults(int difficulty, const std::string& script, int highScore) {
    auto g = level2(difficulty, script, {{game::keys::kHighScore, std::int32_t{highScore}}});
    EXPECT_TRUE(g->runUntilScene("results", 60 * 50 * 5));
    g->runFrames(2);
    return g->runtime().store().values();
}

int intIn(const SettingsStore::Values& v, const char* key) { return std::get<std::int32_t>(v.at(key)); }

}  // namespace

// Every note passes: twelve misses bring the player's share under 10 and the
// defeat stops the carriers. The notes then standing in their targets stay
// there, unmissed, and giving up records the twelve misses and the
// opponent's 500 + 12 x 350 points.
TEST(FairDefeat, LettingEveryNotePassRecordsTheTwelveMissesOfTheDefeat) {
    auto g = level2(5, "");
    auto& c = light(*g);
    for (int i = 0; i < 60 * 60 && !c.defeat.VS_Chet_1; ++i) g->frame();
    ASSERT_TRUE(c.defeat.VS_Chet_1);
    EXPECT_EQ(c.score.Miss, 12);
    g->runSeconds(3);  // the fall and the down state
    ASSERT_TRUE(c.defeat.VS_Chet_2);
    EXPECT_EQ(c.score.Miss, 12);
    g->click("NutChoiThua");
    g->runFrames(2);
    ASSERT_EQ(g->runtime().scene().name(), "results");
    const SettingsStore& s = g->runtime().store();
    EXPECT_EQ(s.getInt("SoMiss"), 12);
    EXPECT_EQ(s.getFloat("DiemEnemyLv2"), 4700.0f);
    EXPECT_EQ(s.getFloat("DiemPlayerLv2"), 500.0f);
    std::printf("idle level 2 at 5: SoMiss %d, DiemEnemyLv2 %.0f\n", s.getInt("SoMiss"), s.getFloat("DiemEnemyLv2"));
}

// Every note hit by resting fingers; the difficulty switched to 1 in the pause
// panel at 10 s and back to 5 at 110 s. The opponent's misses of the easy
// stretch score for the player, above a perfect song at 5: the song records
// difficulty 1, played at more than one, and its score is no high score. A
// whole song at 1 scores more still and is one.
TEST(FairResults, ADifficultySwitchRecordsTheEasiestAndRaisesNoHighScore) {
    const int perfectAt5 = 80300 - 500;  // 228 notes hit
    const auto mixed = playToResults(
        5, restingFingers() + switchDifficulty(10, "DoKho_L", 4) + switchDifficulty(110, "DoKho_R", 4), perfectAt5);
    EXPECT_EQ(intIn(mixed, "DoKho"), 1);
    EXPECT_EQ(intIn(mixed, "DoiDoKho"), 1);
    EXPECT_EQ(intIn(mixed, "SoMiss"), 0);
    EXPECT_GT(intIn(mixed, "SoDiem") - 500, perfectAt5);
    EXPECT_EQ(intIn(mixed, "DiemCao"), perfectAt5);
    const auto whole = playToResults(1, restingFingers(), perfectAt5);
    EXPECT_EQ(intIn(whole, "DoKho"), 1);
    EXPECT_EQ(intIn(whole, "DoiDoKho"), 0);
    EXPECT_GT(intIn(whole, "SoDiem"), intIn(mixed, "SoDiem"));
    EXPECT_EQ(intIn(whole, "DiemCao"), intIn(whole, "SoDiem") - 500);
    std::printf("5 -> 1 -> 5: DoKho %d, SoDiem %d, SoSaoLV %d, DiemCao %d; whole song at 1: SoDiem %d, DiemCao %d\n",
                intIn(mixed, "DoKho"), intIn(mixed, "SoDiem"), intIn(mixed, "SoSaoLV"), intIn(mixed, "DiemCao"),
                intIn(whole, "SoDiem"), intIn(whole, "DiemCao"));
}

// Started in spectator mode and switched to 5 at 1.5 s, in the countdown,
// before any note moves; then every note hit (the fingers land once the
// buttons show): the song is the player's, at 5,
// with its stars.
TEST(FairResults, ASwitchFromSpectatorModeInTheCountdownRecordsTheSongAsPlayed) {
    const auto r = playToResults(6, switchDifficulty(1.5, "DoKho_L", 1) + restingFingers(3), 0);
    EXPECT_EQ(intIn(r, "DoKho"), 5);
    EXPECT_EQ(intIn(r, "DoiDoKho"), 0);
    EXPECT_EQ(intIn(r, "SoMiss"), 0);
    EXPECT_EQ(intIn(r, "SoSaoLV"), 3);
    EXPECT_EQ(intIn(r, "SoSaoLv2"), 3);
    EXPECT_EQ(intIn(r, "DiemCao"), intIn(r, "SoDiem") - 500);
}

// All four buttons pressed together every 150 ms from the countdown to the
// song's end, by four fingers landing and lifting 30 ms later. By the game's
// rules a press that meets no note costs nothing, and this wins the song;
// with strict presses each such press is a miss, and mashing loses.
TEST(StrictMash, MashingEveryButtonEvery150MsDoesNotWinWithStrictPresses) {
    std::string mash;
    const char* keys[] = {"Key_Left", "Key_Down", "Key_Up", "Key_Right"};
    for (double t = 0.5; t < 135; t += 0.15)
        for (int i = 0; i < 4; ++i) {
            mash += std::to_string(t) + "s down " + std::to_string(i + 1) + " " + keys[i] + "\n";
            mash += std::to_string(t + 0.03) + "s up " + std::to_string(i + 1) + "\n";
        }
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict presses" : "the game's rules");
        auto g = level2(5, mash, {{game::keys::kStrictPresses, std::int32_t{strict ? 1 : 0}}});
        auto& c = light(*g);
        const bool ended = g->runUntilScene("results", 60 * 50 * 3);
        const SettingsStore& s = g->runtime().store();
        if (!strict) {
            ASSERT_TRUE(ended);
            EXPECT_EQ(s.getInt("SoSaoLV"), 3);
            EXPECT_EQ(s.getInt("SoMiss"), 0);
            std::printf("mashing, the game's rules: SoDiem %d, SoMiss %d, SoSaoLV %d\n", s.getInt("SoDiem"),
                        s.getInt("SoMiss"), s.getInt("SoSaoLV"));
            continue;
        }
        EXPECT_FALSE(ended && s.getInt("SoSaoLV") == 3);
        EXPECT_FALSE(ended);
        EXPECT_TRUE(c.defeat.VS_Chet_1);
        std::printf("mashing, strict presses: defeated at %d:%02d with %d misses\n", c.clock.Phut, c.clock.Giay,
                    c.score.Miss);
    }
}
