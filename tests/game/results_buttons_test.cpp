// The results screen's buttons: what they store and where they lead, when
// the next-song button acts at all, and their touch feedback. Runs the real
// results scene and follows the scene changes into the battle and the menu.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle/control_light.h"
#include "game/results/result_buttons.h"
#include "game/results/scene_kq.h"
#include "platform/scene/scene_switcher.h"
#include "platform/view/parts.h"
#include "tests/game/screens_support.h"

namespace quorest::test::results {
namespace {

using game::BackToMenu;
using game::NextSong;
using game::SceneKQ;
using screens::sameColour;
using Sets = std::vector<std::pair<std::string, SettingsStore::Value>>;

// The explicit std::int32_t fixes the type held in Value, so a number set here is stored as an
// integer.
std::pair<std::string, SettingsStore::Value> I(const char* key, int v) { return {key, std::int32_t{v}}; }

// The three button tints: at rest, held down, and next song when it won't act.
const Color kWhite{1, 1, 1, 1};
const Color kPressed{0, 0.5f, 1, 1};
const Color kDarkGrey{0.2f, 0.2f, 0.2f, 1};

// The results scene run past its set-up, with a store holding just the keys a test hands in on top
// of the defaults.
struct Screen {
    std::unique_ptr<headless::HeadlessGame> game;
    int savesBefore = 0;

