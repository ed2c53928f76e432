// Notes stay on the music through a hitch: a battle whose frames stop for a
// while (the sound device playing on meanwhile) has every later note enter its
// target at the same place in the music as a battle without the hitch. The
// player's audio offset moves every note by the offset against the music.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

#include "game/battle/control_light.h"
#include "game/lanes/input_buttons.h"
#include "game/lanes/player_lanes.h"
#include "game/state/settings_keys.h"
#include "platform/audio/audio_source.h"
#include "backends/headless/script.h"
#include "platform/loader/registry.h"
#include "tests/support/game_fixture.h"

using namespace quorest;
using namespace quorest::test;

namespace {

constexpr double kFps = 60;
constexpr double kStep = 0.02;

// The player: on the first step a note's hit permission stands, records it,
// with the game time between that step and the end of its frame, and hits it.
class Player : public Behaviour {
public:
    struct Entry {
        int lane;
        double beforeFrameEnd;  // seconds
    };
    std::array<bool*, 4> permissions{};
    std::array<std::function<void()>, 4> press;
    std::vector<Entry> pending;

    void fixedStep() override {
        for (std::size_t i = 0; i < 4; ++i) {
            if (!*permissions[i]) continue;
            pending.push_back({static_cast<int>(i), time().accumulator});
            press[i]();
        }
    }
};

struct Note {
    int lane;
    double music;  // music position when the note entered its target, seconds
};

struct Song {
    std::vector<Note> notes;
    double stallAt = 0;  // music position when the frames stopped, seconds
    long long stepsAtEnd = 0;
    int clockAtEnd = 0;  // Phut * 60 + Giay when the results were asked for
};

// Level 1 at difficulty 5, every note hit on its first step in the target,
// `fps` frames a second of the headless runner, which runs `script` (its
// "stall" lines make the hitches: a frame comes late, the sound plays on).
Song play(const std::string& script, int fps = static_cast<int>(kFps), int offsetMs = 0) {
    auto o = defaultOptions();
    o.sets = {{"Level2", 1}, {"DoKho", 5}};
    if (offsetMs != 0) o.sets.emplace_back(game::keys::kAudioOffset, std::int32_t{offsetMs});
    o.fps = fps;
    o.script = headless::parseScript("scene battle\n" + script, "hitch");
    auto g = startScene("battle", o);
    Runtime& rt = g->runtime();
    static ComponentType playerType = [] {
        ComponentType t;
        t.name = "Player";
        t.make = [] { return std::make_unique<Player>(); };
        return t;
    }();
    auto& probe = static_cast<Player&>(rt.attachBehaviour(object(*g, "Light"), playerType));
    probe.permissions = {&component<game::Arrow_LEFT_2>(*g, "Arrow_Lr").ChoPhepDo,
                         &component<game::Arrow_DOWN_2>(*g, "Arrow_Dr").ChoPhepDo,
                         &component<game::Arrow_UP_2>(*g, "Arrow_Ur").ChoPhepDo,
                         &component<game::Arrow_RIGHT_2>(*g, "Arrow_Rr").ChoPhepDo};
    probe.press = {[&b = component<game::Button_Left>(*g, "Key_Left")] { b.OnPointerDown1(); },
                   [&b = component<game::Buttton_Down>(*g, "Key_Down")] { b.OnPointerDown1(); },
                   [&b = component<game::Button_Up>(*g, "Key_Up")] { b.OnPointerDown1(); },
                   [&b = component<game::Button_Right>(*g, "Key_Right")] { b.OnPointerDown1(); }};
    auto& light = component<game::ControlLight>(*g, "Light");
    g->frame();  // set-up
    AudioSource* music = light.sound.AudioMusic;

    Song r;
    bool stalled = script.find("stall") == std::string::npos;
    for (int frame = 0; frame < 200000 && rt.scene().name() == "battle"; ++frame) {
        const bool playing = music->isPlaying() && music->clip == light.HUONGDAN;
        const double before = playing ? music->position() : 0;
        const int clock = light.clock.Phut * 60 + light.clock.Giay;
        g->frame();
        if (rt.scene().name() != "battle") {
            r.clockAtEnd = clock;
            break;
        }
        if (!stalled && g->host().lastDelta() > 1.0 / fps + 1e-9) {
            stalled = true;  // this frame came late: notes from here on are compared
            r.stallAt = before;
        }
        for (const auto& e : probe.pending) {
            if (stalled) r.notes.push_back({e.lane, music->position() - e.beforeFrameEnd});
        }
        probe.pending.clear();
    }
    r.stepsAtEnd = rt.time().fixedSteps();
    return r;
}

// Every note of the calm run from the hitch on, lane by lane, against the
// same note of the hitch run.
void expectOnTheBeat(const Song& calm, const Song& hitch, double tolerance, const char* what) {
    std::map<int, std::vector<double>> a, b;
    for (auto& n : calm.notes)
        if (n.music >= hitch.stallAt) a[n.lane].push_back(n.music);
    for (auto& n : hitch.notes) b[n.lane].push_back(n.music);
    double worst = 0;
    int compared = 0;
    for (int lane = 0; lane < 4; ++lane) {
        const auto& base = a[lane];
        const auto& got = b[lane];
        EXPECT_EQ(got.size(), base.size()) << what << ": lane " << lane << " notes after the hitch";
        for (std::size_t i = 0; i < std::min(got.size(), base.size()); ++i) {
            const double err = got[i] - base[i];
            worst = std::max(worst, std::fabs(err));
            EXPECT_LE(std::fabs(err), tolerance)
                << what << ": lane " << lane << " note " << i << " after the hitch entered at " << got[i]
                << " s of the music, without the hitch at " << base[i] << " s";
            ++compared;
        }
    }
    EXPECT_GT(compared, 20) << what;
    std::printf("%s: %d notes after the hitch, worst %.1f ms from their place without it\n", what, compared,
                worst * 1000);
}

}  // namespace

