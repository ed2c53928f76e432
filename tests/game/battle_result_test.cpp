// Result recording: the keys, their values and saves, spectator mode's 4,
// the results scene; whole songs played by the spectator player.
#include "tests/game/battle_fixture.h"

#include "game/lanes/timing_mark.h"
#include "game/state/settings_keys.h"

#include "platform/store/settings_store.h"

using namespace quorest;
using namespace quorest::test::battle;

namespace {
struct Recorded {
    std::map<std::string, SettingsStore::Value> values;
    int saves = 0;
};

// Gives up (ThuaTran) and returns the store as the results scene finds it.
Recorded giveUp(Battle& b) {
    const int before = b.store().saves();
    b.c().ThuaTran();
    Recorded r{b.store().values(), b.store().saves() - before};
    b.g->frame();
    return r;
}

int intOf(const Recorded& r, const std::string& k) { return std::get<std::int32_t>(r.values.at(k)); }
float floatOf(const Recorded& r, const std::string& k) { return std::get<float>(r.values.at(k)); }
}  // namespace

TEST(BattleResult, GivingUpBeforeAnyNoteRecordsAnEvenBattle) {
    Battle b(1, 5);
    b.g->runSteps(3);  // the bar and stars have seen the share of 50
    const Recorded r = giveUp(b);
    EXPECT_EQ(r.saves, 1);  // the level's keys and the song's result together
    EXPECT_FLOAT_EQ(floatOf(r, "DiemEnemyLv1"), 500);
    EXPECT_FLOAT_EQ(floatOf(r, "DiemPlayerLv1"), 500);
    EXPECT_EQ(intOf(r, "SoSaoLv1"), 1);
    EXPECT_EQ(intOf(r, "Level2"), 2);
    EXPECT_EQ(intOf(r, "DoKho"), 5);
    EXPECT_EQ(intOf(r, "SoDiem"), 500);
    EXPECT_EQ(intOf(r, "SoMiss"), 0);
    EXPECT_EQ(intOf(r, "SoCXac"), 100);
    EXPECT_EQ(intOf(r, "SoSaoLV"), 1);
    EXPECT_FALSE(r.values.count("DiemPlayerLv2"));
    EXPECT_EQ(b.scene(), "results");
    EXPECT_EQ(b.g->runtime().scenes().activeIndex(), 3);
}

TEST(BattleResult, RecordsTheCountersWithTheirStartingFiveHundred) {
    Battle b(2, 3);
    auto& c = b.c();
    b.g->runSteps(1);
    c.score.Diem_Player += 3 * 350;  // three hits
    c.score.Diem_Enemy += 350;       // one miss
    c.score.Miss = 1;
    b.g->runSteps(3);
    EXPECT_EQ(b.text("Score_2"), "Score: 1050");
    const Recorded r = giveUp(b);
    EXPECT_EQ(intOf(r, "SoDiem"), 1550);
    EXPECT_FLOAT_EQ(floatOf(r, "DiemPlayerLv2"), 1550);
    EXPECT_FLOAT_EQ(floatOf(r, "DiemEnemyLv2"), 850);
    EXPECT_EQ(intOf(r, "SoMiss"), 1);
    EXPECT_EQ(intOf(r, "SoCXac"), 99);  // 1 / -228 x 100 + 100, cut toward zero
    EXPECT_EQ(intOf(r, "SoSaoLV"), 2);  // share 1550 / 2400 = 64.6
    EXPECT_EQ(intOf(r, "SoSaoLv2"), 2);
    EXPECT_EQ(intOf(r, "DoKho"), 3);
    EXPECT_EQ(intOf(r, "Level2"), 3);
}

TEST(BattleResult, SpectatorModeStoresFourStars) {
    Battle b(2, 6);
    b.g->runSteps(3);
    const Recorded r = giveUp(b);
    EXPECT_EQ(intOf(r, "SoSaoLV"), 4);
    EXPECT_EQ(intOf(r, "SoSaoLv2"), 4);
    EXPECT_EQ(intOf(r, "DoKho"), 6);
}

