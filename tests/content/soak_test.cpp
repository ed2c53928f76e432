// Soak: whole games headless on the real content, many in one session as a
// player would play them, with random (seeded) taps on the four arrow
// buttons, pauses, the level-3 dialogue, defeats (given up or retried) and the
// results screen. After every game the stored result must be the one the
// battle ended with, and the log must stay free of warnings.
//
//  - Every level at every difficulty: battles started the way the results
//    screen's NextSong starts them (the level and difficulty in the store,
//    then the battle scene).
//  - The whole flow: title, menu (level and difficulty chosen with the menu's
//    own arrows), battle, results, then NextSong or BackToMenu.
//
// The normal suite plays one round of each. QUOREST_SOAK_ROUNDS asks for more
// rounds, each a new session with its own seed; CI sets it for the run under
// the sanitizers (docs/hardening.md).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/battle/control_light.h"
#include "game/companions/show_text.h"
#include "game/menus/click_zo.h"
#include "game/menus/nut_up_chon_bai.h"
#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"

namespace quorest::test {
namespace {

using headless::HeadlessGame;

int rounds() {
    const char* v = std::getenv("QUOREST_SOAK_ROUNDS");
    const int n = v ? std::atoi(v) : 1;
    return n > 0 ? n : 1;
}

std::string warningsIn(const Log& log) {
    std::string s;
    for (const auto& l : log.lines())
        if (l.rfind("warning: ", 0) == 0) s += "\n  " + l;
    return s;
}

struct Tally {
    int games = 0, byClock = 0, givenUp = 0, retried = 0, paused = 0, nextSong = 0, backToMenu = 0;
    long long steps = 0;
    std::string summary(const char* what, int roundsPlayed) const {
        char buf[320];
        std::snprintf(buf, sizeof buf,
                      "soak (%s): %d games in %d round(s): %d ended by the clock, %d given up after a defeat, "
                      "%d retries, %d pauses, %d NextSong, %d BackToMenu; %lld fixed steps",
                      what, games, roundsPlayed, byClock, givenUp, retried, paused, nextSong, backToMenu, steps);
        return buf;
    }
};

// What the battle showed just before it ended: the result it records.
struct Seen {
    float diemPlayer = 0, diemEnemy = 0;
    int miss = 0, accuracy = 0, stars = 0;
    bool defeated = false;
};

using PerLevel = std::map<std::string, std::string>;

PerLevel perLevelKeys(const SettingsStore& s) {
    PerLevel out;
    for (const char* k : {"DiemEnemyLv", "DiemPlayerLv", "SoSaoLv"})
        for (int n = 1; n <= 3; ++n) {
            const std::string key = k + std::to_string(n);
            if (!s.hasKey(key)) continue;
            const auto& v = s.values().at(key);
            out[key] = std::holds_alternative<float>(v) ? "float " + std::to_string(std::get<float>(v))
                                                        : "int " + std::to_string(std::get<std::int32_t>(v));
        }
    return out;
}

// The result keys after a game of `level` at `difficulty` that ended as `seen` showed.
void checkResult(const SettingsStore& s, int level, int difficulty, const Seen& seen, PerLevel before) {
    SCOPED_TRACE("level " + std::to_string(level) + " at difficulty " + std::to_string(difficulty));
    const int stars = difficulty == 6 ? 4 : seen.stars;
    const std::string n = std::to_string(level);
    EXPECT_EQ(s.getInt("Level2"), level + 1);
    EXPECT_EQ(s.getInt("DoKho"), difficulty);
    EXPECT_EQ(s.getInt("SoSaoLV"), stars);
    EXPECT_EQ(s.getInt("SoSaoLv" + n), stars);
    if (difficulty != 6) {
        EXPECT_TRUE(stars >= 0 && stars <= 3) << stars;
    }
    EXPECT_EQ(s.getInt("SoDiem"), static_cast<int>(std::trunc(seen.diemPlayer)));
    EXPECT_EQ(s.getFloat("DiemPlayerLv" + n), std::trunc(seen.diemPlayer));
    EXPECT_EQ(s.getFloat("DiemEnemyLv" + n), std::trunc(seen.diemEnemy));
    // Points start at 500 and move in steps of 350.
    EXPECT_EQ((s.getInt("SoDiem") - 500) % 350, 0) << s.getInt("SoDiem");
    EXPECT_EQ((static_cast<int>(s.getFloat("DiemEnemyLv" + n)) - 500) % 350, 0) << s.getFloat("DiemEnemyLv" + n);
    EXPECT_EQ(s.getInt("SoMiss"), seen.miss);
    EXPECT_EQ(s.getInt("SoCXac"), seen.miss == 0 ? 100 : seen.accuracy);
    EXPECT_LE(s.getInt("SoCXac"), 100);
    // Only the level just played has its own keys rewritten.
    PerLevel after = perLevelKeys(s);
    for (const char* k : {"DiemEnemyLv", "DiemPlayerLv", "SoSaoLv"}) {
        before.erase(k + n);
        after.erase(k + n);
    }
    EXPECT_EQ(after, before);
}

const char* const kKeys[] = {"Key_Left", "Key_Down", "Key_Up", "Key_Right"};

// One session: a runtime in which the games follow one another like a player's.
class Session {
public:
    Session(std::uint64_t seed, const std::string& firstScene) : rng_(seed) {
        auto o = defaultOptions();
        o.seed = seed;
        o.scene = firstScene;  // "" starts the build: the title
        o.sets = {{"Level2", 1}, {"DoKho", 5}};
        game_ = startGame(o);
    }

