// The battle's sound, as the window's device would get it: the mixer renders
// in-process, buffer by buffer, while the real battle runs; the capture must
// hold the song (not silence, not clipping, and shaped like the song's clip).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "backends/common/input_record.h"
#include "game/register.h"
#include "platform/audio/audio_source.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest {
namespace {

TEST(BattleSound, TheSongIsInTheMix) {
    RuntimeConfig cfg;
    cfg.contentRoots = {test::contentDir(), test::generatedDir()};
    cfg.audioFollowsFrames = false;  // the "device" below pulls the sound
    cfg.logToStderr = false;
    Runtime rt(test::gameRegistry(), cfg);
    rt.store().setInt("Level2", 1);
    rt.store().setInt("DoKho", 5);
    {
        std::ifstream in(test::contentDir() + "/build.json");
        auto j = nlohmann::json::parse(in);
        std::vector<BuildEntry> build;
        for (auto& s : j["scenes"]) build.push_back({s["name"], s["file"]});
        rt.scenes().setBuild(build);
    }
    rt.startScene("battle");
    SceneObject* musicObject = rt.scene().find("Music_All");
    ASSERT_NE(musicObject, nullptr);
    AudioSource* music = musicObject->part<AudioSource>();
    ASSERT_NE(music, nullptr);

    // 60 frames a second, 800 device frames after each.
    constexpr int kPerFrame = AudioClip::kRate / 60;
    std::vector<float> buf(2 * kPerFrame);
    int frames = 0;
    while (!music->isPlaying() && frames < 60 * 20) {
        rt.frame(1.0 / 60);
        std::lock_guard<std::mutex> l(rt.mixer().lock());
        rt.mixer().render(buf.data(), kPerFrame);
        ++frames;
    }
    ASSERT_TRUE(music->isPlaying()) << "the song did not start in 20 s";
    ASSERT_NE(music->clip, nullptr);
    ASSERT_FALSE(music->clip->placeholder) << "the song's sound file is missing: " << music->clip->path;

    // Two seconds in, capture three seconds.
    for (int i = 0; i < 120; ++i) {
        rt.frame(1.0 / 60);
        std::lock_guard<std::mutex> l(rt.mixer().lock());
        rt.mixer().render(buf.data(), kPerFrame);
    }
    std::vector<float> left, song;
    const AudioClip& clip = *music->clip;
    for (int i = 0; i < 180; ++i) {
        rt.frame(1.0 / 60);
        std::lock_guard<std::mutex> l(rt.mixer().lock());
        const long long at = static_cast<long long>(music->positionFrames());
        rt.mixer().render(buf.data(), kPerFrame);
        for (int k = 0; k < kPerFrame; ++k) {
            left.push_back(buf[2 * static_cast<std::size_t>(k)]);
            const long long f = at + k;
            song.push_back(
                f < clip.frames() ? clip.sampleAt(static_cast<std::size_t>(f * clip.channels)) * music->volume : 0);
        }
    }
    double sum = 0, songSum = 0, cross = 0;
    long clipped = 0;
    for (std::size_t i = 0; i < left.size(); ++i) {
        sum += left[i] * left[i];
        songSum += song[i] * song[i];
        cross += left[i] * song[i];
        if (std::fabs(left[i]) >= 0.999f) ++clipped;
    }
    const double rms = std::sqrt(sum / static_cast<double>(left.size()));
    const double correlation = cross / std::sqrt(sum * songSum);
    EXPECT_GT(rms, 0.02) << "the mix is (nearly) silent";
    EXPECT_LT(static_cast<double>(clipped) / static_cast<double>(left.size()), 0.001)
        << clipped << " samples at full scale";
    // The mix is the song plus voices and effects: it must still look like the song.
    EXPECT_GT(correlation, 0.5) << "the capture does not follow the song's clip";
    std::printf("battle mix: rms %.3f, %ld clipped of %zu, correlation with the song %.3f\n", rms, clipped, left.size(),
                correlation);
}

}  // namespace
}  // namespace quorest
