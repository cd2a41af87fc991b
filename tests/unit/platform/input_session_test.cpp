// Input sessions on SDL's dummy drivers and the test clock: real events
// recorded, then fed back update by update in place of the devices; the
// files a replay refuses; and physical keys asked by name.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "events_fixture.hpp"
#include "lumo/random_state.hpp"
#include "unit/support/expect_error.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;

// Adds to SdlInputTest the indices of virtual pads still attached, so TearDown can detach any a
// failed test left behind, and a temporary folder for session files.
class InputSessions : public SdlInputTest {
 protected:
  void TearDown() override {
    // playLive pops the pad it detaches itself, so each index here is detached only once.
    for (int index : pads) SDL_JoystickDetachVirtual(index);
    SdlInputTest::TearDown();
  }

  // Everything an update can ask of the input, and a random number, as one line.
  static std::string seen() {
    // Each button prints two digits, held then pressed, so two lines compare equal only if every
    // query matched.
    std::ostringstream line;
    for (int32_t b = 0; b < buttonCount; ++b) line << btn(LumoButton(b)) << btnp(LumoButton(b));
    line << " z" << key("Z") << keyp("Z") << " f3" << key("F3") << keyp("F3");
    Point m = mouse();
    line << " mouse " << hasMouse() << ' ' << m.x << ',' << m.y << ' ' << mousebtn(0) << mousebtnp(0) << mousebtn(2)
         << " wheel " << mousewheel();
    line << " pads " << getControllers().size();
    // Players 1 and 2 only: the loop stops before 3.
    for (int32_t player = 1; player < 3; ++player) {
      line << " [" << btn(LumoButton::A, player) << btnp(LumoButton::B, player) << ' ' << jaxis(0, player) << ' '
           << jaxis(4, player) << ']';
    }
    // The random number makes a replay that failed to restore the recorded generator produce
    // different lines.
    line << " rnd " << rnd(1000.0) << " focus " << loopState.focused;
    return line.str();
  }

  // Runs `passes` loop passes (one update each) and returns what each update saw.
  std::vector<std::string> trace(int passes) {
    std::vector<std::string> lines;
    // The callback captures `lines` by reference, so it is cleared before returning and never
    // outlives the vector.
    onUpdate = [&](int) { lines.push_back(seen()); };
    for (int i = 0; i < passes; ++i) loopStep();
    onUpdate = nullptr;
    return lines;
  }

  // A live session: keys, taps, the mouse, a pad attached, driven and
  // removed, focus lost and back; what each of its 40 updates saw.
  std::vector<std::string> playLive() {
    std::vector<std::string> lines;
    auto more = [&](int passes) {
      // Appends this batch of update lines to the whole session's lines.
      for (std::string& l : trace(passes)) lines.push_back(std::move(l));
    };
    pushKey(true, SDL_SCANCODE_Z);
    pushMotion(40, 80);
    more(3);
    pushKeyStroke(SDL_SCANCODE_F3);  // a tap between two updates
    pushKey(false, SDL_SCANCODE_Z);
    pushMouseButton(true, SDL_BUTTON_LEFT);
    pushMouseButton(false, SDL_BUTTON_LEFT);  // a click between two updates
    pushWheel(-2);
    more(2);
    pads.push_back(attachVirtualPad("Session Pad"));
    more(2);
    // Index 1 is the pad just added after the keyboard at index 0; at() throws std::out_of_range
    // if the pad never arrived.
    SDL_Joystick* stick = SDL_GameControllerGetJoystick(inputState.controllers.at(1)->sdlController);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -26214);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
    more(3);
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 0);
    pushMouseButton(true, SDL_BUTTON_RIGHT);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
    more(5);
    pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
    pushMouseButton(false, SDL_BUTTON_RIGHT);
    // Detached here and popped so TearDown does not detach it again.
    SDL_JoystickDetachVirtual(pads.back());
    pads.pop_back();
    more(5);
    pushKey(true, SDL_SCANCODE_LEFT);
    // 3 + 2 + 2 + 3 + 5 + 5 + 20 passes give the 40 updates the tests expect. Left stays held at
    // the end.
    more(20);
    return lines;
  }

  // A keyboard alone, nothing held, as after start-up.
  void restartInput() {
    onUpdate = nullptr;
    while (inputState.controllers.size() > 1) inputState.controllers.pop_back();
    *inputState.controllers.front() = *newQuietKeyboard();
    inputState.mouseX = inputState.mouseY = 0;
    inputState.mouseButtons = {};
    inputState.mouseButtonsDown = {};
    inputState.mouseDetected = false;
    inputState.keys = {};
    inputState.keyTaps = {};
    // Pumping first moves pending device events into the queue, so the flush drops them and none
    // leak into the next phase.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

  static LumoController newQuietKeyboard() {
    testing::internal::CaptureStdout();
    // Creating a controller prints to stdout; the output is captured and thrown away.
    LumoController k = newLumoController(-1);
    testing::internal::GetCapturedStdout();
    return k;
  }

  std::vector<int> pads;
  TempFolder folder{"lumo_sessions"};
};

