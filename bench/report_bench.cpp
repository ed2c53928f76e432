// The report's store section with many keys: built in time linear in them
// (10k, 100k and 300k keys; 100k should take well under half a second).
#include <benchmark/benchmark.h>

#include <string>

#include "backends/common/snapshot.h"
#include "platform/store/settings_store.h"

using namespace quorest;

namespace {

void ReportStoreKeys(benchmark::State& state) {
    SettingsStore store;  // in memory
    for (int i = 0; i < state.range(0); ++i) {
        if (i % 2) store.setInt("Key" + std::to_string(i), i);
        else store.setFloat("Key" + std::to_string(i), static_cast<float>(i) * 0.5f);
    }
    for (auto _ : state) {
        auto json = common::storeOf(store, true);
        benchmark::DoNotOptimize(json);
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(ReportStoreKeys)->Arg(10'000)->Arg(100'000)->Arg(300'000)->Unit(benchmark::kMillisecond)->Complexity();

}  // namespace

BENCHMARK_MAIN();
