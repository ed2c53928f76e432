// No clicks: the battle's sound, as a device gets it from the null frontend,
// never steps further in one sample than its sources' own waveforms do. A
// player who hits two notes in three plays each level through: every miss
// silences the vocal track until a hit or a turn brings it back, and on
// level 1 every opponent note restarts the singer's one source. The band is
// turned down in the options: its hats step as far in one sample as a mute
// does, and would hide it; the voices, the singer and the effects play.
//
// The allowance for each stretch the device takes is read from the clean
// clips: for every source, its volume times the largest step its clip makes
// where it played (and where it was before, since a restart or a stop lets
// that fade out), plus a little for the fade itself. A step above twice that
// is a click. With the mixer's fades one frame long (levels change at once)
// the same runs must find clicks: the allowance is tight enough to hear them.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "game/state/settings_keys.h"
#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "tests/support/paths.h"
#include "tools/balance/play.h"

using namespace quorest;
using namespace quorest::test;

namespace {

constexpr int kStepBlock = 64;  // frames per entry of a clip's step table

// The largest sample-to-sample step of a clip, per block of frames.
class ClipSteps {
public:
    explicit ClipSteps(const AudioClip& c) {
        const long long frames = c.frames();
        const auto ch = static_cast<std::size_t>(c.channels);
        steps_.assign(static_cast<std::size_t>(frames / kStepBlock + 1), 0.0f);
        for (long long f = 1; f < frames; ++f)
            for (std::size_t k = 0; k < ch; ++k) {
                const float d = std::fabs(c.sampleAt(static_cast<std::size_t>(f) * ch + k) -
                                          c.sampleAt(static_cast<std::size_t>(f - 1) * ch + k));
                float& s = steps_[static_cast<std::size_t>(f / kStepBlock)];
                s = std::max(s, d);
            }
        // a clip's first sample steps up from silence, its last one down to it
        for (std::size_t k = 0; k < ch && frames > 0; ++k) {
            steps_.front() = std::max(steps_.front(), std::fabs(c.sampleAt(k)));
            steps_.back() =
                std::max(steps_.back(), std::fabs(c.sampleAt(static_cast<std::size_t>(frames - 1) * ch + k)));
        }
    }
    // The largest step between two frames (either may lie past the clip).
    float between(double from, double to) const {
        const long long a = std::max(0LL, static_cast<long long>(from) / kStepBlock);
        const long long b =
            std::min(static_cast<long long>(steps_.size()) - 1, static_cast<long long>(to) / kStepBlock + 1);
        float m = 0;
        for (long long i = a; i <= b; ++i) m = std::max(m, steps_[static_cast<std::size_t>(i)]);
        return m;
    }

private:
    std::vector<float> steps_;
};

struct Click {
    double at = 0;  // seconds of sound
    float step = 0, allowed = 0;
};

// Listens to the device's output with the scene's sources in view.
class ClickEar {
public:
    ClickEar(const Runtime& rt, int fade) : rt_(rt), fade_(fade) {}

    void hear(const float* s, int frames) {
        const float allowed = 2 * allowance(frames) + 0.01f;
        for (int i = 0; i < frames; ++i) {
            const float l = s[2 * i], r = s[2 * i + 1];
            const float step = std::max(std::fabs(l - lastL_), std::fabs(r - lastR_));
            lastL_ = l;
            lastR_ = r;
            worstRatio_ = std::max(worstRatio_, static_cast<double>(step / allowed));
            if (step > allowed) {
                ++clicks_;
                if (step > worst_.step) worst_ = {static_cast<double>(heard_ + i) / AudioClip::kRate, step, allowed};
            }
        }
        heard_ += frames;
    }
    long clicks() const { return clicks_; }
    const Click& worst() const { return worst_; }
    double worstRatio() const { return worstRatio_; }
    double seconds() const { return static_cast<double>(heard_) / AudioClip::kRate; }

private:
    struct Seen {
        const AudioClip* clip = nullptr;
        double pos = 0;
        float volume = 0;
        bool playing = false;
    };

