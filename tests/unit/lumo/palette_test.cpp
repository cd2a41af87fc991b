/*
 * Tests palette handling: the RGB helper keeping the low eight bits of each component, the
 * built-in sets replacing all sixteen entries, and loading GIMP palette files named relative to
 * the asset folder. The fixtures start from the pico8 set so that an untouched entry can be told
 * apart from one that was zeroed. File tests capture standard output to check the per-line report,
 * and they check that a failed load leaves the palette unchanged. The palette and the asset path
 * are shared state, so each fixture calls resetState on entry and on exit.
 */
#include <array>
#include <filesystem>
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "lumo/lumo.hpp"
#include "lumo/palette_state.hpp"
#include "lumo/reset_state.hpp"
#include "platform/paths_state.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/sized_text.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::TempFolder;
using lumo::testing_support::textOfSize;
using Palette = std::array<Color, paletteSize>;

// The trailing slash matters because file names are joined to the asset folder with no separator
// added.
const std::string fixtureFolder = LUMO_SOURCE_DIR "/tests/fixtures/gpl/";

// Returns a copy of the shared palette after loading pico8, which serves as the non-black baseline
// for the file tests.
Palette pico8() {
  loadPalettePico8();
  return paletteState.palette;
}

TEST(PaletteColors, RgbKeepsTheLowEightBitsOfEachComponent) {
  struct Case {
    int32_t r, g, b;
    Color expected;
  };
  // Worked wraps: 256 gives 0, -1 gives 255, 300 = 256 + 44 gives 44, -256 gives 0, 511 gives 255,
  // and INT32_MIN has a low byte of 0.
  const Case cases[] = {
      {0, 128, 255, {0, 128, 255}},
      {256, -1, 300, {0, 255, 44}},
      {-256, 511, INT32_MIN, {0, 255, 0}},
  };
  for (const Case& c : cases) EXPECT_EQ(RGB(c.r, c.g, c.b), c.expected) << c.r << " " << c.g << " " << c.b;
}

TEST(PaletteColors, BuiltInSetsRewriteEveryEntry) {
  resetState();
  // A value-initialised array, so every entry is {0, 0, 0}, which is what resetState is expected
  // to leave.
  const Palette black{};
  EXPECT_EQ(paletteState.palette, black);

  const Palette expectedPico8{{
      {0, 0, 0}, {29, 43, 83}, {126, 37, 83}, {0, 135, 81},
      {171, 82, 54}, {95, 87, 79}, {194, 195, 199}, {255, 241, 232},
      {255, 0, 77}, {255, 163, 0}, {255, 240, 36}, {0, 231, 86},
      {41, 173, 255}, {131, 118, 156}, {255, 119, 168}, {255, 204, 170},
  }};
  loadPalettePico8();
  EXPECT_EQ(paletteState.palette, expectedPico8);

  // No trace of the first set survives: entries 4 to 15 become black.
  Palette expectedCGA{};
  expectedCGA[1] = {85, 255, 255};
  expectedCGA[2] = {255, 85, 255};
  expectedCGA[3] = {255, 255, 255};
  loadPaletteCGA();
  EXPECT_EQ(paletteState.palette, expectedCGA);
  // The count stays at 16 even though only four entries are given colours.
  EXPECT_EQ(paletteState.paletteCount, 16);
}

class PaletteFile : public testing::Test {
 protected:
  void SetUp() override {
    resetState();
    setAssetPath(fixtureFolder);
    before = pico8();
  }
  void TearDown() override { resetState(); }

  // Loads the fixture and returns what it wrote to standard output.
  static std::string load(const std::string& name) {
    // If loading throws, the captured output is still read so that capturing ends before the
    // rethrow and the next call can capture again.
    testing::internal::CaptureStdout();
    try {
      loadPaletteFromGPL(name);
    } catch (...) {
      testing::internal::GetCapturedStdout();
      throw;
    }
    return testing::internal::GetCapturedStdout();
  }

  Palette before;
};

