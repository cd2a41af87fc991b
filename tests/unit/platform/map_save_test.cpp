// Saving a binary map over one saved before: the bytes are on disk before
// they take the map's name, a link stays a link, and a read-only map is
// left alone.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "support/files.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace std::string_literals;
using lumo::testing_support::logged;
using lumo::testing_support::systemFeatures;
using lumo::testing_support::TempFolder;
using Names = std::set<std::string>;
namespace fs = std::filesystem;

class MapSave : public testing::Test {
 protected:
  void SetUp() override {
    resetState();
    setAssetPath(folder.path());
    fs::create_directories(folder / "maps");
    // The map saved from now on, and the bytes of the one saved before.
    newMap(2, 1);
    mset(0, 0, 7);
    mset(1, 0, 9);
  }
  void TearDown() override { resetState(); }

  static std::string save() {
    return logged([] { saveMap("level.map"); }).out;
  }

  static mode_t modeOf(const std::string& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
  }

  const std::string newBytes = "\x02\0\0\0\x01\0\0\0\x07\x09"s;
  const std::string oldBytes = "\x01\0\0\0\x01\0\0\0\x03"s;
  TempFolder folder{"lumo_map_save"};
};

// What the map's name held each time the save flushed a file or a folder.
struct Flush {
  bool folder;
  std::string map;
};
std::vector<Flush> flushes;
std::string watchedMap;

int recordFlush(int fd) {
  struct stat status {};
  ::fstat(fd, &status);
  flushes.push_back({S_ISDIR(status.st_mode), readFile(watchedMap)});
  return 0;
}

TEST_F(MapSave, TheMapReachesTheDiskBeforeItReplacesTheOneSavedBefore) {
  folder.write("maps/level.map", oldBytes);
  watchedMap = folder / "maps/level.map";
  flushes.clear();
  fileWriteState.sync = recordFlush;

  EXPECT_EQ(save(), "saved map: level.map\r\n");

  // The new bytes were flushed while the name still held the old map; the
  // folder was flushed once the name held the new one, where renames need it.
  ASSERT_EQ(flushes.size(), systemFeatures.folderFlush ? 2u : 1u);
  EXPECT_FALSE(flushes[0].folder);
  EXPECT_EQ(flushes[0].map, oldBytes);
  if (systemFeatures.folderFlush) {
    EXPECT_TRUE(flushes[1].folder);
    EXPECT_EQ(flushes[1].map, newBytes);
  }
  EXPECT_EQ(folder.read("maps/level.map"), newBytes);
  EXPECT_EQ(folder.names("maps"), Names{"level.map"});
}

// A map kept elsewhere, say with a level editor's files, and linked into
// the maps folder: the link stays and the file it leads to gets the map.
TEST_F(MapSave, ALinkedMapStaysALinkAndTheFileItLeadsToIsReplaced) {
  LUMO_SKIP_WITHOUT(symlinks, "symlinks");
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> links;  // in maps/ -> where it leads
    Names mapNames;
  };
  const Case cases[] = {
      {"relative link", {{"level.map", "../levels/level.map"}}, {"level.map"}},
      {"absolute link", {{"level.map", folder / "levels/level.map"}}, {"level.map"}},
      {"link to a link",
       {{"level.map", "middle.map"}, {"middle.map", "../levels/level.map"}},
       {"level.map", "middle.map"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "maps");
    fs::remove_all(folder / "levels");
    fs::create_directories(folder / "maps");
    folder.write("levels/level.map", oldBytes);
    for (const auto& [link, to] : c.links) fs::create_symlink(to, folder / ("maps/" + link));

    EXPECT_EQ(save(), "saved map: level.map\r\n");

    for (const auto& [link, to] : c.links) {
      ASSERT_TRUE(fs::is_symlink(folder / ("maps/" + link))) << link;
      EXPECT_EQ(fs::read_symlink(folder / ("maps/" + link)), to) << link;
    }
    EXPECT_EQ(folder.read("levels/level.map"), newBytes);
    EXPECT_EQ(folder.names("maps"), c.mapNames);
    EXPECT_EQ(folder.names("levels"), Names{"level.map"});
  }
}

// Judged by the permission bits, so root, who may write anything, leaves a
// map marked read-only alone as well.
TEST_F(MapSave, AReadOnlyMapIsNotOpenedForWriting) {
  LUMO_SKIP_WITHOUT(posixModes, "POSIX modes and symlinks");
  struct Case {
    const char* name;
    mode_t mode;
    bool linked;  // maps/level.map a link to levels/level.map
  };
  const Case cases[] = {
      {"read-only", 0444, false},
      {"only its owner may read it", 0400, false},
      {"read-only and executable", 0555, false},
      {"a link to a read-only map", 0444, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(folder / "maps");
    fs::remove_all(folder / "levels");
    fs::create_directories(folder / "maps");
    const std::string map = folder.write(c.linked ? "levels/level.map" : "maps/level.map", oldBytes);
    if (c.linked) fs::create_symlink("../levels/level.map", folder / "maps/level.map");
    ::chmod(map.c_str(), c.mode);

    EXPECT_EQ(save(), "error opening map for writing: level.map\r\n");

    EXPECT_EQ(folder.read(c.linked ? "levels/level.map" : "maps/level.map"), oldBytes);
    EXPECT_EQ(modeOf(map), c.mode);
    EXPECT_EQ(fs::is_symlink(folder / "maps/level.map"), c.linked);
    EXPECT_EQ(folder.names("maps"), Names{"level.map"});
  }
  // Made writable again, it is saved, keeping its other bits.
  const std::string map = folder / "levels/level.map";
  ::chmod(map.c_str(), 0640);
  EXPECT_EQ(save(), "saved map: level.map\r\n");
  EXPECT_EQ(folder.read("levels/level.map"), newBytes);
  EXPECT_EQ(modeOf(map), 0640u);
}

}  // namespace
