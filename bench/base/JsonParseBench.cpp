// Parsing one JSON object of N keys: the time per key must stay flat as N grows (the loader is
// linear in the number of keys).

#include <benchmark/benchmark.h>

#include <string>

#include "platform/base/JsonRecord.h"

namespace {

std::string WideObject(int keys) {
  std::string text = "{";
  for (int i = 0; i < keys; ++i) {
    if (i) text += ',';
    text += "\"k" + std::to_string(i) + "\":" + std::to_string(i);
  }
  return text + "}";
}

void BM_ParseWideObject(benchmark::State& state) {
  const std::string text = WideObject(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    platform::json::Json json;
    benchmark::DoNotOptimize(platform::json::Parse(text, json, nullptr));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_ParseWideObject)->RangeMultiplier(4)->Range(1 << 10, 1 << 20)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
