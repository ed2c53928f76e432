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

std::unique_ptr<headless::HeadlessGame> battle(int level, const std::string& script = "", bool strict = false) {
    auto o = defaultOptions();
    o.sets = {{game::keys::kLevel, std::int32_t{level}}, {game::keys::kDifficulty, std::int32_t{5}}};
    if (strict) o.sets.emplace_back(game::keys::kStrictPresses, std::int32_t{1});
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
std::vector<NoteTime> noteTimesIn(headless::HeadlessGame& game) {
    headless::HeadlessGame* g = &game;
    Runtime& rt = g->runtime();
    std::vector<std::pair<SceneObject*, int>> notes;
    for (int i = 0; i < 4; ++i)
        for (SceneObject* n : rt.scene().findByTag(kLanes[i].tag)) notes.emplace_back(n, i);
    EXPECT_FALSE(notes.empty());
    SceneObject* probe = notes.front().first;
    float y = probe->worldPosition().y;
    for (int guard = 0; guard < 100000 && probe->worldPosition().y == y; ++guard) g->runSteps(1);
    y = probe->worldPosition().y;
    g->runSteps(50);
    const double perStep = (probe->worldPosition().y - y) / 50;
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

std::vector<NoteTime> noteTimes(int level) { return noteTimesIn(*battle(level)); }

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

// Plays the song from here to its results, each key going down 30 ms after
// its note, and with `stray` once more where its lane has no note.
void playStrictSong(headless::HeadlessGame& g, const std::vector<NoteTime>& notes, bool stray) {
    struct Press {
        double at;
        int lane;
        bool down;
    };
    std::vector<Press> presses;
    presses.reserve(2 * notes.size() + 2);
    for (const NoteTime& n : notes) {
        presses.push_back({n.at + 0.03, n.lane, true});
        presses.push_back({n.at + 0.06, n.lane, false});
    }
    // The stray press: half way through the widest gap between two notes of a lane.
    double strayAt = 0, widest = 0;
    int strayLane = 0;
    for (std::size_t i = 0; i + 1 < notes.size(); ++i)
        for (std::size_t j = i + 1; j < notes.size(); ++j)
            if (notes[j].lane == notes[i].lane) {
                if (notes[j].at - notes[i].at > widest) {
                    widest = notes[j].at - notes[i].at;
                    strayAt = (notes[i].at + notes[j].at) / 2;
                    strayLane = notes[i].lane;
                }
                break;
            }
    ASSERT_GT(widest, 1.0);
    {
        std::vector<Press>& run = presses;
        if (stray) {
            run.push_back({strayAt, strayLane, true});
            run.push_back({strayAt + 0.03, strayLane, false});
        }
        std::stable_sort(run.begin(), run.end(), [](const Press& a, const Press& b) { return a.at < b.at; });
        Runtime& rt = g.runtime();
        const double frame = 1.0 / g.frontend().fps();
        std::size_t next = 0;
        for (int guard = 0; guard < 20000 && rt.scene().name() != "results"; ++guard) {
            // What falls in the coming frame goes in at its moment there.
            const double start = rt.time().now();
            for (; next < run.size() && run[next].at < start + frame; ++next) {
                g.inputAt(run[next].at - start);
                if (run[next].down) g.keyDown(kLanes[run[next].lane].key);
                else g.keyUp(kLanes[run[next].lane].key);
            }
            g.frame();
        }
        ASSERT_EQ(rt.scene().name(), "results");
        const SettingsStore& store = rt.store();
        EXPECT_EQ(store.getInt(game::keys::kMisses), stray ? 1 : 0);
        EXPECT_EQ(store.getInt(game::keys::kTimingHits), static_cast<int>(notes.size()));
        // The notes' moments here are extrapolated from their rise over 50
        // steps; the marks read 2 ms later than that at 30, 60, 144 and 240
        // frames a second alike.
        EXPECT_NEAR(store.getInt(game::keys::kTimingMeanMs), 30, 3);
        EXPECT_LE(store.getInt(game::keys::kTimingSpreadMs), 1);
        std::printf("strict level 1, every note 30 ms late%s: %d misses, %d hits, mean %d ms, spread %d ms\n",
                    stray ? " and a stray press" : "", store.getInt(game::keys::kMisses),
                    store.getInt(game::keys::kTimingHits), store.getInt(game::keys::kTimingMeanMs),
                    store.getInt(game::keys::kTimingSpreadMs));
    }
}

// Strict presses through a whole song, each key going down 30 ms after its
// note's moment (placed at that moment inside its frame, as a frontend's
// stamp places it): the results read a mean 30 ms late with no spread and no
// miss; one press more, where its lane has no note, is the song's one miss.
// The notes' times come from the run itself, before its first note.
TEST(StrictSong, EveryNoteThirtyMsLateReadsThirtyAndAStrayPressIsAMiss) {
    for (const bool stray : {false, true}) {
        SCOPED_TRACE(stray ? "with a stray press" : "every note");
        auto g = battle(1, "", true);
        const std::vector<NoteTime> notes = noteTimesIn(*g);
        ASSERT_GT(notes.size(), 20u);
        playStrictSong(*g, notes, stray);
    }
}

}  // namespace
