// The key map: default bindings, editing, and its text form read and written
// through the US layout of SDL's dummy video driver.
#include <gtest/gtest.h>

#include "events_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;

// Tests the key map through the SdlInputTest fixture. getKeyMap writes each button as
// "Name:key,key" joined by ';', and setKeyMap reads that form back, changing only the buttons it
// names. In the text, an unknown key name becomes scancode 0, and scancode 0 prints as an empty
// name. Bad button numbers and scancodes outside 0..512 throw Error.
const std::string defaultText =
    "Up:Up,W;Down:Down,S;Left:Left,A;Right:Right,D;A:Z;B:X;X:Left Shift,Right Shift;Y:C;L1:F;L2:G;R1:V;R2:B;"
    "Start:Return;Back:Escape,Backspace";

// The default text with one button's part replaced.
std::string defaultWith(const std::string& from, const std::string& to) {
  // Only the first match is replaced, so `from` carries its ';' neighbours where needed to pick
  // one button's part.
  std::string text = defaultText;
  size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  return text.replace(at, from.size(), to);
}

using Keymap = SdlInputTest;

TEST_F(Keymap, DefaultTextFormAndItsRoundTrip) {
  EXPECT_EQ(getKeyMap(), defaultText);
  KeymapState before = keymapState;
  setKeyMap(getKeyMap());
  EXPECT_EQ(keymapState.keymap, before.keymap);
  EXPECT_EQ(getKeyNamesForBtn(LumoButton::X), (std::vector<std::string>{"Left Shift", "Right Shift"}));
}

TEST_F(Keymap, SetKeyMapReplacesOnlyTheNamedButtons) {
  struct Case {
    std::string text;
    std::string expectedMap;
    std::string expectedOutput;
  };
  // Button names ignore case and underscores but not spaces, and a later part for the same button
  // wins. At the first invalid button name a line is printed and reading stops: the parts before
  // it are kept and the parts after it are dropped. Empty parts between ';' are skipped.
  const Case cases[] = {
      {"", defaultText, ""},
      {"a:Space", defaultWith(";A:Z;", ";A:Space;"), ""},
      {"A:", defaultWith(";A:Z;", ";A:;"), ""},
      {"Jump:Space;A:Z", defaultText, "invalid button name: Jump\r\n"},
      {"A:Space;Jump:Z;B:C", defaultWith(";A:Z;", ";A:Space;"), "invalid button name: Jump\r\n"},
      {"A: Z", defaultWith(";A:Z;", ";A:;"), ""},  // ' Z' is unknown: scancode 0, which has no name
      {"A:Z,Z", defaultWith(";A:Z;", ";A:Z,Z;"), ""},
      {"START:Space;St_art:Tab;back:", defaultWith("Start:Return;Back:Escape,Backspace", "Start:Tab;Back:"), ""},
      {"_l_1_:Q;r2:Left Shift,w", defaultWith("L1:F;L2:G;R1:V;R2:B", "L1:Q;L2:G;R1:V;R2:Left Shift,W"), ""},
      {"A:X:Y", defaultWith(";A:Z;", ";A:;"), ""},  // later ':' stay in the key name
      {"A:Space;", defaultWith(";A:Z;", ";A:Space;"), ""},
      {"A", defaultWith(";A:Z;", ";A:;"), ""},
      {";;B:Z", defaultWith(";B:X;", ";B:Z;"), ""},
      {"Up :W", defaultText, "invalid button name: Up \r\n"},
  };
  for (const Case& c : cases) {
    // Each case starts again from the default map, because setKeyMap leaves unnamed buttons as
    // they were.
    resetState();
    testing::internal::CaptureStdout();
    setKeyMap(c.text);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expectedOutput) << c.text;
    EXPECT_EQ(getKeyMap(), c.expectedMap) << c.text;
  }
}

