// Battle costs on the real battle scene and the generated charts, side by side:
//  - one battle fixed step (every component of the scene, then the contact
//    pass) in the middle of the song, on levels 1 and 3, with the charts as
//    they are and with 2, 5 and 10 times the notes (the copies follow the
//    chart along its carrier); budget 20 us (median over the steps), flat in
//    the number of notes;
//  - the first battle load of a process (runtime, store, scene with its
//    charts, sounds and art, and the set-up frame), level 3; budget 100 ms;
//  - level 3 headless at 60 frames a second against real time, from nothing
//    to the report (the load included) and the song alone; budget 1000 times
//    faster than real time.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <vector>

#include "backends/headless/headless_game.h"
#include "game/battle/control_light.h"
#include "game/register.h"
#include "platform/loader/registry.h"
#include "tests/support/dense_charts.h"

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

// A content root whose charts have `factor` times the notes ("" for 1).
std::string chartsRoot(int factor) {
    if (factor <= 1) return "";
    const auto dir = std::filesystem::temp_directory_path() / ("quorest-bench-charts-x" + std::to_string(factor));
    test::writeDenseCharts(QUOREST_GENERATED_DIR, dir.string(), factor, test::ChartGrowth::Longer);
    return dir.string();
}

headless::SimOptions options(int level, int doKho, int factor = 1) {
    headless::SimOptions o;
    o.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    if (const std::string extra = chartsRoot(factor); !extra.empty())
        o.contentRoots.insert(o.contentRoots.begin(), extra);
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

std::size_t noteCount(const Scene& scene) {
    std::size_t notes = 0;
    for (const char* tag : {"Arrow_Left_1", "Arrow_Down_1", "Arrow_Up_1", "Arrow_Right_1", "Arrow_Left_2",
                            "Arrow_Down_2", "Arrow_Up_2", "Arrow_Right_2"})
        notes += scene.findByTag(tag).size();
    return notes;
}

// One fixed step as the frame loop runs it: every live behaviour's fixed step
// in scene order, then the contact pass. Timed in its two parts; between
// steps a frame of 0 s runs the per-frame work (untimed, and without moving
// the clock, so the song stays in its middle). Arguments: level, note factor.
void BM_BattleFixedStep(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0)), factor = static_cast<int>(state.range(1));
    headless::HeadlessGame g(registry(), options(level, 6, factor));
    g.start();
    Runtime& rt = g.runtime();
    g.frame();
    conductor(g).clock.BatDauGame = true;  // level 3: what the dialogue's last tap does
    // Into the song: clock 0:30, notes rising through the targets, spectator presses.
    while (!(conductor(g).clock.Phut == 0 && conductor(g).clock.Giay >= 30)) rt.frame(0.02);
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
    state.counters["notes"] = static_cast<double>(noteCount(scene));
}
BENCHMARK(BM_BattleFixedStep)
    ->ArgNames({"level", "x"})
    ->ArgsProduct({{1, 3}, {1, 2, 5, 10}})
    ->UseManualTime()
    ->Iterations(1500)
    ->Unit(benchmark::kMicrosecond);

// The first load of the battle in a fresh game: the runtime and its store,
// the scene file, the charts, sounds and art it names, and the frame that
// runs every set-up.
void BM_FirstBattleLoad(benchmark::State& state) {
    const int level = static_cast<int>(state.range(0));
    for (auto _ : state) {
        headless::HeadlessGame g(registry(), options(level, 6));
        g.start();
        g.frame();
        benchmark::DoNotOptimize(g.runtime().scene().objects().size());
    }
}
BENCHMARK(BM_FirstBattleLoad)->ArgName("level")->Arg(1)->Arg(3)->Iterations(5)->Unit(benchmark::kMillisecond);

// Level 3 in spectator play, from nothing to the report: the load, the
// dialogue skipped as its last tap would, the song to the results scene at
// 60 frames a second, and the report.
void BM_Level3HeadlessWhole(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        headless::HeadlessGame g(registry(), options(3, 6));
        g.start();
        g.frame();
        conductor(g).clock.BatDauGame = true;
        const bool done = g.runUntilScene("results", 1000000);
        benchmark::DoNotOptimize(g.report().size());
        const auto t1 = std::chrono::steady_clock::now();
        if (!done) state.SkipWithError("the song did not reach the results");
        gameSeconds += g.runtime().time().now();
        wallSeconds += std::chrono::duration<double>(t1 - t0).count();
    }
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
    state.counters["x_realtime"] = wallSeconds > 0 ? gameSeconds / wallSeconds : 0;
}
BENCHMARK(BM_Level3HeadlessWhole)->Iterations(3)->Unit(benchmark::kMillisecond);

// The level-3 song alone, from the end of the dialogue to the results scene.
void BM_Level3SongHeadless(benchmark::State& state) {
    double gameSeconds = 0, wallSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        headless::HeadlessGame g(registry(), options(3, 6));
        g.start();
        g.frame();
        conductor(g).clock.BatDauGame = true;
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
