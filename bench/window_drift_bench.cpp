// window_drift_bench: do the notes stay with the music over a whole song?
//
//   window_drift_bench [--level N] [--seconds S] [--buffer FRAMES]
//
// Plays a battle in the window in real time with a real sound device - SDL's
// disk driver writing to /dev/null unless SDL_AUDIODRIVER says otherwise, with
// 480-frame buffers, which it paces in whole milliseconds (10 ms a buffer) -
// and the game plays itself (spectator mode). On every frame while the song
// plays it compares game time (which moves the notes) with the song's position
// in the mixer. The drift is how much that offset changed from the first ten
// seconds of the song to its last ten; the spread is how far single frames
// stray from the mean. For scale it also prints how far the device's clock ran
// from the wall clock: what a game timed by the wall clock would have drifted.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/window_game.h"
#include "game/register.h"
#include "platform/audio/audio_source.h"

using namespace quorest;

int main(int argc, char** argv) {
    int level = 3, buffer = 480;
    double limit = 1e9;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc) limit = std::atof(argv[++i]);
        else if (a == "--buffer" && i + 1 < argc) buffer = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr, "usage: window_drift_bench [--level N] [--seconds S] [--buffer FRAMES]\n");
            return 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);

    ComponentRegistry registry;
    game::registerAll(registry);
    sdl::WindowSettings s;
    s.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    s.scene = "battle";
    s.sets = {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{6}}};
    s.seed = 1;
    s.audioFrames = buffer;
    s.software = true;
    s.quiet = true;
    sdl::WindowGame game(registry, s);
    game.start();
    sdl::AudioDevice* device = game.audio();
    if (!device) {
        std::fprintf(stderr, "no sound device opened (%s)\n", SDL_GetError());
        return 1;
    }
    Runtime& rt = game.runtime();
    AudioSource* music = rt.scene().find("Music_All")->part<AudioSource>();

    struct Sample {
        double song, offset;
    };
    std::vector<Sample> samples;
    long long frame = 0;
    bool started = false;
    double gameStart = 0, posStart = 0, wallStart = 0;
    long long handedStart = 0;
    double wallEnd = 0;
    long long handedEnd = 0;
    while (game.step()) {
        ++frame;
        if (level == 3 && !started) {
            if (frame % 120 == 0) game.queueInput({InputEvent::ObjectDown, 7, {}, "Dialogue_Tap"});
            if (frame % 120 == 20) game.queueInput({InputEvent::ObjectUp, 7, {}, "Dialogue_Tap"});
        }
        if (rt.scene().name() != "battle") break;
        const bool playing = music->isPlaying();
        if (!started && playing) {
            started = true;
            gameStart = rt.time().now();
            posStart = music->position();
            wallStart = sdl::AudioDevice::now();
            handedStart = device->clock().framesHanded();
        }
        if (!started) continue;
        if (!playing) break;
        if (rt.time().timeScale() == 0) continue;
        const double song = music->position() - posStart;
        samples.push_back({song, (rt.time().now() - gameStart) - song});
        wallEnd = sdl::AudioDevice::now();
        handedEnd = device->clock().framesHanded();
        if (song > limit) break;
    }
    if (samples.size() < 100) {
        std::fprintf(stderr, "the song did not play (%zu samples)\n", samples.size());
        return 1;
    }
    const double length = samples.back().song;
    auto meanOver = [&](double from, double to) {
        double sum = 0;
        int n = 0;
        for (auto& x : samples)
            if (x.song >= from && x.song < to) { sum += x.offset; ++n; }
        return n ? sum / n : 0.0;
    };
    const double window = std::min(10.0, length / 4);
    const double first = meanOver(0.5, 0.5 + window), last = meanOver(length - window, length + 1);
    // Least squares slope of the offset over song time.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto& x : samples) { sx += x.song; sy += x.offset; sxx += x.song * x.song; sxy += x.song * x.offset; }
    const double n = static_cast<double>(samples.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    std::vector<double> dev;
    const double mean = sy / n;
    for (auto& x : samples) dev.push_back(std::fabs(x.offset - mean));
    std::sort(dev.begin(), dev.end());
    const double deviceSeconds = static_cast<double>(handedEnd - handedStart) / 48000.0;
    const double wallSeconds = wallEnd - wallStart;
    std::printf("level %d, driver %s, %d frames a buffer, %.1f s of song, %zu frames compared\n", level,
                device->driver().c_str(), device->bufferFrames(), length, samples.size());
    std::printf("  drift (last %.0f s minus first %.0f s of the song): %+.3f ms\n", window, window, (last - first) * 1e3);
    std::printf("  trend over the whole song (least squares): %+.3f ms\n", slope * length * 1e3);
    std::printf("  spread of single frames around the mean: p50 %.2f ms, p99 %.2f ms, worst %.2f ms\n",
                dev[dev.size() / 2] * 1e3, dev[dev.size() * 99 / 100] * 1e3, dev.back() * 1e3);
    std::printf("  device clock against the wall clock: %.3f s of sound in %.3f s (%+.0f ppm): a wall-clocked game would drift %+.1f ms\n",
                deviceSeconds, wallSeconds, (deviceSeconds / wallSeconds - 1) * 1e6, (wallSeconds - deviceSeconds) * 1e3);
    return 0;
}
