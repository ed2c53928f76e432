// Battle costs on the real battle scene and the generated charts:
//  - one battle fixed step (every component of the scene, then the contact
//    pass) on level 1 in the middle of the song, with every carrier and note
//    of the three levels present; budget 20 us (median over the steps);
//  - a whole level-3 song, headless at 60 frames a second, against real
//    time; budget 1000 times faster.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "backends/headless/headless_game.h"
#include "game/battle/control_light.h"
#include "game/register.h"
#include "platform/scene/registry.h"

using namespace quorest;

namespace {

const ComponentRegistry& registry() {
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        game::registerAll(reg);
        return reg;
    }();
    return r;
}

headless::SimOptions options(int level, int doKho) {
    headless::SimOptions o;
    o.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    o.scene = "battle";
    o.quiet = true;
    o.sets = {{"Level2", std::int32_t{level}}, {"DoKho", std::int32_t{doKho}}};
    return o;
}

game::ControlLight& conductor(headless::HeadlessGame& g) {
    return *g.runtime().scene().find("Light")->behaviour<game::ControlLight>();
}

double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// One fixed step as the frame loop runs it: every live behaviour's fixed step
// in scene order, then the contact pass. Timed in its two parts; between
// steps a frame of 0 s runs the per-frame work (untimed, and without moving
// the clock, so the song stays in its middle).
void BM_BattleFixedStep(benchmark::State& state) {
    headless::HeadlessGame g(registry(), options(1, 6));
    g.start();
    Runtime& rt = g.runtime();
    // Into the song: clock 0:30, notes rising through the targets, spectator presses.
    while (!(conductor(g).Phut == 0 && conductor(g).Giay >= 30)) rt.frame(0.02);
    Scene& scene = rt.scene();
    std::vector<double> total, components, contacts;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        for (auto& b : scene.behaviours())
            if (b->isSetUp() && b->live()) b->fixedStep();
        const auto t1 = std::chrono::steady_clock::now();
        rt.contacts().step(scene);
        const auto t2 = std::chrono::steady_clock::now();
        components.push_back(std::chrono::duration<double>(t1 - t0).count());
        contacts.push_back(std::chrono::duration<double>(t2 - t1).count());
        total.push_back(std::chrono::duration<double>(t2 - t0).count());
        state.SetIterationTime(total.back());
        rt.frame(0.0);
    }
    state.counters["step_median_us"] = median(total) * 1e6;
    state.counters["components_median_us"] = median(components) * 1e6;
    state.counters["contacts_median_us"] = median(contacts) * 1e6;
    std::size_t notes = 0;
    for (const char* tag : {"Arrow_Left_1", "Arrow_Down_1", "Arrow_Up_1", "Arrow_Right_1", "Arrow_Left_2",
                            "Arrow_Down_2", "Arrow_Up_2", "Arrow_Right_2"})
        notes += scene.findByTag(tag).size();
    state.counters["notes"] = static_cast<double>(notes);
}
BENCHMARK(BM_BattleFixedStep)->UseManualTime()->Iterations(1500)->Unit(benchmark::kMicrosecond);

// The whole level-3 song in spectator play, from the end of the dialogue to
// the results scene, at 60 frames a second.
void BM_Level3SongHeadless(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        headless::HeadlessGame g(registry(), options(3, 6));
        g.start();
        g.frame();
        conductor(g).BatDauGame = true;  // what the dialogue's last tap does
        const double start = g.runtime().time().now();
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        const bool done = g.runUntilScene("results", 1000000);
        const auto t1 = std::chrono::steady_clock::now();
        state.PauseTiming();
        if (!done) state.SkipWithError("the song did not reach the results");
        gameSeconds += g.runtime().time().now() - start;
        wallSeconds += std::chrono::duration<double>(t1 - t0).count();
        state.ResumeTiming();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_Level3SongHeadless)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
