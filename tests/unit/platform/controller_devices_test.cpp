// Game controllers attached, driven and detached for real: SDL's virtual
// joysticks, described with the standard button and axis counts, are game
// controllers with a generated mapping.
#include <gtest/gtest.h>

#include "events_fixture.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;

// The expected outputs show inputState.controllers starting with a single keyboard record,
// "KEYBOARD", so the first pad attached becomes record 1.
class ControllerDevices : public SdlInputTest {
 protected:
  // Attaches a game-controller-shaped virtual joystick; its device index.
  static int attachPad(const char* name) {
    // A negative index means attaching failed, and SDL_GetError gives the reason.
    int index = attachVirtualPad(name);
    EXPECT_GE(index, 0) << SDL_GetError();
    EXPECT_TRUE(SDL_IsGameController(index)) << name;
    return index;
  }

  // Runs the event pass and returns what it wrote.
  static std::string dispatch() {
    // checkInput reports additions on standard output, which is captured here and returned.
    testing::internal::CaptureStdout();
    checkInput();
    return testing::internal::GetCapturedStdout();
  }

  // Returns the SDL joystick behind a record, used to press virtual buttons and move virtual axes.
  static SDL_Joystick* joystickOf(const LumoController& c) {
    return SDL_GameControllerGetJoystick(c->sdlController);
  }

  static std::vector<std::string> names() {
    std::vector<std::string> result;
    for (const LumoController& c : inputState.controllers) result.push_back(c->name);
    return result;
  }
};

TEST_F(ControllerDevices, ResetClosesThePadsAndDropsEveryRecord) {
  int index = attachPad("Lumo Pad");
  dispatch();
  ASSERT_EQ(inputState.controllers.size(), 2u);
  // A copy of the shared record handle. After resetState, this copy held by the test must show a
  // null controller handle.
  LumoController pad = inputState.controllers[1];
  SDL_JoystickID instance = pad->instanceId;
  ASSERT_NE(SDL_GameControllerFromInstanceID(instance), nullptr);
  resetState();
  EXPECT_TRUE(inputState.controllers.empty());
  EXPECT_EQ(pad->sdlController, nullptr) << "a record kept by the application holds no closed handle";
  EXPECT_EQ(SDL_GameControllerFromInstanceID(instance), nullptr);
  // resetState does not remove the virtual device, so the test detaches it.
  SDL_JoystickDetachVirtual(index);
}

TEST_F(ControllerDevices, AttachedPadBecomesARecordAndDrivesItsButtonsAndAxes) {
  int index = attachPad("Lumo Pad");
  // The log line gives the device index, the kind and the name.
  EXPECT_EQ(dispatch(), "added game controller: " + std::to_string(index) + ": Gamepad: Lumo Pad\r\nadded controller\r\n");
  ASSERT_EQ(inputState.controllers.size(), 2u);
  LumoController pad = inputState.controllers[1];
  EXPECT_EQ(pad->kind, ControllerKind::Gamepad);
  EXPECT_EQ(pad->id, index);
  EXPECT_EQ(pad->instanceId, SDL_JoystickGetDeviceInstanceID(index));
  EXPECT_EQ(pad->deadzone, 0.5);
  ASSERT_NE(pad->sdlController, nullptr);

  SDL_Joystick* joystick = joystickOf(pad);
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_PRESSED);
  // -26214 / 32767 is about -0.8, past the 0.5 deadzone on the negative side, so Left reads as
  // held.
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, -26214);  // -0.8
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MAX);
  struct Seen {
    bool a, aPressed, left, leftPressed;
    int32_t l2;
    bool operator==(const Seen&) const = default;
  };
  std::vector<Seen> seen;
  // Runs once per loopStep and reads player 1, the pad. Expected: A and Left are held and newly
  // pressed on step one, held but not new on step two, and clear after release. L2 reads 2, then
  // 4, then 0.
  onUpdate = [&](int) {
    seen.push_back({btn(LumoButton::A, 1), btnp(LumoButton::A, 1), btn(LumoButton::Left, 1),
                    btnp(LumoButton::Left, 1), pad->buttons[int(LumoButton::L2)]});
  };
  loopStep();
  loopStep();
  SDL_JoystickSetVirtualButton(joystick, SDL_CONTROLLER_BUTTON_A, SDL_RELEASED);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, 0);
  SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_TRIGGERLEFT, SDL_JOYSTICK_AXIS_MIN);
  loopStep();
  std::vector<Seen> expected = {{true, true, true, true, 2}, {true, false, true, false, 4}, {false, false, false, false, 0}};
  EXPECT_EQ(seen, expected);
  EXPECT_EQ(jaxis(SDL_CONTROLLER_AXIS_LEFTX), 0.0);
  EXPECT_FALSE(btn(LumoButton::A)) << "the keyboard never saw it";

  std::vector<LumoController> removed;
  // The callback runs while the record is still the last entry of the list.
  setControllerRemoved([&](const LumoController& c) {
    removed.push_back(c);
    EXPECT_EQ(inputState.controllers.back(), c) << "still listed while the callback runs";
  });
  SDL_JoystickDetachVirtual(index);
  // Removing a pad prints nothing, and its record's handle is cleared.
  EXPECT_EQ(dispatch(), "");
  EXPECT_EQ(removed, std::vector<LumoController>{pad});
  EXPECT_EQ(names(), std::vector<std::string>{"KEYBOARD"});
  EXPECT_EQ(pad->sdlController, nullptr);
}

