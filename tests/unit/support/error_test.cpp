// The failures' messages and kinds, and the one-line report of a failure
// that reaches the program entry.
#include "lumo/error.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

namespace {

using namespace lumo;

// One failure helper, with what its error must carry: the kind, the text from what(), and the
// single line unhandledReport makes of it.
struct ThrowCase {
  std::function<void()> raise;
  ErrorKind kind;
  const char* message;
  const char* report;
};

// Every report is "Error: unhandled exception: " plus the message plus the kind's name in
// brackets. An assertion's message is stored as "\n  " + condition + " ", and the report drops
// that leading newline, the indent and the trailing space.
TEST(ErrorReport, EachHelperCarriesItsKindMessageAndReport) {
  const ThrowCase cases[] = {
      {[] { throwIO("Unable to load surface: /x/assets/sprites.png"); }, ErrorKind::IO,
       "Unable to load surface: /x/assets/sprites.png",
       "Error: unhandled exception: Unable to load surface: /x/assets/sprites.png [IOError]"},
      {[] { throwRange(-3); }, ErrorKind::Range, "value out of range: -3",
       "Error: unhandled exception: value out of range: -3 [RangeError]"},
      {[] { throwIndex(); }, ErrorKind::Index, "index out of bounds",
       "Error: unhandled exception: index out of bounds [IndexError]"},
      {[] { throwOverflow(); }, ErrorKind::Overflow, "over- or underflow",
       "Error: unhandled exception: over- or underflow [OverflowError]"},
      // An assertion keeps the condition as the system stores it, but reports it on one line.
      {[] { throwAssertion("not (update == nil)"); }, ErrorKind::Assertion, "\n  not (update == nil) ",
       "Error: unhandled exception: not (update == nil) [AssertionError]"},
      {[] { throwKey("tiles"); }, ErrorKind::Key, "key not found: tiles",
       "Error: unhandled exception: key not found: tiles [KeyError]"},
      {[] { throwParse("bad text"); }, ErrorKind::Parse, "bad text",
       "Error: unhandled exception: bad text [ParseError]"},
      {[] { throwValue("Converting non RGBA surface to indexed"); }, ErrorKind::Value,
       "Converting non RGBA surface to indexed",
       "Error: unhandled exception: Converting non RGBA surface to indexed [ValueError]"},
  };
  for (const ThrowCase& c : cases) {
    try {
      c.raise();
      ADD_FAILURE() << c.message << ": nothing thrown";
    } catch (const Error& e) {
      // The expected report is attached so a failing case is identified in the output.
      EXPECT_EQ(e.kind(), c.kind) << c.report;
      EXPECT_STREQ(e.what(), c.message);
      EXPECT_EQ(unhandledReport(e), c.report);
    }
  }
}

// Exceptions that are not the framework's Error are all reported as [Exception], with their what()
// text kept as it is.
TEST(ErrorReport, OtherExceptionsAreReportedWithTheirOwnText) {
  EXPECT_EQ(unhandledReport(std::runtime_error("boom")), "Error: unhandled exception: boom [Exception]");
  // Only the framework's own assertion layout is trimmed.
  EXPECT_EQ(unhandledReport(std::logic_error(" spaced ")), "Error: unhandled exception:  spaced  [Exception]");
}

// An assertion with an empty condition leaves only the separating spaces, but the kind still
// appears in brackets.
TEST(ErrorReport, AnAssertionOfNothingStillReportsItsKind) {
  try {
    throwAssertion("");
  } catch (const Error& e) {
    EXPECT_EQ(unhandledReport(e), "Error: unhandled exception:  [AssertionError]");
  }
}

}  // namespace
