// Presses that score only what the player played: a key presses once, on key
// down; a hovering mouse never presses, whatever else is held; nothing scores
// while the pause panel holds the game. Strict presses: only a landing finger
// presses, and each hit shows how early or late it came.
#include <regex>

#include "game/battle/control_light.h"
#include "game/lanes/timing_mark.h"
#include "tests/game/lanes_fixture.h"

namespace quorest::test::lanes {
namespace {

using game::Arrow_UP_2;
using game::Button_Up;

constexpr const char* kPly = "Carrier_Ply";
const Color kPressed{0, 0.7f, 1, 1};

// Steps until the first up note is in its target, then a few more (it stays in).
void bringTheUpNote(LanesGame& t) {
    t.stepUntilInside(t.note(kPly, 0), "Arrow_Ur");
    t.step(3);
    ASSERT_TRUE(LanesGame::overlapping(t.note(kPly, 0), t.obj("Arrow_Ur")));
}

TEST(FairPress, AKeyPressesOnceOnKeyDown) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& key = t.comp<Button_Up>("Key_Up");
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    t.game().keyDown("Key_Up");  // held down before the note comes
    t.game().frame();
    EXPECT_FALSE(key.trangthai);
    EXPECT_TRUE(sameColour(key.MuiTen->color, kPressed));
    bringTheUpNote(t);
    EXPECT_TRUE(up.ChoPhepDo) << "a held key hit the note";
    EXPECT_EQ(t.light().score.Diem_Player, 500.0f);

    t.game().keyUp("Key_Up");
    t.game().frame();
    t.game().keyDown("Key_Up");
    t.game().frame();
    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(t.light().score.Diem_Player, 850.0f);
}

TEST(FairPress, AHoveringMouseNeverPressesWhateverIsHeld) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    // A key held on another button, a finger resting on the screen away from
    // the buttons; the mouse passes over the up button.
    t.game().keyDown("Key_Left");
    t.game().fingerDown(1, "Pad");
    t.game().frame();
    t.game().mouseMove("Key_Up");
    t.game().frame();
    EXPECT_FALSE(t.comp<Button_Up>("Key_Up").trangthai);
    bringTheUpNote(t);
    EXPECT_TRUE(up.ChoPhepDo) << "the hovering mouse hit the note";
    EXPECT_EQ(t.light().score.Diem_Player, 500.0f);
}

TEST(FairPress, NothingScoresWhileThePausePanelHoldsTheGame) {
    LanesGame t({.level = 2, .difficulty = 5});
    auto& up = t.comp<Arrow_UP_2>("Arrow_Ur");
    bringTheUpNote(t);
    auto& time = t.game().runtime().time();
    time.setTimeScale(0);  // what the pause panel does
    t.game().tap("Key_Up");
    t.game().runFrames(2);
    t.game().keyDown("Key_Up");
    t.game().runFrames(2);
    t.game().keyUp("Key_Up");
    t.game().runFrames(2);
    EXPECT_TRUE(up.ChoPhepDo);
    EXPECT_EQ(t.light().score.Diem_Player, 500.0f);

    time.setTimeScale(1);  // continue: the note is still there to play
    t.game().tap("Key_Up");
    t.game().runFrames(2);
    EXPECT_FALSE(up.ChoPhepDo);
    EXPECT_EQ(t.light().score.Diem_Player, 850.0f);
}

// A finger resting on the button as the note comes, or sliding onto it, hits
// by the held press; with strict presses neither does, and a finger landing
// on the note hits in both.
TEST(StrictPress, OnlyALandingFingerPresses) {
    struct Case {
        bool strict;
        const char* how;  // "rest", "slide" or "land"
        bool hits;
    };
    for (const Case c : {Case{false, "rest", true}, Case{true, "rest", false}, Case{false, "slide", true},
                         Case{true, "slide", false}, Case{false, "land", true}, Case{true, "land", true}}) {
        LanesGame t({.level = 2, .difficulty = 5, .strict = c.strict});
        const std::string how = c.how;
        if (how == "rest") {
            t.game().fingerDown(1, "Key_Up");
            t.game().frame();
            bringTheUpNote(t);
        } else if (how == "slide") {
            t.game().fingerDown(1, "Pad");
            t.game().frame();
            bringTheUpNote(t);
            t.game().fingerMove(1, "Key_Up");
            t.game().frame();
        } else {
            bringTheUpNote(t);
            t.game().fingerDown(1, "Key_Up");
            t.game().frame();
        }
        t.step(1);
        const bool hit = t.light().score.Diem_Player == 850.0f;
        EXPECT_EQ(hit, c.hits) << (c.strict ? "strict, " : "default, ") << how;
    }
}