TEST_F(Keymap, UnknownKeyNamesAndDuplicatesAreStoredAsScancodes) {
  setKeyMap("A: Z;B:Z,Z,,");
  EXPECT_EQ(keymapState.keymap[int(LumoButton::A)], std::vector<int32_t>{0});
  // "Z,Z,," splits into Z, Z, "" and "", which gives 29, 29, 0 and 0: duplicates and empty names
  // are kept as read.
  EXPECT_EQ(keymapState.keymap[int(LumoButton::B)], (std::vector<int32_t>{29, 29, 0, 0}));
}

TEST_F(Keymap, AddKeyAppendsOnlyNewValidScancodes) {
  addKeyForBtn(LumoButton::A, SDL_SCANCODE_Z);
  addKeyForBtn(LumoButton::A, SDL_SCANCODE_SPACE);
  addKeyForBtn(LumoButton::A, 0);
  addKeyForBtn(LumoButton::A, 512);
  // A already holds Z (29) by default, so the second Z is not appended again. 0 and 512, the ends
  // of the range, are accepted.
  EXPECT_EQ(keymapState.keymap[int(LumoButton::A)], (std::vector<int32_t>{29, 44, 0, 512}));
  for (int32_t bad : {-1, 513, INT32_MIN, INT32_MAX}) {
    try {
      addKeyForBtn(LumoButton::B, bad);
      ADD_FAILURE() << "accepted " << bad;
    } catch (const Error& e) {
      EXPECT_EQ(e.kind(), ErrorKind::Range);
      EXPECT_EQ(std::string(e.what()), "value out of range: " + std::to_string(bad));
    }
  }
  // A rejected scancode leaves B at its default X (27).
  EXPECT_EQ(keymapState.keymap[int(LumoButton::B)], std::vector<int32_t>{27});
}

TEST_F(Keymap, ScancodeConversionRefusesNumbersOutsideTheTable) {
  EXPECT_EQ(toScancode(0), 0);
  EXPECT_EQ(toScancode(512), 512);
  EXPECT_EQ(toInt(toScancode(29)), 29);
  for (int32_t bad : {-1, 513}) EXPECT_THROW(toScancode(bad), Error) << bad;
  // A number put into the map directly cannot be named.
  keymapState.keymap[int(LumoButton::Y)].push_back(600);
  // 600 is past 512, so the text form cannot be built at all and throws, rather than writing an
  // empty name.
  EXPECT_THROW(getKeyMap(), Error);
  EXPECT_THROW(getKeyNamesForBtn(LumoButton::Y), Error);
}

TEST_F(Keymap, ButtonsOutsideTheEnumerationAreRefused) {
  // buttonCount is one past the last button.
  auto bad = static_cast<LumoButton>(buttonCount);
  EXPECT_THROW(clearKeysForBtn(bad), Error);
  EXPECT_THROW(addKeyForBtn(bad, 4), Error);
  EXPECT_THROW(getKeyNamesForBtn(bad), Error);
  EXPECT_EQ(getKeyMap(), defaultText);
}

TEST_F(Keymap, ClearedButtonIsNoLongerPressedByItsKey) {
  clearKeysForBtn(LumoButton::Start);
  EXPECT_EQ(getKeyMap(), defaultWith("Start:Return", "Start:"));
  EXPECT_EQ(getKeyNamesForBtn(LumoButton::Start), std::vector<std::string>{});
  pushKey(true, SDL_SCANCODE_RETURN);
  checkInput();
  // Return was Start's only key, so no button is pressed.
  EXPECT_EQ(keyboard()->buttons, (std::array<int32_t, buttonCount>{}));
}

TEST_F(Keymap, SeparatorKeysDoNotSurviveTheTextForm) {
  clearKeysForBtn(LumoButton::A);
  addKeyForBtn(LumoButton::A, SDL_SCANCODE_COMMA);
  std::string text = getKeyMap();
  EXPECT_EQ(text, defaultWith(";A:Z;", ";A:,;"));
  setKeyMap(text);
  // The ',' name is cut into two empty names.
  EXPECT_EQ(keymapState.keymap[int(LumoButton::A)], (std::vector<int32_t>{0, 0}));
}

}  // namespace
