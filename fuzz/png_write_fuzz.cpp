// Screenshots: any frame of any size up to 300 × 300, under any palette and
// display map, is saved as a PNG that decodes to exactly the frame's colours.
#include <stb_image.h>

#include <memory>
#include <vector>

#include "fuzz_support.hpp"
#include "support/files.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/palette_state.hpp"
#include "platform/recording_state.hpp"

namespace {

// The one screenshot the run saved, as its path.
std::string savedScreenshot(const std::string& folder) {
  std::string found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    fuzz::require(found.empty(), "one screenshot per save");
    found = entry.path().string();
  }
  fuzz::require(!found.empty(), "a screenshot was saved");
  return found;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::silenceLog();
  fuzz::Bytes in(data, size);
  const int32_t w = 1 + in.u16() % 300;
  const int32_t h = 1 + in.u16() % 300;
  for (lumo::Color& c : lumo::paletteState.palette) c = lumo::RGB(in.byte(), in.byte(), in.byte());
  for (int32_t& entry : lumo::drawState.displayMap) entry = in.byte() % lumo::paletteSize;
  lumo::Surface frame = lumo::newSurface(w, h);
  std::string_view pixels = in.rest();
  for (size_t i = 0; i < frame.data.size() && !pixels.empty(); ++i) {
    frame.data[i] = static_cast<uint8_t>(pixels[i % pixels.size()]);
  }

  const std::string writeFolder = fuzz::assetFolder() + "home/";
  const std::string screenshots = writeFolder + "screenshots";
  std::filesystem::remove_all(screenshots);
  lumo::setWritePath(writeFolder);
  lumo::RecordingState& rs = lumo::recordingState;
  rs.recordFrames = lumo::newRingBuffer<lumo::Surface>(1);
  lumo::add(rs.recordFrames, frame);
  // The disk flush proves nothing here and would cost most of the run.
  lumo::fileWriteState.sync = [](int) { return 0; };
  lumo::saveScreenshot();

  std::vector<uint8_t> expected(static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
  lumo::convertToRGBA(frame, expected.data(), w * 4, w, h);
  int dw = 0, dh = 0, channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> decoded(
      stbi_load(savedScreenshot(screenshots).c_str(), &dw, &dh, &channels, 4), &stbi_image_free);
  fuzz::require(decoded != nullptr, "a screenshot decodes");
  fuzz::require(dw == w && dh == h, "a screenshot has the frame's size");
  fuzz::require(std::equal(expected.begin(), expected.end(), decoded.get()), "a screenshot holds the frame's colours");
  return 0;
}
