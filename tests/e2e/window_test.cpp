// The window without a display (SDL's offscreen video driver): what it draws,
// how window events become the game's input, and a live run recorded and
// replayed headless to the same end.
#include <gtest/gtest.h>

#include <SDL_image.h>

#include <cstdlib>
#include <map>

#include "backends/headless/headless_game.h"
#include "backends/sdl/window_game.h"
#include "platform/ads/local_ad_service.h"
#include "tests/support/probe.h"
#include "tests/support/paths.h"
#include "tests/e2e/window_input.h"

namespace quorest::sdl {
namespace {

const ComponentRegistry& registry() { return test::probeRegistry(); }

WindowSettings fixtureSettings() {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    WindowSettings s;
    s.contentRoots = {test::sourceDir() + "/tests/e2e/fixtures", test::contentDir()};
    s.scene = "window";
    s.seed = 99;
    s.quiet = true;
    s.software = true;
    return s;
}

struct Rgb {
    int r, g, b;
};

Rgb pixel(SDL_Surface* s, int x, int y) {
    EXPECT_TRUE(x >= 0 && y >= 0 && x < s->w && y < s->h) << x << "," << y;
    const auto* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2]};  // RGBA32
}

bool near(Rgb a, Rgb b, int tol = 12) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

test::Probe& probe(Runtime& rt, const std::string& name) { return *rt.scene().findAny(name)->behaviour<test::Probe>(); }

// The first frames, and frames after every item has kept its size and tint
// long enough to be drawn from exact textures with the tint baked in: the
// same picture.
class WindowPicture : public ::testing::TestWithParam<int> {};

TEST_P(WindowPicture, DrawsTheDrawList) {
    const std::string png = test::tempDir("window") + "/shot.png";
    WindowSettings s = fixtureSettings();
    s.fixedFps = 60;
    s.screenshot = png;
    s.afterSteps = GetParam();
    {
        WindowGame game(registry(), s);
        EXPECT_EQ(game.run(), 0);
    }
    SDL_Surface* raw = IMG_Load(png.c_str());
    ASSERT_NE(raw, nullptr) << IMG_GetError();
    SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    ASSERT_EQ(img->w, 1280);
    ASSERT_EQ(img->h, 720);
    // 1280 x 720 shows 8 world units of height: 90 pixels a unit, the centre at (640, 360).
    EXPECT_TRUE(near(pixel(img, 5, 5), {26, 51, 153})) << "the camera's background";
    EXPECT_TRUE(near(pixel(img, 640, 360), {26, 51, 153})) << "hidden objects are left out";
    EXPECT_TRUE(near(pixel(img, 640 - 360, 360 - 100), {255, 128, 0})) << "the tinted world sprite";
    EXPECT_TRUE(near(pixel(img, 640 - 346, 360), {128, 0, 128})) << "the canvas over the world";
    // The placeholder: magenta and black cells over 1.5 units at (4, 1).
    int magenta = 0, black = 0;
    for (int y = 360 - 90 - 60; y < 360 - 90 + 60; ++y)
        for (int x = 640 + 360 - 60; x < 640 + 360 + 60; ++x) {
            if (near(pixel(img, x, y), {255, 0, 255})) ++magenta;
            if (near(pixel(img, x, y), {0, 0, 0})) ++black;
        }
    EXPECT_GT(magenta, 3000);
    EXPECT_GT(black, 3000);
    // Canvas: scale sqrt(1.6 x 1.2) = 1.386 pixels a unit.
    EXPECT_TRUE(near(pixel(img, 640 - 346, 360 + 277), {0, 255, 0})) << "the button";
    EXPECT_TRUE(near(pixel(img, 640 + 277 - 180, 360 + 277), {255, 255, 0})) << "the slider's fill (first quarter)";
    EXPECT_TRUE(near(pixel(img, 640 + 277 + 100, 360 + 277), {255, 0, 0})) << "the slider's back";
    // The caption: yellow tagged word, white text, black outline, in its box.
    std::map<std::string, int> seen;
    for (int y = 0; y < 360 - 277 + 100; ++y)
        for (int x = 640 - 480; x < 640 + 480; ++x) {
            const Rgb p = pixel(img, x, y);
            if (near(p, {255, 255, 0}, 30)) ++seen["yellow"];
            if (near(p, {255, 255, 255}, 30)) ++seen["white"];
            if (near(p, {0, 0, 0}, 30)) ++seen["black"];
        }
    EXPECT_GT(seen["yellow"], 500);
    EXPECT_GT(seen["white"], 500);
    EXPECT_GT(seen["black"], 500);
    SDL_FreeSurface(img);
}

INSTANTIATE_TEST_SUITE_P(Window, WindowPicture, ::testing::Values(2, 150));

