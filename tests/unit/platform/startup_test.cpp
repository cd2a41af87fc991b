// Platform start-up on SDL's dummy drivers: its lines, the folders, the
// devices present at start, the controller mappings; and the path setters.
#include <SDL.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "lumo/input_state.hpp"
#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "platform/controller_mappings.hpp"
#include "platform/paths_state.hpp"
#include "platform/platform.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/per_user_folder.hpp"
#include "unit/support/sized_text.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using lumo::testing_support::Logged;
using lumo::testing_support::logged;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::PerUserRoot;
using lumo::testing_support::programFolder;
using lumo::testing_support::systemFeatures;
using lumo::testing_support::TempFolder;
using lumo::testing_support::textOfSize;

// ---- Path setters --------------------------------------------------------------

struct SetterCase {
  const char* name;
  void (*setter)(const std::string&);
  std::string PathState::*field;
};

void PrintTo(const SetterCase& c, std::ostream* os) { *os << c.name; }

class Paths : public testing::TestWithParam<SetterCase> {
 protected:
  void TearDown() override { resetState(); }
};

TEST_P(Paths, AppendASlashUnlessThePathEndsInOne) {
  const SetterCase& c = GetParam();
  const std::vector<std::pair<std::string, std::string>> stored = {
      {"data", "data/"},
      {"data/", "data/"},
      {"/srv/game/data", "/srv/game/data/"},
      {"data//", "data//"},
      {"", "/"},
  };
  for (const auto& [given, expected] : stored) {
    resetState();
    c.setter(given);
    EXPECT_EQ(pathState.*c.field, expected) << c.name << "('" << given << "')";
    // Only the one folder changes.
    int changed = (pathState.basePath != "") + (pathState.writePath != "") + (pathState.assetPath != "");
    EXPECT_EQ(changed, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Paths, Paths,
                         testing::Values(SetterCase{"setBasePath", setBasePath, &PathState::basePath},
                                         SetterCase{"setWritePath", setWritePath, &PathState::writePath},
                                         SetterCase{"setAssetPath", setAssetPath, &PathState::assetPath}),
                         [](const testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// ---- Start-up --------------------------------------------------------------------

// The GUID of test pad n (1 to 9); pads differ in their product number, as
// SDL falls back to a mapping of another version of the same product.
std::string padGuid(int n) { return "03000000f00d0000be0" + std::to_string(n) + "000000000000"; }

// A database line for `guid` naming the pad "Lumo Test Pad"; SDL keeps only
// lines naming this platform.
std::string mappingLine(const std::string& guid) {
  return guid + ",Lumo Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:" + SDL_GetPlatform() + ",\n";
}

// A database of exactly `bytes` mapping `guid`.
std::string databaseOfSize(const std::string& guid, size_t bytes) { return textOfSize(mappingLine(guid), bytes); }

// The name SDL maps `guid` to; "" when it has no mapping for it.
std::string mappingNameFor(const std::string& guid) {
  char* mapping = SDL_GameControllerMappingForGUID(SDL_JoystickGetGUIDFromString(guid.c_str()));
  if (!mapping) return "";
  std::string text = mapping;
  SDL_free(mapping);
  size_t start = text.find(',') + 1;
  return text.substr(start, text.find(',', start) - start);
}

// Start-up with the per-user folders in a fresh folder, so the game's own
// is made there.
class Startup : public testing::Test {
 protected:
  void SetUp() override { resetState(); }

  void TearDown() override {
    resetState();
    SDL_Quit();
  }

  std::string perUserFolder() const { return perUser.folder("brindle", "pegwick"); }
  // The same inside `home`, for writing files there.
  std::string perUserName() const { return perUserFolder().substr(home.path().size() + 1); }

  std::string startLines() const {
    return "added game controller: -1: Keyboard: KEYBOARD\r\nbasePath: " + programFolder() +
           "\r\nwritePath: " + perUserFolder() + "\r\n";
  }

  // Attaches a virtual joystick before start-up; `pad` makes it a game controller.
  static void attachJoystick(const char* name, bool pad) {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = pad ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_THROTTLE;
    desc.naxes = pad ? SDL_CONTROLLER_AXIS_MAX : 1;
    desc.nbuttons = pad ? SDL_CONTROLLER_BUTTON_MAX : 0;
    desc.name = name;
    ASSERT_GE(SDL_JoystickAttachVirtualEx(&desc), 0) << SDL_GetError();
  }

  TempFolder home{"lumo_startup_home"};
  PerUserRoot perUser{home.path()};
};

TEST_F(Startup, WritesItsLinesInOrderAndSetsTheFolders) {
  Logged lines = logged([] { platformInit("brindle", "pegwick"); });

  EXPECT_EQ(lines.out, startLines());
  EXPECT_EQ(pathState.basePath, programFolder());
  EXPECT_EQ(pathState.assetPath, programFolder() + "/assets/");
  EXPECT_EQ(pathState.writePath, perUserFolder());
  EXPECT_TRUE(std::filesystem::is_directory(utf8Path(perUserFolder())));
  EXPECT_FALSE(pathState.config.has_value());
  ASSERT_EQ(inputState.controllers.size(), 1u);
  const LumoController& keyboard = inputState.controllers.front();
  EXPECT_EQ(keyboard->kind, ControllerKind::Keyboard);
  EXPECT_EQ(keyboard->id, -1);
  EXPECT_EQ(keyboard->name, "KEYBOARD");
  EXPECT_EQ(SDL_WasInit(0), 0x7231u);  // timer, audio, video, joystick, haptic, controller, events
}

TEST_F(Startup, GameControllersPresentAtStartFollowTheKeyboardInIndexOrder) {
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
  attachJoystick("Pad A", true);
  attachJoystick("Throttle", false);  // a joystick SDL has no controller mapping for
  attachJoystick("Pad B", true);
  ASSERT_FALSE(SDL_IsGameController(1));

  Logged lines = logged([] { platformInit("brindle", "pegwick"); });

  EXPECT_EQ(lines.out, startLines() +
                           "added game controller: 0: Gamepad: Pad A\r\n"
                           "added game controller: 2: Gamepad: Pad B\r\n");
  std::vector<std::pair<int32_t, std::string>> records;
  for (const LumoController& c : inputState.controllers) records.emplace_back(c->id, c->name);
  EXPECT_EQ(records, (std::vector<std::pair<int32_t, std::string>>{{-1, "KEYBOARD"}, {0, "Pad A"}, {2, "Pad B"}}));
}

TEST_F(Startup, ReadsThePerUserControllerMappings) {
  const char* guid = "03000000f00d0000beef000000000000";
  home.write(perUserName() + "gamecontrollerdb.txt", "# extra pads\n" + mappingLine(guid));

  Logged lines = logged([] { platformInit("brindle", "pegwick"); });

  EXPECT_EQ(lines.out, startLines());
  EXPECT_EQ(mappingNameFor(guid), "Lumo Test Pad") << "the per-user mapping file was not read";
}

// Neither a named pipe nor a database past its cap holds start-up up: each
// gets one line naming it, and start-up goes on to the devices.
TEST_F(Startup, ARefusedPerUserControllerDatabaseIsNamedAndStartUpGoesOn) {
  const std::string database = perUserFolder() + "/gamecontrollerdb.txt";
  const std::string guid = padGuid(1);
  struct Case {
    const char* name;
    std::function<void()> place;
    std::string line;
  };
  std::unique_ptr<NamedPipe> pipe;
  const Case cases[] = {
      {"named pipe",
       [&] { pipe = std::make_unique<NamedPipe>(database); },
       "unable to read controller mappings: " + database},
      {"one byte past 8 MiB",
       [&] { home.write(perUserName() + "gamecontrollerdb.txt", databaseOfSize(guid, maxControllerMappingBytes + 1)); },
       "controller mappings too large (over 8 MiB): " + database},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    if (!systemFeatures.namedPipes && c.name == std::string("named pipe")) continue;
    resetState();
    std::filesystem::create_directories(utf8Path(perUserFolder()));
    c.place();
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
    attachJoystick("Pad A", true);

    Logged lines = logged([] { platformInit("brindle", "pegwick"); });

    EXPECT_EQ(lines.out, startLines() + c.line + "\r\nadded game controller: 0: Gamepad: Pad A\r\n");
    EXPECT_EQ(inputState.controllers.size(), 2u);
    EXPECT_EQ(mappingNameFor(guid), "");
    SDL_Quit();
    pipe.reset();
    std::filesystem::remove(utf8Path(database));
  }
}

// The reading behind both databases, the asset folder's and the per-user one.
TEST(ControllerMappings, OnlyARegularFileWithinTheCapIsAdded) {
  LUMO_SKIP_WITHOUT(namedPipes, "a POSIX named pipe");
  TempFolder folder{"lumo_mappings"};
  NamedPipe pipe(folder / "pipe.txt");
  std::filesystem::create_directory(folder / "folder.txt");
  struct Case {
    int pad;  // each case maps its own pad
    std::string path;
    std::string line;  // "" when nothing is written
    bool added;
  };
  const Case cases[] = {
      {2, folder.write("exactly_8_mib.txt", databaseOfSize(padGuid(2), maxControllerMappingBytes)), "", true},
      {3, folder.write("past_8_mib.txt", databaseOfSize(padGuid(3), maxControllerMappingBytes + 1)),
       "controller mappings too large (over 8 MiB): " + (folder / "past_8_mib.txt"), false},
      {4, pipe.path(), "unable to read controller mappings: " + pipe.path(), false},
      {5, folder / "folder.txt", "unable to read controller mappings: " + (folder / "folder.txt"), false},
      {6, folder / "missing.txt", "", false},
      {7, folder.write("empty.txt", ""), "", false},
  };
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    std::string out = logged([&] { addControllerMappings(c.path); }).out;
    EXPECT_EQ(out, c.line.empty() ? "" : c.line + "\r\n");
    EXPECT_EQ(mappingNameFor(padGuid(c.pad)), c.added ? "Lumo Test Pad" : "");
  }
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

TEST_F(Startup, WithoutAPerUserFolderTheProgramsFolderTakesItsPlace) {
  // The per-user folders would lie below a file, so none can be made.
  perUser.placeBelow(home.write("not-a-folder", ""));

  Logged lines = logged([] { platformInit("brindle", "pegwick"); });

  EXPECT_EQ(lines.out, "added game controller: -1: Keyboard: KEYBOARD\r\nbasePath: " + programFolder() +
                           "\r\nwritePath: " + programFolder() + "\r\n");
  EXPECT_EQ(pathState.writePath, pathState.basePath);
}

TEST_F(Startup, InitStartsThePlatformThenLoadsTheSettings) {
  // A controller record left from before does not survive init.
  logged([] { inputState.controllers.push_back(newLumoController(-1)); });
  Logged lines = logged([] { init("brindle", "pegwick"); });

  EXPECT_EQ(lines.out, startLines() + "no config file loaded\r\n");
  // The default font comes from the assets beside the program when they were copied there.
  bool fontThere = std::filesystem::exists(utf8Path(programFolder() + "/assets/font.png"));
  EXPECT_EQ(lines.err, fontThere ? "font created from font.png\r\n" : "");
  EXPECT_EQ(inputState.controllers.size(), 1u);
  ASSERT_TRUE(pathState.config.has_value());
  EXPECT_TRUE(pathState.config->empty());
  EXPECT_EQ(getConfigValue("a", "b"), "");
}

}  // namespace
