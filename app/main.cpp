// quorest: the game in a window; `quorest sim`: the same game headless.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iostream>

#include "app/options.h"
#include "game/register.h"
#include "platform/runtime/runtime.h"
#include "platform/loader/registry.h"
#include "platform/loader/scene_loader.h"

#include "backends/common/input_record.h"
#ifdef QUOREST_HAVE_SDL
#include "backends/sdl/window_game.h"
#endif

using namespace quorest;

namespace {

#ifdef QUOREST_HAVE_SDL
// The window's configuration from the command line: the shared part as
// `quorest sim` has it, the window's size and its own options.
sdl::WindowSettings windowSettings(const app::Options& o) {
    sdl::WindowSettings s;
    // Assigning through the base class copies just the shared HostConfig part of the simulation
    // options. It must come first: it also brings the virtual screen's width and height, which the
    // window's own size then replaces.
    static_cast<common::HostConfig&>(s) = o.sim_;
    s.width = o.windowW;
    s.height = o.windowH;
    s.fullscreen = o.fullscreen;
    s.screenshot = o.screenshot;
    s.afterSteps = o.afterSteps;
    s.record = o.record;
    s.replay = o.replay;
    s.fixedFps = o.windowFps;
    s.software = o.software;
    return s;
}
#endif

// The report to standard output ("" or "-") or to a file; false, with a
// message, when it could not all be written (a full disk, /dev/full).
bool writeReport(const std::string& file, const std::string& text) {
    const bool toStdout = file.empty() || file == "-";
    std::FILE* out = toStdout ? stdout : std::fopen(file.c_str(), "w");
    bool ok = out != nullptr;
    int error = ok ? 0 : errno;
    // The flush makes buffered output reach the device here, so a full disk is noticed while errno
    // can still be read. Standard output is not closed below, so for it this is the last check.
    if (ok && (std::fwrite(text.data(), 1, text.size(), out) != text.size() || std::fflush(out) != 0)) {
        ok = false;
        error = errno;
    }
    // A file is closed even when the write failed, but a close error counts only if nothing failed
    // before, so the first cause is the one reported.
    if (out && !toStdout && std::fclose(out) != 0 && ok) {
        ok = false;
        error = errno;
    }
    if (!ok)
        std::fprintf(stderr, "quorest: cannot write the report to %s: %s\n",
                     toStdout ? "standard output" : file.c_str(), std::strerror(error));
    return ok;
}

// Exit status: 0 for success, 1 when the report cannot be written or the awaited scene did not
// come, 3 when a replay ended differently, 4 when a replay has nothing to compare with.
int runSim(app::Options& o, const ComponentRegistry& registry) {
    nlohmann::ordered_json report;
    bool replayMatches = true, replayUnverified = false;
    std::string missedScene;
    if (!o.replay.empty()) {
        // A window recording, replayed with its own deltas and input.
        if (!o.scriptFile.empty() || o.sim_.steps >= 0 || !o.sim_.untilScene.empty() || !o.sim_.sets.empty())
            throw std::runtime_error(
                "--replay takes its input, length and store from the recording: no --script, --steps, --until-scene or "
                "--set");
        report = headless::replayRecording(registry, o.sim_, record::read(o.replay));
        // "matches" has three states. Null is not equal to false, so an unverifiable replay passes
        // this test and is caught by the next one, which gives status 4 instead of 3.
        replayMatches = report["replay"]["matches"] != false;
        replayUnverified = report["replay"]["matches"].is_null();
    } else {
        // The script goes into the options before the game is built from them.
        if (!o.scriptFile.empty()) o.sim_.script = headless::readScript(o.scriptFile);
        headless::HeadlessGame game(registry, o.sim_);
        report = game.run();
        if (game.missedUntilScene()) missedScene = o.sim_.untilScene;
    }
    // The report is written before the outcome is judged, so a run that failed or did not match
    // still leaves its report to look at.
    if (!writeReport(o.reportFile, report.dump(2) + "\n")) return 1;
    if (!missedScene.empty()) {
        std::fprintf(stderr, "quorest: scene \"%s\" did not come within %lld fixed steps\n", missedScene.c_str(),
                     o.sim_.steps < 0 ? 1000000LL : o.sim_.steps);
        return 1;
    }
    if (!replayMatches) {
        std::fprintf(stderr, "quorest: the replay did not end as the recording did (see \"replay\" in the report)\n");
        return 3;
    }
    if (replayUnverified) {
        std::fprintf(stderr,
                     "quorest: the recording has no end line (the recorded run did not end cleanly): the replay ran "
                     "but is unverified\n");
        return 4;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        // Parsing sits inside the try block, so a bad option ends as a one-line message and status
        // 1.
        app::Options o = app::parse(argc, argv);
        if (o.help) {
            std::fputs(app::usage(o.sim).c_str(), stdout);
            return 0;
        }
        if (o.version) {
            std::puts(app::version().c_str());
            return 0;
        }
        ComponentRegistry registry;
        game::registerAll(registry);
        if (o.sim) return runSim(o, registry);
#ifdef QUOREST_HAVE_SDL
        return sdl::runWindow(windowSettings(o), registry);
#else
        std::fprintf(stderr, "quorest: built without the window frontend; running headless instead\n");
        o.sim_.steps = 500;
        return runSim(o, registry);
#endif
    } catch (const SceneError& e) {
        std::fprintf(stderr, "quorest: %s\n", e.what());
    } catch (const SceneDataFault& e) {
        std::fprintf(stderr, "quorest: fault in the scene data: %s\n", e.what());
    } catch (const ContentError& e) {
        std::fprintf(stderr, "quorest: %s\n", e.what());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "quorest: %s\n", e.what());
    }
    // Reached only from the handlers above; each has printed its message already.
    return 1;
}
