// A 128 × 128 window on SDL's dummy driver with fresh recording state, a
// per-user folder of its own and a fixed date and time for file names;
// frames are stamped with their number so each can be told apart.
#pragma once

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "lumo/draw_state.hpp"
#include "lumo/loop_state.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/reset_state.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "platform/recording_state.hpp"
#include "platform/window_state.hpp"
#include "support/files.hpp"
#include "unit/support/file_size_limit.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/temp_folder.hpp"

namespace lumo::testing_support {

inline std::string testTimestamp;
inline std::string readTestTimestamp() { return testTimestamp; }

// A name another program takes the moment a save has flushed its file and
// is about to put it in place.
inline std::string nameTakenMeanwhile;
inline int takeTheNameOnFlush(int fd) {
  struct stat status {};
  if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && !std::filesystem::exists(nameTakenMeanwhile)) {
    std::ofstream(nameTakenMeanwhile) << "another program's";
  }
  return 0;
}

class RecordingTest : public testing::Test {
 protected:
  static constexpr const char* timestamp = "2024-03-09T07-05-31";

  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    freshState();
    loadPalettePico8();
    openWindow();
  }

  void TearDown() override {
    resetState();
    SDL_Quit();
  }

  // The framework as it starts, without a window, writing into the test's
  // own folder with the fixed date and time.
  void freshState() {
    resetState();
    pathState.writePath = home.path() + "/";
    testTimestamp = timestamp;
    recordingState.timestamp = readTestTimestamp;
  }

  static void openWindow() {
    logged([] { createWindow("recording", 128, 128, 4, false); });
  }

  // The screen of frame n: diagonal stripes shifted by n, and n itself in
  // the first two bytes (low byte first), which may lie above 15.
  static void drawFrame(int32_t n) {
    Surface& s = drawState.screen;
    for (int32_t y = 0; y < s.h; ++y) {
      for (int32_t x = 0; x < s.w; ++x) s.data[static_cast<size_t>(y) * s.w + x] = static_cast<uint8_t>((x + 3 * y + n) & 15);
    }
    s.data[0] = static_cast<uint8_t>(n & 0xFF);
    s.data[1] = static_cast<uint8_t>(n >> 8);
  }

  // A screen of noise in all sixteen colours, which no encoder squeezes
  // much: a few kilobytes even for a PNG.
  static void drawNoise(uint32_t seed) {
    for (uint8_t& v : drawState.screen.data) {
      seed = seed * 1664525u + 1013904223u;
      v = static_cast<uint8_t>(seed >> 28);
    }
  }

  // Frame n drawn and captured as `flip` would after the update numbered n.
  static void capture(int32_t n) {
    drawFrame(n);
    loopState.frame = n;
    captureFrame();
  }

  static void captureRange(int32_t first, int32_t last) {
    for (int32_t n = first; n <= last; ++n) capture(n);
  }

  // The numbers of the frames held, oldest first.
  static std::vector<int32_t> heldStamps() {
    std::vector<int32_t> stamps;
    const RingBuffer<Surface>& ring = recordingState.recordFrames;
    for (int32_t i = 0; i < ring.size; ++i) stamps.push_back(ring.at(i).data[0] | ring.at(i).data[1] << 8);
    return stamps;
  }

  static std::vector<int32_t> iota(int32_t first, int32_t last, int32_t step = 1) {
    std::vector<int32_t> values;
    for (int32_t n = first; n <= last; n += step) values.push_back(n);
    return values;
  }

  std::string writePath() const { return pathState.writePath; }

  // The ways a save can fail: its folder blocked by a plain file, a file
  // name too long to create, a full disk (files may not grow past 1 KB).
  enum class Fault { FolderIsAFile, NameTooLong, DiskFull };
  static std::string tooLongStamp() { return std::string(300, 'x'); }

  // Runs `save` under `fault` for `folder` in the per-user folder; returns
  // its output lines after checking that a blocking file is untouched and
  // that the folder holds `filesLeft` files otherwise. The fixed date and
  // time are in force again afterwards.
  std::string saveUnder(Fault fault, const std::string& folder, void (*save)(), size_t filesLeft) {
    SCOPED_TRACE(testing::Message() << "fault " << static_cast<int>(fault));
    std::filesystem::remove_all(home / folder);
    if (fault == Fault::FolderIsAFile) home.write(folder, "a plain file");
    testTimestamp = fault == Fault::NameTooLong ? tooLongStamp() : timestamp;
    Logged lines;
    if (fault == Fault::DiskFull) {
      withFileSizeLimit(1024, [&] { lines = logged(save); });
    } else {
      lines = logged(save);
    }
    testTimestamp = timestamp;
    if (fault == Fault::FolderIsAFile) {
      EXPECT_EQ(home.read(folder), "a plain file");
    } else {
      auto files = std::filesystem::directory_iterator(home / folder);
      EXPECT_EQ(static_cast<size_t>(std::distance(begin(files), end(files))), filesLeft);
    }
    return lines.out;
  }

  // Saves once, then again on a full disk (files may not grow past 1 KB);
  // returns the second save's lines after checking that `folder` holds only
  // the first file, byte for byte as it was.
  std::string saveAgainOnFullDisk(const std::string& folder, void (*save)()) {
    std::filesystem::remove_all(home / folder);
    logged(save);
    const std::set<std::string> names = home.names(folder);
    EXPECT_EQ(names.size(), 1u);
    const std::string first = home.read(folder + "/" + *names.begin());
    Logged lines;
    withFileSizeLimit(1024, [&] { lines = logged(save); });
    EXPECT_EQ(home.names(folder), names);
    EXPECT_EQ(home.read(folder + "/" + *names.begin()), first);
    return lines.out;
  }

  // Runs `save` while another program makes a file at `taken` just before
  // the save puts its own in place; returns the lines after checking that
  // the other file stays as it was.
  static std::string saveWhileTaken(void (*save)(), const std::string& taken) {
    nameTakenMeanwhile = taken;
    fileWriteState.sync = takeTheNameOnFlush;
    Logged lines = logged(save);
    fileWriteState = FileWriteState{};
    std::ifstream in(taken, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "another program's");
    return lines.out;
  }

  TempFolder home{"lumo_recording"};
};

}  // namespace lumo::testing_support
