// Reading settings text of many keys: all in one section, and one key in
// each of many sections. The time per key should stay flat as the count
// grows.
#include <cstdint>
#include <string>

#include <benchmark/benchmark.h>

#include "support/settings.hpp"

namespace {

using lumo::parseSettings;

std::string oneSection(int64_t keys) {
  std::string text = "[keys]\n";
  for (int64_t i = 0; i < keys; ++i) text += "key" + std::to_string(i) + "=" + std::to_string(i) + "\n";
  return text;
}

std::string manySections(int64_t sections) {
  std::string text;
  for (int64_t i = 0; i < sections; ++i) text += "[section" + std::to_string(i) + "]\nkey=" + std::to_string(i) + "\n";
  return text;
}

void readSettings(benchmark::State& state, std::string (*make)(int64_t)) {
  const std::string text = make(state.range(0));
  for (auto _ : state) {
    lumo::Settings settings = parseSettings(text);
    benchmark::DoNotOptimize(settings);
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}

void SettingsOneSection(benchmark::State& state) { readSettings(state, oneSection); }
void SettingsManySections(benchmark::State& state) { readSettings(state, manySections); }

BENCHMARK(SettingsOneSection)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);
BENCHMARK(SettingsManySections)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

}  // namespace
