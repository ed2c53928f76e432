// A whole game from an empty store, driven by the example script of the README:
// title, menu, a level-1 win with three stars, level 2 given up after a defeat,
// back to the menu, level 1 again in Spectator Mode. The store is checked each
// time a screen hands over to the next.
#include <gtest/gtest.h>

#include <map>

#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

using namespace quorest;
using namespace quorest::test;

namespace {

using Snapshot = std::map<std::string, SettingsStore::Value>;

struct Expect {
    const char* scene;  // the scene that has just opened
    std::map<std::string, SettingsStore::Value> keys;
};

}  // namespace

TEST(FullFlow, ScriptedGameStoresWhatEachScreenWrites) {
    auto o = defaultOptions();
    o.script = headless::readScript(sourceDir() + "/tests/fixtures/scripts/full_flow.txt");
    auto g = startGame(o);
    std::vector<std::pair<std::string, Snapshot>> seen;
    std::size_t visited = g->scenesVisited().size();
    for (long long frame = 0; frame < 60000 && seen.size() < 8; ++frame) {
        g->frame();
        if (g->scenesVisited().size() != visited) {
            visited = g->scenesVisited().size();
            seen.emplace_back(g->runtime().scene().name(), g->runtime().store().values());
        }
    }
    using V = SettingsStore::Value;
    const Expect expect[] = {
        {"menu", {}},
        {"battle", {{"Level2", V(1)}, {"DoKho", V(5)}}},
        {"results",
         {{"DiemEnemyLv1", V(500.0f)},
          {"DiemPlayerLv1", V(18000.0f)},
          {"SoSaoLv1", V(3)},
          {"Level2", V(2)},
          {"DoKho", V(5)},
          {"SoDiem", V(18000)},
          {"SoMiss", V(0)},
          {"SoCXac", V(100)},
          {"SoSaoLV", V(3)}}},
        {"battle", {{"Level2", V(2)}, {"DiemCao", V(17500)}}},
        {"results",
         {{"DiemEnemyLv2", V(4700.0f)},
          {"DiemPlayerLv2", V(500.0f)},
          {"SoSaoLv2", V(0)},
          {"Level2", V(3)},
          {"SoDiem", V(500)},
          {"SoMiss", V(12)},
          {"SoCXac", V(94)},
          {"SoSaoLV", V(0)},
          {"DiemCao", V(17500)}}},
        {"menu", {{"Level2", V(3)}, {"DiemCao", V(17500)}}},
        {"battle", {{"Level2", V(1)}, {"DoKho", V(5)}}},
        {"results",
         {{"SoSaoLV", V(4)},
          {"SoSaoLv1", V(4)},
          {"DoKho", V(6)},
          {"Level2", V(2)},
          {"SoDiem", V(18000)},
          {"SoMiss", V(0)},
          {"SoCXac", V(100)},
          {"DiemPlayerLv1", V(18000.0f)}}},
    };
    ASSERT_EQ(seen.size(), std::size(expect)) << "the game stopped early";
    for (std::size_t i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i].first, expect[i].scene) << "screen " << i;
        for (auto& [k, v] : expect[i].keys) {
            auto it = seen[i].second.find(k);
            ASSERT_NE(it, seen[i].second.end()) << "screen " << i << " (" << expect[i].scene << "): no key " << k;
            EXPECT_EQ(it->second, v) << "screen " << i << " (" << expect[i].scene << "): key " << k;
        }
    }
    // The first menu opens on an empty store but for the hand hint's mark (the
    // title's touch saw the hint) and the difficulty it resets.
    EXPECT_EQ(seen[0].second.size(), 1u);
    EXPECT_EQ(seen[0].second["y"], V(2));
    // The last results: no star picture, and a dark, inactive next-song button.
    g->runFrames(3);
    auto* next = object(*g, "KQ_2").part<Image>();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->color, (Color{0.2f, 0.2f, 0.2f, 1}));
    auto* stars = object(*g, "Star").part<SpriteRenderer>();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->sprite, nullptr);
    g->click("KQ_2");
    g->runFrames(30);
    EXPECT_EQ(g->runtime().scene().name(), "results");
}
