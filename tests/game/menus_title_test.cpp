// The title sequence: captions on the timer, the touch window, the start
// sound and the menu request, the prompt's flash, the music volume, and the
// one-time hand hint.
#include <gtest/gtest.h>

#include "game/menus/first.h"
#include "game/menus/vao_game.h"
#include "platform/store/settings_store.h"
#include "tests/game/menus_support.h"

namespace quorest::test::menus {
namespace {

double now(headless::HeadlessGame& g) { return g.runtime().time().now(); }

void runTo(headless::HeadlessGame& g, double seconds) {
    runUntil(g, [&] { return now(g) >= seconds; });
}

struct CaptionCase {
    double at;  // seconds after the scene starts
    const char* caption;
    const char* prompt;
};

TEST(TitleSequence, CaptionsFollowTheTimer) {
    const CaptionCase cases[] = {
        {0.98, "", ""},
        {1.06, "TORVALIX \n PRESENT", ""},
        {1.6, "", ""},
        {2.3, "WELCOME TO QUOREST WORLD", ""},
        {2.7, "ZORVIC\nPELLAM", ""},
        {2.96, "ZORVIC\nPELLAM", ""},
        {3.06, "", "TOUCH SCREEN TO BEGIN"},
        {5.0, "", "TOUCH SCREEN TO BEGIN"},
    };
    auto g = open("title");
    auto& first = component<game::First>(*g, "Bg_image");
    auto& caption = *object(*g, "DanDau_text").part<Label>();
    auto& prompt = *object(*g, "PressEnter").part<Label>();
    EXPECT_EQ(caption.fontSize, 50);
    for (const auto& c : cases) {
        runTo(*g, c.at);
        EXPECT_EQ(caption.text, c.caption) << "at " << c.at << " s";
        EXPECT_EQ(prompt.text, c.prompt) << "at " << c.at << " s";
    }
    // The title is shown: counter parked past the touch threshold, the picture in white.
    EXPECT_EQ(first.DemGiay, 35);
    EXPECT_TRUE(first.LaRoi_OK);
    EXPECT_EQ(first.BG->sprite, first.FSCr);
    EXPECT_TRUE(same(first.BG->color, kWhite));
    EXPECT_EQ(object(*g, "Logo2").localScale, (Vec3{35.69f, 35.69f, 0}));
    EXPECT_TRUE(first.LaRoi->boolean("OK"));
    EXPECT_TRUE(first.NhanVat->boolean("OKe"));
}

TEST(TitleSequence, TouchBeforeTheTitleDoesNothingAndTheMenuFollowsOnThe101stStep) {
    auto g = open("title");
    auto& first = component<game::First>(*g, "Bg_image");
    runTo(*g, 2.9);
    tapNow(*g, "TouchArea");
    runTo(*g, 3.1);
    EXPECT_FALSE(first.ClickVao);
    EXPECT_EQ(first.FMusic->clip, first.FirstMusic);
    EXPECT_TRUE(first.FMusic->loop);
    EXPECT_EQ(component<game::VaoGame>(*g, "TouchArea").Delay, 0);

    g->tap("TouchArea");
    g->frame();  // finger down
    const long long s0 = steps(*g);
    g->frame();  // finger up: the click, then the first step after it
    EXPECT_TRUE(first.ClickVao);
    EXPECT_EQ(first.FMusic->clip, first.VoGame);
    EXPECT_FALSE(first.FMusic->loop);
    EXPECT_TRUE(first.FMusic->isPlaying());
    ASSERT_TRUE(runUntil(
        *g, [&] { return g->runtime().scene().name() == "menu"; }, 200));
    EXPECT_EQ(steps(*g) - s0, 101);
}

TEST(TitleSequence, PromptFlashesWhiteAndBlackAfterTheTouch) {
    auto g = open("title");
    runTo(*g, 3.1);
    auto& prompt = *object(*g, "PressEnter").part<Label>();
    EXPECT_EQ(prompt.outline.b, 255);  // the outline pulse runs: blue channel fixed, green swinging
    g->tap("TouchArea");
    g->frame();
    const long long s0 = steps(*g);
    std::vector<std::pair<long long, bool>> changes;  // (step after the touch, white?)
    // The scene's letters are white already: a grey of the test's own shows
    // the flash's first white.
    prompt.color = {0.5f, 0.5f, 0.5f, 1};
    Color last = prompt.color;
    for (int i = 0; i < 30; ++i) {
        g->frame();
        if (!same(prompt.color, last)) changes.emplace_back(steps(*g) - s0, same(prompt.color, kWhite));
        last = prompt.color;
    }
    const std::vector<std::pair<long long, bool>> expected = {
        {6, true}, {11, false}, {17, true}, {22, false}, {28, true}};
    EXPECT_EQ(changes, expected);
    EXPECT_EQ(prompt.outline, (Color32{255, 255, 255, 255}));
}

struct VolumeCase {
    const char* name;
    Sets sets;
    float volume;
};

TEST(TitleSequence, MusicLoopsAtTheStoredVolume) {
    const VolumeCase cases[] = {
        {"absent", {}, 0.5f},
        {"stored 0.2", {{"AmLuongNhac", 0.2f}}, 0.2f},
        {"stored 0", {{"AmLuongNhac", 0.0f}}, 0.0f},
    };
    for (const auto& c : cases) {
        auto g = open("title", options(c.sets));
        auto& first = component<game::First>(*g, "Bg_image");
        EXPECT_FLOAT_EQ(first.FMusic->volume, c.volume) << c.name;
        EXPECT_EQ(first.FMusic->clip, first.FirstMusic) << c.name;
        EXPECT_TRUE(first.FMusic->loop) << c.name;
        EXPECT_TRUE(g->runtime().screen().neverSleep()) << c.name;
    }
}

TEST(HandHint, ShowsTenSecondsOnceThenNeverAgain) {
    auto g = open("title");
    SceneObject& hint = object(*g, "Hand");
    SettingsStore& st = g->runtime().store();
    runTo(*g, 9.9);
    EXPECT_TRUE(hint.active());
    EXPECT_FALSE(st.hasKey("y"));
    const int saves = st.saves();
    runTo(*g, 10.1);
    EXPECT_FALSE(hint.active());
    EXPECT_EQ(st.getInt("y"), 2);
    EXPECT_EQ(st.saves(), saves + 1);  // saved at once: the mark outlives the title

    auto again = open("title", options({{"y", 2}}));
    EXPECT_FALSE(object(*again, "Hand").active());
}

// The player usually leaves the title within a few seconds: the touch that
// leaves it marks the hint seen, saved to the file, and the next launch of the
// app (a new run on the same store file) never shows it.
TEST(HandHint, ATouchWhileItShowsMarksItSeenForTheNextLaunch) {
    const std::string store = tempDir("hand-hint") + "/settings";
    auto o = options();
    o.storePath = store;
    {
        auto g = open("title", o);
        runTo(*g, 3.5);
        EXPECT_TRUE(object(*g, "Hand").active());
        tapNow(*g, "TouchArea");
        EXPECT_TRUE(component<game::First>(*g, "Bg_image").ClickVao);
        EXPECT_FALSE(object(*g, "Hand").active());
    }
    auto again = open("title", o);
    EXPECT_EQ(again->runtime().store().getInt("y"), 2);
    EXPECT_FALSE(object(*again, "Hand").active());
}

TEST(HandHint, WaitStandsStillWhileTheGameIsPaused) {
    auto g = open("title");
    g->runtime().time().setTimeScale(0);
    g->runFrames(50 * 12);
    EXPECT_TRUE(object(*g, "Hand").active());
    g->runtime().time().setTimeScale(1);
    runTo(*g, 10.1);
    EXPECT_FALSE(object(*g, "Hand").active());
}

}  // namespace
}  // namespace quorest::test::menus
