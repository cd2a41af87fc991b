// The two log-line writers and how they write floats.
#include "lumo/log.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "unit/support/log_capture.hpp"
#include "unit/support/test_system.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::Logged;
using lumo::testing_support::logged;

// debug puts ", " between its pieces and ends the line with CR LF on standard error. The
// expectations show a bool written as true, a null const char* as nil, a double as formatFloat
// writes it, and no pieces as an empty line.
TEST(LogLines, DebugJoinsItsPiecesOnStandardError) {
  Logged lines = logged([] {
    debug("display", 512, 512);
    debug("add padding", 1000, 520, 240, 0);
    debug(-14, -14);
    debug();
    debug("flag", true, 'c', 4.0625, static_cast<const char*>(nullptr), std::string("s"));
  });
  EXPECT_EQ(lines.err,
            "display, 512, 512\r\n"
            "add padding, 1000, 520, 240, 0\r\n"
            "-14, -14\r\n"
            "\r\n"
            "flag, true, c, 4.0625, nil, s\r\n");
  EXPECT_EQ(lines.out, "");
}

// While a sink is set, each line goes to it whole, CR LF included, tagged with the stream it would
// have gone to; setLogSink(nullptr) sends lines to stdout and stderr again.
TEST(LogLines, AReplacedSinkReceivesEveryLineInOrderAndTheDefaultComesBack) {
  std::vector<std::pair<LogStream, std::string>> received;
  setLogSink([&](LogStream stream, std::string_view line) { received.emplace_back(stream, std::string(line)); });
  Logged lines = logged([] {
    output("saved map: ", "a.map");
    debug("display", 512, 512);
    output("");
  });
  // Put back before any check, so the restored-logging part below and later tests write to the
  // real streams.
  setLogSink(nullptr);
  EXPECT_EQ(lines.out, "") << "nothing reaches the streams while a sink is set";
  EXPECT_EQ(lines.err, "");
  using Line = std::pair<LogStream, std::string>;
  EXPECT_EQ(received, (std::vector<Line>{{LogStream::Output, "saved map: a.map\r\n"},
                                         {LogStream::Debug, "display, 512, 512\r\n"},
                                         {LogStream::Output, "\r\n"}}));
  Logged restored = logged([] {
    output("back");
    debug("again");
  });
  EXPECT_EQ(restored.out, "back\r\n");
  EXPECT_EQ(restored.err, "again\r\n");
}

// Unlike debug, output puts nothing between its pieces, so ',' and false come out as ",false"; the
// double 4.0 comes out as "4.0".
TEST(LogLines, OutputConcatenatesItsPiecesOnStandardOutput) {
  Logged lines = logged([] {
    output("resize event: scale: ", 4.0, ": ", 512, " x ", 512, " ( ", 128, " x ", 128, " )");
    output("added game controller: ", -1, ": ", "Keyboard", ": ", "KEYBOARD");
    output();
    output("a, b", ',', false);
  });
  EXPECT_EQ(lines.out,
            "resize event: scale: 4.0: 512 x 512 ( 128 x 128 )\r\n"
            "added game controller: -1: Keyboard: KEYBOARD\r\n"
            "\r\n"
            "a, b,false\r\n");
  EXPECT_EQ(lines.err, "");
}

TEST(LogLines, OutputLeavesNothingWaitingInTheStreamBuffer) {
  // Even on a fully buffered stdout (a pipe), each line is out once written,
  // so a program stopped by a signal has shown all its lines.
  static char buffer[BUFSIZ];
  // Capture starts before the buffering changes, so the captured stream is the one set to full
  // buffering.
  testing::internal::CaptureStdout();
  std::fflush(stdout);
  std::setvbuf(stdout, buffer, _IOFBF, sizeof buffer);
  output("basePath: ", "/x/");
  // Read before setvbuf on the next line, since that call would change the buffer this counts.
  size_t pending = lumo::testing_support::pendingBytes(stdout);
  // Restores line buffering when file descriptor 1 is a terminal and full buffering otherwise,
  // with a buffer stdio allocates itself.
  std::setvbuf(stdout, nullptr, isatty(1) ? _IOLBF : _IOFBF, BUFSIZ);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "basePath: /x/\r\n");
  EXPECT_EQ(pending, 0u);
}

struct FloatCase {
  double value;
  const char* text;
};

// Up to 16 significant digits, a ".0" added to whole numbers so a float never reads as an integer,
// and an exponent form for very large or small magnitudes; 1/3 thus gives sixteen 3s.
TEST(LogFloat, WritesUpTo16SignificantDigitsAndAlwaysAPoint) {
  const FloatCase cases[] = {
      {4.0, "4.0"},
      {4.6875, "4.6875"},
      {4.0625, "4.0625"},
      {1.0, "1.0"},
      {0.0, "0.0"},
      {-0.0, "-0.0"},
      {-4.0, "-4.0"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {1.0 / 3.0, "0.3333333333333333"},
      {123456789.0, "123456789.0"},
      {1e15, "1000000000000000.0"},
      {1e20, "1e+20"},
      {1.5e-7, "1.5e-07"},
      {std::numeric_limits<double>::infinity(), "inf"},
  };
  for (const FloatCase& c : cases) EXPECT_EQ(formatFloat(c.value), c.text) << c.text;
}

}  // namespace
