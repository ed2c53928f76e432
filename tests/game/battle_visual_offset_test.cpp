// The visual offset moves only the notes' picture: with +100 ms a note is
// drawn where it stood 100 ms (five steps) earlier, lower on its way, while
// its place, its contacts and so its judging stay as without the offset.
#include "game/state/settings_keys.h"
#include "platform/view/draw_list.h"
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {

struct Notes {
    std::vector<float> placeY;  // world y of every note of both carriers
    std::vector<float> drawnY;  // where each is drawn, pixels from the top
    int hits = 0;               // the player's points so far (spectator play hits every note)
};

// Level 1 in spectator play (the game hits every player note), `steps`
// fixed steps after the song's start.
Notes after(int visualMs, int steps) {
    auto o = battleOptions(1, 6);
    if (visualMs != 0) o.sets.emplace_back(game::keys::kVisualOffset, std::int32_t{visualMs});
    Battle b(o);
    EXPECT_TRUE(b.runUntil([&] { return b.c().clock.MiniMap_Scale; }));
    b.g->runSteps(steps);
    std::vector<DrawItem> list;
    b.g->runtime().drawList(list);
    Notes n;
    const game::LevelFacts& lv = *test::levelFacts(1);
    for (const std::string* carrier : {&lv.opponentCarrier, &lv.playerCarrier})
        for (const SceneObject* note : b.obj(*carrier).children()) {
            n.placeY.push_back(note->worldPosition().y);
            for (const DrawItem& d : list)
                if (d.object == note) n.drawnY.push_back(d.cy);
        }
    n.hits = static_cast<int>(b.c().score.Diem_Player);
    return n;
}

}  // namespace

TEST(VisualOffset, DrawsNotesLaterAndJudgesThemInPlace) {
    for (int steps : {300, 900}) {
        const Notes plain = after(0, steps), earlier = after(0, steps - 5), moved = after(100, steps);
        ASSERT_FALSE(plain.placeY.empty());
        ASSERT_EQ(moved.drawnY.size(), plain.drawnY.size());
        EXPECT_EQ(moved.placeY, plain.placeY) << "judged where they are";
        EXPECT_EQ(moved.hits, plain.hits);
        for (std::size_t i = 0; i < moved.drawnY.size(); ++i)
            EXPECT_NEAR(moved.drawnY[i], earlier.drawnY[i], 0.05f) << "note " << i << " at step " << steps;
        EXPECT_GT(moved.drawnY.front(), plain.drawnY.front());  // lower on the screen than its place
    }
}
