// Saving the newest captured frame as a PNG file at the screen's own size.
#include <vector>

#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "platform/png_writing.hpp"
#include "platform/recording_state.hpp"
#include "support/checked.hpp"

namespace lumo {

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