    HeadlessGame& game() { return *game_; }
    const std::string& scene() { return game_->runtime().scene().name(); }
    SettingsStore& store() { return game_->runtime().store(); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    // Taps an object when it shows: active and not hidden by a zero scale (a
    // hidden control takes no taps). Cheaper than asking for its place on the
    // screen first, which builds the whole picture once more.
    bool tapShown(const std::string& name) {
        const SceneObject* o = game_->runtime().scene().find(name);
        if (!o || !o->activeInTree() || o->hidden()) return false;
        game_->tap(name);
        return true;
    }

    // Frames until `name` is the active scene, tapping `object` now and then
    // when it shows; false after `maxFrames`.
    bool reach(const std::string& name, const char* object, int maxFrames) {
        for (int f = 0; f < maxFrames && scene() != name; ++f) {
            if (object && f % 30 == 29) tapShown(object);
            game_->frame();
        }
        return scene() == name;
    }

    // Plays the battle that is active (level and difficulty as stored) to the
    // results screen and checks what it stored.
    void playBattle(int level, int difficulty, Tally& tally) {
        ASSERT_EQ(scene(), "battle");
        const PerLevel before = perLevelKeys(store());
        // How this player plays this game: how often a finger comes down (0:
        // never, so the notes pass and the defeat comes), and whether and when
        // the game is paused for a moment.
        static const int kTapPercent[] = {0, 3, 12, 30};
        const int tapPercent = kTapPercent[below(4)];
        const long long pauseAt = below(3) == 0 ? 200 + below(3000) : -1;
        bool paused = false, retried = false;
        int retry = -1;  // decided when the defeat comes: 1 retry, 0 give up

        Seen seen;
        int changes = game_->runtime().scenes().changes();
        // The longest song (level 3) with its dialogue takes under 12 000 steps;
        // a defeat and one retry can double that.
        const long long stepLimit = game_->runtime().time().fixedSteps() + 30000;
        for (long long frame = 0; scene() == "battle"; ++frame) {
            ASSERT_LT(game_->runtime().time().fixedSteps(), stepLimit) << "the battle did not end";
            ASSERT_LT(frame, 60000) << "the battle stands still";
            if (game_->runtime().scenes().changes() != changes) {  // the retry reloaded the battle
                changes = game_->runtime().scenes().changes();
                seen = Seen{};
                retry = -1;
            }
            auto& light = component<game::ControlLight>(*game_, "Light");
            seen = {light.score.Diem_Player, light.score.Diem_Enemy, light.score.Miss,
                    light.score.CXac,        light.stars.SoStar,     light.defeat.VS_Chet_1};

            if (paused) {
                // Continue from the pause panel after a moment.
                if (frame % 40 == 0 && tapShown("Menu_1")) paused = false;
            } else if (frame == pauseAt && !light.defeat.VS_Chet_1 && tapShown("Pausebutt")) {
                paused = true;
                ++tally.paused;
            } else if (light.defeat.VS_Chet_2) {
                // Down after a defeat: one time in three retry (once a game), else give up.
                if (retry < 0) retry = !retried && below(3) == 0;
                if (frame % 20 == 0) {
                    if (retry == 1 && tapShown("NutChoiLai")) {
                        retried = true;
                        ++tally.retried;
                    } else if (retry == 0) {
                        tapShown("NutChoiThua");
                    }
                }
            } else if (auto& talk = component<game::Show_Text>(*game_, "Dialogue_Tap");
                       talk.Page >= 1 && talk.Page <= 6) {
                if (frame % 20 == 0) tapShown("Dialogue_Tap");  // the level-3 dialogue, line by line
            } else if (below(100) < tapPercent) {
                tapShown(kKeys[below(4)]);
            }
            game_->frame();
        }
        ASSERT_EQ(scene(), "results");
        EXPECT_EQ(game_->runtime().time().timeScale(), 1.0f);
        ++tally.games;
        (seen.defeated ? tally.givenUp : tally.byClock) += 1;
        checkResult(store(), level, difficulty, seen, before);
        if (std::getenv("QUOREST_SOAK_VERBOSE"))
            std::printf(
                "soak: level %d, difficulty %d, taps %d%%: %s, points %.0f : %.0f, misses %d, accuracy %d, "
                "stars %d\n",
                level, difficulty, tapPercent, seen.defeated ? "given up" : "by the clock", seen.diemPlayer,
                seen.diemEnemy, seen.miss, store().getInt("SoCXac"), store().getInt("SoSaoLV"));

        game_->runSteps(150);  // the results screen counts up its score and stars
        EXPECT_EQ(scene(), "results");
        EXPECT_EQ(warningsIn(game_->runtime().log()), "") << "after level " << level << " at difficulty " << difficulty;
    }

    // From the results screen, a battle of `level` at `difficulty` the way
    // NextSong starts one: the keys stored, then the battle scene.
    void startBattle(int level, int difficulty) {
        store().setInt("Level2", level);
        store().setInt("DoKho", difficulty);
        store().save();
        game_->runtime().scenes().load("battle");
        game_->frame();
    }

    // In the menu: confirms the title word, waits for the level list, moves
    // the selection to `level` and the difficulty to `difficulty` with the
    // menu's arrows, and starts. Returns the level and difficulty the battle
    // then plays (a closed level cannot start: the first level is taken).
    std::pair<int, int> chooseInMenu(int level, int difficulty) {
        auto& menu = component<game::ClickZo>(*game_, "TextTitle");
        auto& up = component<game::NutUpChonBai>(*game_, "ChonBaiUp");
        for (int f = 0; f < 3000 && menu.GDtran != 3; ++f) {
            if (menu.GDtran >= 1 && !menu.XacNhan && f % 20 == 0) tapShown("TextTitle");
            game_->frame();
        }
        EXPECT_EQ(menu.GDtran, 3) << "the menu's level list never came up";
        SpriteRenderer* badges[] = {menu.SaoHienRa_1n, menu.SaoHienRa_2n, menu.SaoHienRa_3n};
        if (badges[level - 1] && badges[level - 1]->sprite == menu.Locker) level = 1;
        if (level == 1 && difficulty != 5 && difficulty != 6) difficulty = 5;  // level 1 allows only these
        auto press = [&](const char* object) {
            tapShown(object);
            game_->runFrames(3);
        };
        for (int i = 0; i < 6 && up.Choose != level; ++i) press("ChonBaiUp");
        for (int i = 0; i < 8 && menu.DoHard != difficulty; ++i)
            press(menu.DoHard < difficulty ? "DoKho_Arrow_R" : "DoKho_Arrow_L");
        EXPECT_EQ(up.Choose, level);
        EXPECT_EQ(menu.DoHard, difficulty);
        press("ManChonGem");
        return {level, difficulty};
    }

private:
    std::unique_ptr<HeadlessGame> game_;
    std::mt19937_64 rng_;
};

// One test a level, so that CTest can run the three side by side.
class SoakLevel : public ::testing::TestWithParam<int> {};

TEST_P(SoakLevel, EveryDifficultyWithRandomTaps) {
    const int level = GetParam();
    Tally tally;
    const int n = rounds();
    for (int round = 0; round < n; ++round) {
        const auto seed = static_cast<std::uint64_t>(level) * 1000 + round + 1;
        SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
        Session s(seed, "battle");
        for (int difficulty = 1; difficulty <= 6; ++difficulty) {
            if (difficulty > 1) {
                s.startBattle(level, difficulty);
            } else {
                s.store().setInt("Level2", level);  // read by the first battle's set-up, still to come
                s.store().setInt("DoKho", difficulty);
            }
            s.playBattle(level, difficulty, tally);
            if (::testing::Test::HasFatalFailure()) return;
        }
        tally.steps += s.game().runtime().time().fixedSteps();
    }
    std::printf("%s\n", tally.summary(("level " + std::to_string(level) + " at every difficulty").c_str(), n).c_str());
    EXPECT_EQ(tally.games, 6 * n);
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakLevel, ::testing::Values(1, 2, 3),
                         [](const ::testing::TestParamInfo<int>& i) { return "Level" + std::to_string(i.param); });

// Three sessions a round side by side, each from the title through three games.
class SoakFlow : public ::testing::TestWithParam<int> {};

TEST_P(SoakFlow, TitleMenuBattleResults) {
    Tally tally;
    const int n = rounds();
    constexpr int kGamesPerSession = 3;
    for (int round = 0; round < n; ++round) {
        const auto seed = 100 * (static_cast<std::uint64_t>(GetParam()) + 1) + round;
        SCOPED_TRACE("round " + std::to_string(round) + " (seed " + std::to_string(seed) + ")");
        Session s(seed, "");
        ASSERT_EQ(s.scene(), "title");
        ASSERT_TRUE(s.reach("menu", "TouchArea", 3000)) << "the title never led to the menu";
        for (int g = 0; g < kGamesPerSession; ++g) {
            int level = 0, difficulty = 0;
            if (s.scene() == "menu") {
                std::tie(level, difficulty) = s.chooseInMenu(1 + (GetParam() + g) % 3, 1 + s.below(6));
                ASSERT_TRUE(s.reach("battle", nullptr, 600)) << "the start button did not lead to the battle";
            } else {
                // NextSong from the results: the next level at the difficulty just played.
                level = s.store().getInt("Level2");
                difficulty = s.store().getInt("DoKho");
            }
            s.playBattle(level, difficulty, tally);
            if (::testing::Test::HasFatalFailure()) return;

            // NextSong leads on after levels 1 and 2 with one to three stars;
            // otherwise (or when this player chooses so) back to the menu.
            const int stars = s.store().getInt("SoSaoLV");
            if (level < 3 && stars >= 1 && stars <= 3 && s.below(2) == 0 && s.tapShown("KQ_2")) {
                ++tally.nextSong;
                ASSERT_TRUE(s.reach("battle", nullptr, 600)) << "NextSong did not lead to the battle";
                EXPECT_EQ(s.store().getInt("Level2"), level + 1);
            } else {
                ASSERT_TRUE(s.tapShown("KQ_1")) << "no BackToMenu on the results screen";
                ++tally.backToMenu;
                ASSERT_TRUE(s.reach("menu", nullptr, 600)) << "BackToMenu did not lead to the menu";
                if (level >= 3) {
                    EXPECT_EQ(s.store().getInt("Level2"), 1);
                }
            }
        }
        tally.steps += s.game().runtime().time().fixedSteps();
    }
    std::printf("%s\n", tally.summary("title, menu, battle, results", n).c_str());
    EXPECT_EQ(tally.games, kGamesPerSession * n);
}

INSTANTIATE_TEST_SUITE_P(Soak, SoakFlow, ::testing::Values(0, 1, 2), [](const ::testing::TestParamInfo<int>& i) {
    return "Session" + std::to_string(i.param + 1);
});

}  // namespace
}  // namespace quorest::test
