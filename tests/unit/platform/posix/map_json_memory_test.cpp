// What loading a large JSON map costs in memory, measured in a child process
// that does nothing else, so neither earlier tests nor the test's own
// writing of the file count.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <string>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using lumo::testing_support::TempFolder;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool measuresMemory = false;  // the sanitizer's shadow and quarantine would be measured
#else
constexpr bool measuresMemory = true;
#endif

// The highest resident memory so far, in bytes.
int64_t peakResident() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return int64_t{usage.ru_maxrss} * 1024;
}

// How far loading the map raises a fresh child's peak resident memory, in
// bytes; -1 when the load fails. A forked child's peak starts at the pages
// resident when it is forked, not at this process's own past peak.
int64_t peakGrowthOfLoad(const std::string& name) {
  int ends[2];
  if (pipe(ends) != 0) return -1;
  pid_t child = fork();
  if (child == 0) {
    int64_t growth = -1;
    int64_t before = peakResident();
    try {
      lumo::loadMapFromJson(name);
      growth = peakResident() - before;
    } catch (...) {
    }
    (void)!write(ends[1], &growth, sizeof growth);
    _exit(0);
  }
  close(ends[1]);
  int64_t growth = -1;
  if (child < 0 || read(ends[0], &growth, sizeof growth) != sizeof growth) growth = -1;
  close(ends[0]);
  if (child > 0) waitpid(child, nullptr, 0);
  return growth;
}

// A 5000 x 500 map at two bytes a cell, as editors write it without spaces:
// 5 MB. A parsed document of it alone took over 100 MB.
TEST(JsonMapMemory, ALoadCostsAtMostFourTimesTheFileAnd32MiB) {
  if (!measuresMemory) GTEST_SKIP() << "memory is not measured under the address sanitizer";
  lumo::resetState();
  TempFolder folder("lumo_map_memory");
  lumo::setAssetPath(folder.path() + "/");
  std::string text = R"({"width": 5000, "height": 500, "layers": [{"data": [)";
  for (int32_t i = 0; i < 5000 * 500; ++i) {
    if (i > 0) text += ',';
    text += static_cast<char>('1' + i % 9);
  }
  text += "]}]}";
  folder.write("maps/big.json", text);
  const int64_t size = static_cast<int64_t>(text.size());
  text = std::string();

  int64_t growth = peakGrowthOfLoad("big.json");
  ASSERT_GE(growth, 0) << "the map does not load";
  EXPECT_LE(growth, 4 * size + (int64_t{32} << 20)) << "file " << size << " bytes";
  lumo::resetState();
}

}  // namespace