TEST_F(ControllerDevices, ButtonsAndAxesFollowTheTables) {
  attachPad("Lumo Pad");
  dispatch();
  LumoController pad = inputState.controllers.at(1);
  SDL_Joystick* joystick = joystickOf(pad);
  // -1 marks an SDL button with no Lumo button.
  const int none = -1;
  // Indexed by SDL button number from 0 to 19. For example, 5 (guide), 7 and 8 (stick clicks), 15
  // (misc) and 16 to 19 (paddles) map to nothing.
  const int expected[] = {int(LumoButton::A),    int(LumoButton::B),  int(LumoButton::X),     int(LumoButton::Y),
                          int(LumoButton::Back), none,                int(LumoButton::Start), none,
                          none,                  int(LumoButton::L1), int(LumoButton::R1),    int(LumoButton::Up),
                          int(LumoButton::Down), int(LumoButton::Left), int(LumoButton::Right), none,
                          none,                  none,                none,                   none};
  for (int sdlButton = 0; sdlButton < int(std::size(expected)); ++sdlButton) {
    SDL_JoystickSetVirtualButton(joystick, sdlButton, SDL_PRESSED);
    dispatch();
    std::array<int32_t, buttonCount> buttons{};
    // Pressing one mapped SDL button sets exactly its Lumo entry to 1. An unmapped one leaves
    // every entry at 0.
    if (expected[sdlButton] != none) buttons[expected[sdlButton]] = 1;
    EXPECT_EQ(pad->buttons, buttons) << "SDL button " << sdlButton;
    SDL_JoystickSetVirtualButton(joystick, sdlButton, SDL_RELEASED);
    dispatch();
    EXPECT_EQ(pad->buttons, (std::array<int32_t, buttonCount>{})) << "SDL button " << sdlButton;
  }

  struct AxisCase {
    int sdlAxis;
    int16_t value;
    double stored;
  };
  // The stored value is raw / 32767, so 32767 stores 1.0 and -32768 stores slightly below -1.
  const AxisCase axes[] = {
      {SDL_CONTROLLER_AXIS_LEFTX, 32767, 1.0},
      {SDL_CONTROLLER_AXIS_LEFTY, -32768, -32768 / 32767.0},
      {SDL_CONTROLLER_AXIS_RIGHTX, 16384, 16384 / 32767.0},
      {SDL_CONTROLLER_AXIS_RIGHTY, -1000, -1000 / 32767.0},
      {SDL_CONTROLLER_AXIS_TRIGGERRIGHT, SDL_JOYSTICK_AXIS_MAX, 1.0},
  };
  for (const AxisCase& c : axes) {
    SDL_JoystickSetVirtualAxis(joystick, c.sdlAxis, c.value);
    dispatch();
    EXPECT_EQ(axis(pad, c.sdlAxis), c.stored) << "SDL axis " << c.sdlAxis;
  }
}

TEST_F(ControllerDevices, EventsForUnknownControllersButtonsOrAxesChangeNothing) {
  attachPad("Lumo Pad");
  dispatch();
  LumoController pad = inputState.controllers.at(1);
  // An instance id that no record has.
  SDL_JoystickID stranger = pad->instanceId + 1000;
  auto button = [](SDL_JoystickID which, uint8_t b) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERBUTTONDOWN;
    e.cbutton.which = which;
    e.cbutton.button = b;
    return e;
  };
  auto axisMotion = [](SDL_JoystickID which, uint8_t a) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = which;
    e.caxis.axis = a;
    e.caxis.value = 32767;
    return e;
  };
  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = stranger;
  // The event held in keyboardId names instance -1, and it too must change nothing.
  SDL_Event keyboardId = button(-1, SDL_CONTROLLER_BUTTON_A);
  // Covers an unknown instance, button 15 (unmapped above) and 255, axis 6 (past SDL's last axis,
  // 5) and 255, and the removal of an unknown pad.
  for (const SDL_Event& e : {button(stranger, SDL_CONTROLLER_BUTTON_A), button(pad->instanceId, 15),
                             button(pad->instanceId, 255), axisMotion(stranger, 0), axisMotion(pad->instanceId, 6),
                             axisMotion(pad->instanceId, 255), removed, keyboardId}) {
    pushEvent(e);
  }
  EXPECT_EQ(dispatch(), "");
  EXPECT_EQ(names(), (std::vector<std::string>{"KEYBOARD", "Lumo Pad"}));
  for (const LumoController& c : inputState.controllers) {
    EXPECT_EQ(c->buttons, (std::array<int32_t, buttonCount>{})) << c->name;
    for (const AxisValue& a : c->axes) EXPECT_EQ(a.current, 0.0) << c->name;
  }
}

