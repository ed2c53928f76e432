// Platform costs: the contact pass with 2,000 notes and 8 targets, one fixed
// step of a 3,000-object scene, and loading a 3,000-object scene file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

#include "backends/headless/headless_game.h"
#include "platform/contact/trigger_area.h"
#include "platform/loader/registry.h"

using namespace quorest;

namespace {

// Its step is one increment, so a timed step made of these measures almost nothing but the
// platform's own work around them.
struct Still : Behaviour {
    int steps = 0;
    void fixedStep() override { ++steps; }
};

const ComponentRegistry& registry() {
    // Built on the first call and kept for the whole process, so no benchmark's loop pays for
    // registration again once a game has been made.
    static const ComponentRegistry r = [] {
        ComponentRegistry reg;
        reg.add<Still>("Still");
        return reg;
    }();
    return r;
}

// Writes a scene with `notes` notes under one carrier and 8 targets, plus plain objects.
std::string writeScene(int notes, int plain, bool behaviours) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / "quorest-bench";
    fs::create_directories(dir);
    // The two counts alone name the file, so a call with the same counts overwrites it, whatever
    // `behaviours` says.
    const fs::path file = dir / ("scene_" + std::to_string(notes) + "_" + std::to_string(plain) + ".json");
    std::ofstream out(file);
    out << "{ \"objects\": [ { \"name\": \"Canvas\", \"parts\": { \"Canvas\": {} }, \"children\": [\n";
    // Each target can end in a comma because the carrier always follows it.
    for (int t = 0; t < 8; ++t)
        out << "{ \"name\": \"Target" << t << "\", \"position\": [" << t * 2
            << ", 0, 0], \"parts\": { \"TriggerArea\": { \"size\": [0.8, 0.9] } }"
            << (behaviours ? ", \"behaviours\": { \"Still\": {} }" : "") << " },\n";
    out << "{ \"name\": \"Carrier\", \"children\": [\n";
    // Notes run down the targets' eight columns, each 2 lower than the one before: note 9 is at x
    // = (9 % 8) * 2 = 2, y = -18.
    for (int n = 0; n < notes; ++n)
        out << (n ? ",\n" : "") << "{ \"name\": \"Note\", \"tag\": \"Arrow_Left_2\", \"position\": [" << (n % 8) * 2
            << ", " << -2.0 * n << ", 0], \"parts\": { \"Image\": {}, \"TriggerArea\": { \"size\": [0.8, 0.72] } } }";
    out << "] }";
    for (int p = 0; p < plain; ++p)
        out << ",\n{ \"name\": \"Obj" << p << "\", \"position\": [0, 0, 0]"
            << (behaviours ? ", \"behaviours\": { \"Still\": {} }" : "") << " }";
    out << "] } ] }\n";
    // The stream closes as the function returns, so the caller finds the whole text on disk.
    return file.string();
}

headless::SimOptions options(const std::string& scene) {
    headless::SimOptions o;
    o.contentRoots = {std::filesystem::temp_directory_path().string()};
    o.scene = scene;
    o.buildFile = "";
    o.quiet = true;
    return o;
}

void ContactPass2000Notes8Targets(benchmark::State& state) {
    headless::HeadlessGame g(registry(), options(writeScene(2000, 0, false)));
    g.start();
    auto& rt = g.runtime();
    SceneObject* carrier = rt.scene().find("Carrier");
    float y = 0;
    for (auto _ : state) {
        // At 0.15 a pass, note 3 (y = -6) reaches the targets' height after 40 passes.
        carrier->localPosition.y = (y += 0.15f);  // notes keep moving through the targets
        rt.contacts().step(rt.scene());
    }
}
BENCHMARK(ContactPass2000Notes8Targets)->Unit(benchmark::kMicrosecond);

// 1000 notes, 2000 plain objects, 8 targets, the carrier and the canvas make 3010 objects; only
// the plain ones and the targets, 2008, have a behaviour.
void FixedStep3000Objects(benchmark::State& state) {
    headless::HeadlessGame g(registry(), options(writeScene(1000, 2000, true)));
    g.start();
    auto& rt = g.runtime();
    rt.frame(0.0);  // set-up
    for (auto _ : state) rt.frame(0.02);
}
BENCHMARK(FixedStep3000Objects)->Unit(benchmark::kMicrosecond);

// The file is written once, outside the loop. Each pass also times the game's destruction, but
// runs no frame.
void LoadScene3000Objects(benchmark::State& state) {
    const std::string file = writeScene(1000, 2000, true);
    for (auto _ : state) {
        headless::HeadlessGame g(registry(), options(file));
        g.start();
        benchmark::DoNotOptimize(g.runtime().scene().objects().size());
    }
}
BENCHMARK(LoadScene3000Objects)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