Script inputScript() {
    Script s;
    s.at[3] = [](Runtime& rt) {
        const Vec2 b = centreOf(rt, "Button");
        pushMouse(SDL_MOUSEBUTTONDOWN, b);
    };
    s.at[4] = [](Runtime& rt) { pushMouse(SDL_MOUSEBUTTONUP, centreOf(rt, "Button")); };
    // A touch, and the mouse events SDL makes from it, which must not count again.
    s.at[6] = [](Runtime& rt) {
        const Vec2 b = centreOf(rt, "Button");
        pushFinger(SDL_FINGERDOWN, 777, b, rt);
        pushMouse(SDL_MOUSEBUTTONDOWN, b, SDL_TOUCH_MOUSEID);
    };
    s.at[8] = [](Runtime& rt) {
        const Vec2 b = centreOf(rt, "Button");
        pushFinger(SDL_FINGERUP, 777, b, rt);
        pushMouse(SDL_MOUSEBUTTONUP, b, SDL_TOUCH_MOUSEID);
    };
    // Space is bound to the button; K to a missing object, a hidden one, then KeyTarget.
    s.at[10] = [](Runtime&) {
        pushKey(SDL_KEYDOWN, SDLK_SPACE);
        pushKey(SDL_KEYDOWN, SDLK_k);
    };
    s.at[12] = [](Runtime&) {
        pushKey(SDL_KEYUP, SDLK_SPACE);
        pushKey(SDL_KEYUP, SDLK_k);
    };
    // Return is bound in every scene; Q in none.
    s.at[14] = [](Runtime&) {
        pushKey(SDL_KEYDOWN, SDLK_RETURN);
        pushKey(SDL_KEYDOWN, SDLK_q);
    };
    s.at[15] = [](Runtime&) {
        pushKey(SDL_KEYUP, SDLK_RETURN);
        pushKey(SDL_KEYUP, SDLK_q);
    };
    // Minimised, hidden, out of focus: each sends the game to the background;
    // coming back does not.
    const Uint8 away[] = {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_HIDDEN, SDL_WINDOWEVENT_FOCUS_LOST};
    for (int i = 0; i < 3; ++i)
        s.at[16 + i] = [what = away[i]](Runtime&) {
            pushWindow(what);
            pushWindow(SDL_WINDOWEVENT_RESTORED);
            pushWindow(SDL_WINDOWEVENT_SHOWN);
            pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
        };
    return s;
}

TEST(Window, MouseTouchAndKeysReachTheGame) {
    WindowSettings s = fixtureSettings();
    s.fixedFps = 60;
    s.maxFrames = 20;
    WindowGame game(registry(), s);
    Script script = inputScript();
    script.attach(game);
    game.run();
    Runtime& rt = game.runtime();
    const test::Probe& b = probe(rt, "Button");
    EXPECT_EQ(b.mouseDowns, 1);
    EXPECT_EQ(b.fingerDowns, 1);
    EXPECT_EQ(b.lastFinger, 0);  // SDL's finger 777 is the game's finger 0
    EXPECT_EQ(b.keyDowns, 2);    // Space, then Return
    EXPECT_EQ(b.clicks, 4);
    EXPECT_EQ(probe(rt, "KeyTarget").keyDowns, 1);
    EXPECT_EQ(probe(rt, "KeyTarget").clicks, 1);
    EXPECT_EQ(probe(rt, "Hidden Target").downs, 0);
    EXPECT_EQ(b.focusLosses, 3);
    EXPECT_EQ(rt.pointers().touchCount(), 0);
    EXPECT_FALSE(rt.pointers().primaryHeld());
}

TEST(Window, ALiveRunReplaysHeadlessAndInTheWindow) {
    const std::string dir = test::tempDir("window");
    WindowSettings s = fixtureSettings();
    s.record = dir + "/live.jsonl";
    s.maxFrames = 40;
    s.audio = true;  // the dummy driver's device: real, unsteady deltas
    {
        WindowGame game(registry(), s);
        Script script = inputScript();
        script.attach(game);
        game.run();
        EXPECT_EQ(probe(game.runtime(), "Button").clicks, 4);
    }
    const record::Recording r = record::read(s.record);
    ASSERT_EQ(r.frames.size(), 40u);
    ASSERT_TRUE(r.end);
    EXPECT_EQ((*r.end)["store"]["Button.clicks"]["int"], 4);

    headless::SimOptions base;
    base.contentRoots = s.contentRoots;
    base.quiet = true;
    const auto report = headless::replayRecording(registry(), base, r);
    EXPECT_EQ(report["replay"]["matches"], true) << report["replay"].dump(2);

    // The window replays it too, recording the same again.
    WindowSettings again = fixtureSettings();
    again.replay = s.record;
    again.record = dir + "/again.jsonl";
    {
        WindowGame game(registry(), again);
        EXPECT_EQ(game.run(), 0);
    }
    const record::Recording r2 = record::read(again.record);
    ASSERT_TRUE(r2.end);
    EXPECT_TRUE(record::differences(*r.end, *r2.end).empty()) << r2.end->dump(2);
}

