#pragma once
// Helpers shared by the companions, results and ads tests.
//
// Sounds are generated at build time; tests that listen to a source put their
// own plain tones first in the content roots, under the names the scenes use,
// so a clip has a known length whatever the build generated. At 50 frames a
// second every frame runs exactly one fixed step, and a source restarted in
// that step stands exactly one frame (960 sample frames) into its clip when
// the frame ends.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/audio/audio_clip.h"
#include "platform/audio/audio_source.h"
#include "tests/support/game_fixture.h"
#include "tests/support/paths.h"

namespace quorest::test::screens {

constexpr int kFps = 50;
constexpr double kFrameSamples = AudioClip::kRate / kFps;  // 960

// A temporary content root holding a quiet tone of `seconds` under each path.
inline std::string toneRoot(const std::vector<std::string>& paths, double seconds) {
    std::string root = tempDir("screens-tones");
    AudioClip clip;
    clip.channels = 1;
    clip.samples.assign(static_cast<std::size_t>(seconds * AudioClip::kRate), 0.0f);
    for (std::size_t i = 0; i < clip.samples.size(); ++i) clip.samples[i] = (i / 48) % 2 ? 0.1f : -0.1f;
    for (const auto& p : paths) {
        const std::filesystem::path file = std::filesystem::path(root) / p;
        std::filesystem::create_directories(file.parent_path());
        std::string error;
        if (!writeWav(file.string(), clip, error)) ADD_FAILURE() << "cannot write " << file << ": " << error;
    }
    return root;
}

// The battle's songs and vocal tracks (minutes of sound each, slow to load).
inline const std::vector<std::string>& songClips() {
    static const std::vector<std::string> clips{
        "sounds/HUONGDAN.wav",           "sounds/vs_voice_1.wav",   "sounds/Pendulo.wav",
        "sounds/Pendulo_Vocal.wav",      "sounds/Level3_Music.wav", "sounds/Level3_MusicVocal_1.wav",
        "sounds/Level3_MusicVocal_2.wav"};
    return clips;
}

// Options for a run at 50 frames a second. The songs are replaced by 4-second
// tones (written once per test program), `sounds` by 1-second ones.
inline headless::SimOptions options(const std::vector<std::string>& sounds = {}) {
    static const std::string songs = toneRoot(songClips(), 4.0);
    auto o = defaultOptions();
    o.fps = kFps;
    o.contentRoots.insert(o.contentRoots.begin(), songs);
    if (!sounds.empty()) o.contentRoots.insert(o.contentRoots.begin(), toneRoot(sounds, 1.0));
    return o;
}

// The source was started from the beginning in this frame's fixed step.
inline bool restartedThisFrame(const AudioSource& s) { return s.isPlaying() && s.positionFrames() == kFrameSamples; }

inline bool sameColour(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-6f && std::abs(a.g - b.g) < 1e-6f && std::abs(a.b - b.b) < 1e-6f &&
           std::abs(a.a - b.a) < 1e-6f;
}

}  // namespace quorest::test::screens
