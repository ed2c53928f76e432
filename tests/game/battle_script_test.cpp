// The real battle scene with the generated charts, driven as `quorest sim`
// drives it: the example tap script of docs/playing-headless.md, and a
// level-2 battle in which every note passes. Skipped until the build has
// generated the charts.
#include <filesystem>

#include "backends/headless/script.h"
#include "tests/game/battle_fixture.h"

using namespace quorest;
using namespace quorest::test;

namespace {

bool haveCharts() { return std::filesystem::exists(generatedDir() + "/charts/level1_player.json"); }

headless::SimOptions realBattle(int level, int doKho) {
    auto o = defaultOptions();
    o.scene = "battle";
    o.sets = {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{doKho}}};
    return o;
}

}  // namespace

TEST(BattleScript, TapsHitTheNotesTheyAimAt) {
    if (!haveCharts()) GTEST_SKIP() << "no generated charts in " << generatedDir();
    auto o = realBattle(1, 5);
    o.script = headless::readScript(fixture("scripts/battle_level1_taps.txt"));
    auto g = startGame(o);
    g->runSteps(1200);
    auto& c = component<game::ControlLight>(*g, "Light");
    // Seven hits, then the two let-pass notes as misses, then three more hits.
    EXPECT_FLOAT_EQ(c.score.Diem_Player, 500 + 7 * 350);
    EXPECT_FLOAT_EQ(c.score.Diem_Enemy, 500 + 2 * 350);
    EXPECT_EQ(c.score.Miss, 2);
    EXPECT_EQ(c.score.TongPhimBam_0, 3);
    auto label = [&](const char* name) { return object(*g, name).part<Label>()->text; };
    EXPECT_EQ(label("Score_2"), "Score: 2450");
    EXPECT_EQ(label("Score_1"), "Score: 700");
    EXPECT_EQ(label("Miss_text"), "Misses: 2");
    EXPECT_EQ(label("DoChinhXac_text"), "Accuracy: 96 %");  // 2 / -50 x 100 + 100
    EXPECT_EQ(label("Mau_text"), "Health: 71 %");           // 2950 / 4150
}

TEST(BattleScript, Level2WithEveryNotePassingEndsInTheDefeat) {
    if (!haveCharts()) GTEST_SKIP() << "no generated charts in " << generatedDir();
    auto g = startGame(realBattle(2, 5));
    auto& c = component<game::ControlLight>(*g, "Light");
    bool falling = false;
    for (int i = 0; i < 60 * 60 && !c.defeat.VS_Chet_2; ++i) {
        g->frame();
        if (c.defeat.VS_Chet_1 && !c.defeat.VS_Chet_2) falling = true;
    }
    EXPECT_TRUE(falling);
    ASSERT_TRUE(c.defeat.VS_Chet_2);
    EXPECT_EQ(component<game::Arrow_DOWN_2>(*g, "Arrow_Dr").VS_Status, 8);
    EXPECT_EQ(object(*g, "NutChoiLai").localScale, (Vec3{0.5f, 0.5f, 0}));
    EXPECT_EQ(g->runtime().scene().name(), "battle");
}
