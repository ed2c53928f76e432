// Presses keep their own moment: a player who taps every note on time loses
// none to a hitch, however long, even for the taps made while the frames
// stood still. The note times are read from the notes themselves (where
// each stands and how fast its carrier rises), so the test follows the
// charts as they change.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "backends/headless/script.h"
#include "game/battle/control_light.h"
#include "game/companions/show_text.h"
#include "game/state/settings_keys.h"
#include "platform/scene/scene.h"
#include "tests/support/game_fixture.h"

using namespace quorest;
using namespace quorest::test;

namespace {

struct Lane {
    const char* tag;
    const char* target;
    const char* key;
};
constexpr Lane kLanes[] = {{"Arrow_Left_2", "Arrow_Lr", "Key_Left"},
                           {"Arrow_Down_2", "Arrow_Dr", "Key_Down"},
                           {"Arrow_Up_2", "Arrow_Ur", "Key_Up"},
                           {"Arrow_Right_2", "Arrow_Rr", "Key_Right"}};

struct NoteTime {
    double at;  // game time the note's centre meets its target's, seconds
    int lane;
};

std::unique_ptr<headless::HeadlessGame> battle(int level, const std::string& script = "") {
    auto o = defaultOptions();
    o.sets = {{game::keys::kLevel, std::int32_t{level}}, {game::keys::kDifficulty, std::int32_t{5}}};
    if (!script.empty()) o.script = headless::parseScript(script, "taps");
    auto g = startScene("battle", o);
    g->frame();  // set-up
    // Level 3's song waits for the dialogue: what its last tap does (its
    // panel, which takes every press while it shows, then never opens).
    component<game::ControlLight>(*g, "Light").clock.BatDauGame = true;
    component<game::Show_Text>(*g, "Dialogue_Tap").Page = 7;
    return g;
}

// Every player note's time, from a run without input: once the carriers
// rise, each note's distance to its target over its rise per step.
std::vector<NoteTime> noteTimes(int level) {
    auto g = battle(level);
    Runtime& rt = g->runtime();
    std::vector<std::pair<SceneObject*, int>> notes;
    for (int i = 0; i < 4; ++i)
        for (SceneObject* n : rt.scene().findByTag(kLanes[i].tag)) notes.emplace_back(n, i);
    EXPECT_FALSE(notes.empty());
    SceneObject* probe = notes.front().first;
    float y = probe->worldPosition().y;
    for (int guard = 0; guard < 100000 && probe->worldPosition().y == y; ++guard) g->runSteps(1);
    y = probe->worldPosition().y;
    g->runSteps(1);
    const double perStep = probe->worldPosition().y - y;
    EXPECT_GT(perStep, 0);
    const double now = rt.time().stepTime();
    std::vector<NoteTime> out;
    for (auto [n, lane] : notes) {
        const double below = g->runtime().scene().find(kLanes[lane].target)->worldPosition().y - n->worldPosition().y;
        out.push_back({now + below / perStep * 0.02, lane});
    }
    std::sort(out.begin(), out.end(), [](const NoteTime& a, const NoteTime& b) { return a.at < b.at; });
    return out;
}

// A script that presses each note's key on its moment and lets go 30 ms
// later (sooner when the lane's next note comes first), with a stall.
std::string tapsWithStall(const std::vector<NoteTime>& notes, double stallAt, double stall) {
    std::ostringstream s;
    s.precision(9);
    std::vector<std::pair<double, std::string>> lines;
    lines.emplace_back(stallAt, "stall " + std::to_string(stall) + "s");
    for (std::size_t i = 0; i < notes.size(); ++i) {
        double up = notes[i].at + 0.03;
        for (std::size_t j = i + 1; j < notes.size(); ++j)
            if (notes[j].lane == notes[i].lane) {
                up = std::min(up, (notes[i].at + notes[j].at) / 2);
                break;
            }
        lines.emplace_back(notes[i].at, std::string("key-down ") + kLanes[notes[i].lane].key);
        lines.emplace_back(up, std::string("key-up ") + kLanes[notes[i].lane].key);
    }
    std::stable_sort(lines.begin(), lines.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [t, what] : lines) s << t << "s " << what << "\n";
    return s.str();
}

TEST(TimedPress, EveryNoteTappedOnTimeThroughAStallIsHit) {
    for (int level = 1; level <= 3; ++level) {
        const std::vector<NoteTime> notes = noteTimes(level);
        ASSERT_GT(notes.size(), 20u) << "level " << level;
        // The stall starts just before a note a third into the song.
        const double stallAt = notes[notes.size() / 3].at - 0.1;
        for (const double stall : {0.5, 1.0, 3.0, 10.0}) {
            const auto inside = std::count_if(notes.begin(), notes.end(), [&](const NoteTime& n) {
                return n.at > stallAt && n.at < stallAt + stall;
            });
            auto g = battle(level, tapsWithStall(notes, stallAt, stall));
            ASSERT_TRUE(g->runUntilScene("results", 40000)) << "level " << level << ", stall " << stall;
            const int misses = g->runtime().store().getInt(game::keys::kMisses);
            EXPECT_EQ(misses, 0) << "level " << level << ", " << stall << " s stall with " << inside
                                 << " notes inside it";
            std::printf("level %d, %4.1f s stall (%ld notes tapped inside it): %d misses of %zu notes\n", level, stall,
                        static_cast<long>(inside), misses, notes.size());
        }
    }
}

}  // namespace
