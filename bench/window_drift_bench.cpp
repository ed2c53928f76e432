// window_drift_bench: do the notes stay with the music over a whole song?
//
//   window_drift_bench [--level N] [--seconds S] [--buffer FRAMES] [--trace FILE.csv]
//                      [--stall SECONDS --stall-at SONG_SECONDS] [--accelerated]
//
// Plays a battle in the window in real time with a real sound device - SDL's
// disk driver writing to /dev/null unless SDL_AUDIODRIVER says otherwise, with
// 480-frame buffers, which it paces in whole milliseconds (10 ms a buffer) -
// and the game plays itself (spectator mode). On every frame while the song
// plays it compares game time (which moves the notes) with the song's position
// in the mixer. The drift is how much that offset changed from the first ten
// seconds of the song to its last ten. The notes' time is the fixed steps run
// since the song began (plus the step accumulator): what moves the notes. The
// music's position is the frames the mixer had handed the device when the
// frame began (checked against the song's own position), so on a single frame
// it runs up to one buffer ahead of what is playing: the offsets fill a band one
// buffer wide, and the drift compares the middle of that band (half way between
// the smallest and the largest offset of each second) at the start and at the
// end. For scale it also prints how far the device's clock ran from the wall
// clock: what a game timed by the wall clock would have drifted.
//
// With --stall the program stands still that long (the main thread sleeps,
// the device plays on) once the song is that far in, and the bench prints
// where the notes are against the music before the stall and in each second
// after it (the middle of the offsets' band, as above), and on the first
// frames after it.
#include <thread>
#include <sys/resource.h>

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
    double limit = 1e9, stall = 0, stallAt = 10;
    std::string trace;
    bool accelerated = false;  // the GL renderer in place of the software one
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--seconds" && i + 1 < argc) limit = std::atof(argv[++i]);
        else if (a == "--buffer" && i + 1 < argc) buffer = std::atoi(argv[++i]);
        else if (a == "--trace" && i + 1 < argc) trace = argv[++i];
        else if (a == "--stall" && i + 1 < argc) stall = std::atof(argv[++i]);
        else if (a == "--stall-at" && i + 1 < argc) stallAt = std::atof(argv[++i]);
        else if (a == "--accelerated") accelerated = true;
        else {
            const bool help = a == "--help" || a == "-h";
            std::fprintf(help ? stdout : stderr,
                         "usage: window_drift_bench [--level N] [--seconds S] [--buffer FRAMES] [--trace FILE.csv]"
                         " [--stall SECONDS --stall-at SONG_SECONDS] [--accelerated]\n");
            return help ? 0 : 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "disk", 0);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 0);
    // SDL asks for a power of two. The disk driver takes 480 frames (it paces
    // in whole milliseconds); SDL 2.26's dummy driver overruns its own buffer
    // on any other size, so other drivers get the next power of two.
    if (std::string(std::getenv("SDL_AUDIODRIVER")) != "disk")
        while (buffer & (buffer - 1)) buffer += buffer & -buffer;

    ComponentRegistry registry;
    game::registerAll(registry);
    sdl::WindowSettings s;
    s.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    s.scene = "battle";
    s.sets = {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{6}}};
    s.seed = 1;
    s.audioFrames = buffer;
    s.software = !accelerated;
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
    long long steps0 = 0;
    double acc0 = 0;
    std::vector<Sample> samples;
    FILE* csv = trace.empty() ? nullptr : std::fopen(trace.c_str(), "w");
    if (csv)
        std::fprintf(csv, "wall,delta,game_time,fixed_steps,accumulator,music_frames,frames_handed,device_position\n");
    long long wallFrames = 0;
    double longest = 0;
    long long frame = 0;
    bool started = false;
    double wallStart = 0;
    long long handedStart = 0, renderedBegin = 0;
    double wallEnd = 0;
    long long handedEnd = 0;
    double musicCheck = 0;        // largest gap between the song's position and the frames rendered since it began
    double stalledAt = -1;        // the song's position when the program stood still
    std::size_t stallSample = 0;  // the first sample after the stall
    for (;;) {
        // The frames handed to the device when this frame takes its time from the device clock.
        long long rendered;
        {
            std::lock_guard<std::mutex> l(rt.mixer().lock());
            rendered = rt.mixer().framesRendered();
        }
        if (!game.step()) break;
        ++frame;
        if (level == 3 && !started) {
            if (frame % 120 == 0) game.queueInput({InputEvent::ObjectDown, 7, {}, "Dialogue_Tap"});
            if (frame % 120 == 20) game.queueInput({InputEvent::ObjectUp, 7, {}, "Dialogue_Tap"});
        }
        if (rt.scene().name() != "battle") break;
        const bool playing = music->isPlaying();
        if (!started && playing) {
            started = true;
            steps0 = rt.time().fixedSteps();
            acc0 = rt.time().accumulator;
            std::lock_guard<std::mutex> l(rt.mixer().lock());
            renderedBegin = rt.mixer().framesRendered() - static_cast<long long>(music->positionFrames());
            wallStart = sdl::AudioDevice::now();
            handedStart = device->clock().framesHanded();
            continue;
        }
        if (!started) continue;
        if (!playing) break;
        if (rt.time().timeScale() == 0) continue;
        if (csv)
            std::fprintf(csv, "%.6f,%.9f,%.9f,%lld,%.9f,%.1f,%lld,%.9f\n", sdl::AudioDevice::now() - wallStart,
                         game.lastFrame().delta, rt.time().now(), rt.time().fixedSteps(), rt.time().accumulator,
                         music->positionFrames(), rendered - renderedBegin,
                         device->clock().position(sdl::AudioDevice::now()));
        if (!game.lastFrame().fromDevice) ++wallFrames;
        longest = std::max(longest, game.lastFrame().delta);
        // The song as the device has it when the frame began, and the notes' time the frame moved to.
        const double song = static_cast<double>(rendered - renderedBegin) / AudioClip::kRate;
        const double notes = static_cast<double>(rt.time().fixedSteps() - steps0) * GameTime::kFixedStep +
                             (rt.time().accumulator - acc0);
        samples.push_back({song, notes - song});
        if (stall > 0 && stalledAt < 0 && song >= stallAt) {
            stalledAt = song;
            stallSample = samples.size();
            std::this_thread::sleep_for(std::chrono::duration<double>(stall));
        }
        {
            std::lock_guard<std::mutex> l(rt.mixer().lock());
            musicCheck = std::max(
                musicCheck,
                std::fabs(music->positionFrames() - static_cast<double>(rt.mixer().framesRendered() - renderedBegin)));
        }
        wallEnd = sdl::AudioDevice::now();
        handedEnd = device->clock().framesHanded();
        if (song > limit) break;
    }
    if (csv) std::fclose(csv);
    if (samples.size() < 100) {
        std::fprintf(stderr, "the song did not play (%zu samples)\n", samples.size());
        return 1;
    }
    const double length = samples.back().song;
    // The middle of the offsets' band, second by second.
    std::vector<std::pair<double, double>> centres;  // (second, centre)
    double worstBand = 0;
    for (double t0 = 0.5; t0 + 1 <= length; t0 += 1) {
        double lo = 1e9, hi = -1e9;
        for (auto& x : samples)
            if (x.song >= t0 && x.song < t0 + 1) {
                lo = std::min(lo, x.offset);
                hi = std::max(hi, x.offset);
            }
        if (hi < lo) continue;
        centres.emplace_back(t0 + 0.5, (lo + hi) / 2);
        worstBand = std::max(worstBand, hi - lo);
    }
    if (centres.empty()) {
        std::fprintf(stderr, "the song played %.1f s: too short to compare (give --seconds 2 or more)\n", length);
        return 1;
    }
    auto meanOver = [&](double from, double to) {
        double sum = 0;
        int n = 0;
        for (auto& [t, c] : centres)
            if (t >= from && t < to) {
                sum += c;
                ++n;
            }
        return n ? sum / n : 0.0;
    };
    const double window = std::min(10.0, length / 4);
    const double first = meanOver(0, window + 0.5), last = meanOver(length - window - 0.5, length + 1);
    // Least squares slope of the band's middle over song time.
    double sx = 0, sy = 0, sxx = 0, sxy = 0;
    for (auto& [t, c] : centres) {
        sx += t;
        sy += c;
        sxx += t * t;
        sxy += t * c;
    }
    const double n = static_cast<double>(centres.size());
    const double slope = (n * sxy - sx * sy) / (n * sxx - sx * sx);
    std::vector<double> dev;
    dev.reserve(centres.size());
    for (auto& [t, c] : centres) dev.push_back(std::fabs(c - sy / n));
    std::sort(dev.begin(), dev.end());
    const double deviceSeconds = static_cast<double>(handedEnd - handedStart) / 48000.0;
    const double wallSeconds = wallEnd - wallStart;
    std::printf("level %d, driver %s, %d frames a buffer, %.1f s of song, %zu frames compared\n", level,
                device->driver().c_str(), device->bufferFrames(), length, samples.size());
    std::printf("  the song's own position against the frames rendered since it began: at most %.0f frames apart\n",
                musicCheck);
    std::printf("  frames timed by the wall clock (device late over 0.25 s): %lld; longest frame %.1f ms\n", wallFrames,
                longest * 1e3);
    std::printf("  drift of notes against music (last %.0f s minus first %.0f s of the song): %+.3f ms\n", window,
                window, (last - first) * 1e3);
    std::printf("  trend over the whole song (least squares): %+.3f ms\n", slope * length * 1e3);
    std::printf(
        "  the band's middle, second by second, around its mean: p50 %.2f ms, worst %.2f ms; widest band %.2f ms\n",
        dev[dev.size() / 2] * 1e3, dev.back() * 1e3, worstBand * 1e3);
    std::printf(
        "  device clock against the wall clock: %.3f s of sound in %.3f s (%+.0f ppm): a wall-clocked game would drift "
        "%+.1f ms\n",
        deviceSeconds, wallSeconds, (deviceSeconds / wallSeconds - 1) * 1e6, (wallSeconds - deviceSeconds) * 1e3);
    if (stalledAt >= 0) {
        const double before = meanOver(stalledAt - 5, stalledAt);
        std::printf(
            "  a stall of %.2f s at %.2f s of the song; the notes against the music (the band's middle) were %.2f ms\n",
            stall, stalledAt, before * 1e3);
        for (int k = 0; k < 5; ++k)
            std::printf("    %d-%d s after it: %+.2f ms from before\n", k, k + 1,
                        (meanOver(stalledAt + k, stalledAt + k + 1) - before) * 1e3);
        for (std::size_t i = stallSample; i < std::min(samples.size(), stallSample + 4); ++i)
            std::printf("    frame %zu after it, %.3f s into the song: offset %+.2f ms from before\n",
                        i - stallSample + 1, samples[i].song, (samples[i].offset - before) * 1e3);
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    std::printf("  peak memory of the process: %.1f MB\n", static_cast<double>(ru.ru_maxrss) / 1024.0);
    return 0;
}
