// window_start_bench: from nothing to the first picture, and every scene load.
//
// In-process: SDL, the window, the renderer, the sound device, the runtime
// and the title scene, up to the first frame drawn and shown. Then each scene
// of the build is loaded in turn: the runtime's load, and the load plus the
// first frame after it (which rasterises the scene's art). Each figure is the
// median of several rounds. The program's whole start, exec to exit, is timed
// by running `quorest --screenshot ... --after-steps 0` (pass its path).
//
//   window_start_bench [path/to/quorest]
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "backends/sdl/window_game.h"
#include "game/register.h"

using namespace quorest;
using Clock = std::chrono::steady_clock;

namespace {

double seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

sdl::WindowSettings settings() {
    sdl::WindowSettings s;
    s.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    s.seed = 1;
    s.fixedFps = 60;
    s.software = true;
    s.quiet = true;
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    // One optional argument, the path of the quorest program; anything that looks like an option is not one.
    const bool help = argc == 2 && (std::string(argv[1]) == "--help" || std::string(argv[1]) == "-h");
    if (help || argc > 2 || (argc == 2 && argv[1][0] == '-')) {
        std::fprintf(help ? stdout : stderr, "usage: window_start_bench [path/to/quorest]\n");
        return help ? 0 : 2;
    }
    if (!std::getenv("DISPLAY") && !std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);
    ComponentRegistry registry;
    game::registerAll(registry);

    constexpr int kRounds = 5;
    std::vector<double> firstPicture;
    for (int r = 0; r < kRounds; ++r) {
        const auto t0 = Clock::now();
        sdl::WindowGame game(registry, settings());
        game.start();
        game.step();
        firstPicture.push_back(seconds(t0, Clock::now()));
    }
    std::printf("start to first picture (in-process, title scene): median %.1f ms of %d rounds\n",
                median(firstPicture) * 1e3, kRounds);

    {
        sdl::WindowGame game(registry, settings());
        game.start();
        game.step();
        Runtime& rt = game.runtime();
        const auto& build = rt.scenes().build();
        std::vector<std::vector<double>> load(build.size()), picture(build.size());
        for (int r = 0; r < kRounds; ++r) {
            for (std::size_t i = 0; i < build.size(); ++i) {
                const auto t0 = Clock::now();
                {
                    std::lock_guard<std::mutex> l(rt.mixer().lock());
                    rt.changeScene(static_cast<int>(i));
                }
                const auto t1 = Clock::now();
                game.step();
                const auto t2 = Clock::now();
                load[i].push_back(seconds(t0, t1));
                picture[i].push_back(seconds(t0, t2));
            }
        }
        for (std::size_t i = 0; i < build.size(); ++i)
            std::printf("scene %-8s load %6.1f ms, load and first frame %6.1f ms (medians)\n", build[i].name.c_str(),
                        median(load[i]) * 1e3, median(picture[i]) * 1e3);
    }

    if (argc > 1) {
        std::vector<double> runs;
        for (int r = 0; r < kRounds; ++r) {
            const auto t0 = Clock::now();
            const pid_t pid = fork();
            if (pid == 0) {
                const char* args[] = {
                    argv[1],      "--store",      "/tmp/quorest-start-bench.store", "--fps",         "60",
                    "--software", "--screenshot", "/tmp/quorest-start-bench.png",   "--after-steps", "0",
                    nullptr};
                execv(argv[1], const_cast<char* const*>(args));
                _exit(127);
            }
            int status = 0;
            waitpid(pid, &status, 0);
            if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
                std::fprintf(stderr, "%s ended with status %d\n", argv[1], status);
                return 1;
            }
            runs.push_back(seconds(t0, Clock::now()));
        }
        std::printf("program start to first picture written and exit: median %.1f ms of %d runs\n", median(runs) * 1e3,
                    kRounds);
    }
    return 0;
}
