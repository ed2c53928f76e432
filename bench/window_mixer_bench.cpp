// window_mixer_bench: what the sound device's callback costs: the mixer
// rendering the battle's sources (song, vocal tracks, effects), per buffer and
// per second of sound.
#include <benchmark/benchmark.h>

#include <fstream>
#include <memory>

#include <nlohmann/json.hpp>

#include "game/register.h"
#include "platform/audio/audio_source.h"
#include "platform/runtime/runtime.h"

using namespace quorest;

namespace {

// A battle of the given level, a few seconds into its song.
std::unique_ptr<Runtime> battle(const ComponentRegistry& registry, int level) {
    RuntimeConfig cfg;
    cfg.contentRoots = {QUOREST_CONTENT_DIR, QUOREST_GENERATED_DIR};
    cfg.audioFollowsFrames = true;
    cfg.logToStderr = false;
    auto rt = std::make_unique<Runtime>(registry, cfg);
    rt->store().setInt("Level2", level);
    rt->store().setInt("DoKho", 6);
    std::ifstream in(std::string(QUOREST_CONTENT_DIR) + "/build.json");
    auto j = nlohmann::json::parse(in);
    std::vector<BuildEntry> build;
    for (auto& s : j["scenes"]) build.push_back({s["name"], s["file"]});
    rt->scenes().setBuild(build);
    rt->startScene("battle");
    AudioSource* music = rt->scene().find("Music_All")->part<AudioSource>();
    for (int i = 0; i < 60 * 120 && !(music->isPlaying() && music->position() > 5); ++i) {
        if (level == 3 && i % 30 == 0) rt->frame(1.0 / 60, {{InputEvent::ObjectDown, 1, {}, "Dialogue_Tap"}});
        else if (level == 3 && i % 30 == 5) rt->frame(1.0 / 60, {{InputEvent::ObjectUp, 1, {}, "Dialogue_Tap"}});
        else rt->frame(1.0 / 60);
    }
    return rt;
}

void BM_MixBattle(benchmark::State& state) {
    static ComponentRegistry registry = [] {
        ComponentRegistry r;
        game::registerAll(r);
        return r;
    }();
    auto rt = battle(registry, static_cast<int>(state.range(0)));
    const int frames = static_cast<int>(state.range(1));
    std::vector<float> buf(2 * static_cast<std::size_t>(frames));
    // What plays now, and where: put back whenever a clip runs out, so every
    // buffer mixes the same sources.
    std::vector<std::pair<AudioSource*, double>> playing;
    for (auto& o : rt->scene().objects())
        if (auto* a = o->part<AudioSource>(); a && a->isPlaying()) playing.emplace_back(a, a->positionFrames());
    for (auto _ : state) {
        std::lock_guard<std::mutex> l(rt->mixer().lock());
        rt->mixer().render(buf.data(), frames);
        benchmark::DoNotOptimize(buf.data());
        for (auto& [a, at] : playing)
            if (!a->isPlaying() || a->positionFrames() > at + AudioClip::kRate * 30) {
                a->play();
                a->setPositionFrames(at);
            }
    }
    state.counters["sources"] = static_cast<double>(playing.size());
    // Microseconds of CPU per second of sound (printed with an "s" after it).
    state.counters["cpu_us_per_sound_s"] =
        benchmark::Counter(static_cast<double>(frames) / AudioClip::kRate * 1e-6,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(BM_MixBattle)->Args({1, 512})->Args({2, 512})->Args({3, 512})->Args({3, 480})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
