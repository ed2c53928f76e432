#pragma once
// Shared helpers of the battle tests: the real battle scene with small
// fixture charts (tests/fixtures/charts/battle_level*.json) in place of the
// generated ones, in a build list whose results scene is the small fixture
// tests/fixtures/battle_after.json. Everything runs through the real loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>

#include "backends/headless/headless_game.h"
#include "game/battle/control_light.h"
#include "game/lanes/opponent_lanes.h"
#include "game/lanes/player_lanes.h"
#include "game/menus/chinh_do_kho.h"
#include "platform/anim/animation.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "platform/view/parts.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::test::battle {

// A quiet tone of `seconds` at `file`.
inline void writeTone(const std::string& file, double seconds) {
    AudioClip clip;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * AudioClip::kRate), 0.0f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 48) % 2 ? 0.05f : -0.05f;
    std::filesystem::create_directories(std::filesystem::path(file).parent_path());
    std::string error;
    if (!writeWav(file, clip, error)) ADD_FAILURE() << "cannot write " << file << ": " << error;
}

// A content folder holding "battle_test_build.json", the battle scene with
// fixture charts where the fixtures have one (tests/fixtures/charts; other
// levels keep their generated charts), and tones of known length under the
// battle's sound names (every level's song tracks 6 s, everything else 1 s),
// written once per test run.
inline const std::string& fixtureContentRoot() {
    static const std::string root = [] {
        std::string dir = tempDir("battle-content");
        for (const auto& lv : levelTable().all())
            for (const std::string* clip : {&lv.musicClip, &lv.bodyClip, &lv.djtableClip})
                if (!clip->empty())
                    writeTone(dir + "/" + (clip->find('/') == std::string::npos ? "sounds/" + *clip + ".wav" : *clip),
                              6);
        for (const char* sound :
             {"Audio_3", "Audio_2", "Audio_1", "Audio_GO", "MissVoice", "StarSound", "Thua_Sound", "Thua_Sound_1",
              "Lirabel_Vocal_L", "Lirabel_Vocal_R", "Lirabel_Vocal_U", "Lirabel_Vocal_D", "Skarnoth_Speak"})
            writeTone(dir + "/sounds/" + sound + ".wav", 1);
        std::ifstream in(contentDir() + "/scenes/battle.json");
        std::stringstream ss;
        ss << in.rdbuf();
        std::string scene = ss.str();
        const std::string from = "\"charts/level", to = "\"fixtures/charts/battle_level";
        for (std::size_t p = scene.find(from); p != std::string::npos; p = scene.find(from, p + 1)) {
            const std::size_t end = scene.find('"', p + 1);
            const std::string chart = scene.substr(p + from.size(), end - p - from.size());  // "1_opponent.json"
            if (std::filesystem::exists(fixture("charts/battle_level" + chart))) scene.replace(p, from.size(), to);
        }
        std::filesystem::create_directories(dir + "/scenes");
        std::ofstream(dir + "/scenes/battle_fixture_charts.json") << scene;
        std::ofstream(dir + "/battle_test_build.json") << R"({ "scenes": [
            { "name": "title", "file": "scenes/title.json" },
            { "name": "menu", "file": "scenes/menu.json" },
            { "name": "battle", "file": "scenes/battle_fixture_charts.json" },
            { "name": "results", "file": "fixtures/battle_after.json" } ] })";
        return dir;
    }();
    return root;
}

// Options for a battle on `level` (absent: no "Level2") at difficulty `doKho` (absent: no "DoKho").
inline headless::SimOptions battleOptions(std::optional<int> level, std::optional<int> doKho) {
    headless::SimOptions o = defaultOptions();
    o.contentRoots.insert(o.contentRoots.begin(), fixtureContentRoot());
    o.buildFile = "battle_test_build.json";
    o.scene = "battle";
    if (level) o.sets.emplace_back("Level2", std::int32_t{*level});
    if (doKho) o.sets.emplace_back("DoKho", std::int32_t{*doKho});
    return o;
}

// A started battle. Unless asked otherwise, its first frame has run: the
// set-up is done, and at 60 frames a second no fixed step has run yet.
struct Battle {
    std::unique_ptr<headless::HeadlessGame> g;

    explicit Battle(headless::SimOptions o, bool setUp = true) : g(startGame(std::move(o))) {
        if (setUp) g->frame();
    }
    Battle(std::optional<int> level, std::optional<int> doKho, bool setUp = true)
        : Battle(battleOptions(level, doKho), setUp) {}

    game::ControlLight& c() { return component<game::ControlLight>(*g, "Light"); }
    game::ChinhDoKho& cdk() { return component<game::ChinhDoKho>(*g, "Menu_2"); }
    game::Arrow_DOWN_1& opp() { return component<game::Arrow_DOWN_1>(*g, "Arrow_D"); }
    game::Arrow_DOWN_2& ply() { return component<game::Arrow_DOWN_2>(*g, "Arrow_Dr"); }
    SceneObject& obj(const std::string& name) { return object(*g, name); }
    template <class P>
    P& part(const std::string& name) {
        P* p = obj(name).part<P>();
        if (!p) throw std::runtime_error("no such part on \"" + name + "\"");
        return *p;
    }
    std::string text(const std::string& name) { return part<Label>(name).text; }
    SettingsStore& store() { return g->runtime().store(); }
    GameTime& time() { return g->runtime().time(); }
    std::string scene() { return g->runtime().scene().name(); }

    // Frames until the clock shows phut:giay (at most `limit` frames).
    void runUntilClock(int phut, int giay, int limit = 100000) {
        for (int i = 0; i < limit && scene() == "battle" && !(c().clock.Phut == phut && c().clock.Giay == giay); ++i)
            g->frame();
        ASSERT_EQ(scene(), "battle");
        ASSERT_TRUE(c().clock.Phut == phut && c().clock.Giay == giay)
            << "the clock never showed " << phut << ":" << giay;
    }
    // Frames until the predicate holds (at most `limit` frames, and only while
    // the battle scene lasts); false if it never did.
    template <class F>
    bool runUntil(F pred, int limit = 100000) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            g->frame();
            if (scene() != "battle") return false;
        }
        return pred();
    }
};

}  // namespace quorest::test::battle
