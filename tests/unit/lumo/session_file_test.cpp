// The session file's text: every kind of change written and read back
// exactly, and the files that are refused with their reasons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumo/input_session.hpp"

namespace {

using lumo::ChangeKind;
using lumo::InputChange;
using lumo::parseSession;

// One change of every kind, a device name with spaces and an axis value
// whose shortest exact text has 16 digits.
std::vector<InputChange> everyKind() {
  // Changes are listed in nondecreasing update order (0, 0, 2, 2, 5, 5, 9, 9, 11), because the
  // parser refuses a line whose update number is before the one above it.
  return {
      {.kind = ChangeKind::Added, .update = 0, .number = 3, .name = "Pad of Mine (v2)"},
      {.kind = ChangeKind::Key, .update = 0, .number = 29, .down = true},
      {.kind = ChangeKind::Button, .update = 2, .device = 1, .number = 13, .down = true},
      {.kind = ChangeKind::Axis, .update = 2, .device = 1, .number = 4, .value = -32768 / 32767.0},
      {.kind = ChangeKind::MouseButton, .update = 5, .number = 2, .down = false},
      {.kind = ChangeKind::MouseMove, .update = 5, .number = -3, .y = 140},
      {.kind = ChangeKind::Wheel, .update = 9, .number = -2},
      {.kind = ChangeKind::Focus, .update = 9, .down = false},
      {.kind = ChangeKind::Removed, .update = 11, .device = 1},
  };
}

// The header always uses rate 30 and random state (0xFEDCBA9876543210, 7). The end count passed in
// must be at or after the last change's update: 12 passes here because the last change is at
// update 11.
std::string fileOf(const std::vector<InputChange>& changes, int64_t updates) {
  std::string text = lumo::sessionHeaderText(30, 0xFEDCBA9876543210ull, 7);
  for (const InputChange& c : changes) text += lumo::sessionChangeText(c);
  return text + lumo::sessionEndText(updates);
}

// Each change line starts with its update number, booleans are written as 1 or 0, and the 64-bit
// first random state appears in decimal. The axis value -32768 / 32767 is written with the 16
// digits it needs to read back unchanged.
const char* const everyKindText =
    "lumo input session 1\n"
    "rate 30\n"
    "random 18364758544493064720 7\n"
    "0 added 3 Pad of Mine (v2)\n"
    "0 key 29 1\n"
    "2 button 1 13 1\n"
    "2 axis 1 4 -1.000030518509476\n"
    "5 mouse 2 0\n"
    "5 move -3 140\n"
    "9 wheel -2\n"
    "9 focus 0\n"
    "11 removed 1\n"
    "end 12\n";

TEST(SessionFile, EveryKindOfChangeIsWrittenAsDocumentedAndReadBackExactly) {
  const std::string text = fileOf(everyKind(), 12);
  EXPECT_EQ(text, everyKindText);
  // On refusal `session` is empty and `refusal` holds the reason, which the assertion prints.
  lumo::ParsedSession parsed = parseSession(text);
  ASSERT_TRUE(parsed.session) << parsed.refusal;
  const lumo::InputSession& s = *parsed.session;
  EXPECT_EQ(s.rate, 30);
  EXPECT_EQ(s.s0, 0xFEDCBA9876543210ull);
  EXPECT_EQ(s.s1, 7u);
  EXPECT_EQ(s.updates, 12);
  std::string again;
  for (const InputChange& c : s.changes) again += lumo::sessionChangeText(c);
  // Writing the parsed changes a second time must reproduce the text byte for byte, so reading
  // keeps everything the writer emits.
  EXPECT_EQ(lumo::sessionHeaderText(30, s.s0, s.s1) + again + lumo::sessionEndText(12), text);
  ASSERT_EQ(s.changes.size(), 9u);
  // Exact comparison, not a tolerance: the decimal text must parse back to the same double.
  EXPECT_EQ(s.changes[3].value, -32768 / 32767.0) << "bit for bit";
  EXPECT_EQ(s.changes[0].name, "Pad of Mine (v2)");
}

TEST(SessionFile, AFileCutAnywhereIsTruncated) {
  const std::string text = everyKindText;
  // Every proper prefix is refused as "truncated", from one byte up to losing only the final
  // newline of "end 12". The check also covers prefixes that would otherwise fail for another
  // reason, such as a cut first line.
  for (size_t length = 1; length < text.size(); ++length) {
    lumo::ParsedSession parsed = parseSession(text.substr(0, length));
    EXPECT_FALSE(parsed.session) << "cut at " << length;
    EXPECT_EQ(parsed.refusal, "truncated") << "cut at " << length;
  }
}

TEST(SessionFile, ForeignNewerAndDamagedFilesAreRefusedWithTheirReason) {
  // The rest of a valid file after its first line, so each case can pair a different first line
  // with an otherwise valid body.
  const std::string body = std::string(everyKindText).substr(std::string("lumo input session 1\n").size());
  struct Case {
    std::string text;
    std::string refusal;
  };
  // A version of 0 or a non-number counts as not a session at all, while only versions above 1 get
  // the "newer" reason, even when nothing follows the header. A rate of 0 is refused, a key's down
  // flag must be 0 or 1, and line numbers count from 1 at the header.
  const std::vector<Case> cases = {
      {"", "not an input session"},
      {"GIF89a\x01\x00", "not an input session"},
      {"{\"width\": 3}\n", "not an input session"},
      {"lumo input session x\n" + body, "not an input session"},
      {"lumo input session 0\n" + body, "not an input session"},
      {"lumo input session 2\n" + body, "version 2 is newer than 1"},
      {"lumo input session 17\n", "version 17 is newer than 1"},
      {"lumo input session 1\nrate 0\nrandom 1 2\nend 0\n", "line 2: expected \"rate <updates per second>\""},
      {"lumo input session 1\nrate 60\nrandom 1\nend 0\n", "line 3: expected \"random <s0> <s1>\""},
      {"lumo input session 1\nrate 60\nrandom 1 2\n0 jump 1\nend 1\n", "line 4: unknown change \"jump\""},
      {"lumo input session 1\nrate 60\nrandom 1 2\n0 key 29\nend 1\n", "line 4: malformed key change"},
      {"lumo input session 1\nrate 60\nrandom 1 2\n0 key 29 2\nend 1\n", "line 4: malformed key change"},
      {"lumo input session 1\nrate 60\nrandom 1 2\n5 key 29 1\n4 key 29 0\nend 9\n",
       "line 5: expected an update number, not before the one of the line above"},
      {"lumo input session 1\nrate 60\nrandom 1 2\n5 key 29 1\nend 4\n",
       "line 5: the end's update count is not a count at or after the last change"},
      {"lumo input session 1\nrate 60\nrandom 1 2\nend 4\n0 key 29 1\n", "line 5: text after the end"},
  };
  // Each refused case must yield no session at all and exactly the listed reason.
  for (const Case& c : cases) {
    lumo::ParsedSession parsed = parseSession(c.text);
    EXPECT_FALSE(parsed.session) << c.text;
    EXPECT_EQ(parsed.refusal, c.refusal) << c.text;
  }
}

TEST(SessionFile, AnEmptySessionIsValid) {
  // The smallest valid file: the three header lines and "end 0", with no changes.
  lumo::ParsedSession parsed = parseSession("lumo input session 1\nrate 60\nrandom 1 2\nend 0\n");
  ASSERT_TRUE(parsed.session) << parsed.refusal;
  EXPECT_TRUE(parsed.session->changes.empty());
  EXPECT_EQ(parsed.session->updates, 0);
}

}  // namespace