// The window and the null frontend on the same host: the same run (seed,
// store, scene, virtual frame rate, input on the same frames) ends in the same report.
TEST(Window, RunsTheSameAsTheNullFrontend) {
    WindowSettings s = fixtureSettings();
    s.fixedFps = 60;
    s.sets = {{"Level2", std::int32_t{2}}};
    WindowGame window(registry(), s);
    window.start();
    headless::SimOptions o;
    static_cast<common::HostConfig&>(o) = s;
    const common::ScreenSize size = window.screenSize();
    o.width = size.width;
    o.height = size.height;
    o.fps = 60;
    headless::HeadlessGame null(registry(), o);
    null.start();
    const Vec2 button = centreOf(window.runtime(), "Button");
    for (int i = 0; i < 150; ++i) {
        const bool down = i % 40 == 10, up = i % 40 == 12;
        if (down || up) {
            const InputEvent e{down ? InputEvent::MouseDown : InputEvent::MouseUp, -1, button, ""};
            window.queueInput(e);
            null.frontend().queue(e);
        }
        ASSERT_TRUE(window.step());
        null.frame();
    }
    const auto fromWindow = window.host().report(), fromNull = null.report();
    EXPECT_EQ(fromWindow, fromNull) << fromWindow.dump(2) << "\n" << fromNull.dump(2);
    EXPECT_EQ(fromNull["store"]["Button.clicks"]["value"], 4);
}

// Records what the ad service reports.
struct AdJournal : AdListener {
    std::vector<std::string> lines;
    void onAdReady(const std::string& p) override { lines.push_back("ready " + p); }
    void onAdFinished(const std::string& p, AdResult r) override {
        lines.push_back("finished " + p +
                        (r == AdResult::Skipped    ? " skipped"
                         : r == AdResult::Finished ? " whole"
                                                   : " failed"));
    }
    void onAdError(const std::string& m) override { lines.push_back("error " + m); }
    void onAdStarted(const std::string& p) override { lines.push_back("started " + p); }
};

// The topmost overlay item of a role in what the frame shows, if any.
std::optional<DrawItem> overlayItem(Runtime& rt, DrawItem::Overlay role) {
    std::vector<DrawItem> list;
    rt.drawList(list);
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (it->overlay == role) return *it;
    return std::nullopt;
}

TEST(Window, HouseAdsShowAndTheirCardCloses) {
    const std::string dir = test::tempDir("window");
    WindowSettings s = fixtureSettings();
    s.fixedFps = 60;
    s.maxFrames = 60;
    s.record = dir + "/ads.jsonl";
    AdJournal journal;
    {
        WindowGame game(registry(), s);
        game.start();
        Runtime& rt = game.runtime();
        rt.ads().setListener(&journal);
        rt.ads().initialise("1234567", true);
        for (int i = 0; i < 40; ++i) game.step();  // the placements load
        rt.ads().showBanner("Banner_Android");
        rt.ads().show("Interstitial_Android");
        game.step();
        ASSERT_TRUE(overlayItem(rt, DrawItem::Overlay::Cover));
        const std::string png = dir + "/card.png";
        ASSERT_TRUE(game.picture().saveScreenshot(png)) << game.picture().error();
        // A press on the game's button under the card does not reach it; the close control closes the card.
        pushMouse(SDL_MOUSEBUTTONDOWN, centreOf(rt, "Button"));
        pushMouse(SDL_MOUSEBUTTONUP, centreOf(rt, "Button"));
        game.step();
        EXPECT_EQ(probe(rt, "Button").mouseDowns, 0);
        const auto close = overlayItem(rt, DrawItem::Overlay::Close);
        ASSERT_TRUE(close);
        pushMouse(SDL_MOUSEBUTTONDOWN, {close->cx, close->cy});
        pushMouse(SDL_MOUSEBUTTONUP, {close->cx, close->cy});
        game.step();
        game.step();
        EXPECT_FALSE(overlayItem(rt, DrawItem::Overlay::Cover));
        EXPECT_FALSE(static_cast<LocalAdService&>(rt.ads()).cardShown());
        game.finish();

        SDL_Surface* raw = IMG_Load(png.c_str());
        ASSERT_NE(raw, nullptr);
        SDL_Surface* img = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        // The card covers the scene (no background blue left), "TEST" in yellow
        // across its top, the close control's white cross where the list has it.
        int blue = 0, yellow = 0, cross = 0;
        for (int y = 0; y < img->h; ++y)
            for (int x = 0; x < img->w; ++x) {
                const Rgb p = pixel(img, x, y);
                if (near(p, {26, 51, 153}, 4)) ++blue;
                if (y < 120 && x < 300 && near(p, {255, 230, 0}, 20)) ++yellow;
                if (close->contains({static_cast<float>(x), static_cast<float>(y)}) && near(p, {255, 255, 255}, 30))
                    ++cross;
            }
        EXPECT_LT(blue, 1000);
        EXPECT_GT(yellow, 300);
        EXPECT_GT(cross, 60);
        SDL_FreeSurface(img);
    }
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "started Interstitial_Android"),
              journal.lines.end());
    EXPECT_NE(std::find(journal.lines.begin(), journal.lines.end(), "finished Interstitial_Android skipped"),
              journal.lines.end());
    // The close is in the recording, so the headless replay closes the card on the same frame.
    const record::Recording r = record::read(s.record);
    EXPECT_EQ(std::count_if(r.frames.begin(), r.frames.end(), [](auto& f) { return f.adClose; }), 1);
}

}  // namespace
}  // namespace quorest::sdl