    explicit Screen(Sets sets) {
        auto o = screens::options();
        o.sets = std::move(sets);
        game = startScene("results", o);
        game->frame();  // set-up
        // Read after the set-up frame, because set-up may itself save the high score; differences
        // from here count only what a click saves.
        savesBefore = store().saves();
    }
    SettingsStore& store() { return game->runtime().store(); }
    SceneKQ& kq() { return component<SceneKQ>(*game, "KQ_BG"); }
    const std::string& scene() { return game->runtime().scene().name(); }
    // The two extra frames let the click arrive and the scene change finish, so scene() can be
    // read straight after.
    void click(const std::string& name) {
        game->click(name);
        game->runFrames(2);
    }
};

// The stored score is 1550 in all cases and includes the starting 500, so the song's score is 1050
// and the expected high score is the larger of 1050 and the old one.
struct NextCase {
    int storedLevel;  // "Level2": the played level + 1
    int stars;
    std::optional<int> highScore;  // "DiemCao" before the screen
    int storedHighScore;           // "DiemCao" after the click
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of its
// type; failures then name the case in words.
void PrintTo(const NextCase& c, std::ostream* os) {
    *os << "Level2 " << c.storedLevel << ", " << c.stars << " stars, DiemCao "
        << (c.highScore ? std::to_string(*c.highScore) : "absent");
}

class NextSongActs : public ::testing::TestWithParam<NextCase> {};

TEST_P(NextSongActs, StoresTheNextLevelAndTheHighScoreThenPlaysIt) {
    const auto& c = GetParam();
    Sets sets{I("Level2", c.storedLevel), I("SoSaoLV", c.stars), I("SoDiem", 1550), I("DoKho", 4)};
    // An absent key differs from a stored 0: without it set-up writes no high score, and the click
    // is the first to store one.
    if (c.highScore) sets.push_back(I("DiemCao", *c.highScore));
    Screen s(sets);
    // With "Level2" at 2 the screen shows level 1. The click leaves the 2 in place, since it
    // already names the level to play, and the battle must open on level 2.
    const int shown = c.storedLevel - 1;
    s.click("KQ_2");
    EXPECT_EQ(s.store().getInt("Level2"), shown + 1);
    EXPECT_EQ(s.store().getInt("DiemCao"), c.storedHighScore);
    EXPECT_GT(s.store().saves(), s.savesBefore);
    ASSERT_EQ(s.scene(), "battle");
    // The battle's first frame sets it up; its level is read only after that.
    s.game->frame();
    EXPECT_EQ(component<game::ControlLight>(*s.game, "Light").match.Level, shown + 1);
}

// An old 5000 stays above 1050, while an old 700 gives way to it.
INSTANTIATE_TEST_SUITE_P(Results, NextSongActs,
                         ::testing::Values(NextCase{2, 1, std::nullopt, 1050},  // first result: this song's score
                                           NextCase{2, 3, 5000, 5000}, NextCase{3, 2, 700, 1050},
                                           NextCase{3, 3, std::nullopt, 1050}));

// Either value alone can keep the button idle: a level past the last, or a star count of 0 or 4.
struct IdleCase {
    int storedLevel;
    int stars;
};
void PrintTo(const IdleCase& c, std::ostream* os) { *os << "Level2 " << c.storedLevel << ", " << c.stars << " stars"; }

class NextSongIdle : public ::testing::TestWithParam<IdleCase> {};

TEST_P(NextSongIdle, DoesNothingAfterLevelThreeOrWithoutStars) {
    const auto& c = GetParam();
    Screen s({I("Level2", c.storedLevel), I("SoSaoLV", c.stars), I("SoDiem", 1550)});
    // Taken after set-up, so the comparison covers the whole store and catches a write to any key
    // by the idle button.
    const auto stored = s.store().values();
    // Hidden after level 3: hand the click to the button itself.
    component<NextSong>(*s.game, "KQ_2").pointerClick({});
    s.click("KQ_2");
    // More frames than a scene change needs, so a late one would still show.
    s.game->runFrames(5);
    EXPECT_EQ(s.scene(), "results");
    EXPECT_EQ(s.store().values(), stored);
    EXPECT_FALSE(s.store().hasKey("DiemCao"));
    // Reading the component also shows that the results scene is still the live one.
    EXPECT_EQ(s.kq().Level, c.storedLevel - 1);
}

// The first two cases have enough stars but no next level; the others have a next level but no
// stars that count.
INSTANTIATE_TEST_SUITE_P(Results, NextSongIdle,
                         ::testing::Values(IdleCase{test::pastLastLevel(), 3}, IdleCase{test::pastLastLevel(), 1},
                                           IdleCase{2, 0}, IdleCase{3, 0}, IdleCase{2, 4}));  // spectator mode

// The same level is used twice and only the stars differ, so they alone decide between lit and
// dark.
TEST(NextSongTouch, LightsOnlyWhenItActs) {
    Screen lit({I("Level2", 2), I("SoSaoLV", 2)});
    auto* image = object(*lit.game, "KQ_2").part<Image>();
    lit.game->fingerDown(1, "KQ_2");
    lit.game->frame();
    EXPECT_TRUE(sameColour(image->color, kPressed));
    // Calling the release handler directly tests the colour alone: no click follows, so the scene
    // stays and the image pointer remains valid.
    component<NextSong>(*lit.game, "KQ_2").pointerUp({});
    EXPECT_TRUE(sameColour(image->color, kWhite));

    Screen dark({I("Level2", 2), I("SoSaoLV", 4)});
    auto* darkImage = object(*dark.game, "KQ_2").part<Image>();
    dark.game->fingerDown(1, "KQ_2");
    dark.game->frame();
    // The idle button is dark grey at rest too; touch and release must both leave it so.
    EXPECT_TRUE(sameColour(darkImage->color, kDarkGrey));
    component<NextSong>(*dark.game, "KQ_2").pointerUp({});
    EXPECT_TRUE(sameColour(darkImage->color, kDarkGrey));
}

struct BackCase {
    int storedLevel;
    std::optional<int> highScore;
    int storedHighScore;
    int levelAfter;  // "Level2" after the click
    // Saves made by the click alone: one for the high score, and a second when "Level2" is reset.
    int saves;
};
void PrintTo(const BackCase& c, std::ostream* os) {
    *os << "Level2 " << c.storedLevel << ", DiemCao " << (c.highScore ? std::to_string(*c.highScore) : "absent");
}

class BackToMenuGoes : public ::testing::TestWithParam<BackCase> {};

TEST_P(BackToMenuGoes, StoresTheHighScoreResetsTheLevelAfterLevelThreeAndOpensTheMenu) {
    const auto& c = GetParam();
    Sets sets{I("Level2", c.storedLevel), I("SoSaoLV", 2), I("SoDiem", 1550)};
    if (c.highScore) sets.push_back(I("DiemCao", *c.highScore));
    Screen s(sets);
    // Back to menu is white at rest whatever the stars or level, unlike next song.
    EXPECT_TRUE(sameColour(object(*s.game, "KQ_1").part<Image>()->color, kWhite));
    s.click("KQ_1");
    EXPECT_EQ(s.store().getInt("DiemCao"), c.storedHighScore);
    EXPECT_EQ(s.store().getInt("Level2"), c.levelAfter);
    EXPECT_EQ(s.store().saves() - s.savesBefore, c.saves);
    EXPECT_EQ(s.scene(), "menu");
    // The menu is also checked by its place in the scene list, not just by name.
    EXPECT_EQ(s.game->runtime().scenes().activeIndex(), 1);
}

// An old 2000 beats 1050 and stays. Past the last level, "Level2" returns to 1 and the count of
// saves rises from 1 to 2.
INSTANTIATE_TEST_SUITE_P(Results, BackToMenuGoes,
                         ::testing::Values(BackCase{2, std::nullopt, 1050, 2, 1},  // first result stored now
                                           BackCase{3, 2000, 2000, 3, 1},
                                           // after the last level: level 1 again
                                           BackCase{test::pastLastLevel(), 700, 1050, 1, 2},
                                           BackCase{test::pastLastLevel(), std::nullopt, 1050, 1, 2}));

// No stars are stored here, yet the button lights: its feedback doesn't depend on the result.
TEST(BackToMenuTouch, BlueWhileDownWhiteOnRelease) {
    Screen s({I("Level2", 2)});
    auto* image = object(*s.game, "KQ_1").part<Image>();
    s.game->fingerDown(1, "KQ_1");
    s.game->frame();
    EXPECT_TRUE(sameColour(image->color, kPressed));
    component<BackToMenu>(*s.game, "KQ_1").pointerUp({});
    EXPECT_TRUE(sameColour(image->color, kWhite));
}

// Mouse and finger are separate pointers, so both clicks can land before the scene changes. Either
// button would leave "Level2" at 2 and the high score at 1050; the scene name tells which one led.
TEST(ResultButtons, TwoClicksInOneFrameGoWhereTheFirstLeads) {
    Screen s({I("Level2", 2), I("SoSaoLV", 2), I("SoDiem", 1550)});
    s.game->click("KQ_2");  // the mouse on next song...
    s.game->tap("KQ_1");    // ...and a finger on back to menu, released in the same frame
    s.game->runFrames(2);
    EXPECT_EQ(s.scene(), "battle");
    EXPECT_EQ(s.store().getInt("Level2"), 2);
    EXPECT_EQ(s.store().getInt("DiemCao"), 1050);
}

}  // namespace
}  // namespace quorest::test::results