// srand(41) seeds the generator before recording, so the session file can carry the generator
// state that seen()'s rnd values depend on.
TEST_F(InputSessions, AReplayFeedsEveryUpdateWhatTheRecordedOneSawAndThenGivesInputBack) {
  const std::string file = folder / "play.session";
  srand(41);
  Logged started = logged([&] { recordInput(file); });
  EXPECT_EQ(started.out, "recording input to: " + file + "\r\n");
  std::vector<std::string> live;
  Logged played = logged([&] { live = playLive(); });
  Logged saved = logged(stopRecording);
  EXPECT_EQ(saved.out, "saved input session: " + file + " (40 updates)\r\n");
  ASSERT_EQ(live.size(), 40u);

  restartInput();
  // A different seed: equal rnd values in the replay prove the replay restored the recorded
  // generator.
  srand(99);  // the replay brings the recorded generator back
  int ended = 0;
  int endedAfter = -1;
  int updatesSoFar = 0;
  // The comma operator counts the call and records how many updates had run when it came.
  Logged replaying = logged([&] { EXPECT_TRUE(replayInput(file, [&] { ++ended, endedAfter = updatesSoFar; })); });
  EXPECT_EQ(replaying.out, "replaying input session: " + file + " (40 updates)\r\n");
  std::vector<std::string> replayed;
  Logged lines = logged([&] {
    onUpdate = [&](int) {
      ++updatesSoFar;
      replayed.push_back(seen());
      // Halfway through, live X, Ctrl+M and motion arrive. The replayed lines still equal the live
      // ones, yet the mute toggle takes effect.
      if (updatesSoFar == 10) {
        // Live input is dropped while the replay feeds its own, but the
        // built-in keys still act.
        pushKey(true, SDL_SCANCODE_X);
        pushKey(true, SDL_SCANCODE_M, KMOD_LCTRL);
        pushKey(false, SDL_SCANCODE_M, KMOD_LCTRL);
        pushMotion(4, 4);
      }
    };
    for (int i = 0; i < 40; ++i) loopStep();
    onUpdate = nullptr;
  });
  EXPECT_EQ(replayed, live);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(endedAfter, 40) << "the callback runs after the last recorded update";
  EXPECT_TRUE(muted()) << "Ctrl+M during the replay";
  // The replay reproduces the recorded pad's arrival, logging the same lines live play did, then
  // the end line.
  EXPECT_EQ(lines.out,
            "added game controller: " + std::to_string(0) + ": Gamepad: Session Pad\r\nadded controller\r\n"
            "replay ended: " + file + "\r\n");
  EXPECT_NE(played.out.find("added game controller: 0: Gamepad: Session Pad\r\nadded controller\r\n"),
            std::string::npos);

  // Live input is back, from nothing held.
  EXPECT_EQ(inputState.controllers.size(), 1u);
  pushKey(true, SDL_SCANCODE_Z);
  // Of two updates only the first sees Z as both key and button A, and Left, held at the end of
  // the session, is not held.
  EXPECT_EQ(updatesWhere(2, [] { return keyp("Z") && btnp(LumoButton::A) && !btn(LumoButton::Left); }),
            std::vector<int>{1});
}

TEST_F(InputSessions, AnUnpacedReplayRunsOffTheClock) {
  const std::string file = folder / "fast.session";
  logged([&] { recordInput(file); });
  std::vector<std::string> live;
  logged([&] { live = playLive(); });
  logged(stopRecording);
  restartInput();
  logged([&] { replayInput(file, nullptr, ReplayPace::Unpaced); });
  // A clock that stands still: paced, no update would ever be due; unpaced,
  // one pass runs every update of the session.
  loopClock.ticks = [] { return testTicks; };
  std::vector<std::string> replayed;
  logged([&] {
    onUpdate = [&](int) { replayed.push_back(seen()); };
    loopStep();
    onUpdate = nullptr;
  });
  EXPECT_EQ(replayed, live);
}

