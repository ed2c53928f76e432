// window_frame_bench: CPU time of one battle frame in the window at 1280 x 720,
// and the peak memory of a whole level.
//
//   window_frame_bench [--level N] [--size WxH] [--frames N] [--fps N] [--whole-song] [--accelerated] [--shots PREFIX]
//
// Runs the battle in the window (SDL's offscreen video driver unless a display
// is set, the software renderer unless --accelerated) at 360 virtual frames a
// second (or --fps), waits until the song has played for a while, then times every frame
// on this thread's CPU clock: the runtime's frame (game, contacts, picture
// copy), drawing, and showing. Prints median, 95th and 99th percentile and
// worst, and the share of the frame spent showing it (the software renderer
// runs the queued copies only when the frame is shown). --shots PREFIX writes
// the picture of measured frames 0, 250, 500, ... as PREFIX-NNNN.png (the run
// is deterministic: the same frames every time, to compare pictures).
// Repeatable figures: bench/window_frame.sh.
// --whole-song plays to the end of the song and prints the peak resident
// memory of the process (getrusage).
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "backends/sdl/window_game.h"
#include "game/register.h"
#include "platform/audio/audio_source.h"

using namespace quorest;

namespace {

struct Stats {
    double median = 0, p95 = 0, p99 = 0, worst = 0, mean = 0;
};

Stats stats(std::vector<double> v) {
    Stats s;
    if (v.empty()) return s;
    std::sort(v.begin(), v.end());
    s.median = v[v.size() / 2];
    s.p95 = v[std::min(v.size() - 1, v.size() * 95 / 100)];
    s.p99 = v[std::min(v.size() - 1, v.size() * 99 / 100)];
    s.worst = v.back();
    for (double x : v) s.mean += x;
    s.mean /= static_cast<double>(v.size());
    return s;
}

void print(const char* what, const Stats& s) {
    std::printf("  %-34s median %7.3f ms   p95 %7.3f ms   p99 %7.3f ms   worst %7.3f ms   mean %7.3f ms\n", what,
                s.median * 1e3, s.p95 * 1e3, s.p99 * 1e3, s.worst * 1e3, s.mean * 1e3);
}

double threadSeconds() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// The floor under any frame on this renderer: one copy of a whole-window
// picture, then shown. `alpha`: a picture with 50 % alpha, blended.
Stats copyFloor(SDL_Renderer* r, int w, int h, bool alpha) {
    SDL_Window* window = SDL_RenderGetWindow(r);
    const Uint32 windowFormat = window ? SDL_GetWindowPixelFormat(window) : static_cast<Uint32>(SDL_PIXELFORMAT_RGB888);
    const Uint32 format = alpha ? static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888) : windowFormat;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, format);
    if (!s) return {};
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x)
            row[x] = SDL_MapRGBA(s->format, static_cast<Uint8>(x), static_cast<Uint8>(y), 90, alpha ? 128 : 255);
    }
    SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
    SDL_FreeSurface(s);
    if (!t) return {};
    SDL_SetTextureBlendMode(t, alpha ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
    std::vector<double> v;
    for (int i = 0; i < 300; ++i) {
        const double t0 = threadSeconds();
        SDL_RenderCopy(r, t, nullptr, nullptr);
        SDL_RenderPresent(r);
        v.push_back(threadSeconds() - t0);
    }
    SDL_DestroyTexture(t);
    return stats(v);
}

// Taps the dialogue's control on level 3 until the song begins: down every
// quarter second of game time, up on the next frame.
void tapDialogue(sdl::WindowGame& g, bool& down, double& next) {
    const double t = g.runtime().time().now();
    if (down) {
        g.queueInput({InputEvent::ObjectUp, 7, {}, "Dialogue_Tap"});
        down = false;
    } else if (t >= next) {
        g.queueInput({InputEvent::ObjectDown, 7, {}, "Dialogue_Tap"});
        down = true;
        next = t + 0.25;
    }
}

}  // namespace

