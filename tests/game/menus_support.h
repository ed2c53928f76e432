#pragma once
// Helpers of the menus tests: games on the real title and menu scenes (with a
// stand-in for the battle after the menu), run at 50 frames a second so that
// every frame runs exactly one fixed step.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "game/menus/click_zo.h"
#include "game/menus/first.h"
#include "game/menus/menu_page.h"
#include "game/menus/nut_up_chon_bai.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/base/math.h"
#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::test::menus {

constexpr int kFps = 50;

using Sets = std::vector<std::pair<std::string, SettingsStore::Value>>;

// A content root, made once per run, with short tones under the paths of the
// long music loops: the scenes load in a fraction of the time, and the tests
// look only at which clip a source holds, not at its sound.
inline const std::string& shortMusicRoot() {
    static const std::string root = [] {
        std::string dir = tempDir("menus-music");
        AudioClip clip;
        clip.samples.assign(AudioClip::kRate, 0.0f);
        for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 48) % 2 ? 0.1f : -0.1f;
        for (const char* p : {"sounds/title_music.wav", "sounds/menu_music.wav", "sounds/menu_list_music.wav"}) {
            const std::filesystem::path file = std::filesystem::path(dir) / p;
            std::filesystem::create_directories(file.parent_path());
            std::string error;
            if (!writeWav(file.string(), clip, error)) ADD_FAILURE() << "cannot write " << file << ": " << error;
        }
        return dir;
    }();
    return root;
}

inline headless::SimOptions options(Sets sets = {}) {
    auto o = defaultOptions();
    o.contentRoots.insert(o.contentRoots.begin(), shortMusicRoot());
    o.fps = kFps;
    o.buildFile = "fixtures/menus_build.json";
    o.sets = std::move(sets);
    return o;
}

// A game on a scene, with its first frame (set-up and one fixed step) run.
inline std::unique_ptr<headless::HeadlessGame> open(const std::string& scene, headless::SimOptions o = options()) {
    auto g = startScene(scene, std::move(o));
    g->frame();
    return g;
}

inline long long steps(headless::HeadlessGame& g) { return g.runtime().time().fixedSteps(); }

// Runs frames until `done` holds; fails the test after `limit` frames.
template <class Done>
bool runUntil(headless::HeadlessGame& g, Done done, int limit = 2000) {
    for (int i = 0; i < limit; ++i) {
        if (done()) return true;
        g.frame();
    }
    ADD_FAILURE() << "condition not reached in " << limit << " frames";
    return false;
}

// A tap: finger down in this frame, up (the click) in the next.
inline void tapNow(headless::HeadlessGame& g, const std::string& object) {
    g.tap(object);
    g.frame();
    g.frame();
}

inline game::ClickZo& level(headless::HeadlessGame& g) { return component<game::ClickZo>(g, "TextTitle"); }

// From the menu's opening to the level list: the curtain up, the title word
// confirmed, the blink, the curtain down and up again (curtain phase 3).
inline void openLevelList(headless::HeadlessGame& g) {
    auto& cz = level(g);
    runUntil(g, [&] { return cz.GDtran == 1; });
    tapNow(g, "TextTitle");
    ASSERT_TRUE(cz.XacNhan);
    runUntil(g, [&] { return cz.GDtran == 3; });
}

inline std::string spritePath(const Sprite* s) { return s ? s->path : ""; }

inline bool same(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

constexpr Color kWhite{1, 1, 1, 1};
constexpr Color kFlashPurple{0.8f, 0.3f, 0.8f, 1};

}  // namespace quorest::test::menus
