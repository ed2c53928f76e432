// The level-3 pre-song dialogue on the real battle scene: when the panel
// opens, the six pages and their speakers, the typing (one character every
// 0.04 s, the closing space never shown), taps on lines still typing, the
// voice beeps, the pause, and the song starting after the last page.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/control_light.h"
#include "game/companions/pause_panel.h"
#include "game/companions/show_text.h"
#include "platform/time/game_time.h"
#include "platform/view/parts.h"
#include "tests/game/screens_support.h"

namespace quorest::test::dialogue {
namespace {

using game::ControlLight;
using game::Show_Text;

constexpr int kFramesPerChar = 2;  // 0.04 s at 50 frames a second

struct Battle {
    std::unique_ptr<headless::HeadlessGame> game;

    explicit Battle(int level) {
        auto o = screens::options({"sounds/Skarnoth_Speak.wav"});
        o.sets = {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{5}}};
        game = startScene("battle", o);
    }
    Show_Text& text() { return component<Show_Text>(*game, "Dialogue_Tap"); }
    ControlLight& light() { return component<ControlLight>(*game, "Light"); }
    SceneObject& panel() { return object(*game, "Talker_Skarnoth"); }
    bool complete() { return text().Texting.size() + 1 == text().fullText.size(); }
    // Frames until the current line is complete (fails after `limit`).
    int runUntilComplete(int limit = 400) {
        for (int f = 1; f <= limit; ++f) {
            game->frame();
            if (complete()) return f;
        }
        ADD_FAILURE() << "line " << text().Page << " never completed";
        return -1;
    }
    // Taps the dialogue and runs the frame that delivers it.
    void tap() {
        game->tap("Dialogue_Tap");
        game->frame();
    }
};

const Vec3 kShown{1, 1, 0};
const Vec3 kHidden{0, 0, 0};

TEST(Dialogue, OpensThreeSecondsInWithSkarnothsFirstLine) {
    Battle b(3);
    b.game->frame();
    auto& t = b.text();
    EXPECT_EQ(t.Page, 0);
    EXPECT_EQ(t.delay, 0.04f);
    EXPECT_EQ(b.panel().localScale, kHidden);
    EXPECT_EQ(b.panel().localPosition, (Vec3{0, 1, 0}));
    EXPECT_EQ(t.Text_Name->text, "Skarnoth");
    EXPECT_EQ(t.Text_Skarnoth->text, "");
    b.game->runSeconds(2.9);
    EXPECT_EQ(t.Page, 0);
    EXPECT_EQ(t.Giay, 2);
    EXPECT_EQ(b.panel().localScale, kHidden);
    b.game->runSeconds(0.1);  // the third second's tick
    EXPECT_EQ(t.Giay, 3);
    EXPECT_EQ(t.Page, 1);
    EXPECT_EQ(b.panel().localScale, kShown);
    EXPECT_EQ(t.fullText, "Hello stranger kid, you came to my base to perform music? ");
    EXPECT_FALSE(b.light().clock.BatDauGame);
    // Later ticks change nothing.
    b.runUntilComplete();
    b.game->runSeconds(3);
    EXPECT_EQ(t.Page, 1);
    EXPECT_GT(t.Giay, 5);  // still counting while on page 1, to no effect
}

struct PageCase {
    int page;
    const char* name;
    Vec3 namePos;
    const char* portrait;
    bool beeps;
};

TEST(Dialogue, SixPagesWithTheirSpeakersThenTheSongStarts) {
    const Vec3 opp{-0.025f, -0.05f, 0}, ply{0.697f, -0.05f, 0};
    const char* skarnoth = "art/battle/portrait_skarnoth.svg";
    const char* vs = "art/battle/portrait_vs.svg";
    const std::vector<PageCase> pages{
        {1, "Skarnoth", opp, skarnoth, true}, {2, "VS GLOOMTOT", ply, vs, false},
        {3, "Skarnoth", opp, skarnoth, true}, {4, "VS GLOOMTOT", ply, vs, false},
        {5, "Skarnoth", opp, skarnoth, true}, {6, "Skarnoth", opp, skarnoth, true},
    };
    Battle b(3);
    b.game->runSeconds(3);
    auto& t = b.text();
    for (const auto& p : pages) {
        SCOPED_TRACE("page " + std::to_string(p.page));
        ASSERT_EQ(t.Page, p.page);
        EXPECT_EQ(t.fullText, Show_Text::lineOf(p.page));
        EXPECT_EQ(t.Text_Name->text, p.name);
        EXPECT_EQ(t.Text_NameTF->localPosition, p.namePos);
        ASSERT_NE(t.TK_Skarnoth->sprite, nullptr);
        EXPECT_EQ(t.TK_Skarnoth->sprite->path, p.portrait);
        EXPECT_EQ(b.panel().localScale, kShown);
        int beeps = screens::restartedThisFrame(*t.SkarnothS) ? 1 : 0;  // the first, empty step
        for (int f = 0; f < 400 && !b.complete(); ++f) {
            b.game->frame();
            beeps += screens::restartedThisFrame(*t.SkarnothS) ? 1 : 0;
        }
        ASSERT_TRUE(b.complete());
        // The line shows all but its closing space.
        EXPECT_EQ(t.Texting + " ", t.fullText);
        EXPECT_EQ(t.Text_Skarnoth->text, t.Texting);
        // The voice restarts at every character step of Skarnoth's lines, the empty first one included.
        EXPECT_EQ(beeps, p.beeps ? static_cast<int>(t.fullText.size()) : 0)
            << "beeps on a line of " << t.fullText.size();
        if (p.beeps) {
            EXPECT_EQ(t.SkarnothS->clip, b.light().Skarnoth_Speak);
        }
        EXPECT_FALSE(b.light().clock.BatDauGame);
        b.tap();
    }
    EXPECT_EQ(t.Page, 7);
    EXPECT_EQ(b.panel().localScale, kHidden);
    EXPECT_EQ(t.Texting, "");
    EXPECT_EQ(t.Text_Skarnoth->text, "");
    EXPECT_TRUE(b.light().clock.BatDauGame);
    // The battle clock runs now, and taps are ignored.
    const int before = b.light().clock.Giay;
    b.game->runSeconds(2);
    EXPECT_GT(b.light().clock.Giay, before);
    t.pointerDown({});
    EXPECT_EQ(t.Page, 7);
}

TEST(DialogueTyping, OneCharacterEveryFourHundredthsOfASecond) {
    Battle b(3);
    b.game->runSeconds(3);  // line 1 starts in this frame, showing ""
    auto& t = b.text();
    ASSERT_EQ(t.Page, 1);
    const std::size_t n = t.fullText.size();
    EXPECT_EQ(t.Texting, "");
    for (std::size_t i = 1; i < n; ++i) {
        for (int f = 0; f < kFramesPerChar - 1; ++f) {
            b.game->frame();
            ASSERT_EQ(t.Texting.size(), i - 1) << "too early at character " << i;
        }
        b.game->frame();
        ASSERT_EQ(t.Texting, t.fullText.substr(0, i)) << "at character " << i;
    }
    // Complete after n - 1 steps; the closing space never comes.
    EXPECT_TRUE(b.complete());
    b.game->runSeconds(1);
    EXPECT_EQ(t.Texting.size(), n - 1);
}

TEST(DialogueTyping, TheShortLineIsCompleteAfterFiveSteps) {
    Battle b(3);
    b.game->runSeconds(3);
    auto& t = b.text();
    for (int page = 1; page < 4; ++page) {
        b.runUntilComplete();
        b.tap();
    }
    ASSERT_EQ(t.Page, 4);
    EXPECT_EQ(t.fullText, "\?\?\?! ");
    // Five steps show "", "?", "??", "???", "???!": the last one 4 x 0.04 s
    // after the tap, which came at the start of the frame that took it.
    EXPECT_EQ(b.runUntilComplete(), 4 * kFramesPerChar - 1);
    EXPECT_EQ(t.Texting, "\?\?\?!");
}

TEST(DialogueTaps, TapsWhileTypingAreIgnoredAndTheLineGoesOnAtItsPace) {
    Battle b(3);
    b.game->runSeconds(3);
    auto& t = b.text();
    b.game->runFrames(20);
    const std::size_t shown = t.Texting.size();
    ASSERT_GT(shown, 0u);
    ASSERT_FALSE(b.complete());
    b.tap();
    b.game->frame();
    b.tap();
    b.game->frame();
    EXPECT_EQ(t.Page, 1);
    EXPECT_EQ(t.fullText, Show_Text::lineOf(1));
    EXPECT_EQ(t.Texting.size(), shown + 2);  // four frames: two more characters, no skip
    b.runUntilComplete();
    b.tap();
    EXPECT_EQ(t.Page, 2);
}

TEST(DialogueTaps, NothingBeforeTheFirstLine) {
    Battle b(3);
    b.game->runSeconds(2);
    auto& t = b.text();
    // The panel (and the control on it) is hidden: hand the tap to the handler itself.
    t.pointerDown({});
    EXPECT_EQ(t.Page, 0);
    EXPECT_EQ(t.fullText, "");
    b.game->runSeconds(1);
    EXPECT_EQ(t.Page, 1);
}

TEST(DialogueTaps, ATapTheMomentALineCompletesStartsTheNextOneCleanly) {
    Battle b(3);
    b.game->runSeconds(3);
    auto& t = b.text();
    b.runUntilComplete();
    b.tap();
    ASSERT_EQ(t.Page, 2);
    b.runUntilComplete();  // line 2 is complete in this frame; its reveal still waits one step
    b.tap();               // page 3, Skarnoth's long line, during that wait
    ASSERT_EQ(t.Page, 3);
    const std::string line = t.fullText;
    int beeps = screens::restartedThisFrame(*t.SkarnothS) ? 1 : 0;
    // Exactly one character every two frames from "" (shown at the tap, at
    // the start of its frame), one beep a step: the earlier reveal ends
    // instead of typing into the new line.
    for (std::size_t i = 1; i < line.size(); ++i) {
        b.game->frame();
        beeps += screens::restartedThisFrame(*t.SkarnothS) ? 1 : 0;
        ASSERT_EQ(t.Texting, line.substr(0, i)) << "at character " << i;
        if (i + 1 == line.size()) break;
        b.game->frame();
        beeps += screens::restartedThisFrame(*t.SkarnothS) ? 1 : 0;
        ASSERT_EQ(t.Texting.size(), i) << "after character " << i;
    }
    EXPECT_EQ(beeps, static_cast<int>(line.size()));
}

TEST(DialoguePause, PauseHoldsTheWaitAndTheTypingWithoutTouchingSound) {
    Battle b(3);
    b.game->runSeconds(1.5);
    auto& t = b.text();
    auto& light = b.light();
    b.game->click("Pausebutt");
    b.game->runFrames(2);
    ASSERT_TRUE(component<game::NutPause>(*b.game, "Pausebutt").on_pause);
    EXPECT_FALSE(light.sound.AudioMusic->isPlaying());
    EXPECT_FALSE(light.sound.AudioMusic->isPaused());
    b.game->runSeconds(5);
    EXPECT_EQ(t.Page, 0);  // the three seconds stand still
    b.game->click("Menu_1");
    b.game->runFrames(2);
    b.game->runSeconds(1.4);
    EXPECT_EQ(t.Page, 0);
    b.game->runSeconds(0.2);
    ASSERT_EQ(t.Page, 1);

    // During the typing.
    b.game->runFrames(10);
    const std::string shown = t.Texting;
    b.game->click("Pausebutt");
    b.game->runFrames(2);
    const std::string held = t.Texting;
    EXPECT_LE(held.size(), shown.size() + 1);
    b.game->runSeconds(3);
    EXPECT_EQ(t.Texting, held);
    EXPECT_FALSE(light.sound.AudioMusic->isPlaying());
    b.game->click("Menu_1");
    b.game->runFrames(2);
    b.game->runFrames(2 * kFramesPerChar);
    EXPECT_GT(t.Texting.size(), held.size());
    EXPECT_FALSE(light.sound.AudioMusic->isPlaying());  // no song before the dialogue ends
}

class DialogueIdle : public ::testing::TestWithParam<int> {};

TEST_P(DialogueIdle, OnLevelsOneAndTwoThePanelNeverOpens) {
    Battle b(GetParam());
    b.game->frame();
    auto& t = b.text();
    EXPECT_TRUE(b.light().clock.BatDauGame);  // the battle begins at once
    b.game->runSeconds(8);
    EXPECT_EQ(t.Page, 0);
    EXPECT_EQ(t.Giay, 0);
    EXPECT_EQ(b.panel().localScale, kHidden);
    t.pointerDown({});
    EXPECT_EQ(t.Page, 0);
    EXPECT_EQ(t.Texting, "");
}

INSTANTIATE_TEST_SUITE_P(Dialogue, DialogueIdle, ::testing::Values(1, 2));

TEST(Dialogue, VoiceVolumeFromTheStore) {
    auto o = screens::options();
    o.sets = {{"Level2", std::int32_t{3}}, {"AmLuongGiong", 0.3f}};
    auto g = startScene("battle", o);
    auto& t = component<Show_Text>(*g, "Dialogue_Tap");
    // Set up at creation, before the first frame.
    EXPECT_EQ(t.Vol_3, 0.3f);
    EXPECT_EQ(t.SkarnothS->volume, 0.3f);
    Battle d(3);
    EXPECT_EQ(d.text().SkarnothS->volume, 0.5f);
}

// The dialogue at a frame rate, tapped every `period` seconds of game time
// from `firstTap` on, each tap stamped with its moment inside its frame
// (taps on a line still typing do nothing). Returns the game time of the
// tap that closed the panel, or -1.
double dialogueEnd(int fps, double firstTap, double period) {
    auto o = screens::options({"sounds/Skarnoth_Speak.wav"});
    o.sets = {{"Level2", std::int32_t{3}}, {"DoKho", std::int32_t{5}}};
    o.fps = fps;
    auto g = startScene("battle", o);
    auto& light = component<ControlLight>(*g, "Light");
    double next = firstTap;
    for (int frame = 0; frame < 60 * fps; ++frame) {
        const double start = g->runtime().time().now(), end = start + 1.0 / fps;
        double tapped = -1;
        for (; next < end; next += period) {
            g->inputAt(next - start);
            g->fingerDown(9, "Dialogue_Tap");
            g->inputAt(next - start + 0.001);
            g->fingerUp(9);
            tapped = next;
        }
        g->frame();
        if (light.clock.BatDauGame) return tapped;
    }
    return -1;
}

// The typing and the taps run on game time: tapped alike, the dialogue ends
// at the same moment at every frame rate. The tap period shares no small
// multiple with the 0.04 s typing step, so no tap falls on a line's last
// character.
TEST(DialogueFrameRate, EndsAtTheSameGameTimeAtAnyFrameRate) {
    const double period = 0.1317;
    const double at50 = dialogueEnd(50, 3.0137, period);
    ASSERT_GT(at50, 3.0 + 0.04 * 350);  // six lines, 364 characters
    for (int fps : {10, 30, 60, 144, 240}) {
        EXPECT_NEAR(dialogueEnd(fps, 3.0137, period), at50, GameTime::kFixedStep) << fps << " fps";
    }
}

}  // namespace
}  // namespace quorest::test::dialogue
