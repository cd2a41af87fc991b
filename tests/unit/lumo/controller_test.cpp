// Controller records and the queries over them, driven the way the frame
// loop drives them: events set values, then update, the application's
// queries, postUpdate.
#include <cmath>
#include <functional>
#include <tuple>

#include <gtest/gtest.h>

#include "lumo/input_state.hpp"
#include "lumo/reset_state.hpp"

namespace {

using namespace lumo;

LumoController gamepad() {
  auto c = std::make_shared<ControllerRecord>();
  c->kind = ControllerKind::Gamepad;
  c->id = 0;
  c->deadzone = 0.5;
  return c;
}

// Record in the first position of the controller list. Its kind stays at the default, and the
// trigger test shows that this kind is not given the gamepad trigger handling.
LumoController keyboardRecord() {
  auto c = std::make_shared<ControllerRecord>();
  c->id = -1;
  c->name = "KEYBOARD";
  return c;
}

class ControllerQueries : public testing::Test {
 protected:
  // `inputState` is global, so both hooks reset it; otherwise one test's controller list would be
  // seen by the next.
  void SetUp() override { resetState(); }
  void TearDown() override { resetState(); }

  // One update of the loop with a query in the application's place.
  template <typename Query>
  auto inUpdate(const LumoController& c, Query query) {
    // Same order as the frame loop. The query sees the counters after `update` has aged them, and
    // `postUpdate` follows, so the next call of `inUpdate` starts from where a real frame would.
    update(c);
    auto result = query();
    postUpdate(c);
    return result;
  }
};

// Passes only when the call throws `Error` of kind Range with the exact message. A call that
// returns adds a failure, and any other exception type is left to escape, which fails the test.
void expectRangeError(const std::function<void()>& call, const std::string& value) {
  try {
    call();
    ADD_FAILURE() << "no error for " << value;
  } catch (const Error& e) {
    EXPECT_EQ(e.kind(), ErrorKind::Range);
    EXPECT_EQ(std::string(e.what()), "value out of range: " + value);
  }
}

TEST_F(ControllerQueries, ButtonNamesAreTheTextForms) {
  std::string names;
  // The loop runs over the numeric values 0 to `buttonCount`-1, so the expected string fixes the
  // numbering: Up is 0 and Back is 13. For that reason 14 is the first bad button in the
  // range-error test.
  for (int32_t b = 0; b < buttonCount; ++b) names += std::string(buttonName(static_cast<LumoButton>(b))) + " ";
  EXPECT_EQ(names, "Up Down Left Right A B X Y L1 L2 R1 R2 Start Back ");
  EXPECT_STREQ(controllerKindName(ControllerKind::Keyboard), "Keyboard");
  EXPECT_STREQ(controllerKindName(ControllerKind::Gamepad), "Gamepad");
}

TEST_F(ControllerQueries, WithoutInputEveryQueryIsFalseOrZero) {
  // Both kinds of record are present but untouched. Every player-less and per-player query must
  // read false or zero, and the mouse reports no presence and position 0,0.
  inputState.controllers = {keyboardRecord(), gamepad()};
  for (int32_t b = 0; b < buttonCount; ++b) {
    auto button = static_cast<LumoButton>(b);
    EXPECT_FALSE(btn(button) || btnp(button) || btnpr(button, 2) || btn(button, 1) || btnp(button, 0))
        << buttonName(button);
  }
  for (int32_t a = 0; a < axisCount; ++a) {
    EXPECT_EQ(jaxis(a), 0.0);
    EXPECT_EQ(jaxis(a, 1), 0.0);
  }
  for (int32_t b = 0; b < 3; ++b) EXPECT_FALSE(mousebtn(b) || mousebtnp(b) || mousebtnpr(b, 1));
  EXPECT_EQ(mousewheel(), 0);
  EXPECT_FALSE(hasMouse());
  EXPECT_EQ(mouse(), (Point{0, 0}));
}

TEST_F(ControllerQueries, ButtonCounterReadsTwoInTheUpdateOfThePress) {
  LumoController c = keyboardRecord();
  setButtonState(c, int32_t(LumoButton::A), true);
  // A press sets the counter to 1 at once, before any update. Each update adds one while the
  // button is held, so the press update reads 2 (the only value where `btnp` is true), then 3 and
  // 4. A release followed by an update reads 0.
  EXPECT_EQ(c->buttons[int(LumoButton::A)], 1);
  std::vector<std::tuple<int32_t, bool, bool>> seen;
  for (int i = 0; i < 3; ++i) {
    seen.push_back(inUpdate(c, [&] {
      return std::tuple{c->buttons[int(LumoButton::A)], btn(c, LumoButton::A), btnp(c, LumoButton::A)};
    }));
  }
  setButtonState(c, int32_t(LumoButton::A), false);
  seen.push_back(inUpdate(c, [&] {
    return std::tuple{c->buttons[int(LumoButton::A)], btn(c, LumoButton::A), btnp(c, LumoButton::A)};
  }));
  std::vector<std::tuple<int32_t, bool, bool>> expected = {{2, true, true}, {3, true, false}, {4, true, false},
                                                          {0, false, false}};
  EXPECT_EQ(seen, expected);
}

TEST_F(ControllerQueries, APressReleasedBeforeAnUpdateIsSeenByTheNextOneOnly) {
  struct Case {
    const char* name;
    // For example, {true, false} is a press and a release arriving between two updates.
    std::vector<std::vector<bool>> polls;  // presses (true) and releases before each update
    std::vector<int32_t> counters;         // A's counter during each update
  };
  const Case cases[] = {
      {"a tap", {{true, false}, {}, {}}, {2, 0, 0}},
      {"two taps", {{true, false, true, false}, {}, {}}, {2, 0, 0}},
      {"press, release, press", {{true, false, true}, {}, {}}, {2, 3, 4}},
      {"a tap in each of two polls", {{true, false}, {true, false}, {}}, {2, 2, 0}},
      {"a tap, then a stray release", {{true, false}, {false}, {}}, {2, 0, 0}},
      {"a release of a held button", {{true}, {false}, {}}, {2, 0, 0}},
      {"a release of a held button, then a tap", {{true}, {false, true, false}, {}}, {2, 2, 0}},
  };
  for (const LumoController& c : {keyboardRecord(), gamepad()}) {
    for (const Case& t : cases) {
      // One record of each kind is reused across all cases, so both the counters and the
      // remembered taps are cleared before each case.
      c->buttons = {};
      c->tapped = {};
      std::vector<int32_t> counters;
      for (const std::vector<bool>& poll : t.polls) {
        // A tap that ends released still reads 2 in the next update and 0 after it. "press,
        // release, press" ends held and counts on: 2, 3, 4.
        for (bool down : poll) setButtonState(c, int32_t(LumoButton::A), down);
        counters.push_back(inUpdate(c, [&] {
          int32_t v = c->buttons[int(LumoButton::A)];
          // The queries agree with the counter: held from 1, pressed at 2.
          EXPECT_EQ(btn(c, LumoButton::A), v >= 1);
          EXPECT_EQ(btnp(c, LumoButton::A), v == 2);
          // With a repeat of 30, the repeat press can only fire on the first press within three
          // updates, so it matches `btnp` here.
          EXPECT_EQ(btnpr(c, LumoButton::A, 30), v == 2);
          return v;
        }));
      }
      EXPECT_EQ(counters, t.counters) << t.name << " on the " << controllerKindName(c->kind);
    }
  }
}

TEST_F(ControllerQueries, TriggersHoldTheShoulderButtonsOnGamepadsOnly) {
  LumoController pad = gamepad();
  LumoController keys = keyboardRecord();
  setAxisValue(pad, 4, 1.0);
  setAxisValue(keys, 4, 1.0);
  std::vector<std::tuple<int32_t, bool, bool>> seen;
  for (int i = 0; i < 3; ++i) {
    // The keyboard record gets the same axis 4 value and is updated each frame, yet its buttons
    // stay all zero: only gamepads turn trigger axes into L2 and R2.
    update(keys);
    seen.push_back(inUpdate(pad, [&] {
      return std::tuple{pad->buttons[int(LumoButton::L2)], btn(pad, LumoButton::L2), btnp(pad, LumoButton::L2)};
    }));
  }
  // A held trigger adds two per update: 2, 4, 6. The counter skips 3, so `btnp` (counter 2) is
  // true only in the first update.
  std::vector<std::tuple<int32_t, bool, bool>> expected = {{2, true, true}, {4, true, false}, {6, true, false}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(keys->buttons, (std::array<int32_t, buttonCount>{}));
  // Back to the dead zone (not beyond it) releases the trigger; R2 never moved.
  setAxisValue(pad, 4, 0.5);
  update(pad);
  EXPECT_FALSE(btn(pad, LumoButton::L2));
  // Axis 5 drives R2. At 0.6, just beyond the 0.5 dead zone, one update (with no postUpdate) takes
  // R2 from 0 to 2.
  setAxisValue(pad, 5, 0.6);
  update(pad);
  EXPECT_EQ(pad->buttons[int(LumoButton::R2)], 2);
  // Only the trigger's value holds them: a tap on R2's number leaves the count.
  setButtonState(pad, int32_t(LumoButton::R2), true);
  setButtonState(pad, int32_t(LumoButton::R2), false);
  update(pad);
  EXPECT_EQ(pad->buttons[int(LumoButton::R2)], 2);
  // The trigger is still at 0.6, so the next update goes on from 2 to 4, as if the tap had never
  // happened.
  update(pad);
  EXPECT_EQ(pad->buttons[int(LumoButton::R2)], 4);
}

TEST_F(ControllerQueries, LeftStickDrivesTheDirections) {
  struct Case {
    int32_t axis;
    double value;
    LumoButton direction;
  };
  const Case cases[] = {
      {0, -0.8, LumoButton::Left}, {0, 0.8, LumoButton::Right}, {1, -0.8, LumoButton::Up}, {1, 0.8, LumoButton::Down}};
  for (const Case& c : cases) {
    LumoController pad = gamepad();
    // A fresh pad for each case keeps one direction's counters out of the next case.
    setAxisValue(pad, c.axis, c.value);
    std::vector<std::pair<bool, bool>> seen;
    auto query = [&] { return std::pair{btn(pad, c.direction), btnp(pad, c.direction)}; };
    seen.push_back(inUpdate(pad, query));
    seen.push_back(inUpdate(pad, query));
    setAxisValue(pad, c.axis, std::copysign(0.5, c.value));  // on the dead zone: released
    seen.push_back(inUpdate(pad, query));
    setAxisValue(pad, c.axis, c.value);
    // Pushing the stick again after a release at ±0.5 gives a new press: `btnp` is true once more.
    seen.push_back(inUpdate(pad, query));
    std::vector<std::pair<bool, bool>> expected = {{true, true}, {true, false}, {false, false}, {true, true}};
    EXPECT_EQ(seen, expected) << buttonName(c.direction);
    EXPECT_FALSE(btnpr(pad, c.direction, 2)) << "the stick is not consulted";
  }
}

TEST_F(ControllerQueries, InvertedAxesStoreNegatedValues) {
  LumoController pad = gamepad();
  pad->invertY = true;
  // With `invertY`, the 0.9 on axis 1 is stored as -0.9. Stick-down therefore reads as Up even
  // before any update, because the direction queries here look at the axis value itself.
  setAxisValue(pad, 1, 0.9);  // stick pushed down
  setAxisValue(pad, 0, 0.9);
  // Axis 3 is left alone by `invertY`, and axis 0 is left alone until `invertX` is set, so both
  // still read 0.9.
  setAxisValue(pad, 3, 0.9);
  EXPECT_TRUE(btn(pad, LumoButton::Up));
  EXPECT_FALSE(btn(pad, LumoButton::Down));
  EXPECT_EQ(axis(pad, 0), 0.9);
  EXPECT_EQ(axis(pad, 3), 0.9);
  pad->invertX = true;
  setAxisValue(pad, 0, 0.9);
  EXPECT_EQ(axis(pad, 0), -0.9);
  EXPECT_TRUE(btn(pad, LumoButton::Left));
}

TEST_F(ControllerQueries, AxisEntersAZoneOnlyWhenItCrossesIntoIt) {
  struct Case {
    // `direction` -1 or 1 asks whether the stick entered that side beyond the dead zone, and 0
    // asks whether it returned to the centre.
    double previous, current, direction;
    bool entered;
  };
  // The cases place the edges. -0.5 to -0.6 counts as entering, but 0 to -0.5 does not, because
  // exactly 0.5 is not beyond the dead zone. The directions 0.5 and -2.0 report no entry even for
  // values far out.
  const Case cases[] = {
      {0.0, -0.6, -1.0, true},  {-0.5, -0.6, -1.0, true}, {-0.6, -0.7, -1.0, false}, {0.0, -0.5, -1.0, false},
      {0.0, 0.6, 1.0, true},    {0.5, 0.51, 1.0, true},   {0.6, 0.9, 1.0, false},    {0.0, 0.5, 1.0, false},
      {0.7, 0.1, 0.0, true},    {-0.5, 0.0, 0.0, true},   {0.4, 0.0, 0.0, false},    {0.7, 0.5, 0.0, false},
      {0.0, 0.9, 0.5, false},   {0.0, -0.9, -2.0, false},
  };
  for (const Case& c : cases) {
    LumoController pad = gamepad();
    // `axisp` reads the stored pair directly, with no update. The braces give current first, then
    // previous, in the order the case fields are passed.
    pad->axes[2] = {c.current, c.previous};
    EXPECT_EQ(axisp(pad, 2, c.direction), c.entered)
        << c.previous << " -> " << c.current << " toward " << c.direction;
  }
}

TEST_F(ControllerQueries, PlayersArePositionsInTheList) {
  LumoController keys = keyboardRecord(), first = gamepad(), second = gamepad();
  // Player numbers are positions in this list, so the keyboard is player 0 and `second` is player
  // 2.
  inputState.controllers = {keys, first, second};
  setButtonState(second, int32_t(LumoButton::A), true);
  for (const LumoController& c : inputState.controllers) update(c);
  // Without a player number, the query is true when any record holds the button.
  EXPECT_TRUE(btn(LumoButton::A));
  EXPECT_TRUE(btnp(LumoButton::A));
  EXPECT_TRUE(btnpr(LumoButton::A, 30));
  std::vector<bool> perPlayer;
  // Player 3 does not exist: this reads false, not an error. A negative player number is a range
  // error.
  for (int32_t p = 0; p < 4; ++p) perPlayer.push_back(btn(LumoButton::A, p));
  EXPECT_EQ(perPlayer, (std::vector<bool>{false, false, true, false}));
  EXPECT_TRUE(btnp(LumoButton::A, 2));
  EXPECT_TRUE(btnpr(LumoButton::A, 2, 30));
  EXPECT_FALSE(btnp(LumoButton::A, 3) || btnpr(LumoButton::A, 3, 30));

  // jaxis without a player: the first value beyond its own record's dead zone.
  setAxisValue(keys, 3, 0.2);
  setAxisValue(first, 3, 0.4);
  setAxisValue(second, 3, -0.7);
  // The keyboard record's own dead zone lets 0.2 through, so it comes first. With the keyboard at
  // 0, `first`'s 0.4 is inside its 0.5 dead zone and is skipped, so `second`'s -0.7 is returned.
  EXPECT_EQ(jaxis(3), 0.2);
  setAxisValue(keys, 3, 0.0);
  EXPECT_EQ(jaxis(3), -0.7);
  EXPECT_EQ(jaxis(3, 1), 0.4);  // no dead zone for a chosen player
  EXPECT_EQ(jaxis(3, 3), 0.0);

  // The copy holds the same shared records, so it compares equal, but popping from it leaves the
  // global list at three.
  std::vector<LumoController> copy = getControllers();
  EXPECT_EQ(copy, inputState.controllers);
  copy.pop_back();
  EXPECT_EQ(inputState.controllers.size(), 3u);
}

TEST_F(ControllerQueries, OutOfRangeNumbersSetNothing) {
  LumoController pad = gamepad();
  // Button and axis numbers outside the valid ranges are dropped without an error, even at the
  // integer limits.
  for (int32_t button : {-1, buttonCount, 99, INT32_MIN}) setButtonState(pad, button, true);
  for (int32_t a : {-1, axisCount, 200, INT32_MAX}) setAxisValue(pad, a, 1.0);
  EXPECT_EQ(pad->buttons, (std::array<int32_t, buttonCount>{}));
  for (const AxisValue& a : pad->axes) EXPECT_EQ(a.current, 0.0);
}

TEST_F(ControllerQueries, OutOfRangeQueriesAreRangeErrors) {
  LumoController pad = gamepad();
  inputState.controllers = {keyboardRecord(), pad};
  auto badButton = static_cast<LumoButton>(buttonCount);
  struct Case {
    std::function<void()> call;
    std::string value;
  };
  // The cases give the valid ranges: axes 0 to 5, buttons 0 to 13, mouse buttons 0 to 2,
  // non-negative players and repeats of 2 or more. `btnpr` takes (button, repeat) or (button,
  // player, repeat).
  const Case cases[] = {
      {[&] { axis(pad, 6); }, "6"},
      {[&] { axis(pad, -1); }, "-1"},
      {[&] { axisp(pad, 6, 1.0); }, "6"},
      {[&] { jaxis(-1); }, "-1"},
      {[&] { jaxis(6, 0); }, "6"},
      {[&] { btn(pad, badButton); }, "14"},
      {[&] { btnp(badButton); }, "14"},
      {[&] { btnpr(badButton, 0, 4); }, "14"},
      // A repeat below 2 would divide by zero.
      {[&] { btnpr(pad, LumoButton::A, 1); }, "1"},
      {[&] { btnpr(LumoButton::A, 0); }, "0"},
      {[&] { btnpr(LumoButton::A, 1, -4); }, "-4"},
      {[&] { btn(LumoButton::A, -1); }, "-1"},
      {[&] { btnp(LumoButton::A, -2); }, "-2"},
      {[&] { jaxis(0, -1); }, "-1"},
      {[&] { mousebtn(3); }, "3"},
      {[&] { mousebtnp(-1); }, "-1"},
      {[&] { mousebtnpr(2, 0); }, "0"},
      {[&] { mousebtnpr(3, 5); }, "3"},
  };
  for (const Case& c : cases) expectRangeError(c.call, c.value);
}

TEST_F(ControllerQueries, MouseCountersAgeAfterTheUpdate) {
  InputState& s = inputState;
  s.mouseButtonsDown = {true, false, true};
  s.mouseButtons = {1, 7, 3};
  s.mouseWheel = 5;
  // A held mouse button counts on (1 to 2, 3 to 4), a released one drops to 0 whatever its count
  // (7 to 0), and the wheel is cleared.
  ageMouse();
  EXPECT_EQ(s.mouseButtons, (std::array<int32_t, 3>{2, 0, 4}));
  EXPECT_EQ(s.mouseWheel, 0);
}

}  // namespace