// A song records the easiest difficulty its notes were played at: spectator
// play at any moment of the song makes it spectator play (stars 4); another
// switch records the easiest and marks the song as played at more than one.
// Switches before the song's notes move (the countdown), or made and undone
// while paused, with no step between, count for nothing; a switch left in
// place at a give-up counts.
TEST(BattleResult, RecordsTheEasiestDifficultyTheNotesWerePlayedAt) {
    struct Case {
        const char* what;
        int start;
        bool inSong;                // the switches come once the song runs (else in the countdown)
        std::vector<int> switches;  // difficulties set one after another, a few frames each
        bool paused;                // the switches happen with the game paused
        int stars, doKho, changed;
    };
    const Case cases[] = {
        {"never switched", 5, true, {}, false, 1, 5, 0},
        {"6 for a moment of the song, then back to 5", 5, true, {6, 5}, false, 4, 6, 1},
        {"6 all along, 5 before the end", 6, true, {5}, false, 4, 6, 1},
        {"6 and back while paused", 5, true, {6, 5}, true, 1, 5, 0},
        {"6 in the countdown, 5 before the song", 6, false, {5}, false, 1, 5, 0},
        {"5, then 1 and back to 5 in the song", 5, true, {1, 5}, false, 1, 1, 1},
        {"1 from the countdown on", 5, false, {1}, false, 1, 1, 0},
        {"5, then 2 while paused before giving up", 5, true, {2}, true, 1, 2, 1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        Battle b(2, k.start);
        auto& c = b.c();
        b.g->runSteps(3);
        if (k.inSong) {
            ASSERT_TRUE(b.runUntil([&] { return c.clock.MiniMap_Scale; }));
            b.g->runSteps(3);
        }
        if (k.paused) b.time().setTimeScale(0);
        for (int d : k.switches) {
            b.cdk().DoHard = d;
            b.cdk().ChinhMucDo();
            b.g->runFrames(5);
        }
        if (!k.paused) {
            ASSERT_TRUE(b.runUntil([&] { return c.clock.MiniMap_Scale; }));
            b.g->runSteps(3);
            c.score.Diem_Player = c.score.Diem_Enemy;  // one star, whatever the opponent missed
            b.g->runSteps(2);                          // the bar, then the stars, follow
        }
        const Recorded r = giveUp(b);
        EXPECT_EQ(intOf(r, "SoSaoLV"), k.stars);
        EXPECT_EQ(intOf(r, "SoSaoLv2"), k.stars);
        EXPECT_EQ(intOf(r, "DoKho"), k.doKho);
        EXPECT_EQ(intOf(r, "DoiDoKho"), k.changed);
    }
}

TEST(BattleResult, EndingLevel3StoresLevelFour) {
    Battle b(3, 5);
    b.g->runSteps(3);
    const Recorded r = giveUp(b);
    EXPECT_EQ(intOf(r, "Level2"), 4);
    EXPECT_TRUE(r.values.count("SoSaoLv3"));
}

TEST(BattleResult, AnotherLevelSkipsTheLevelsKeys) {
    Battle b(4, 5);
    b.g->runSteps(3);
    const Recorded r = giveUp(b);
    EXPECT_EQ(r.saves, 1);
    EXPECT_EQ(intOf(r, "Level2"), 5);
    for (const char* k : {"SoSaoLv1", "SoSaoLv2", "SoSaoLv3", "DiemPlayerLv1", "DiemEnemyLv3"})
        EXPECT_FALSE(r.values.count(k)) << k;
}

// Two give-up taps before the results scene replaces the battle record once:
// a second recording would store the raised level as the one played.
TEST(BattleResult, ASecondGiveUpInTheSameFrameRecordsNothingMore) {
    Battle b(1, 5);
    b.g->runSteps(3);
    auto& c = b.c();
    c.ThuaTran();
    const auto first = b.store().values();
    const int saves = b.store().saves();
    c.ThuaTran();
    EXPECT_EQ(b.store().values(), first);
    EXPECT_EQ(b.store().saves(), saves);
    EXPECT_EQ(b.g->runtime().scenes().pending(), true);
    b.g->frame();
    EXPECT_EQ(b.scene(), "results");
    EXPECT_EQ(b.store().getInt("Level2"), 2);
}

TEST(BattleResult, GiveUpAfterTheDefeatStoresTheLostBattle) {
    Battle b(2, 5);
    auto& c = b.c();
    ASSERT_TRUE(b.runUntil([&] { return c.defeat.VS_Chet_2; }, 60 * 60));
    const int misses = c.score.Miss;
    b.g->click("NutChoiThua");  // the give-up control beside the retry control
    b.g->frame();               // mouse down
    b.g->frame();               // mouse up: the click
    ASSERT_EQ(b.scene(), "results");
    EXPECT_EQ(b.store().getInt("SoMiss"), misses);
    EXPECT_EQ(b.store().getInt("SoSaoLV"), 0);
    bool ok = false;
    EXPECT_EQ(b.store().getInt("SoCXac"), game::accuracyPercent(test::levelFacts(2), misses, ok));
    EXPECT_EQ(b.store().getInt("Level2"), 3);
}

class BattleSpectatorSong : public ::testing::TestWithParam<int> {};

// Difficulty 6 on a fixture chart: the spectator player hits every note and
// the song ends by the clock.
TEST_P(BattleSpectatorSong, RunsToItsEndWithEveryPlayerNoteHit) {
    const int level = GetParam();
    Battle b(level, 6);
    auto& c = b.c();
    if (level == 3) c.clock.BatDauGame = true;  // skip the dialogue
    const std::string carrier =
        level == 1 ? "Canvas_ArrowRight_Fall" : "Canvas_ArrowRight_Fall_" + std::to_string(level);
    int playerNotes = 0;
    for (SceneObject* n : b.obj(carrier).children()) playerNotes += n->tag().ends_with("_2") ? 1 : 0;
    ASSERT_GT(playerNotes, 0);
    for (int i = 0; i < 60 * 400 && b.scene() == "battle"; ++i) b.g->frame();
    ASSERT_EQ(b.scene(), "results");
    EXPECT_EQ(b.store().getInt("SoSaoLV"), 4);
    EXPECT_EQ(b.store().getInt("SoMiss"), 0);
    EXPECT_EQ(b.store().getInt("SoCXac"), 100);
    EXPECT_EQ(b.store().getInt("SoDiem"), 500 + 350 * playerNotes);
    EXPECT_EQ(b.store().getInt("Level2"), level + 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, BattleSpectatorSong, ::testing::Values(1, 2, 3));

// With strict presses the song's hits, their mean error and spread join the
// result; without, nothing is written but an earlier song's timing is let go.
TEST(BattleResult, RecordsTheSongsTimingWithStrictPresses) {
    for (int strict : {1, 0}) {
        auto o = battleOptions(2, 5);
        o.sets.emplace_back(game::keys::kStrictPresses, std::int32_t{strict});
        o.sets.emplace_back(game::keys::kTimingHits, std::int32_t{9});
        Battle b(o);
        auto& mark = component<game::TimingMark>(*b.g, "TimingMark");
        for (int e : {-20, 10, 40}) mark.show(e, b.obj("Arrow_Ur"));
        b.c().ThuaTran();
        SettingsStore& s = b.store();
        EXPECT_EQ(s.getInt(game::keys::kTimingHits), strict ? 3 : 0) << strict;
        EXPECT_EQ(s.hasKey(game::keys::kTimingMeanMs), strict == 1);
        if (strict) {
            EXPECT_EQ(s.getInt(game::keys::kTimingMeanMs), 10);
            EXPECT_EQ(s.getInt(game::keys::kTimingSpreadMs), 24);
        }
    }
}