// Strict presses: while the notes are in play, a press that meets no note of
// its lane (none in the target, or one already hit) is a miss with a missed
// note's effects; before the song's notes move it costs nothing, and by the
// game's rules it never does.
TEST(StrictPress, APressThatMeetsNoNoteIsAMiss) {
    struct Case {
        const char* what;
        bool strict, inPlay, spent;
        bool miss;
    };
    for (const Case c : {Case{"strict, no note", true, true, false, true},
                         Case{"strict, the note already hit", true, true, true, true},
                         Case{"strict, before the song", true, false, false, false},
                         Case{"the game's rules, no note", false, true, false, false},
                         Case{"the game's rules, the note already hit", false, true, true, false}}) {
        SCOPED_TRACE(c.what);
        LanesGame t({.level = 2, .difficulty = 5, .strict = c.strict});
        auto& light = t.light();
        light.clock.BatDauGame = light.clock.MiniMap_Scale = c.inPlay;
        if (c.spent) {
            bringTheUpNote(t);
            t.game().tap("Key_Up");
            t.game().runFrames(2);
            ASSERT_EQ(light.score.Diem_Player, 850.0f);
        }
        light.score.TongPhimBam_0 = 5;
        const float enemy = light.score.Diem_Enemy;
        t.game().tap("Key_Up");
        t.game().runFrames(2);
        EXPECT_EQ(light.score.Miss, c.miss ? 1 : 0);
        EXPECT_EQ(light.score.Diem_Enemy, enemy + (c.miss ? 350 : 0));
        EXPECT_EQ(light.score.TongPhimBam_0, c.miss ? 0 : 5);
        EXPECT_EQ(t.player().VS_Status == 5, c.miss);
        EXPECT_EQ(t.player().Miss, c.miss);  // the miss voice played and cools down
        EXPECT_EQ(light.sound.Audio_Miss_Player->isPlaying(), c.miss);
        EXPECT_EQ(light.popups.Chay_Status.ends_with("b"), c.miss);
        EXPECT_EQ(light.sound.Audio_Lirabel_1->volume == 0, c.miss);
    }
}

// Two thumbs on a phone: one rests on Up (it landed on an up note), the other
// taps Left, then Down, on their notes. The two-finger guard drops both taps,
// and both notes pass as misses; strict presses lift it, and all three hit.
TEST(StrictPress, TwoThumbsOnAPhoneBothCount) {
    for (const bool strict : {false, true}) {
        SCOPED_TRACE(strict ? "strict presses" : "the game's rules");
        LanesGame t({.level = 2, .difficulty = 5, .handheld = true, .strict = strict});
        auto& light = t.light();
        light.clock.BatDauGame = light.clock.MiniMap_Scale = true;
        bringTheUpNote(t);
        t.game().fingerDown(1, "Key_Up");
        t.game().frame();
        ASSERT_EQ(light.score.Diem_Player, 850.0f);
        for (const auto& [i, key, target] :
             {std::tuple{1, "Key_Left", "Arrow_Lr"}, std::tuple{2, "Key_Down", "Arrow_Dr"}}) {
            t.stepUntilInside(t.note(kPly, i), target);
            t.step(2);
            t.game().fingerDown(2, key);
            t.game().frame();
            t.game().fingerUp(2);
            t.game().frame();
            t.stepUntilOutside(t.note(kPly, i), target);
        }
        EXPECT_EQ(light.score.Diem_Player, strict ? 1550.0f : 850.0f);
        EXPECT_EQ(light.score.Miss, strict ? 0 : 2);
    }
}

