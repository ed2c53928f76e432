// The opponent's skin on the real battle scene: the figure's controller and
// the note charts removed, by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "game/battle/control_light.h"
#include "game/companions/skin_enemy.h"
#include "platform/anim/animation.h"
#include "tests/game/screens_support.h"

namespace quorest::test::skin {
namespace {

using game::Skin_Enemy;

const std::vector<std::string> kCharts{"Canvas_ArrowLeft_Fall",   "Canvas_ArrowRight_Fall",
                                       "Canvas_ArrowLeft_Fall_2", "Canvas_ArrowRight_Fall_2",
                                       "Canvas_ArrowLeft_Fall_3", "Canvas_ArrowRight_Fall_3"};

struct SkinCase {
    int level;
    const char* controller;            // the figure's controller after set-up
    std::vector<std::string> removed;  // charts gone from the first frame
};
void PrintTo(const SkinCase& c, std::ostream* os) { *os << "level " << c.level; }

class Skin : public ::testing::TestWithParam<SkinCase> {};

TEST_P(Skin, TheLevelDressesTheFigureAndRemovesTheLowerLevelsCharts) {
    const auto& c = GetParam();
    auto o = screens::options();
    o.sets = {{"Level2", std::int32_t{c.level}}};
    auto g = startScene("battle", o);
    for (const auto& n : kCharts) ASSERT_NE(g->runtime().scene().find(n), nullptr) << n;
    g->frame();  // set-up; removed objects are freed at the end of the frame
    auto& scene = g->runtime().scene();
    for (std::size_t i = 0; i < kCharts.size(); ++i) {
        const bool gone = std::count(c.removed.begin(), c.removed.end(), kCharts[i]) > 0;
        EXPECT_EQ(scene.find(kCharts[i]) == nullptr, gone) << kCharts[i];
    }
    // The component forgets the charts it removed.
    if (!c.removed.empty()) {
        EXPECT_EQ(component<Skin_Enemy>(*g, "Enemy").Bang1, nullptr);
    }

    auto* figure = object(*g, "Enemy").part<Animator>();
    ASSERT_NE(figure->controller(), nullptr);
    EXPECT_EQ(figure->controller()->path, c.controller);
    // Assigned again on every frame, the controller keeps its animation running.
    const std::string state = figure->state();
    const float t0 = figure->stateTime();
    g->runFrames(5);
    EXPECT_EQ(figure->controller()->path, c.controller);
    if (figure->state() == state) {
        EXPECT_GT(figure->stateTime(), t0);
    }
    // Nothing else goes later.
    for (std::size_t i = 0; i < kCharts.size(); ++i)
        EXPECT_EQ(scene.find(kCharts[i]) == nullptr, std::count(c.removed.begin(), c.removed.end(), kCharts[i]) > 0);
}

INSTANTIATE_TEST_SUITE_P(
    Companions, Skin,
    ::testing::Values(SkinCase{1, "anim/opponent.json", {}},
                      SkinCase{2, "anim/dorrak_skin.json", {"Canvas_ArrowLeft_Fall", "Canvas_ArrowRight_Fall"}},
                      SkinCase{3,
                               "anim/skarnoth_skin.json",
                               {"Canvas_ArrowLeft_Fall", "Canvas_ArrowRight_Fall", "Canvas_ArrowLeft_Fall_2",
                                "Canvas_ArrowRight_Fall_2"}},
                      SkinCase{test::pastLastLevel(), "anim/opponent.json", {}}));

TEST(Skin, ReassigningTheSameControllerDoesNotRestartTheAnimation) {
    auto o = screens::options();
    o.sets = {{"Level2", std::int32_t{2}}};
    auto g = startScene("battle", o);
    g->runFrames(3);
    auto& skin = component<Skin_Enemy>(*g, "Enemy");
    auto* figure = object(*g, "Enemy").part<Animator>();
    const std::string state = figure->state();
    const float t = figure->stateTime();
    ASSERT_GT(t, 0.0f);
    skin.DorrakSkin();
    EXPECT_EQ(figure->state(), state);
    EXPECT_EQ(figure->stateTime(), t);
    // A different one takes over at once.
    skin.SkarnothSkin();
    EXPECT_EQ(figure->controller(), skin.Skarnoth_Skin);
}

}  // namespace
}  // namespace quorest::test::skin
