// The lanes and buttons on the real battle scene, with the real conductor:
// a tap on the button of the lane whose note is in its target hits it, and a
// note left alone is a miss.
#include <gtest/gtest.h>

#include "game/battle/control_light.h"
#include "tests/support/game_fixture.h"

namespace quorest::test {
namespace {

struct LaneKey {
    const char* target;
    const char* key;
};
const LaneKey kLanes[4] = {
    {"Arrow_Lr", "Key_Left"}, {"Arrow_Dr", "Key_Down"}, {"Arrow_Ur", "Key_Up"}, {"Arrow_Rr", "Key_Right"}};

bool permission(headless::HeadlessGame& g, int lane) {
    return g.readField(std::string(kLanes[lane].target) + "." +
                       (lane == 0   ? "Arrow_LEFT_2"
                        : lane == 1 ? "Arrow_DOWN_2"
                        : lane == 2 ? "Arrow_UP_2"
                                    : "Arrow_RIGHT_2") +
                       ".ChoPhepDo") == true;
}

// Steps until a player lane raises its permission; returns the lane, or -1.
int stepUntilNoteIn(headless::HeadlessGame& g, int maxSteps) {
    for (int i = 0; i < maxSteps; ++i) {
        g.runSteps(1);
        for (int k = 0; k < 4; ++k)
            if (permission(g, k)) return k;
    }
    return -1;
}

TEST(LanesOnTheBattleScene, TapHitsTheNoteInItsTargetAndAnUntouchedNoteIsMissed) {
    auto opts = defaultOptions();
    opts.sets = {{"Level2", 1}, {"DoKho", 5}};
    auto g = startScene("battle", opts);
    auto& light = component<game::ControlLight>(*g, "Light");

    const int first = stepUntilNoteIn(*g, 3000);
    ASSERT_GE(first, 0) << "no player note reached its target";
    g->tap(kLanes[first].key);
    g->frame();
    EXPECT_FALSE(permission(*g, first));
    EXPECT_EQ(light.score.Diem_Player, 850.0f);
    EXPECT_EQ(light.score.TongPhimBam_0, 1);
    EXPECT_EQ(light.popups.Chay_Status, "1");
    EXPECT_EQ(light.score.Miss, 0);

    const int second = stepUntilNoteIn(*g, 3000);
    ASSERT_GE(second, 0);
    for (int i = 0; i < 100 && permission(*g, second); ++i) g->runSteps(1);
    EXPECT_EQ(light.score.Miss, 1);
    EXPECT_EQ(light.score.Diem_Enemy, 850.0f);
    EXPECT_EQ(light.score.TongPhimBam_0, 0);
}

}  // namespace
}  // namespace quorest::test
