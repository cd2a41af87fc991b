// Recordings, decoded with giflib: every captured frame, oldest first,
// magnified two times in the palette in force at saving, with its delay and
// the loop extension; a new name for each; a line for every failure; and
// the function keys that save and restart.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "platform/events.hpp"
#include "unit/support/system_features.hpp"
#include "unit/gif/gif_test_support.hpp"
#include "unit/platform/recording_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;
namespace fs = std::filesystem;

struct DecodedGif {
  int width = 0, height = 0;
  std::vector<Color> palette;  // the global colour table
  int loopCount = -1;          // -1: no loop extension
  std::vector<int> delays;     // per image; -1 without a graphic control extension
  std::vector<std::vector<uint8_t>> frames;  // the canvas after each image
};

// The file decoded by giflib (the encoder tests' decoder), every image
// drawn over the canvas left by the ones before it, as a viewer shows them.
DecodedGif decodeGif(const std::string& path) {
  DecodedGif result;
  std::ifstream in(path, std::ios::binary);
  const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  gif::testing_support::DecodedGif gif;
  try {
    gif = gif::testing_support::decodeGif(bytes);
  } catch (const std::exception& e) {
    ADD_FAILURE() << "cannot decode " << path << ": " << e.what();
    return result;
  }
  result.width = gif.width;
  result.height = gif.height;
  for (size_t i = 0; i + 2 < gif.palette.size(); i += 3) {
    result.palette.push_back({gif.palette[i], gif.palette[i + 1], gif.palette[i + 2]});
  }
  result.loopCount = gif.loopCount;
  for (const auto& image : gif.images) {
    EXPECT_TRUE(image.left + image.width <= gif.width && image.top + image.height <= gif.height);
    result.delays.push_back(image.delay);
  }
  result.frames = gif.canvases();
  return result;
}

// A captured frame as the GIF should show it: each pixel two by two, its
// index reduced to the low 4 bits the 16-colour table can name.
std::vector<uint8_t> magnified(const Surface& frame) {
  std::vector<uint8_t> pixels;
  for (int32_t y = 0; y < frame.h * 2; ++y) {
    for (int32_t x = 0; x < frame.w * 2; ++x) pixels.push_back(frame.data[(y / 2) * frame.w + x / 2] & 15);
  }
  return pixels;
}

class GifRecording : public RecordingTest {
 protected:
  std::string videoPath(const std::string& suffix = "") const {
    return writePath() + "/video/video-" + timestamp + suffix + ".gif";
  }

  // A still table where only a pointer moves, as in play: every third
  // frame nothing changes at all.
  static void capturePlay(int32_t first, int32_t last) {
    drawFrame(0);
    for (int32_t n = first; n <= last; ++n) {
      if (n % 3 != 0) {
        Surface& s = drawState.screen;
        for (int32_t k = 0; k < 9; ++k) {
          s.data[static_cast<size_t>((n * 3 + k / 3) % 128) * 128 + (n * 5 + k % 3) % 128] = static_cast<uint8_t>(n);
        }
      }
      loopState.frame = n;
      captureFrame();
    }
  }

  static std::vector<Color> distinctPalette() {
    std::vector<Color> colours;
    for (int i = 0; i < paletteSize; ++i) {
      colours.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 7)});
    }
    return colours;
  }
};

TEST_F(GifRecording, HoldsTheRingsFramesMagnifiedInThePaletteOfTheSavingTime) {
  struct Case {
    bool fullSpeed;
    int32_t lastFrame;
    int frames;
    int delay;
  };
  // One second of ring: 60 frames at full speed, 30 even ones at half speed;
  // both rings have wrapped.
  for (const Case& c : {Case{true, 100, 60, 2}, Case{false, 100, 30, 3}}) {
    SCOPED_TRACE(c.fullSpeed ? "full speed" : "half speed");
    fs::remove_all(home / "video");
    setFullSpeedGif(c.fullSpeed);
    setRecordSeconds(1);
    loadPalettePico8();
    capturePlay(1, c.lastFrame);
    const std::vector<Color> colours = distinctPalette();
    std::copy(colours.begin(), colours.end(), paletteState.palette.begin());

    Logged lines = logged(saveRecording);
    EXPECT_EQ(lines.out, "saveRecording\r\ncreated gif\r\n");
    DecodedGif gif = decodeGif(videoPath());
    EXPECT_EQ(gif.width, 256);
    EXPECT_EQ(gif.height, 256);
    EXPECT_EQ(gif.palette, colours);
    EXPECT_EQ(gif.loopCount, 0);
    EXPECT_EQ(gif.delays, std::vector<int>(static_cast<size_t>(c.frames), c.delay));
    ASSERT_EQ(gif.frames.size(), static_cast<size_t>(c.frames));
    const RingBuffer<Surface>& ring = recordingState.recordFrames;
    for (int32_t i = 0; i < ring.size; ++i) {
      ASSERT_EQ(gif.frames[static_cast<size_t>(i)], magnified(ring.at(i))) << "frame " << i;
    }
    // The ring stays: saving again writes the same frames to a new file.
    EXPECT_EQ(ring.size, c.frames);
  }
}

