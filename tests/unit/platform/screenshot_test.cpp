// Screenshots: the newest captured frame as a PNG at the screen's size in
// the displayed colours, a new name for each, and a line for every failure.
#include <stb_image.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <set>

#include "unit/support/system_features.hpp"
#include "unit/platform/recording_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;
namespace fs = std::filesystem;

struct Png {
  int w = 0, h = 0;
  std::vector<Color> pixels;
};

Png decodePng(const std::string& path) {
  Png png;
  int channels = 0;
  std::unique_ptr<stbi_uc, decltype(&stbi_image_free)> rgba(stbi_load(path.c_str(), &png.w, &png.h, &channels, 4),
                                                            &stbi_image_free);
  if (!rgba) {
    ADD_FAILURE() << "cannot decode " << path;
    return png;
  }
  EXPECT_EQ(channels, 4);
  for (int i = 0; i < png.w * png.h; ++i) {
    const stbi_uc* p = rgba.get() + 4 * i;
    EXPECT_EQ(p[3], 255) << "pixel " << i;
    png.pixels.push_back({p[0], p[1], p[2]});
  }
  return png;
}

class Screenshot : public RecordingTest {
 protected:
  std::string shotPath(const std::string& suffix = "") const {
    return writePath() + "/screenshots/screenshot-" + timestamp + suffix + ".png";
  }
};

TEST_F(Screenshot, SavesTheNewestCapturedFrameInTheDisplayedColours) {
  captureRange(1, 2);
  // Bytes above 15 (the stamp and these) show palette entry 0; a display
  // map entry changes the colour of its index.
  Surface& screen = drawState.screen;
  screen.data[2] = 16;
  screen.data[3] = 200;
  screen.data[4] = 5;
  drawState.displayMap[5] = 9;
  captureFrame();
  const std::vector<uint8_t> saved = screen.data;
  drawFrame(99);  // drawn after the capture: not in the screenshot

  Logged lines = logged(saveScreenshot);
  EXPECT_EQ(lines.out, "saved screenshot to: " + shotPath() + "\r\n");
  EXPECT_EQ(lines.err, "");

  Png png = decodePng(shotPath());
  ASSERT_EQ(png.w, 128);
  ASSERT_EQ(png.h, 128);
  const auto& palette = paletteState.palette;
  for (size_t i = 0; i < saved.size(); ++i) {
    const Color wanted = saved[i] < 16 ? palette[drawState.displayMap[saved[i]]] : palette[0];
    ASSERT_EQ(png.pixels[i], wanted) << "pixel " << i << " of index " << int(saved[i]);
  }
  EXPECT_EQ(png.pixels[3], palette[0]);  // 200, not its low bits' 8
  EXPECT_EQ(png.pixels[4], palette[9]);
}

TEST_F(Screenshot, ScreenshotsInTheSameSecondGetNumberedNames) {
  capture(1);
  std::string expected;
  for (const char* suffix : {"", "-2", "-3"}) expected += "saved screenshot to: " + shotPath(suffix) + "\r\n";
  Logged lines = logged([] {
    saveScreenshot();
    saveScreenshot();
    saveScreenshot();
  });
  EXPECT_EQ(lines.out, expected);
  const std::string first = home.read("screenshots/screenshot-" + std::string(timestamp) + ".png");
  EXPECT_GT(first.size(), 0u);
  for (const char* suffix : {"-2", "-3"}) {
    EXPECT_EQ(home.read("screenshots/screenshot-" + std::string(timestamp) + suffix + ".png"), first) << suffix;
  }
}

TEST_F(Screenshot, WithNoFrameCapturedOnlyALineIsWritten) {
  for (bool capturedBefore : {false, true}) {
    SCOPED_TRACE(capturedBefore ? "ring remade after a capture" : "nothing captured");
    if (capturedBefore) capture(1);
    createRecordBuffer();
    EXPECT_EQ(logged(saveScreenshot).out, "no frame to save yet\r\n");
    EXPECT_FALSE(fs::exists(home / "screenshots"));
  }
}

TEST_F(Screenshot, AFolderOrFileThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  LUMO_SKIP_WITHOUT(fileSizeLimit, "ulimit (a file size limit) for the full disk");
  drawNoise(1);  // several kilobytes of PNG
  captureFrame();
  EXPECT_EQ(saveUnder(Fault::FolderIsAFile, "screenshots", saveScreenshot, 0),
            "unable to create screenshot output directory\r\n");
  EXPECT_EQ(saveUnder(Fault::NameTooLong, "screenshots", saveScreenshot, 0),
            "unable to write screenshot: " + writePath() + "/screenshots/screenshot-" + tooLongStamp() + ".png\r\n");
  // No incomplete file is left under the name in the line, nor a temporary one.
  EXPECT_EQ(saveUnder(Fault::DiskFull, "screenshots", saveScreenshot, 0),
            "unable to write screenshot: " + shotPath() + "\r\n");
  // Once the disk has room again the next screenshot is saved.
  EXPECT_EQ(logged(saveScreenshot).out, "saved screenshot to: " + shotPath() + "\r\n");
  EXPECT_EQ(decodePng(shotPath()).w, 128);
  // A failure leaves the screenshots saved before as they were.
  EXPECT_EQ(saveAgainOnFullDisk("screenshots", saveScreenshot),
            "unable to write screenshot: " + shotPath("-2") + "\r\n");
}

// Another program makes a file at the chosen name while the screenshot is
// written: that file stays, and the screenshot takes the next name.
TEST_F(Screenshot, AFileMadeAtItsNameMeanwhileIsNotReplaced) {
  capture(7);
  EXPECT_EQ(saveWhileTaken(saveScreenshot, shotPath()), "saved screenshot to: " + shotPath("-2") + "\r\n");
  EXPECT_EQ(decodePng(shotPath("-2")).w, 128);
  EXPECT_EQ(home.names("screenshots"),
            (std::set<std::string>{"screenshot-" + std::string(timestamp) + ".png",
                                   "screenshot-" + std::string(timestamp) + "-2.png"}));
}

}  // namespace
