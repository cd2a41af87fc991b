// F11 hands the write folder's file URL to SDL, which starts xdg-open with
// it; a stand-in xdg-open on PATH writes down what it was given.
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>

#include "unit/platform/events_fixture.hpp"
#include "support/files.hpp"

namespace {

using namespace lumo;
using namespace lumo::testing_support;
namespace fs = std::filesystem;

class EventsFolder : public SdlInputTest {
 protected:
  void SetUp() override {
    SdlInputTest::SetUp();
    root = fs::path(testing::TempDir()) / ("events_folder_" + std::to_string(getpid()));
    fs::remove_all(root);
    fs::create_directories(root / "bin");
    // A name with characters a URL carries percent-encoded.
    fs::create_directories(root / "write folder 100%");
    pathState.writePath = (root / "write folder 100%").string();
    const char* path = std::getenv("PATH");
    savedPath = path ? path : "";
    setenv("PATH", (root / "bin").c_str(), 1);
  }

  void TearDown() override {
    setenv("PATH", savedPath.c_str(), 1);
    fs::remove_all(root);
    SdlInputTest::TearDown();
  }

  void installOpener() {
    fs::path script = root / "bin" / "xdg-open";
    std::ofstream(script) << "#!/bin/sh\necho \"$1\" > '" << (root / "started").string() << "'\n";
    fs::permissions(script, fs::perms::owner_all);
  }

  // The opener runs on its own; give it a generous while to write what it
  // is expected to write.
  std::string waitForStartedFile(const std::string& expected) {
    fs::path started = root / "started";
    std::string text;
    for (int i = 0; i < 1000 && text != expected; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
      if (fs::exists(started)) text = readWholeFile(started.string());
    }
    return text;
  }

  fs::path root;
  std::string savedPath;
};

TEST_F(EventsFolder, F11OpensTheWriteFoldersFileUrlWithoutAZombie) {
  installOpener();
  pushKey(true, SDL_SCANCODE_F11);
  testing::internal::CaptureStdout();
  checkInput();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The temporary folder's own name needs no encoding: "/tmp/events_folder_<pid>".
  std::string expected = "file://" + root.string() + "/write%20folder%20100%25\n";
  EXPECT_EQ(waitForStartedFile(expected), expected);
  // SDL reaps its intermediate child; the opener belongs to init.
  int status = 0;
  EXPECT_EQ(waitpid(-1, &status, WNOHANG), -1);
  EXPECT_EQ(errno, ECHILD);
}

int failingOpener(const char*) { return -1; }

TEST_F(EventsFolder, AFolderThatCannotBeOpenedIsReportedAndIgnored) {
  struct Case {
    const char* name;
    std::string writeFolder;
    int (*opener)(const char*);
  };
  installOpener();
  std::string missing = (root / "no such folder").string();
  const Case cases[] = {
      {"missing folder", missing, SDL_OpenURL},
      {"opener not started", pathState.writePath, failingOpener},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    pathState.writePath = c.writeFolder;
    eventState.openUrl = c.opener;
    addKeyForBtn(LumoButton::A, SDL_SCANCODE_F11);
    pushKey(true, SDL_SCANCODE_F11);
    testing::internal::CaptureStdout();
    checkInput();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "could not open the write folder: " + c.writeFolder + "\r\n");
    EXPECT_EQ(keyboard()->buttons[int(LumoButton::A)], 1) << "the key still reaches the buttons";
  }
}

}  // namespace
