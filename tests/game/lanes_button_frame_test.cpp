// The buttons' frame: the stored layout chooses where the buttons' parent
// stands on the battle screen; a layout without a place of its own, or none
// that exists, keeps the scene's.
#include "game/lanes/button_frame.h"
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test::battle;
using quorest::test::component;

namespace {

Battle withLayout(std::optional<int> layout) {
    auto o = battleOptions(2, 5);
    if (layout) o.sets.push_back({"CaiDatDangPhim", std::int32_t{*layout}});
    return Battle(o);
}

TEST(ButtonFrame, TheStoredLayoutPlacesTheButtonsParent) {
    for (int layout = 1; layout <= 4; ++layout) {
        Battle b = withLayout(layout);
        const auto& f = component<game::ButtonFrame>(*b.g, "Buttons");
        const Vec3 anchor[] = {f.Anchor_1, f.Anchor_2, f.Anchor_3, f.Anchor_4};
        const Vec3 place[] = {f.Place_1, f.Place_2, f.Place_3, f.Place_4};
        const SceneObject& p = b.obj("Buttons");
        EXPECT_EQ(f.Layout, layout);
        EXPECT_EQ(p.anchor, (Vec2{anchor[layout - 1].x, anchor[layout - 1].y})) << layout;
        EXPECT_EQ(p.localPosition.x, place[layout - 1].x) << layout;
        EXPECT_EQ(p.localPosition.y, place[layout - 1].y) << layout;
        EXPECT_EQ(p.localScale.x, place[layout - 1].z) << layout;
        EXPECT_EQ(p.localScale.y, place[layout - 1].z) << layout;
    }
    // The cross stands elsewhere than the small row.
    Battle one = withLayout(1), two = withLayout(2);
    EXPECT_NE(one.obj("Buttons").localPosition, two.obj("Buttons").localPosition);
}

TEST(ButtonFrame, NoStoredLayoutIsLayoutOne) {
    Battle none = withLayout(std::nullopt), one = withLayout(1);
    EXPECT_EQ(component<game::ButtonFrame>(*none.g, "Buttons").Layout, 1);
    EXPECT_EQ(none.obj("Buttons").anchor, one.obj("Buttons").anchor);
    EXPECT_EQ(none.obj("Buttons").localPosition, one.obj("Buttons").localPosition);
}

TEST(ButtonFrame, AnUnknownLayoutKeepsTheScenesPlace) {
    Battle b = withLayout(7);
    const SceneObject& p = b.obj("Buttons");
    EXPECT_EQ(p.anchor, (Vec2{0, 0}));
    EXPECT_EQ(p.localPosition, (Vec3{250, -120, 0}));
    EXPECT_EQ(p.localScale, (Vec3{40, 40, 1}));
}

}  // namespace
