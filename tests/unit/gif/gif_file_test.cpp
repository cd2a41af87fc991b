// The encoder writing to a file or a sink: the same bytes as in memory, no
// file when it cannot be created, and a failed write reported by closeGif.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "gif_test_support.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace gif;
using namespace gif::testing_support;
using lumo::testing_support::TempFolder;
using Bytes = std::vector<uint8_t>;

// Noise at depth 8 compresses badly, so three frames outgrow the writer's
// buffer several times over.
std::vector<Frame> largeFrames() {
  Pixels random(11);
  std::vector<Frame> frames;
  for (int i = 0; i < 3; ++i) frames.push_back({random.noise(256 * 256), 4});
  return frames;
}

void addFrames(GifEncoder& encoder, const std::vector<Frame>& frames) {
  for (const Frame& frame : frames) {
    std::copy(frame.pixels.begin(), frame.pixels.end(), encoder.currentFrame);
    addGifFrame(encoder, frame.delay);
  }
}

TEST(GifFile, HoldsTheBytesWrittenToMemory) {
  TempFolder folder("gif_file");
  const std::vector<Frame> frames = largeFrames();
  const Bytes palette = testPalette(8);
  const std::string path = folder / "out.gif";
  folder.write("out.gif", "an older file, truncated");

  GifEncoderPtr encoder = createGif(path, 256, 256, palette.data(), 8, 0);
  ASSERT_TRUE(encoder);
  addFrames(*encoder, frames);
  ASSERT_TRUE(closeGif(std::move(encoder)));

  const std::string content = folder.read("out.gif");
  const Bytes expected = encodeInMemory(256, 256, 8, 0, frames);
  ASSERT_GT(expected.size(), 3u * 64 * 1024);
  EXPECT_EQ(Bytes(content.begin(), content.end()), expected);
}

TEST(GifFile, NoEncoderAndNoFileWhenItCannotBeCreated) {
  TempFolder folder("gif_file");
  const Bytes palette = testPalette(4);
  EXPECT_FALSE(createGif(folder / "missing/out.gif", 8, 8, palette.data(), 4, 0));
  EXPECT_FALSE(std::filesystem::exists(folder / "missing"));
}

TEST(GifFile, RefusesAnEmptyCanvasAndDepthsOutsideOneToEight) {
  TempFolder folder("gif_file");
  const Bytes palette = testPalette(8);
  struct Shape {
    uint16_t width, height;
    int32_t depth;
  };
  for (const Shape& shape : {Shape{0, 8, 4}, Shape{8, 0, 4}, Shape{8, 8, 0}, Shape{8, 8, 9}, Shape{8, 8, -1}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height) + " depth " +
                 std::to_string(shape.depth));
    EXPECT_FALSE(createGif(folder / "out.gif", shape.width, shape.height, palette.data(), shape.depth, 0));
    EXPECT_FALSE(std::filesystem::exists(folder / "out.gif"));
    Bytes memory;
    EXPECT_FALSE(createGifInMemory(memory, shape.width, shape.height, palette.data(), shape.depth, 0));
    EXPECT_TRUE(memory.empty());
  }
}

// /dev/full accepts the open and refuses every write.
TEST(GifFile, CloseReportsAFailedWrite) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const Bytes palette = testPalette(8);
  for (size_t frames : {size_t{0}, size_t{3}}) {
    SCOPED_TRACE(frames);
    GifEncoderPtr encoder = createGif("/dev/full", 256, 256, palette.data(), 8, 0);
    ASSERT_TRUE(encoder);
    std::vector<Frame> all = largeFrames();
    all.resize(frames);
    addFrames(*encoder, all);
    EXPECT_FALSE(closeGif(std::move(encoder)));
  }
}

TEST(GifFile, CloseOfNoEncoderFails) { EXPECT_FALSE(closeGif(nullptr)); }

// A sink gets the file as it is made, in pieces of at most the writer's
// 64 KiB, so a long recording is never held whole in memory on its way to
// the disk.
TEST(GifFile, ASinkGetsTheBytesInPiecesAsTheyAreMade) {
  const std::vector<Frame> frames = largeFrames();
  const Bytes palette = testPalette(8);
  std::vector<size_t> pieces;
  Bytes received;
  auto sink = [&](const uint8_t* bytes, size_t count) {
    pieces.push_back(count);
    received.insert(received.end(), bytes, bytes + count);
    return true;
  };
  GifEncoderPtr encoder = createGifToSink(sink, 256, 256, palette.data(), 8, 0);
  ASSERT_TRUE(encoder);
  addFrames(*encoder, frames);
  const size_t beforeClose = received.size();
  ASSERT_TRUE(closeGif(std::move(encoder)));

  const Bytes expected = encodeInMemory(256, 256, 8, 0, frames);
  EXPECT_EQ(received, expected);
  EXPECT_GE(beforeClose + 64 * 1024, expected.size());
  EXPECT_GE(pieces.size(), 4u);
  for (size_t piece : pieces) EXPECT_LE(piece, 64u * 1024);
}

// After a piece is refused the rest would only make a torn file.
TEST(GifFile, ASinkThatRefusesAPieceGetsNoMoreAndCloseReportsIt) {
  const Bytes palette = testPalette(8);
  int calls = 0;
  GifEncoderPtr encoder =
      createGifToSink([&](const uint8_t*, size_t) { return ++calls < 2; }, 256, 256, palette.data(), 8, 0);
  ASSERT_TRUE(encoder);
  addFrames(*encoder, largeFrames());
  EXPECT_FALSE(closeGif(std::move(encoder)));
  EXPECT_EQ(calls, 2);
}

}  // namespace
