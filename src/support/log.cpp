/*
 * Sends each log line to the installed sink when one is set, and otherwise to the standard
 * streams: debug lines to stderr and output lines to stdout, which is flushed every time. Both
 * public writers end a line with "\r\n" before passing it on, and formatFloat prints a double so
 * that it always reads as a floating-point number.
 */
#include "lumo/log.hpp"

#include <cmath>
#include <cstdio>

#include "support/standard_streams.hpp"

namespace lumo {

namespace {

// A function-local static, so the sink exists on first use and setLogSink and writeLine share the
// same one.
LogSink& logSink() {
  static LogSink sink;
  return sink;
}

void writeLine(LogStream stream, const std::string& line) {
  // A sink that tests true takes the line in place of the standard streams, which are then never
  // prepared or written.
  if (const LogSink& sink = logSink()) {
    sink(stream, line);
    return;
  }
  prepareStandardStreams();
  if (stream == LogStream::Debug) {
    std::fwrite(line.data(), 1, line.size(), stderr);
  } else {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fflush(stdout);
  }
}

}  // namespace

void setLogSink(LogSink sink) { logSink() = std::move(sink); }

std::string formatFloat(double value) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.16g", value);
  std::string text = buffer;
  // "%.16g" prints 3.0 as "3", which becomes "3.0"; "1e+20" and "0.5" already hold "e" or "." and
  // stay as they are, and inf or nan get nothing added.
  if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) text += ".0";
  return text;
}

void writeDebugLine(std::initializer_list<std::string> pieces) {
  std::string line;
  bool first = true;
  for (const auto& piece : pieces) {
    if (!first) line += ", ";
    line += piece;
    first = false;
  }
  line += "\r\n";
  writeLine(LogStream::Debug, line);
}

void writeOutputLine(const std::string& line) { writeLine(LogStream::Output, line + "\r\n"); }

}  // namespace lumo