// A GIF without an image is one that decoders refuse (giflib: "No Image
// Descriptor detected"), so none is written.
TEST_F(GifRecording, WithNoFrameCapturedOnlyLinesAreWritten) {
  for (bool capturedBefore : {false, true}) {
    SCOPED_TRACE(capturedBefore ? "ring remade after a capture" : "nothing captured");
    if (capturedBefore) capturePlay(1, 3);
    createRecordBuffer();
    EXPECT_EQ(logged(saveRecording).out, "saveRecording\r\nno frame to save yet\r\n");
    EXPECT_FALSE(fs::exists(home / "video"));
  }
}

TEST_F(GifRecording, RecordingsInTheSameSecondGetNumberedNames) {
  capturePlay(1, 4);
  for (const char* suffix : {"", "-2", "-3"}) {
    EXPECT_EQ(logged(saveRecording).out, "saveRecording\r\ncreated gif\r\n");
    EXPECT_EQ(decodeGif(videoPath(suffix)).frames.size(), 4u) << suffix;
  }
}

TEST_F(GifRecording, AFolderOrFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  LUMO_SKIP_WITHOUT(fileSizeLimit, "ulimit (a file size limit) for the full disk");
  for (uint32_t seed : {1u, 2u, 3u}) {  // noise: far more than a full disk's 1 KB
    drawNoise(seed);
    captureFrame();
  }
  EXPECT_EQ(saveUnder(Fault::FolderIsAFile, "video", saveRecording, 0),
            "saveRecording\r\nunable to create video output directory\r\n");
  EXPECT_EQ(saveUnder(Fault::NameTooLong, "video", saveRecording, 0), "saveRecording\r\nunable to create gif\r\n");
  // No incomplete file is left under the name in the line, nor a temporary one.
  EXPECT_EQ(saveUnder(Fault::DiskFull, "video", saveRecording, 0),
            "saveRecording\r\ncreated gif\r\nunable to write gif: " + videoPath() + "\r\n");
  // With room on the disk again, the frames are all there in a new file.
  EXPECT_EQ(logged(saveRecording).out, "saveRecording\r\ncreated gif\r\n");
  EXPECT_EQ(decodeGif(videoPath()).frames.size(), 3u);
  // A failure leaves the recordings saved before as they were.
  EXPECT_EQ(saveAgainOnFullDisk("video", saveRecording),
            "saveRecording\r\ncreated gif\r\nunable to write gif: " + videoPath("-2") + "\r\n");
}

// Another program makes a file at the chosen name while the recording is
// written: that file stays, and the recording takes the next name.
TEST_F(GifRecording, AFileMadeAtItsNameMeanwhileIsNotReplaced) {
  capturePlay(1, 4);
  EXPECT_EQ(saveWhileTaken(saveRecording, videoPath()), "saveRecording\r\ncreated gif\r\n");
  EXPECT_EQ(decodeGif(videoPath("-2")).frames.size(), 4u);
  EXPECT_EQ(home.names("video"), (std::set<std::string>{"video-" + std::string(timestamp) + ".gif",
                                                         "video-" + std::string(timestamp) + "-2.gif"}));
}

TEST_F(GifRecording, F10SavesAScreenshotF9ARecordingAndF8RestartsIt) {
  auto key = [](SDL_Keycode sym, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    return logged([&] { appHandleEvent(e); }).out;
  };
  capturePlay(1, 5);
  EXPECT_EQ(key(SDLK_F10, true), "saved screenshot to: " + writePath() + "/screenshots/screenshot-" + timestamp +
                                     ".png\r\n");
  EXPECT_EQ(key(SDLK_F9, true), "saveRecording\r\ncreated gif\r\n");
  EXPECT_EQ(decodeGif(videoPath()).frames.size(), 5u);
  for (SDL_Keycode sym : {SDLK_F8, SDLK_F9, SDLK_F10}) EXPECT_EQ(key(sym, false), "") << SDL_GetKeyName(sym);
  EXPECT_EQ(recordingState.recordFrames.size, 5);
  EXPECT_EQ(key(SDLK_F8, true), "");
  EXPECT_EQ(recordingState.recordFrames.size, 0);
  EXPECT_EQ(recordingState.recordFrames.length, 1800);
}

}  // namespace