TEST_F(InputSessions, TruncatedForeignAndNewerFilesAreRefusedWithALineAndLiveInputGoesOn) {
  const std::string good = folder / "good.session";
  logged([&] { recordInput(good); });
  pushKey(true, SDL_SCANCODE_Z);
  for (int i = 0; i < 5; ++i) loopStep();
  logged(stopRecording);
  const std::string text = folder.read("good.session");
  // Five updates were recorded, so the file ends with their count.
  ASSERT_TRUE(text.ends_with("end 5\n")) << text;
  struct Case {
    std::string name, content, reason;
  };
  const std::vector<Case> cases = {
      {"cut.session", text.substr(0, text.size() - 3), "truncated"},
      {"picture.session", "\x89PNG\r\n\x1a\n", "not an input session"},
      {"newer.session", "lumo input session 2\nrate 60\nrandom 1 2\nend 0\n", "version 2 is newer than 1"},
  };
  for (const Case& c : cases) {
    restartInput();
    const std::string path = folder.write(c.name, c.content);
    // Saved so the check below shows a refused file leaves the generator untouched.
    const uint64_t s0 = randomState.s0;
    bool accepted = true;
    Logged lines = logged([&] { accepted = replayInput(path); });
    EXPECT_FALSE(accepted) << c.name;
    EXPECT_EQ(lines.out, "cannot replay input session: " + path + ": " + c.reason + "\r\n");
    EXPECT_EQ(randomState.s0, s0) << "the generator is left alone";
    // After each refusal, live X still registers as button B on the first update.
    pushKey(true, SDL_SCANCODE_X);
    EXPECT_EQ(updatesWhere(2, [] { return btnp(LumoButton::B); }), std::vector<int>{1}) << c.name;
  }
  const std::string missing = folder / "none.session";
  // A missing path and a folder each give their own reason line, and neither throws.
  EXPECT_EQ(logged([&] { replayInput(missing); }).out, "cannot replay input session: " + missing + ": no such file\r\n");
  EXPECT_EQ(logged([&] { replayInput(folder.path()); }).out,
            "cannot replay input session: " + folder.path() + ": not a readable file\r\n");
}

TEST_F(InputSessions, ASessionThatCannotBeCreatedIsTheIOErrorAndRecordsNothing) {
  // A folder cannot be opened as a file, so recordInput throws the IO error rather than logging.
  expectError([&] { recordInput(folder.path()); }, ErrorKind::IO, "cannot open: " + folder.path());
  pushKey(true, SDL_SCANCODE_Z);
  loopStep();
  // No recording was started, so stopping prints nothing.
  EXPECT_EQ(logged(stopRecording).out, "") << "nothing to stop";
}

TEST_F(InputSessions, RunPutsTheSessionInPlaceWhenItsLoopEnds) {
  const std::string file = folder / "run.session";
  loopState.loopStarted = false;
  logged([&] { recordInput(file); });
  int updates = 0;
  Logged lines = logged([&] {
    run(nullptr, [&](double) {
      // Shutting down on the third update ends the loop, and run saves the session with those 3
      // updates.
      if (++updates == 3) shutdown();
    }, [] {});
  });
  EXPECT_EQ(lines.out, "saved input session: " + file + " (3 updates)\r\n");
  EXPECT_TRUE(folder.read("run.session").ends_with("end 3\n"));
}

// ---- Physical keys by name --------------------------------------------------------

TEST_F(InputSessions, KeysAreAskedByTheKeyMapsNamesAndATapCountsOnce) {
  struct Case {
    const char* name;
    SDL_Scancode scancode;
  };
  for (Case c : {Case{"Z", SDL_SCANCODE_Z}, Case{"F3", SDL_SCANCODE_F3}, Case{"Left Shift", SDL_SCANCODE_LSHIFT},
                 Case{"space", SDL_SCANCODE_SPACE}}) {
    SCOPED_TRACE(c.name);
    pushKeyStroke(c.scancode);
    // Press and release between updates still count as one press, seen in update 1 only.
    EXPECT_EQ(updatesWhere(3, [&] { return keyp(c.name); }), std::vector<int>{1}) << "a tap is one press";
    pushKeyStroke(c.scancode);
    EXPECT_EQ(updatesWhere(3, [&] { return key(c.name); }), std::vector<int>{1}) << "and held for that update";
    pushKey(true, c.scancode);
    EXPECT_EQ(updatesWhere(3, [&] { return key(c.name); }), (std::vector<int>{1, 2, 3}));
    // A repeat event (last argument 1) keeps the key held but gives no new press in any of the
    // three updates.
    pushKey(true, c.scancode, KMOD_NONE, 1);  // an automatic repeat
    EXPECT_EQ(updatesWhere(3, [&] { return keyp(c.name); }), std::vector<int>{});
    pushKey(false, c.scancode);
    EXPECT_EQ(updatesWhere(1, [&] { return key(c.name); }), std::vector<int>{});
  }
}

TEST_F(InputSessions, AnUnknownKeyNameIsTheRangeErrorNamingIt) {
  // Matching does not trim or guess: an empty name and one with a trailing space are refused like
  // an unknown one.
  for (const char* name : {"Jump", "", "Z "}) {
    expectError([&] { key(name); }, ErrorKind::Range, std::string("value out of range: ") + name);
    expectError([&] { keyp(name); }, ErrorKind::Range, std::string("value out of range: ") + name);
  }
}

TEST_F(InputSessions, FrameCountAndGameTimeFollowTheUpdates) {
  EXPECT_EQ(frameCount(), 0);
  for (int i = 0; i < 90; ++i) loopStep();
  EXPECT_EQ(frameCount(), 90);
  // 90 updates at the default step give 1.5 seconds, that is 60 updates per second.
  EXPECT_DOUBLE_EQ(gameTime(), 1.5);
  fps(30);
  // fps(30) changes the step, and game time is recomputed as 90 × 1/30 = 3.0 from the same frame
  // count.
  EXPECT_DOUBLE_EQ(gameTime(), 3.0) << "frames times the step in force";
}

}  // namespace