TEST(Hitch, NotesEnterOnTheirBeatAfterAStall) {
    const Song calm = play("");
    ASSERT_GT(calm.notes.size(), 40u);
    struct Case {
        const char* what;
        const char* script;  // from the battle's start, runner seconds
    };
    // The music starts 5.02 s in; the countdown's first tick comes at 3.01 s.
    for (const Case c : {Case{"0.5 s stall", "25s stall 0.5s"}, Case{"3 s stall", "25s stall 3s"},
                         Case{"3 s stall over the song's start", "3.7s stall 3s"}}) {
        const Song hitch = play(c.script);
        expectOnTheBeat(calm, hitch, kStep, c.what);
        // The song still ends by the clock on the same tick, after the same steps.
        EXPECT_EQ(hitch.clockAtEnd, calm.clockAtEnd) << c.what;
        EXPECT_NEAR(static_cast<double>(hitch.stepsAtEnd), static_cast<double>(calm.stepsAtEnd), 1) << c.what;
    }
}

TEST(Hitch, AFiveFramesASecondBattleKeepsEveryNoteOnTheMusic) {
    const Song calm = play("");
    const Song slow = play("", 5);
    expectOnTheBeat(calm, slow, kStep, "5 frames a second");
}

// A player whose sound comes late (or early) sets the offset: every note then
// enters its target that much later (earlier) in the music, within a step.
TEST(AudioOffset, MovesEveryNoteByTheOffsetAgainstTheMusic) {
    const Song calm = play("");
    for (const int offset : {100, -150, 300}) {
        const Song moved = play("", static_cast<int>(kFps), offset);
        ASSERT_EQ(moved.notes.size(), calm.notes.size()) << offset;
        double worst = 0;
        for (std::size_t i = 0; i < calm.notes.size(); ++i) {
            const double shift = moved.notes[i].music - calm.notes[i].music;
            worst = std::max(worst, std::fabs(shift - offset / 1000.0));
            EXPECT_NEAR(shift, offset / 1000.0, kStep) << "offset " << offset << " ms, note " << i;
        }
        std::printf("offset %d ms: %zu notes, worst %.1f ms from the offset\n", offset, calm.notes.size(),
                    worst * 1000);
    }
}
