// Saving the captured frames as a looping animated GIF, magnified two times.
#include <algorithm>
#include <array>
#include <cstring>

#include "gif/gif_encoder.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/palette_state.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "platform/recording_state.hpp"

namespace lumo {

namespace {

// The palette in force now colours every frame, whenever it was captured.
std::array<uint8_t, 3 * paletteSize> paletteBytes() {
  std::array<uint8_t, 3 * paletteSize> bytes{};
  for (size_t i = 0; i < paletteSize; ++i) {
    const Color& c = paletteState.palette[i];
    bytes[3 * i] = c.r;
    bytes[3 * i + 1] = c.g;
    bytes[3 * i + 2] = c.b;
  }
  return bytes;
}

// Twice the screen's side; a GIF side is 16 bits, so a screen wider than
// half of that is cut at the largest canvas.
uint16_t canvasSide(int32_t screenSide) {
  return static_cast<uint16_t>(std::clamp<int64_t>(int64_t{screenSide} * 2, 0, UINT16_MAX));
}

// Writes `frame` into the w × h canvas with every pixel repeated two times
// across and down; the indices go in unchanged.
void magnify(const Surface& frame, uint8_t* canvas, int32_t w, int32_t h) {
  if (frame.w * int64_t{2} < w || frame.h * int64_t{2} < h) {
    throwAssertion("frame.w * 2 >= width and frame.h * 2 >= height");
  }
  for (int32_t y = 0; y < h; ++y) {
    uint8_t* row = canvas + static_cast<size_t>(y) * w;
    if (y % 2 != 0) {
      std::memcpy(row, row - w, static_cast<size_t>(w));  // the row above shows the same source row
      continue;
    }
    const uint8_t* source = frame.data.data() + static_cast<size_t>(y / 2) * frame.w;
    int32_t x = 0;
    for (; x + 1 < w; x += 2) {
      const uint16_t pair = static_cast<uint16_t>(source[x / 2] * 0x0101u);  // the byte twice
      std::memcpy(row + x, &pair, 2);
    }
    if (x < w) row[x] = source[x / 2];
  }
}

}  // namespace

namespace {

// An encoder writing into `file` at twice the screen's size; null when the
// file is not open or the encoder cannot start.
gif::GifEncoderPtr startGif(FileWriter& file) {
  if (!file.opened()) return nullptr;
  const auto palette = paletteBytes();
  auto toFile = [&file](const uint8_t* bytes, size_t count) { return file.write(bytes, count); };
  return gif::createGifToSink(toFile, canvasSide(drawState.screenWidth), canvasSide(drawState.screenHeight),
                              palette.data(), 4, 0);
}

// Adds every captured frame, oldest first, and closes the GIF; false when a
// write failed.
bool encodeFrames(gif::GifEncoderPtr encoder) {
  const RecordingState& rs = recordingState;
  const uint16_t delay = rs.fullSpeedGif ? 2 : 3;
  for (int32_t i = 0; i < rs.recordFrames.size; ++i) {
    magnify(rs.recordFrames.at(i), encoder->currentFrame, encoder->width, encoder->height);
    gif::addGifFrame(*encoder, delay);
  }
  return gif::closeGif(std::move(encoder));
}

}  // namespace

void saveRecording() {
  output("saveRecording");
  const RecordingState& rs = recordingState;
  // A GIF without an image is one that common viewers refuse.
  if (rs.recordFrames.size == 0) {
    output("no frame to save yet");
    return;
  }
  const std::string folder = pathState.writePath + "/video";
  if (!createFolders(folder)) {
    output("unable to create video output directory");
    return;
  }
  // A new name beside the earlier recordings, never one of theirs; the bytes
  // go to the file as the encoder makes them.
  FileWriter file = FileWriter::newFile(folder + "/video-" + rs.timestamp(), ".gif");
  gif::GifEncoderPtr encoder = startGif(file);
  if (!encoder) {
    output("unable to create gif");
    return;
  }
  output("created gif");
  const bool encoded = encodeFrames(std::move(encoder));
  if (encoded && file.commit() == SaveResult::Saved) {
    handOverSavedFile(file.path());
  } else {
    output("unable to write gif: ", file.path());
  }
}

void saveRecordingAs(const std::string& path) {
  if (recordingState.recordFrames.size == 0) {
    output("no frame to save yet");
    return;
  }
  FileWriter file = FileWriter::replacing(path);
  gif::GifEncoderPtr encoder = startGif(file);
  if (encoder && encodeFrames(std::move(encoder)) && file.commit() == SaveResult::Saved) {
    output("saved recording to: ", path);
  } else {
    output("unable to write gif: ", path);
  }
}

}  // namespace lumo
