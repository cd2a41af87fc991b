// Loading a large JSON map: the time per load, and the peak resident memory
// of a process that does nothing but the load, beside the limit it should
// stay under (four times the file's size and 32 MB).
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <benchmark/benchmark.h>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "temp_folder.hpp"

namespace {

constexpr double megabyte = 1024.0 * 1024.0;

// A 5000-column map as the editors write it, without spaces: two bytes per
// cell, so `rows` rows are 10,000 × rows bytes.
std::string mapText(int64_t rows) {
  const int64_t columns = 5000;
  std::string text = R"({"width": 5000, "height": )" + std::to_string(rows) + R"(, "layers": [{"data": [)";
  text.reserve(text.size() + static_cast<size_t>(columns * rows * 2) + 8);
  for (int64_t i = 0; i < columns * rows; ++i) {
    if (i > 0) text += ',';
    text += static_cast<char>('1' + i % 9);
  }
  text += "]}]}";
  return text;
}

// The peak resident memory in bytes of a child process that loads the map,
// -1 when the load fails. The child starts with this process's resident
// pages, which `baseline` receives.
double peakOfLoad(const std::string& name, double& baseline) {
  rusage self{};
  getrusage(RUSAGE_SELF, &self);
  pid_t child = fork();
  if (child == 0) {
    try {
      lumo::loadMapFromJson(name);
    } catch (...) {
      _exit(1);
    }
    _exit(0);
  }
  int status = 0;
  rusage usage{};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  // The child's high-water mark starts at the pages resident when it was
  // forked, this process's present size rather than its own past peak.
  std::ifstream statusFile("/proc/self/status");
  for (std::string line; std::getline(statusFile, line);) {
    if (line.rfind("VmRSS:", 0) == 0) baseline = std::stod(line.substr(6)) * 1024.0;
  }
  return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

// range(0): rows of 5000 cells, 500 for a 5 MB file and 5000 for 50 MB.
void JsonMapLoad(benchmark::State& state) {
  lumo::resetState();
  bench::TempFolder folder("lumo_map_bench");
  lumo::setAssetPath(folder.path());
  const std::string name = "big.json";
  std::filesystem::create_directories(folder.path() + "/maps");
  double size = 0;
  {
    std::string text = mapText(state.range(0));
    std::ofstream(folder.path() + "/maps/" + name, std::ios::binary) << text;
    size = static_cast<double>(text.size());
  }
  double baseline = 0;
  double peak = peakOfLoad(name, baseline);
  if (peak < 0) {
    state.SkipWithError("the map does not load");
    return;
  }
  for (auto _ : state) lumo::loadMapFromJson(name);
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(size));
  state.counters["file_MB"] = size / megabyte;
  state.counters["peak_MB"] = peak / megabyte;
  state.counters["start_MB"] = baseline / megabyte;
  state.counters["limit_MB"] = (4 * size) / megabyte + 32;
  lumo::resetState();
}

BENCHMARK(JsonMapLoad)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace
