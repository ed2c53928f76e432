// The game's sound as a device plays it, from launch through the title, the
// menu's curtain, the countdown, a level-1 song and its results; the level-3
// dialogue; a defeat. Each run lists its silent stretches and the levels
// between its moments (printed, for the record); no silence may be long
// (music fills every wait between the screens) and nothing clips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>
#include <vector>

#include "game/battle/control_light.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "tests/support/game_fixture.h"

using namespace quorest;
using namespace quorest::test;

namespace {

constexpr int kWindow = AudioClip::kRate / 100;  // levels are taken every 10 ms
constexpr double kQuiet = 0.001;                 // RMS below -60 dBFS counts as silence

struct Gap {
    double start = 0, length = 0;
    std::string scene;
};

// Listens to the device's output: the RMS and peak of each 10 ms, and the
// silent stretches of at least `minGap` seconds.
class Listener {
public:
    explicit Listener(double minGap) : minGap_(minGap) {}

    void hear(const float* s, int frames) {
        for (int i = 0; i < frames; ++i) {
            const double l = s[2 * i], r = s[2 * i + 1];
            sum_ += 0.5 * (l * l + r * r);
            peak_ = std::max({peak_, std::fabs(l), std::fabs(r)});
            windowPeak_ = std::max({windowPeak_, std::fabs(l), std::fabs(r)});
            if (++inWindow_ == kWindow) closeWindow();
        }
    }
    void setScene(const std::string& s) { scene_ = s; }
    void finish() { endGap(); }

    const std::vector<Gap>& gaps() const { return gaps_; }
    double seconds() const { return static_cast<double>(windows_) * kWindow / AudioClip::kRate; }
    double firstSound() const { return firstSound_; }
    double peak() const { return peak_; }
    // RMS in dBFS of the loud windows (silence left out).
    double loudRmsDb() const { return loud_ ? 10 * std::log10(loudSum_ / loud_) : -200; }
    // RMS (dBFS) and peak of the sound between two moments, seconds.
    std::pair<double, double> levelBetween(double from, double to) const {
        double sum = 0, peak = 0;
        long long n = 0;
        for (std::size_t i = 0; i < meanSquares_.size(); ++i) {
            const double t = static_cast<double>(i) * kWindow / AudioClip::kRate;
            if (t < from || t >= to) continue;
            sum += meanSquares_[i];
            peak = std::max(peak, peaks_[i]);
            ++n;
        }
        return {n && sum > 0 ? 10 * std::log10(sum / static_cast<double>(n)) : -200, peak};
    }

private:
    void closeWindow() {
        const double ms = sum_ / kWindow;
        const double t = seconds();
        ++windows_;
        meanSquares_.push_back(ms);
        peaks_.push_back(windowPeak_);
        windowPeak_ = 0;
        if (std::sqrt(ms) < kQuiet) {
            if (gapStart_ < 0) {
                gapStart_ = t;
                gapScene_ = scene_;
            }
        } else {
            if (firstSound_ < 0) firstSound_ = t;
            loudSum_ += ms;
            ++loud_;
            endGap();
        }
        sum_ = 0;
        inWindow_ = 0;
    }
    void endGap() {
        if (gapStart_ < 0) return;
        const double len = seconds() - gapStart_;
        if (len >= minGap_) gaps_.push_back({gapStart_, len, gapScene_});
        gapStart_ = -1;
    }

