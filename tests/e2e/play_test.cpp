// A real battle played in the window (offscreen, the dummy sound device, real
// time): arrow keys in a steady beat, recorded; the headless runner replays the
// recording and must end with the same score, labels and store.
#include <gtest/gtest.h>

#include <cstdlib>

#include "backends/sdl/key_bindings.h"
#include "backends/headless/headless_game.h"
#include "backends/sdl/window_game.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::sdl {
namespace {

TEST(WindowPlay, ARecordedBattleReplaysHeadlessToTheSameScore) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const std::string dir = test::tempDir("play");
    WindowSettings s;
    s.contentRoots = {test::contentDir(), test::generatedDir()};
    s.scene = "battle";
    s.sets = {{"Level2", std::int32_t{1}}, {"DoKho", std::int32_t{5}}};
    s.storePath = dir + "/store";
    s.record = dir + "/battle.jsonl";
    s.quiet = true;
    s.software = true;
    const char* keys[] = {"Key_Left", "Key_Down", "Key_Up", "Key_Right"};
    {
        WindowGame game(test::gameRegistry(), s);
        game.start();
        // Twelve seconds of play: a key every 0.3 s of game time, each held 0.1 s.
        int next = 0;
        bool held = false;
        double at = 4.0;
        while (game.runtime().time().now() < 12.0 && game.step()) {
            const double t = game.runtime().time().now();
            if (!held && t >= at) {
                game.queueInput({InputEvent::ObjectDown, next, {}, keys[next]});
                held = true;
            } else if (held && t >= at + 0.1) {
                game.queueInput({InputEvent::ObjectUp, next, {}, keys[next]});
                held = false;
                next = (next + 1) % 4;
                at += 0.3;
            }
        }
        game.finish();
    }
    const record::Recording r = record::read(s.record);
    ASSERT_TRUE(r.end);
    // Twelve seconds of game time at 15 frames a second or more, even on a busy machine.
    EXPECT_GT(r.frames.size(), 180u) << "the window ran too few frames to be a real run";
    const std::string score = (*r.end)["labels"].value("Score_2", std::string());
    std::printf("recorded %zu frames; labels: %s\n", r.frames.size(), (*r.end)["labels"].dump().c_str());

    headless::SimOptions base;
    base.contentRoots = s.contentRoots;
    base.quiet = true;
    const auto report = headless::replayRecording(test::gameRegistry(), base, r);
    EXPECT_EQ(report["replay"]["matches"], true) << report["replay"].dump(2);
    EXPECT_EQ(report["labels"].value("Score_2", std::string()), score);
}

// Every object content/input.json binds a key to is in its scene (a renamed
// object would leave its key dead without a word).
TEST(KeyBindingsOfTheGame, NameObjectsTheScenesHave) {
    const KeyBindings keys = KeyBindings::load(test::contentDir() + "/input.json");
    for (const std::string& scene : keys.scenes()) {
        if (scene == "*") continue;
        auto game = test::startScene(scene);
        for (const std::string& name : keys.objectsOf(scene))
            EXPECT_NE(game->runtime().scene().findAny(name), nullptr)
                << "input.json binds a key in scene " << scene << " to \"" << name
                << "\", which the scene does not have";
    }
}

}  // namespace
}  // namespace quorest::sdl