    const ClipSteps& table(const AudioClip* c) {
        auto it = tables_.find(c);
        if (it == tables_.end()) it = tables_.emplace(c, ClipSteps(*c)).first;
        return it->second;
    }

    // What the sources' own waveforms may step in the frames just rendered.
    float allowance(int frames) {
        float a = 0;
        std::map<const AudioSource*, Seen> now;
        for (const auto& o : rt_.scene().objects()) {
            const AudioSource* src = o->part<AudioSource>();
            if (!src) continue;
            const Seen s{src->clip, src->positionFrames(), std::max(0.0f, src->volume), src->isPlaying()};
            now[src] = s;
            const auto before = seen_.find(src);
            const Seen* was = before != seen_.end() && before->second.playing ? &before->second : nullptr;
            const float volume = std::max(s.volume, was ? was->volume : 0.0f);
            if (s.playing && s.clip && s.clip->frames() > 0)
                a += volume * table(s.clip).between(s.pos - frames * src->pitch - 2, s.pos + 2);
            if (was && was->clip && was->clip->frames() > 0)
                a += volume * table(was->clip).between(was->pos - 2, was->pos + (frames + fade_) * src->pitch + 2);
        }
        seen_ = std::move(now);
        return a;
    }

    const Runtime& rt_;
    int fade_;
    std::map<const AudioSource*, Seen> seen_;
    std::map<const AudioClip*, ClipSteps> tables_;
    float lastL_ = 0, lastR_ = 0;
    long long heard_ = 0;
    long clicks_ = 0;
    Click worst_;
    double worstRatio_ = 0;
};

struct ClickRun {
    long clicks;
    Click worst;
    double worstRatio, seconds;
};

// Plays the battle of `level` through, hitting two notes in three, with the
// mixer's fades `fade` frames long.
ClickRun playTwoInThree(int level, int fade) {
    std::vector<bool> plan(400);
    for (std::size_t k = 0; k < plan.size(); ++k) plan[k] = k % 3 != 2;
    std::unique_ptr<ClickEar> ear;
    balance::Listening listening;
    listening.sets = {{game::keys::kMusicVolume, 0.0f}};
    listening.ready = [&](Runtime& rt) {
        rt.mixer().fadeFrames = fade;
        ear = std::make_unique<ClickEar>(rt, fade);
    };
    listening.sink = [&ear](const float* s, int n) {
        if (ear) ear->hear(s, n);
    };
    const auto result = balance::playLevel({contentDir(), generatedDir()}, level, 5, plan, 1, listening);
    EXPECT_GT(result.misses, 10);
    EXPECT_GT(result.hits, 20);
    return {ear->clicks(), ear->worst(), ear->worstRatio(), ear->seconds()};
}

void printClicks(int level, int fade, const ClickRun& r) {
    std::printf(
        "level %d, fades of %d frames: %.1f s heard, %ld clicks, worst step %.3f of %.3f allowed at %.2f s; "
        "largest step over its allowance %.2f\n",
        level, fade, r.seconds, r.clicks, r.worst.step, r.worst.allowed, r.worst.at, r.worstRatio);
}

}  // namespace

TEST(Clicks, MissesAndRestartsPlayWithoutClicks) {
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ClickRun r = playTwoInThree(level, 240);
        printClicks(level, 240, r);
        EXPECT_EQ(r.clicks, 0) << "worst step " << r.worst.step << " (allowed " << r.worst.allowed << ") at "
                               << r.worst.at << " s";
    }
}

TEST(Clicks, LevelsChangedAtOnceAreHeard) {
    // the same runs with levels that change in one sample: the mutes and
    // restarts the fades take out
    for (const int level : {1, 2, 3}) {
        SCOPED_TRACE("level " + std::to_string(level));
        const ClickRun r = playTwoInThree(level, 1);
        printClicks(level, 1, r);
        EXPECT_GE(r.clicks, 10);
    }
}