TEST_F(ControllerDevices, APadOpenedAtStartUpIsNotAddedAgain) {
  int index = attachPad("Lumo Pad");
  // Start-up opens attached pads before the first event pass.
  testing::internal::CaptureStdout();
  // Stands in for start-up by adding the pad's record directly, with its output discarded.
  inputState.controllers.push_back(newLumoController(index));
  testing::internal::GetCapturedStdout();
  // The add event for the same device is recognised and produces no second record.
  EXPECT_EQ(dispatch(), "controller already exists\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"KEYBOARD", "Lumo Pad"}));
}

TEST_F(ControllerDevices, DetachingMovesTheLastRecordAndNewPadsStillArrive) {
  std::vector<std::string> added;
  setControllerAdded([&](const LumoController& c) { added.push_back(c->name); });
  attachPad("Pad A");
  attachPad("Pad B");
  attachPad("Pad C");
  EXPECT_EQ(dispatch(),
            "added game controller: 0: Gamepad: Pad A\r\nadded controller\r\n"
            "added game controller: 1: Gamepad: Pad B\r\nadded controller\r\n"
            "added game controller: 2: Gamepad: Pad C\r\nadded controller\r\n");
  EXPECT_EQ(added, (std::vector<std::string>{"Pad A", "Pad B", "Pad C"}));

  SDL_JoystickDetachVirtual(0);
  dispatch();
  // Detaching Pad A at record 1 moves the last record, Pad C, into its slot instead of shifting B
  // and C down.
  EXPECT_EQ(names(), (std::vector<std::string>{"KEYBOARD", "Pad C", "Pad B"}));

  // Pad D arrives as device 2, the index Pad C was opened with.
  attachPad("Pad D");
  EXPECT_EQ(dispatch(), "added game controller: 2: Gamepad: Pad D\r\nadded controller\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"KEYBOARD", "Pad C", "Pad B", "Pad D"}));

  // Each pad still drives its own record.
  SDL_JoystickSetVirtualButton(joystickOf(inputState.controllers[1]), SDL_CONTROLLER_BUTTON_X, SDL_PRESSED);
  // Pressing X on record 1, now Pad C, must set X on that record alone.
  dispatch();
  std::vector<bool> held;
  for (int32_t p = 0; p < 4; ++p) held.push_back(inputState.controllers[p]->buttons[int(LumoButton::X)] == 1);
  EXPECT_EQ(held, (std::vector<bool>{false, true, false, false}));
}

TEST_F(ControllerDevices, FailuresWhileAttachingAreSwallowed) {
  // An add event for device 7, which does not exist, adds nothing and prints nothing.
  SDL_Event phantom{};
  phantom.type = SDL_CONTROLLERDEVICEADDED;
  phantom.cdevice.which = 7;  // no such device
  pushEvent(phantom);
  EXPECT_EQ(dispatch(), "");
  EXPECT_EQ(names(), std::vector<std::string>{"KEYBOARD"});

  // A throwing added-callback is swallowed, and the pad's record stays listed.
  setControllerAdded([](const LumoController&) { throwValue("application failed"); });
  attachPad("Lumo Pad");
  EXPECT_EQ(dispatch(), "added game controller: 0: Gamepad: Lumo Pad\r\nadded controller\r\n");
  EXPECT_EQ(names(), (std::vector<std::string>{"KEYBOARD", "Lumo Pad"}));
}

TEST_F(ControllerDevices, UnmappedJoysticksAreThoseSdlCannotPresentAsControllers) {
  attachPad("Lumo Pad");
  // A joystick of unknown type with 2 axes and 3 buttons, which SDL does not present as a game
  // controller.
  SDL_VirtualJoystickDesc plain{};
  plain.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  plain.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  plain.naxes = 2;
  plain.nbuttons = 3;
  plain.name = "Plain Stick";
  ASSERT_GE(SDL_JoystickAttachVirtualEx(&plain), 0) << SDL_GetError();
  // Returns only the plain stick, not the game-controller pad. The test closes the returned
  // handle.
  std::vector<_SDL_Joystick*> unmapped = getUnmappedJoysticks();
  ASSERT_EQ(unmapped.size(), 1u);
  EXPECT_STREQ(SDL_JoystickName(unmapped[0]), "Plain Stick");
  SDL_JoystickClose(unmapped[0]);
}

}  // namespace