// Over the real battle: with strict presses every hit shows its error in
// milliseconds, early at the first step in the target, and ten steps later
// 200 ms later; without them no mark shows.
TEST(StrictPress, EveryHitShowsItsEarlyOrLateMark) {
    for (const bool strict : {true, false}) {
        auto o = defaultOptions();
        o.sets = {
            {"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{5}}, {"StrictPresses", std::int32_t{strict ? 1 : 0}}};
        auto g = startScene("battle", o);
        g->frame();
        auto& mark = component<game::TimingMark>(*g, "TimingMark");
        const std::array<bool*, 4> in = {&component<game::Arrow_LEFT_2>(*g, "Arrow_Lr").ChoPhepDo,
                                         &component<game::Arrow_DOWN_2>(*g, "Arrow_Dr").ChoPhepDo,
                                         &component<game::Arrow_UP_2>(*g, "Arrow_Ur").ChoPhepDo,
                                         &component<game::Arrow_RIGHT_2>(*g, "Arrow_Rr").ChoPhepDo};
        const char* keys[] = {"Key_Left", "Key_Down", "Key_Up", "Key_Right"};
        std::vector<int> errors;
        for (int wait : {0, 10}) {
            int lane = -1;
            for (int guard = 0; lane < 0 && guard < 20000; ++guard) {
                g->runSteps(1);
                for (int i = 0; i < 4; ++i)
                    if (*in[i]) lane = i;
            }
            ASSERT_GE(lane, 0);
            g->runSteps(wait);
            g->keyDown(keys[lane]);
            g->frame();
            g->keyUp(keys[lane]);
            g->frame();
            if (!strict) {
                EXPECT_TRUE(object(*g, "TimingMark").hidden());
                continue;
            }
            ASSERT_FALSE(object(*g, "TimingMark").hidden()) << "wait " << wait;
            std::smatch m;
            const std::string text = mark.Text->text;
            ASSERT_TRUE(std::regex_match(text, m, std::regex("(?:(EARLY|LATE) )?(\\d+) ms"))) << text;
            errors.push_back((m[1] == "EARLY" ? -1 : 1) * std::stoi(m[2]));
            g->runSteps(game::TimingMark::kShownSteps);
            EXPECT_TRUE(object(*g, "TimingMark").hidden());
        }
        if (!strict) continue;
        ASSERT_EQ(errors.size(), 2u);
        EXPECT_LT(errors[0], -100);  // at once: the note's centre still well below the target's
        EXPECT_NEAR(errors[1] - errors[0], 200, 20);
        std::printf("strict marks: %d ms at the first step in the target, %d ms ten steps later\n", errors[0],
                    errors[1]);
    }
}

// A key that goes down exactly as a note's centre meets its target's, between
// two fixed steps, reads "0 ms"; 30 ms before and after read so, not the
// error of the step the note last stood on.
TEST(StrictPress, AnOnBeatPressReadsZero) {
    for (const int offsetMs : {0, -30, 30}) {
        auto o = defaultOptions();
        o.sets = {{"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{5}}, {"StrictPresses", std::int32_t{1}}};
        auto g = startScene("battle", o);
        g->frame();
        auto& up = component<game::Arrow_UP_2>(*g, "Arrow_Ur");
        const float rise = levelFacts(1)->rise;
        const double frame = 1.0 / g->frontend().fps();
        // Frames until the note in the up target will meet its centre within the coming frame.
        double remaining = -1;
        for (int guard = 0; guard < 20000; ++guard) {
            g->frame();
            if (!up.ChoPhepDo || !up.inTarget) continue;
            Runtime& rt = g->runtime();
            const double now = rt.time().now();  // the coming frame starts here
            const double error =
                game::pressErrorMs(*up.inTarget, up.object(), rise, now - rt.time().stepTime()) / 1000.0;
            // pressErrorMs rounds to whole ms: take the exact distance from the positions.
            const SceneObject* carrier = up.inTarget->parent();
            const double perSecond = rise * carrier->parent()->worldScale().y / 0.02;
            const double exact = (up.inTarget->worldPosition().y - up.object().worldPosition().y) / perSecond +
                                 (now - rt.time().stepTime());
            ASSERT_NEAR(exact, error, 0.001);
            remaining = -exact + offsetMs / 1000.0;
            if (remaining >= 0 && remaining < frame) break;
            remaining = -1;
        }
        ASSERT_GE(remaining, 0) << "no note came";
        g->inputAt(remaining);
        g->keyDown("Key_Up");
        g->frame();
        g->keyUp("Key_Up");
        g->frame();
        const std::string want = offsetMs == 0 ? "0 ms" : offsetMs < 0 ? "EARLY 30 ms" : "LATE 30 ms";
        EXPECT_EQ(component<game::TimingMark>(*g, "TimingMark").Text->text, want) << offsetMs;
    }
}

}  // namespace
}  // namespace quorest::test::lanes