    double minGap_;
    double sum_ = 0, loudSum_ = 0, peak_ = 0, windowPeak_ = 0;
    std::vector<double> meanSquares_, peaks_;
    int inWindow_ = 0;
    long long windows_ = 0, loud_ = 0;
    double gapStart_ = -1, firstSound_ = -1;
    std::string scene_, gapScene_;
    std::vector<Gap> gaps_;
};

// A moment of the run: a scene opening, a song starting.
struct Mark {
    std::string what;
    double at = 0;
    double rmsDb = 0, peak = 0;  // the sound from this mark to the next
};

struct Heard {
    std::vector<Gap> gaps;
    double firstSound = -1, peak = 0, loudRmsDb = 0, seconds = 0;
    std::vector<Mark> marks;
};

// Runs the game on `script` until `seconds` after it reached `lastScene`,
// listening all the way.
Heard listen(const std::string& script, std::vector<std::pair<std::string, SettingsStore::Value>> sets,
             const std::string& firstScene, const std::string& lastScene, double seconds) {
    Listener ear(0.1);
    auto o = defaultOptions();
    o.sets = std::move(sets);
    o.scene = firstScene;
    o.script = headless::parseScript(script, "test script");
    o.soundSink = [&ear](const float* s, int n) { ear.hear(s, n); };
    auto g = startGame(o);
    const double frame = 1.0 / o.fps;
    double after = -1;
    std::vector<Mark> marks;
    std::string scene;
    bool songPlaying = false, defeated = false;
    for (long long f = 0; f < 60LL * 400; ++f) {
        ear.setScene(g->runtime().scene().name());
        g->frame();
        Scene& now = g->runtime().scene();
        if (now.name() != scene) marks.push_back({"scene " + (scene = now.name()), ear.seconds()});
        const SceneObject* song = now.find("Music_All");
        const bool playing = song && song->part<AudioSource>()->isPlaying();
        if (playing != songPlaying)
            marks.push_back({(songPlaying = playing) ? "song or jingle starts" : "song or jingle ends", ear.seconds()});
        const SceneObject* light = now.find("Light");
        const auto* c = light ? light->behaviour<game::ControlLight>() : nullptr;
        if (c && c->defeat.VS_Chet_1 && !defeated) marks.push_back({(defeated = true, "defeat"), ear.seconds()});
        if (after < 0 && g->runtime().scene().name() == lastScene) after = 0;
        if (after >= 0 && (after += frame) >= seconds) break;
    }
    ear.finish();
    EXPECT_GE(after, seconds) << "the run never got to " << lastScene;
    for (std::size_t i = 0; i < marks.size(); ++i)
        std::tie(marks[i].rmsDb, marks[i].peak) =
            ear.levelBetween(marks[i].at, i + 1 < marks.size() ? marks[i + 1].at : ear.seconds());
    return {ear.gaps(), ear.firstSound(), ear.peak(), ear.loudRmsDb(), ear.seconds(), marks};
}

void print(const char* what, const Heard& r) {
    std::printf("%s: %.1f s of sound, first sound at %.2f s, peak %.3f, RMS %.1f dBFS; silences of 0.1 s or more:\n",
                what, r.seconds, r.firstSound, r.peak, r.loudRmsDb);
    for (const Gap& g : r.gaps) std::printf("  %-8s at %7.2f s for %.2f s\n", g.scene.c_str(), g.start, g.length);
    std::printf("  levels from each moment to the next:\n");
    for (const Mark& m : r.marks)
        std::printf("    %7.2f s %-22s RMS %6.1f dBFS, peak %.3f\n", m.at, m.what.c_str(), m.rmsDb, m.peak);
}

double longest(const Heard& r, const std::string& scene) {
    double m = 0;
    for (const Gap& g : r.gaps)
        if (g.scene == scene) m = std::max(m, g.length);
    return m;
}

// Launch to the results of a level-1 song: four fingers rest on the buttons.
constexpr const char* kLevel1 = R"(
scene title
3.5s tap TouchArea
scene menu
1.5s tap TextTitle
6s   tap ManChonGem
scene battle
0.5s down 1 Key_Left
0.5s down 2 Key_Down
0.5s down 3 Key_Up
0.5s down 4 Key_Right
scene results
0.5s up 1
0.5s up 2
0.5s up 3
0.5s up 4
)";

}  // namespace

TEST(MusicGaps, LaunchToResultsHasNoLongSilence) {
    const Heard r = listen(kLevel1, {}, "", "results", 20);
    print("launch to results", r);
    EXPECT_LT(r.firstSound, 0.2) << "the title's music starts at launch";
    for (const char* scene : {"title", "menu", "battle", "results"})
        EXPECT_LT(longest(r, scene), 0.5) << "a silence in " << scene;
    EXPECT_LT(r.peak, 0.95) << "the sum clips";
}

TEST(MusicGaps, Level3DialogueHasMusicUnderIt) {
    // The dialogue opens 3 s in; each of its six lines is tapped on once it is
    // typed out, the last tap closes it.
    std::string script = "scene battle\n";
    for (int i = 0; i < 7; ++i) script += std::to_string(8 + 6.5 * i) + "s tap Dialogue_Tap\n";
    const Heard r = listen(script, {{"Level2", 3}, {"DoKho", 5}}, "battle", "battle", 60);
    print("level-3 dialogue and song start", r);
    EXPECT_LT(longest(r, "battle"), 0.5);
    EXPECT_LT(r.peak, 0.95);
}

TEST(MusicGaps, DefeatScreenIsHeard) {
    // Level 2 without a press: the player falls within the song.
    const Heard r = listen("", {{"Level2", 2}, {"DoKho", 5}}, "battle", "battle", 60);
    print("level 2 to the defeat screen", r);
    EXPECT_LT(longest(r, "battle"), 0.5) << "a silence on the defeat screen";
    EXPECT_LT(r.peak, 0.95);
}
