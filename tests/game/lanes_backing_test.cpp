// The dark strips behind the lanes: each follows its side's group (the
// screen fitting's place and scale, the defeat screen's leaving it out), and
// in the picture they lie under the heads-up display, which the notes and
// targets lie over.
#include <algorithm>

#include "tests/game/battle_fixture.h"

#include "platform/view/draw_list.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {

// Where the first item of the object named `name` (or, with `rider`, the
// first note riding a carrier) stands in the picture's order.
std::ptrdiff_t placeOf(const std::vector<DrawItem>& list, const std::string& name, bool rider = false) {
    auto it = std::find_if(list.begin(), list.end(), [&](const DrawItem& d) {
        return d.object && (rider ? d.object->rides() : d.object->name() == name);
    });
    return it == list.end() ? -1 : it - list.begin();
}

}  // namespace

TEST(LaneBacking, FollowsItsSidesGroupOnEveryShape) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{960, 720}, std::pair{2340, 1080}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        auto o = battleOptions(2, 5);
        o.width = w;
        o.height = h;
        Battle b(o);
        b.g->frame();
        for (auto [strip, side] :
             {std::pair{"LaneBack_L", "Canvas_ArrowLeft"}, std::pair{"LaneBack_R", "Canvas_ArrowRight"}}) {
            EXPECT_EQ(b.obj(strip).localPosition, b.obj(side).localPosition) << strip;
            EXPECT_EQ(b.obj(strip).localScale, b.obj(side).localScale) << strip;
            EXPECT_TRUE(b.obj(strip).drawn) << strip;
        }
    }
}

TEST(LaneBacking, IsDrawnUnderTheDisplayAndTheNotesOverIt) {
    Battle b(2, 6);
    b.runUntilClock(0, 12);  // notes are in view
    std::vector<DrawItem> list;
    b.g->runtime().drawList(list);
    const auto strip = placeOf(list, "LaneBack_L_Strip"), score = placeOf(list, "Score_1"),
               target = placeOf(list, "Arrow_L"), note = placeOf(list, "", true);
    ASSERT_GE(strip, 0);
    ASSERT_GE(score, 0);
    ASSERT_GE(note, 0);
    EXPECT_LT(strip, score);
    EXPECT_LT(score, target);
    EXPECT_LT(score, note);
}

TEST(LaneBacking, LeavesThePictureWithTheLanesOnTheDefeatScreen) {
    Battle b(1, 5);
    auto& c = b.c();
    b.runUntilClock(0, 10);
    c.score.Diem_Enemy = 1.0e6f;
    ASSERT_TRUE(b.runUntil([&] { return c.defeat.VS_Chet_1; }, 200));
    b.g->frame();
    EXPECT_FALSE(b.obj("Canvas_ArrowLeft").drawn);
    EXPECT_FALSE(b.obj("LaneBack_L").drawn);
    EXPECT_FALSE(b.obj("LaneBack_R").drawn);
    std::vector<DrawItem> list;
    b.g->runtime().drawList(list);
    EXPECT_EQ(placeOf(list, "LaneBack_L_Strip"), -1);
    EXPECT_EQ(placeOf(list, "LaneBack_R_Strip"), -1);
}
