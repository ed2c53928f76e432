// The battle's contact reports, step by step over whole songs, are the ones
// that composing every object's box each step gives (the reference pass):
// every level as charted, and every level with ten times the notes.
#include <gtest/gtest.h>

#include "game/battle/control_light.h"
#include "tests/support/dense_charts.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"
#include "tests/support/reference_contacts.h"

using namespace quorest;
using namespace quorest::test;

namespace {

struct Case {
    int level;
    int factor;  // notes per charted note
};

class WholeSongContacts : public ::testing::TestWithParam<Case> {};

TEST_P(WholeSongContacts, MatchTheReferencePassAtEveryStep) {
    const Case c = GetParam();
    headless::SimOptions o = defaultOptions();
    if (c.factor > 1) {
        const std::string dir = tempDir("dense-charts");
        writeDenseCharts(generatedDir(), dir, c.factor, ChartGrowth::Denser);
        o.contentRoots.insert(o.contentRoots.begin(), dir);
    }
    o.scene = "battle";
    o.sets = {{"Level2", std::int32_t{c.level}}, {"DoKho", std::int32_t{6}}};  // spectator: the song runs to its end
    auto g = startGame(o);
    ContactsChecker checker;
    g->runtime().contacts().setWatcher(&checker);
    g->frame();
    component<game::ControlLight>(*g, "Light").clock.BatDauGame = true;  // level 3: what the dialogue's end does
    ASSERT_TRUE(g->runUntilScene("results", 200000)) << "the song did not end";
    g->runtime().contacts().setWatcher(nullptr);
    checker.finish();
    EXPECT_EQ(checker.mismatches, 0) << checker.firstMismatch;
    EXPECT_GT(checker.steps, 3000);
    EXPECT_GT(checker.reports, 100);
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeSongContacts,
                         ::testing::Values(Case{1, 1}, Case{2, 1}, Case{3, 1}, Case{1, 10}, Case{2, 10}, Case{3, 10}),
                         [](const auto& info) {
                             return "Level" + std::to_string(info.param.level) + "_x" +
                                    std::to_string(info.param.factor);
                         });

}  // namespace
