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