int main(int argc, char** argv) {
    int level = 2;
    long long measured = 3600;
    bool wholeSong = false, accelerated = false;
    std::string shots;
    int fps = 360;
    int width = 1280, height = 720;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--level" && i + 1 < argc) level = std::atoi(argv[++i]);
        else if (a == "--frames" && i + 1 < argc) measured = std::atoll(argv[++i]);
        else if (a == "--fps" && i + 1 < argc) fps = std::max(1, std::atoi(argv[++i]));
        else if (a == "--size" && i + 1 < argc && std::sscanf(argv[i + 1], "%dx%d", &width, &height) == 2 &&
                 width > 0 && height > 0)
            ++i;
        else if (a == "--whole-song") wholeSong = true;
        else if (a == "--accelerated") accelerated = true;
        else if (a == "--shots" && i + 1 < argc) shots = argv[++i];
        else {
            const bool help = a == "--help" || a == "-h";
            std::fprintf(help ? stdout : stderr,
                         "usage: window_frame_bench [--level N] [--size WxH] [--frames N] [--fps N] [--whole-song] "
                         "[--accelerated]"
                         " [--shots PREFIX]\n");
            return help ? 0 : 2;
        }
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    ComponentRegistry registry;
    game::registerAll(registry);
    sdl::WindowSettings s;
    s.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    s.scene = "battle";
    s.sets = {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{6}}};  // spectator: the game plays itself
    s.seed = 1;
    s.fixedFps = fps;
    s.software = !accelerated;
    s.width = width;
    s.height = height;
    s.quiet = true;
    sdl::WindowGame game(registry, s);
    game.start();
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(game.renderer(), &info);
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(game.renderer(), &w, &h);

    Runtime& rt = game.runtime();
    AudioSource* music = nullptr;
    if (SceneObject* m = rt.scene().find("Music_All")) music = m->part<AudioSource>();
    // Until the song has played ten seconds (level 3: after its dialogue).
    long long frame = 0;
    bool started = false, tapDown = false;
    double nextTap = 0;
    double songStart = 0;
    while (game.step()) {
        ++frame;
        if (level == 3 && !started) tapDialogue(game, tapDown, nextTap);
        if (!started && music && music->isPlaying()) {
            started = true;
            songStart = rt.time().now();
        }
        if (started && rt.time().now() - songStart > 10) break;
        if (frame > static_cast<long long>(fps) * 120) {
            std::fprintf(stderr, "the song did not start\n");
            return 1;
        }
    }
    const long long raster0 = game.picture().sprites().rasterised(), stretch0 = game.picture().sprites().stretched();
    std::vector<double> game_, draw, present, total;
    std::vector<double> items, scaled;
    for (long long i = 0; i < measured && game.step(); ++i) {
        const auto& t = game.lastFrame();
        game_.push_back(t.game);
        draw.push_back(t.draw);
        present.push_back(t.present);
        total.push_back(t.game + t.draw + t.present);
        items.push_back(game.picture().itemsDrawn());
        scaled.push_back(game.picture().itemsScaled());
        if (!shots.empty() && i % 250 == 0) {
            char name[32];
            std::snprintf(name, sizeof name, "-%04lld.png", i);
            if (!game.picture().saveScreenshot(shots + name)) {
                std::fprintf(stderr, "%s\n", game.picture().error().c_str());
                return 1;
            }
        }
    }
    std::printf(
        "battle level %d, %d x %d, renderer %s, %d frames a second, %zu frames measured from 10 s into the song\n",
        level, w, h, info.name, fps, total.size());
    print("whole frame (CPU of this thread)", stats(total));
    print("  runtime frame (game + copy)", stats(game_));
    print("  drawing", stats(draw));
    print("  showing (present)", stats(present));
    double presentSum = 0, totalSum = 0;
    for (std::size_t i = 0; i < total.size(); ++i) presentSum += present[i], totalSum += total[i];
    std::printf("  share of the frame spent showing it: %.0f %%\n", totalSum > 0 ? 100.0 * presentSum / totalSum : 0.0);
    std::printf(
        "  items drawn per frame: median %.0f, of which scaled %.0f; sprite textures %zu (%.1f M pixels), texts cached "
        "%zu\n",
        stats(items).median, stats(scaled).median, game.picture().sprites().count(),
        static_cast<double>(game.picture().sprites().pixels()) / 1e6, game.picture().texts().count());
    std::printf("  while measured: %lld SVG rasters, %lld stretched from buckets\n",
                game.picture().sprites().rasterised() - raster0, game.picture().sprites().stretched() - stretch0);
    // What no drawing can go under: a whole-window copy, opaque and blended.
    const Stats opaqueCopy = copyFloor(game.renderer(), w, h, false),
                blendedCopy = copyFloor(game.renderer(), w, h, true);
    const double px = static_cast<double>(w) * h;
    std::printf(
        "  floor: one whole-window copy and show, opaque: median %.3f ms (%.2f ns a pixel); blended: median %.3f ms "
        "(%.2f ns a pixel)\n",
        opaqueCopy.median * 1e3, opaqueCopy.median * 1e9 / px, blendedCopy.median * 1e3, blendedCopy.median * 1e9 / px);
    if (wholeSong) {
        while (game.step() && rt.scene().name() == "battle") {
        }
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        std::printf("whole song played to the %s scene after %.1f s of game time; peak memory %.1f MB\n",
                    rt.scene().name().c_str(), rt.time().now(), static_cast<double>(ru.ru_maxrss) / 1024.0);
    }
    return 0;
}