TEST_F(PaletteFile, FillsEntriesInFileOrderAndReportsEveryOtherLine) {
  struct Case {
    std::string file;
    std::string output;
    std::map<int, Color> written;  // every other entry keeps its colour
  };
  // The LF, CRLF and CR fixtures share one expectation, so all three endings must split lines the
  // same way; the report always ends lines with \r\n.
  const std::string endingsOutput = "matched 0:1,2,3\r\nnot matched: GIMP Palette\r\nmatched 1:4,5,6\r\n";
  const std::map<int, Color> endingsColors{{0, {1, 2, 3}}, {1, {4, 5, 6}}};
  const Case cases[] = {
      {"six_lines.gpl",
       "not matched: Name: x\r\nnot matched: Columns: 16\r\nmatched 0:0,0,0\r\nmatched 1:255,0,77\r\n",
       {{0, {0, 0, 0}}, {1, {255, 0, 77}}}},
      // A tab alone after a number does not separate; a space then a tab does.
      {"separators.gpl", "not matched: 255\t0\t77 tabs\r\nmatched 0:255,0,77\r\n", {{0, {255, 0, 77}}}},
      // A second header line after the first is an ordinary unmatched line.
      {"endings_lf.gpl", endingsOutput, endingsColors},
      {"endings_crlf.gpl", endingsOutput, endingsColors},
      {"endings_cr.gpl", endingsOutput, endingsColors},
      {"wrapping.gpl",
       "matched 0:300,-1,256\r\nmatched 1:7,10,0\r\nmatched 2:-2147483648,2147483647,0\r\n",
       {{0, {44, 255, 0}}, {1, {7, 10, 0}}, {2, {0, 255, 0}}}},
      // Nothing after the NUL is read, not even the rest of its line.
      {"nul_byte.gpl", "matched 0:1,2,3\r\nmatched 1:4,5,6\r\n", {{0, {1, 2, 3}}, {1, {4, 5, 6}}}},
      // A colour line before the header has no slot: reported, not stored.
      {"before_header.gpl", "not matched: 9 9 9 before\r\nmatched 0:1,2,3\r\n", {{0, {1, 2, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // Each case starts again from the baseline, because the previous case rewrote entries.
    paletteState.palette = before;
    EXPECT_EQ(load(c.file), c.output);
    Palette expected = before;
    // The expected palette is the baseline with only the listed entries overwritten.
    for (const auto& [index, color] : c.written) expected[index] = color;
    EXPECT_EQ(paletteState.palette, expected);
  }
}

TEST_F(PaletteFile, StopsAfterTheSixteenthColourLine) {
  std::string expectedOutput;
  Palette expected;
  // For i = 1 the line is "matched 0:1,101,201". The four lines after the sixteenth are neither
  // reported nor stored.
  for (int i = 1; i <= 16; ++i) {
    expectedOutput += "matched " + std::to_string(i - 1) + ":" + std::to_string(i) + "," +
                      std::to_string(i + 100) + "," + std::to_string(i + 200) + "\r\n";
    expected[i - 1] = RGB(i, i + 100, i + 200);
  }
  EXPECT_EQ(load("twenty_colours.gpl"), expectedOutput);
  EXPECT_EQ(paletteState.palette, expected);
}

TEST_F(PaletteFile, FailuresLeaveThePaletteAsItWas) {
  struct Case {
    std::string file;
    ErrorKind kind;
    std::string message;
  };
  const Case cases[] = {
      {"missing.gpl", ErrorKind::IO, "cannot open: " + fixtureFolder + "missing.gpl"},
      // The first line matched before the bad number; it is not kept either.
      {"huge_number.gpl", ErrorKind::Parse, "number too large for 32 bits in palette line: 4 5 99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    try {
      load(c.file);
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), c.kind);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
    // Comparing with the baseline after each failure shows that loading is all or nothing.
    EXPECT_EQ(paletteState.palette, before);
  }
}

// What loading a palette file wrote and the error it ended with ("" for
// none), for files made in a fresh asset folder.
class PaletteFileMade : public PaletteFile {
 protected:
  void SetUp() override {
    PaletteFile::SetUp();
    // Runs after the base SetUp, so the pico8 baseline is kept while files now come from the
    // temporary folder.
    setAssetPath(folder.path());
  }

  struct Outcome {
    std::string out;
    std::string error;  // "<kind>: <message>"
  };

  // Unlike load, this catches Error and turns it into "<kind>: <message>", so output and error can
  // be checked together; the captured output is read on both paths.
  static Outcome attempt(const std::string& name) {
    testing::internal::CaptureStdout();
    std::string error;
    try {
      loadPaletteFromGPL(name);
    } catch (const Error& e) {
      error = std::string(errorKindName(e.kind())) + ": " + e.what();
    }
    return {testing::internal::GetCapturedStdout(), error};
  }

  // A member, so it exists before SetUp reads its path.
  TempFolder folder{"lumo_palette"};
};

// A palette file of exactly `bytes`: the header and one colour.
std::string paletteOfSize(size_t bytes) { return textOfSize("GIMP Palette\n1 2 3 one\n", bytes); }

TEST_F(PaletteFileMade, OnlyARegularFileWithinTheCapIsRead) {
  LUMO_SKIP_WITHOUT(namedPipes, "a POSIX named pipe");
  NamedPipe pipe(folder / "pipe.gpl");
  std::filesystem::create_directory(folder / "folder.gpl");
  // One byte over the cap. The at_cap file further down, exactly at the cap, is accepted, so the
  // limit is inclusive.
  folder.write("past_cap.gpl", paletteOfSize(maxPaletteFileBytes + 1));
  const std::string path = folder.path() + "/";
  struct Case {
    const char* file;
    std::string error;
  };
  const Case refused[] = {
      {"past_cap.gpl", "IOError: palette file too large (over 1 MiB): " + path + "past_cap.gpl"},
      {"pipe.gpl", "IOError: cannot open: " + path + "pipe.gpl"},
      {"folder.gpl", "IOError: cannot open: " + path + "folder.gpl"},
  };
  for (const Case& c : refused) {
    SCOPED_TRACE(c.file);
    Outcome outcome = attempt(c.file);
    EXPECT_EQ(outcome.error, c.error);
    // Refused files print nothing, so the refusal happens before any line is read.
    EXPECT_EQ(outcome.out, "");
    EXPECT_EQ(paletteState.palette, before);
  }

  folder.write("at_cap.gpl", paletteOfSize(maxPaletteFileBytes));
  Outcome outcome = attempt("at_cap.gpl");
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.out, "matched 0:1,2,3\r\n");
  Palette expected = before;
  expected[0] = {1, 2, 3};
  EXPECT_EQ(paletteState.palette, expected);
}

// However many junk lines a file holds, the first hundred are reported and
// the rest counted in one line, also when a bad number ends the loading.
TEST_F(PaletteFileMade, ReportsAHundredUnmatchedLinesAndCountsTheRest) {
  struct Case {
    int junkLines;
    std::string last;     // the line after the junk
    std::string matched;  // its output line
    std::string summary;
    std::string error;
  };
  const Case cases[] = {
      {100, "1 2 3", "matched 0:1,2,3\r\n", "", ""},
      {101, "1 2 3", "matched 0:1,2,3\r\n", "1 more lines not matched\r\n", ""},
      {5000, "1 2 3", "matched 0:1,2,3\r\n", "4900 more lines not matched\r\n", ""},
      {150, "1 2 99999999999", "", "50 more lines not matched\r\n",
       "ParseError: number too large for 32 bits in palette line: 1 2 99999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.junkLines);
    std::string text = "GIMP Palette\n";
    std::string reported;
    for (int i = 0; i < c.junkLines; ++i) {
      text += "junk " + std::to_string(i) + "\n";
      // Only the first maxUnmatchedPaletteLines lines are echoed; with 5000 junk lines, 100 are
      // printed and 4900 are counted in the summary.
      if (i < maxUnmatchedPaletteLines) reported += "not matched: junk " + std::to_string(i) + "\r\n";
    }
    folder.write("junk.gpl", text + c.last + "\n");
    paletteState.palette = before;

    Outcome outcome = attempt("junk.gpl");

    // The order is the echoed junk, then the final line's match, then the summary; the summary
    // still appears when a bad number ends the load.
    EXPECT_EQ(outcome.out, reported + c.matched + c.summary);
    EXPECT_EQ(outcome.error, c.error);
    Palette expected = before;
    // When an error ends the load, entry 0 keeps its baseline colour.
    if (c.error.empty()) expected[0] = {1, 2, 3};
    EXPECT_EQ(paletteState.palette, expected);
  }
}

TEST_F(PaletteFile, NameIsJoinedToTheAssetFolderWithoutSeparator) {
  // "six_" plus "lines.gpl" gives the six_lines.gpl fixture, which shows that the name is appended
  // directly to the asset path.
  pathState.assetPath = fixtureFolder + "six_";
  load("lines.gpl");
  EXPECT_EQ(paletteState.palette[1], (Color{255, 0, 77}));
}

}  // namespace
