// Saving the newest captured frame as a PNG file at the screen's own size.
#include <stb_image_write.h>

#include <cstdio>
#include <vector>

#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "platform/recording_state.hpp"
#include "support/checked.hpp"

namespace lumo {

namespace {

struct PngOutput {
  std::FILE* file = nullptr;
  bool failed = false;
};

void writePngBytes(void* context, void* data, int size) {
  auto* out = static_cast<PngOutput*>(context);
  if (std::fwrite(data, 1, static_cast<size_t>(size), out->file) != static_cast<size_t>(size)) out->failed = true;
}

// Writes RGBA pixels as a new PNG file; never replaces an existing file.
// Returns false when the file cannot be created or written completely.
bool writePng(const std::string& path, int32_t w, int32_t h, const std::vector<uint8_t>& rgba) {
  PngOutput out;
  out.file = std::fopen(path.c_str(), "wbx");
  if (!out.file) return false;
  bool encoded = stbi_write_png_to_func(writePngBytes, &out, w, h, 4, rgba.data(), w * 4) != 0;
  bool closed = std::fclose(out.file) == 0;
  return encoded && closed && !out.failed;
}

}  // namespace

void saveScreenshot() {
  const RecordingState& rs = recordingState;
  if (rs.recordFrames.size == 0) {
    output("no frame to save yet");
    return;
  }
  const std::string folder = pathState.writePath + "/screenshots";
  if (!createFolders(folder)) {
    output("unable to create screenshot output directory");
    return;
  }
  const Surface& frame = rs.recordFrames.at(rs.recordFrames.size - 1);
  std::vector<uint8_t> rgba(static_cast<size_t>(checkedMul(checkedArea(frame.w, frame.h), 4)));
  convertToRGBA(frame, rgba.data(), frame.w * 4, frame.w, frame.h);
  const std::string path = unusedPath(folder + "/screenshot-" + rs.timestamp(), ".png");
  if (writePng(path, frame.w, frame.h, rgba)) {
    output("saved screenshot to: ", path);
    handOverSavedFile(path);
  } else {
    output("unable to write screenshot: ", path);
  }
}

}  // namespace lumo
