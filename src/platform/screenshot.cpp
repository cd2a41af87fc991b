// Saving the newest captured frame as a PNG file at the screen's own size.
#include <stb_image_write.h>

#include <vector>

#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "platform/recording_state.hpp"
#include "support/checked.hpp"

namespace lumo {

namespace {

void writePngBytes(void* context, void* data, int size) {
  static_cast<FileWriter*>(context)->write(data, static_cast<size_t>(size));
}

// Writes RGBA pixels as a PNG through `out`; false, with no file left, when
// it cannot be written whole.
bool writePng(FileWriter& out, int32_t w, int32_t h, const std::vector<uint8_t>& rgba) {
  // stb builds the PNG in memory and hands it over in one piece.
  bool encoded = stbi_write_png_to_func(writePngBytes, &out, w, h, 4, rgba.data(), w * 4) != 0;
  return encoded && out.commit() == SaveResult::Saved;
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
  // A new name beside the earlier screenshots, never one of theirs.
  FileWriter out = FileWriter::newFile(folder + "/screenshot-" + rs.timestamp(), ".png");
  if (writePng(out, frame.w, frame.h, rgba)) {
    output("saved screenshot to: ", out.path());
    handOverSavedFile(out.path());
  } else {
    output("unable to write screenshot: ", out.path());
  }
}

}  // namespace lumo
