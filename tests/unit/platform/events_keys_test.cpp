// Keyboard events through checkInput and the frame loop: the key map, taps
// shorter than an update (of keys and of controller buttons), the repeat
// rule and the built-in keys.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <iterator>
#include <string>

#include "events_fixture.hpp"
#include "platform/recording_state.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;
using Updates = std::vector<int>;

using EventsKeys = SdlInputTest;

// What the button did in each of a few updates.
struct ButtonUpdates {
  Updates held, pressed, repeating;  // btn, btnp, btnpr with a repeat of 30
  bool operator==(const ButtonUpdates&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Updates& updates) {
  out << "{";
  for (int n : updates) out << " " << n;
  return out << " }";
}

std::ostream& operator<<(std::ostream& out, const ButtonUpdates& b) {
  return out << "btn " << b.held << " btnp " << b.pressed << " btnpr " << b.repeating;
}

// The events of one poll: which of the two keys (or controller buttons)
// bound to A goes down or up.
struct Press {
  int source;  // 0, or 1 for a second key bound to A (the keyboard only)
  bool down;
};
using Poll = std::vector<Press>;

struct TapCase {
  const char* name;
  std::vector<Poll> polls;  // one per update, pushed before it
  ButtonUpdates expected;
};

// Counted from the update after the first poll.
const TapCase tapCases[] = {
    {"a tap", {{{0, true}, {0, false}}, {}, {}}, {{1}, {1}, {1}}},
    {"three taps", {{{0, true}, {0, false}, {0, true}, {0, false}, {0, true}, {0, false}}, {}, {}}, {{1}, {1}, {1}}},
    {"press, release, press", {{{0, true}, {0, false}, {0, true}}, {}, {}}, {{1, 2, 3}, {1}, {1}}},
    {"a tap in each of two polls", {{{0, true}, {0, false}}, {{0, true}, {0, false}}, {}}, {{1, 2}, {1, 2}, {1, 2}}},
    {"a tap, then a stray release", {{{0, true}, {0, false}}, {{0, false}}, {}}, {{1}, {1}, {1}}},
    {"held, then released and tapped", {{{0, true}}, {{0, false}, {0, true}, {0, false}}, {}},
     {{1, 2}, {1, 2}, {1, 2}}},
    {"pressed and released across polls", {{{0, true}}, {{0, false}}, {}}, {{1}, {1}, {1}}},
};

// Any release of a bound key lets the button go, as it always has: a tap on
// a second key presses A again for one update, then releases it.
const TapCase twoKeyCase = {
    "held by one key, tapped on the other", {{{0, true}}, {{1, true}, {1, false}}, {}}, {{1, 2}, {1, 2}, {1, 2}}};

class TapsOfKeysAndPadButtons : public EventsKeys {
 protected:
  // Runs the case's polls, each followed by one update, asking player's A.
  ButtonUpdates play(const TapCase& c, int32_t player, const std::function<void(const Press&)>& push) {
    ButtonUpdates seen;
    int first = updates;
    onUpdate = [&](int n) {
      if (btn(LumoButton::A, player)) seen.held.push_back(n - first);
      if (btnp(LumoButton::A, player)) seen.pressed.push_back(n - first);
      if (btnpr(LumoButton::A, player, 30)) seen.repeating.push_back(n - first);
    };
    for (const Poll& poll : c.polls) {
      for (const Press& p : poll) push(p);
      loopStep();
    }
    onUpdate = nullptr;
    return seen;
  }
};

TEST_F(TapsOfKeysAndPadButtons, AKeyTappedBetweenTwoUpdatesIsSeenByExactlyOne) {
  const SDL_Scancode keys[] = {SDL_SCANCODE_Z, SDL_SCANCODE_J};
  addKeyForBtn(LumoButton::A, SDL_SCANCODE_J);
  std::vector<TapCase> cases(std::begin(tapCases), std::end(tapCases));
  cases.push_back(twoKeyCase);
  for (const TapCase& c : cases) {
    EXPECT_EQ(play(c, 0, [&](const Press& p) { pushKey(p.down, keys[p.source]); }), c.expected) << c.name;
    pushKey(false, SDL_SCANCODE_Z);  // every key up again for the next case
    pushKey(false, SDL_SCANCODE_J);
    loopStep();
    loopStep();
  }
}

TEST_F(TapsOfKeysAndPadButtons, APadButtonTappedBetweenTwoUpdatesIsSeenByExactlyOne) {
  auto pad = std::make_shared<ControllerRecord>();
  pad->kind = ControllerKind::Gamepad;
  pad->deadzone = 0.5;
  pad->id = 0;
  pad->instanceId = 7;
  addController(pad);
  auto pushButton = [](uint8_t button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = 7;
    e.cbutton.button = button;
    e.cbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
    pushEvent(e);
  };
  for (const TapCase& c : tapCases) {
    EXPECT_EQ(play(c, 1, [&](const Press& p) { pushButton(SDL_CONTROLLER_BUTTON_A, p.down); }), c.expected)
        << c.name;
    pushButton(SDL_CONTROLLER_BUTTON_A, false);
    loopStep();
    loopStep();
  }
  EXPECT_FALSE(btn(LumoButton::A, 0)) << "the keyboard never saw them";

  // The stick is read as a value, not as presses: pushed and let go within
  // one poll it is not seen. Held, it keeps Left held through a d-pad tap.
  auto pushStick = [](int16_t value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = 7;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    e.caxis.value = value;
    pushEvent(e);
  };
  pushStick(-26214);  // -0.8
  pushStick(0);
  EXPECT_EQ(updatesWhere(2, [] { return btn(LumoButton::Left, 1) || btnp(LumoButton::Left, 1); }), Updates{});
  pushStick(-26214);
  loopStep();
  pushButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
  pushButton(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false);
  std::vector<std::pair<bool, bool>> seen;
  onUpdate = [&](int) { seen.emplace_back(btn(LumoButton::Left, 1), btnp(LumoButton::Left, 1)); };
  loopStep();
  loopStep();
  EXPECT_EQ(seen, (std::vector<std::pair<bool, bool>>{{true, true}, {true, false}}));
}

TEST_F(TapsOfKeysAndPadButtons, ATapIsSeenByTheFirstUpdateOfAPassThatRunsSeveral) {
  pushKeyStroke(SDL_SCANCODE_Z);
  loopState.timeAccumulator = 2.5 * loopState.timeStep;  // with the pass's own step: three updates
  EXPECT_EQ(updatesWhere(1, [] { return btn(LumoButton::A) || btnp(LumoButton::A); }), Updates{1});
  EXPECT_EQ(updates, 3);
}

TEST_F(EventsKeys, HeldKeyIsPressedOnceAndHeldUntilReleased) {
  pushKey(true, SDL_SCANCODE_Z);
  std::vector<std::pair<bool, bool>> seen;  // btn, btnp per update
  onUpdate = [&](int) { seen.emplace_back(btn(LumoButton::A), btnp(LumoButton::A)); };
  loopStep();
  // Automatic repeats change nothing: without the rule they would press A again.
  pushKey(true, SDL_SCANCODE_Z, KMOD_NONE, 1);
  loopStep();
  pushKey(true, SDL_SCANCODE_Z, KMOD_NONE, 1);
  loopStep();
  pushKey(false, SDL_SCANCODE_Z);
  loopStep();
  std::vector<std::pair<bool, bool>> expected = {{true, true}, {true, false}, {true, false}, {false, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(EventsKeys, RepeatingPressFollowsTheCounterFormula) {
  struct Case {
    int32_t repeat;
    Updates expected;
  };
  // With an odd repeat the second hit comes repeat + 1 updates after the press.
  const Case cases[] = {{30, {1, 31, 46, 61}}, {31, {1, 32, 46, 61}}, {4, {1, 5}}, {2, {1, 3}}, {60, {1, 61}}};
  pushKey(true, SDL_SCANCODE_Z);
  std::vector<Updates> hits(std::size(cases));
  onUpdate = [&](int n) {
    for (size_t i = 0; i < std::size(cases); ++i) {
      if (btnpr(LumoButton::A, cases[i].repeat)) hits[i].push_back(n);
    }
  };
  for (int i = 0; i < 61; ++i) loopStep();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(hits[i], cases[i].expected) << "repeat " << cases[i].repeat;
  }
}

TEST_F(EventsKeys, OneKeyDrivesEveryButtonBoundToIt) {
  addKeyForBtn(LumoButton::B, SDL_SCANCODE_Z);
  pushKey(true, SDL_SCANCODE_Z);
  EXPECT_EQ(updatesWhere(1, [] { return btnp(LumoButton::A) && btnp(LumoButton::B); }), Updates{1});
}

TEST_F(EventsKeys, FullscreenTogglesOnTheReleaseAndLeavesTheButtonHeld) {
  struct Case {
    SDL_Scancode key;
    uint16_t mod;
    LumoButton bound;
  };
  for (const Case& c : {Case{SDL_SCANCODE_F, KMOD_LCTRL, LumoButton::L1},
                        Case{SDL_SCANCODE_RETURN, KMOD_RALT, LumoButton::Start}}) {
    openWindow();
    testing::internal::CaptureStdout();
    pushKey(true, c.key, c.mod);
    checkInput();
    EXPECT_FALSE(getFullscreen()) << "the press must not toggle";
    pushKey(false, c.key, c.mod);
    EXPECT_EQ(updatesWhere(2, [&] { return btn(c.bound); }), (Updates{1, 2}));
    EXPECT_TRUE(getFullscreen());
    // A plain tap of the key presses the button for one update, then lets it go.
    pushKeyStroke(c.key);
    EXPECT_EQ(updatesWhere(2, [&] { return btn(c.bound); }), Updates{1});
    pushKey(true, c.key, c.mod);
    pushKey(false, c.key, c.mod);
    checkInput();
    EXPECT_FALSE(getFullscreen());
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("setting fullscreen\r\n"), std::string::npos) << out;
    EXPECT_NE(out.find("setting windowed\r\n"), std::string::npos) << out;
    destroyWindow();
  }
}

TEST_F(EventsKeys, FullscreenKeysWithoutAWindowOnlyLogTheRequest) {
  testing::internal::CaptureStdout();
  pushKey(false, SDL_SCANCODE_F, KMOD_LCTRL);
  checkInput();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "setting fullscreen\r\n");
  EXPECT_FALSE(getFullscreen());
}

TEST_F(EventsKeys, CtrlQQuitsAfterThePassAndStillPressesItsButton) {
  addKeyForBtn(LumoButton::A, SDL_SCANCODE_Q);
  pushKey(true, SDL_SCANCODE_Q, KMOD_RCTRL);
  std::vector<bool> seen;
  onUpdate = [&](int) { seen.push_back(btn(LumoButton::A)); };
  runLoop();  // returns after the pass in which the quit request arrived
  EXPECT_EQ(seen, std::vector<bool>{true});
  EXPECT_FALSE(loopState.keepRunning);
}

TEST_F(EventsKeys, QWithoutCtrlOrOnReleaseKeepsRunning) {
  pushKeyStroke(SDL_SCANCODE_Q);
  pushKey(false, SDL_SCANCODE_Q, KMOD_LCTRL);
  checkInput();
  EXPECT_TRUE(loopState.keepRunning);
}

TEST_F(EventsKeys, CtrlMTogglesTheMuteFlagOnThePress) {
  struct Case {
    bool down;
    uint16_t mod;
    bool mutedAfter;
  };
  const Case cases[] = {
      {true, KMOD_LCTRL, true}, {false, KMOD_LCTRL, true}, {true, KMOD_NONE, true},
      {true, KMOD_SHIFT, true}, {true, KMOD_RCTRL, false},
  };
  EXPECT_FALSE(muted());
  for (const Case& c : cases) {
    pushKey(c.down, SDL_SCANCODE_M, c.mod);
    checkInput();
    EXPECT_EQ(muted(), c.mutedAfter) << "down " << c.down << " mod " << c.mod;
  }
}

int foldersShown = 0;
int countFolderShown(const std::string&) {
  ++foldersShown;
  return 0;
}

// How often something occurs in text.
int occurrences(const std::string& text, const std::string& what) {
  int n = 0;
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// What the built-in keys did during a run of loop passes.
struct BuiltIns {
  std::string out;
  int quits = 0, muteToggles = 0, recordingRestarts = 0;
};

TEST_F(EventsKeys, BuiltInKeysActOnThePressNeverOnItsAutomaticRepeats) {
  TempFolder home("events_keys");
  pathState.writePath = home.path();
  eventState.showFolder = countFolderShown;
  foldersShown = 0;
  openWindow();
  // Half a step left over: every pass then ends its one update with a draw.
  loopState.timeAccumulator = loopState.timeStep / 2;
  loopStep();  // a frame to save
  struct Case {
    const char* name;
    SDL_Scancode key;
    uint16_t mod;
    std::function<int(const BuiltIns&)> times;
  };
  auto fullscreenToggles = [](const BuiltIns& b) {
    return occurrences(b.out, "setting fullscreen\r\n") + occurrences(b.out, "setting windowed\r\n");
  };
  const Case cases[] = {
      {"Ctrl+Q", SDL_SCANCODE_Q, KMOD_LCTRL, [](const BuiltIns& b) { return b.quits; }},
      {"Ctrl+M", SDL_SCANCODE_M, KMOD_RCTRL, [](const BuiltIns& b) { return b.muteToggles; }},
      {"F8", SDL_SCANCODE_F8, KMOD_NONE, [](const BuiltIns& b) { return b.recordingRestarts; }},
      {"F9", SDL_SCANCODE_F9, KMOD_NONE, [](const BuiltIns& b) { return occurrences(b.out, "saveRecording\r\n"); }},
      {"F10", SDL_SCANCODE_F10, KMOD_NONE,
       [](const BuiltIns& b) { return occurrences(b.out, "saved screenshot to: "); }},
      {"F11", SDL_SCANCODE_F11, KMOD_NONE, [](const BuiltIns&) { return foldersShown; }},
      // These two toggle on the release, which never repeats.
      {"Ctrl+F", SDL_SCANCODE_F, KMOD_LCTRL, fullscreenToggles},
      {"Alt+Return", SDL_SCANCODE_RETURN, KMOD_LALT, fullscreenToggles},
  };
  for (const Case& c : cases) {
    BuiltIns did;
    foldersShown = 0;
    bool wasMuted = muted();
    // Each pass records the frame it draws; a restarted recording holds only that one.
    auto pass = [&] {
      loopStep();
      if (!loopState.keepRunning) ++did.quits;
      loopState.keepRunning = true;
      if (muted() != wasMuted) ++did.muteToggles;
      wasMuted = muted();
      if (recordingState.recordFrames.size == 1) ++did.recordingRestarts;
    };
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();  // the fullscreen toggles' debug lines
    pushKey(true, c.key, c.mod);
    pass();
    for (int i = 0; i < 3; ++i) {
      pushKey(true, c.key, c.mod, 1);  // the keyboard's automatic repeat
      pass();
    }
    pushKey(false, c.key, c.mod);
    pass();
    did.out = testing::internal::GetCapturedStdout();
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.times(did), 1) << c.name << "\n" << did.out;
  }
  for (const char* folder : {"screenshots", "video"}) {
    auto files = std::filesystem::directory_iterator(home / folder);
    EXPECT_EQ(std::distance(begin(files), end(files)), 1) << folder;
  }
}

TEST_F(EventsKeys, AQuitEventStopsTheLoop) {
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  pushEvent(quit);
  checkInput();
  EXPECT_FALSE(loopState.keepRunning);
}

TEST_F(EventsKeys, AKeyEventBeforeTheKeyboardRecordExistsChangesNothing) {
  inputState.controllers.clear();
  pushKeyStroke(SDL_SCANCODE_Z);
  checkInput();
  EXPECT_TRUE(inputState.controllers.empty());
}

}  // namespace
