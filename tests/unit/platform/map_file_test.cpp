// Map files in the asset folder: JSON maps, binary maps saved and loaded,
// and what damaged or missing files do to the map (nothing).
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "lumo/tilemap_state.hpp"
#include "platform/map_file.hpp"
#include "unit/support/system_features.hpp"
#include "unit/support/expect_error.hpp"
#include "unit/support/file_size_limit.hpp"
#include "unit/support/log_capture.hpp"
#include "unit/support/named_pipe.hpp"
#include "unit/support/temp_folder.hpp"

namespace {

using namespace lumo;
using namespace std::string_literals;
using lumo::testing_support::expectError;
using lumo::testing_support::logged;
using lumo::testing_support::NamedPipe;
using lumo::testing_support::TempFolder;
using lumo::testing_support::withFileSizeLimit;
using Bytes = std::vector<uint8_t>;

class MapFiles : public testing::Test {
 protected:
  void SetUp() override {
    resetState();
    // As the start-up one does, the asset path ends in a slash.
    setAssetPath(folder.path());
  }
  void TearDown() override { resetState(); }

  std::string writeMap(const std::string& name, const std::string& content) {
    return folder.write("maps/" + name, content);
  }

  // A 3 x 2 map that every failing load must leave exactly as it is.
  static Tilemap previousMap() {
    newMap(3, 2);
    for (int32_t i = 0; i < 6; ++i) mset(i % 3, i / 3, static_cast<uint8_t>(10 + i));
    return tilemapState.tilemap;
  }

  static void expectMap(const Tilemap& expected) {
    EXPECT_EQ(mapWidth(), expected.w);
    EXPECT_EQ(mapHeight(), expected.h);
    EXPECT_EQ(tilemapState.tilemap.data, expected.data);
  }

  TempFolder folder{"lumo_maps"};
};

TEST_F(MapFiles, JsonMapsCountTilesFromOneAndReadTheFirstLayerOnly) {
  writeMap("level.json", R"({"width": 2, "height": 1, "layers": [{"data": [1, 3]}]})");
  loadMapFromJson("level.json");
  expectMap({{0, 2}, 2, 1});

  // Later layers and data past w x h are ignored, whatever they hold.
  writeMap("layers.json", R"({"width": 2, "height": 2, "name": "x",
      "layers": [{"data": [2, 3, 4, 5, 300, -1]},
                 {"data": [9, 9, 9, 9]}]})");
  loadMapFromJson("layers.json");
  expectMap({{1, 2, 3, 4}, 2, 2});

  // A size that is present but not an integer counts as 0.
  writeMap("sizes.json", R"({"width": "2", "height": 3, "layers": [{"data": []}]})");
  loadMapFromJson("sizes.json");
  expectMap({{}, 0, 3});
}

// Map editors write 0 for an empty cell and numbers above 256 for a second
// tile set or a flipped tile (the top bits); these must not become sprites.
TEST_F(MapFiles, JsonFileValuesZeroTo256AreTilesAndOtherIntegersAreRefused) {
  struct Case {
    const char* value;  // in cell (2, 1) of a 3 x 2 map of file value 2
    int tile;           // the tile it gives, or -1 when it is refused
  };
  const Case cases[] = {
      {"0", 0},     {"1", 0},      {"2", 1},     {"256", 255}, {"-0", 0},
      // Not an integer at all: an empty cell.
      {"2.5", 0},   {"2.0", 0},    {"1e2", 0},   {"\"3\"", 0}, {"null", 0},
      {"true", 0},  {"[5]", 0},    {"{\"a\": 5}", 0},
      {"257", -1},  {"345", -1},   {"-1", -1},   {"-256", -1},
      {"2147483649", -1},  // 2^31 + 1, and tile 1 flipped horizontally (0x80000001)
      {"1073741826", -1},  // 0x40000002: tile 2 flipped vertically
      {"536870913", -1},   // 0x20000001: tile 1 flipped diagonally
      {"18446744073709551615", -1},   {"-9223372036854775808", -1},
      // Digits beyond 64 bits, which JSON readers hold as floating point.
      {"100000000000000000000", -1},  {"-100000000000000000000", -1},
  };
  const std::string path = folder.path() + "//maps/cell.json";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Tilemap previous = previousMap();
    writeMap("cell.json", R"({"width": 3, "height": 2, "layers": [{"data": [2, 2, 2, 2, 2, )"s + c.value + "]}]}");
    if (c.tile < 0) {
      expectError([] { loadMapFromJson("cell.json"); }, ErrorKind::Range,
                  "value out of range: "s + c.value + " in cell (2, 1) of " + path);
      expectMap(previous);
    } else {
      loadMapFromJson("cell.json");
      expectMap({{1, 1, 1, 1, 1, static_cast<uint8_t>(c.tile)}, 3, 2});
    }
  }

  // The first value refused in cell order is named, and only one inside
  // the map counts.
  writeMap("cells.json", R"({"width": 2, "height": 2, "layers": [{"data": [2, 0, 300, -7, 999]}]})");
  Tilemap previous = previousMap();
  expectError([] { loadMapFromJson("cells.json"); }, ErrorKind::Range,
              "value out of range: 300 in cell (0, 1) of " + folder.path() + "//maps/cells.json");
  expectMap(previous);
}

// Only the last of a member named twice counts, as in a parsed document:
// "width" after "layers", where map editors write it, included.
TEST_F(MapFiles, JsonMembersMayComeInAnyOrderAndTheLastOfTwinsCounts) {
  writeMap("order.json", R"({"layers": [{"data": [5, 300], "name": "ground", "data": [2, 3]}],
      "height": 9, "width": 9, "height": 1, "width": 2})");
  loadMapFromJson("order.json");
  expectMap({{1, 2}, 2, 1});

  writeMap("twins.json", R"({"width": 1, "height": 1, "layers": [{"data": [2]}], "layers": {}})");
  Tilemap previous = previousMap();
  expectError([] { loadMapFromJson("twins.json"); }, ErrorKind::Assertion, "\n  node.kind == JArray ");
  expectMap(previous);
}

// The limit lets a 5000 x 5000 map of two bytes a cell through and refuses
// a larger file before reading a byte of it.
TEST_F(MapFiles, JsonMapsLargerThan64MiBAreRefusedByName) {
  const std::string map = R"({"width": 1, "height": 1, "layers": [{"data": [4]}]})";
  writeMap("limit.json", map + std::string(maxJsonMapBytes - map.size(), ' '));
  ASSERT_EQ(std::filesystem::file_size(folder / "maps/limit.json"), 64u << 20);
  loadMapFromJson("limit.json");
  expectMap({{3}, 1, 1});

  // One byte more; its content is never looked at.
  Tilemap previous = previousMap();
  std::filesystem::resize_file(folder / "maps/limit.json", maxJsonMapBytes + 1);
  const std::string path = folder.path() + "//maps/limit.json";
  expectError([] { loadMapFromJson("limit.json"); }, ErrorKind::IO,
              path + ": 67108865 bytes, more than the 67108864 a JSON map may hold");
  expectMap(previous);
}

TEST_F(MapFiles, JsonFailuresLeaveThePreviousMap) {
  struct Case {
    const char* content;
    ErrorKind kind;
    std::string message;
  };
  const std::string object = "\n  node.kind == JObject ";
  const std::string array = "\n  node.kind == JArray ";
  const std::string nil = "\n  not isNil(node) ";
  const Case cases[] = {
      {R"([{"width": 1}])", ErrorKind::Assertion, object},
      {R"(null)", ErrorKind::Assertion, nil},
      {R"({"height": 1, "layers": [{"data": [2]}]})", ErrorKind::Key, "key not found: width"},
      {R"({"width": 1, "layers": [{"data": [2]}]})", ErrorKind::Key, "key not found: height"},
      {R"({"width": 1, "height": 1})", ErrorKind::Key, "key not found: layers"},
      {R"({"width": 1, "height": 1, "layers": {"data": [2]}})", ErrorKind::Assertion, array},
      {R"({"width": 1, "height": 1, "layers": null})", ErrorKind::Assertion, nil},
      {R"({"width": 1, "height": 1, "layers": []})", ErrorKind::Index, "index out of bounds"},
      {R"({"width": 1, "height": 1, "layers": [[2]]})", ErrorKind::Assertion, object},
      {R"({"width": 1, "height": 1, "layers": [{}]})", ErrorKind::Key, "key not found: data"},
      {R"({"width": 1, "height": 1, "layers": [{"data": "2"}]})", ErrorKind::Assertion, array},
      {R"({"width": 2, "height": 2, "layers": [{"data": [2, 2, 2]}]})", ErrorKind::Index, "index out of bounds"},
      {R"({"width": 2147483648, "height": 1, "layers": [{"data": []}]})", ErrorKind::Range,
       "value out of range: 2147483648"},
      {R"({"width": 1, "height": -2147483649, "layers": [{"data": []}]})", ErrorKind::Range,
       "value out of range: -2147483649"},
      {R"({"width": -2, "height": 3, "layers": [{"data": []}]})", ErrorKind::Range, "value out of range: -2"},
      {R"({"width": 65536, "height": 65536, "layers": [{"data": []}]})", ErrorKind::Overflow,
       "over- or underflow"},
      // Far more cells than the file holds fails before the map is allocated.
      {R"({"width": 46340, "height": 46340, "layers": [{"data": [2]}]})", ErrorKind::Index,
       "index out of bounds"},
  };
  Tilemap previous = previousMap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.content);
    writeMap("bad.json", c.content);
    expectError([] { loadMapFromJson("bad.json"); }, c.kind, c.message);
    expectMap(previous);
  }

  // Not JSON at all, and no file: the errors of JSON file reading.
  writeMap("text.json", "width: 2");
  EXPECT_THROW(
      try { loadMapFromJson("text.json"); } catch (const Error& e) {
        EXPECT_EQ(e.kind(), ErrorKind::Parse);
        throw;
      },
      Error);
  expectError([] { loadMapFromJson("none.json"); }, ErrorKind::IO,
              "cannot open: " + folder.path() + "//maps/none.json");
  expectMap(previous);
}

TEST_F(MapFiles, BinaryMapsRoundTrip) {
  newMap(16, 8);
  for (int32_t i = 0; i < 128; ++i) mset(i % 16, i / 16, static_cast<uint8_t>(i * 7));
  Tilemap saved = tilemapState.tilemap;
  EXPECT_EQ(logged([] { saveMap("level.map"); }).out, "saved map: level.map\r\n");

  std::string file = folder.read("maps/level.map");
  ASSERT_EQ(file.size(), 136u);
  EXPECT_EQ(file.substr(0, 8), "\x10\0\0\0\x08\0\0\0"s);
  EXPECT_EQ(Bytes(file.begin() + 8, file.end()), saved.data);

  newMap(1, 1);
  EXPECT_EQ(logged([] { loadMapBinary("level.map"); }).out, "read 128 tiles: 16 x8\r\n");
  expectMap(saved);

  // No map at all is an 8-byte file of zeros, written over the old file.
  replaceMap(Tilemap{});
  EXPECT_EQ(logged([] { saveMap("level.map"); }).out, "saved map: level.map\r\n");
  EXPECT_EQ(folder.read("maps/level.map"), std::string(8, '\0'));
}

TEST_F(MapFiles, BinaryHeadersAreLittleEndianAndSigned) {
  newMap(258, 1);
  mset(257, 0, 4);
  logged([] { saveMap("wide.map"); });
  EXPECT_EQ(folder.read("maps/wide.map").substr(0, 8), "\x02\x01\0\0\x01\0\0\0"s);
}

TEST_F(MapFiles, ShortLongAndEmptyBinaryFilesLoad) {
  struct Case {
    const char* name;
    std::string content;
    std::string line;
    Tilemap expected;
  };
  const Case cases[] = {
      {"three of four tiles", "\x02\0\0\0\x02\0\0\0\x01\x02\x03"s, "read 3 tiles: 2 x2\r\n", {{1, 2, 3, 0}, 2, 2}},
      {"bytes after the last cell", "\x01\0\0\0\x01\0\0\0\x07\x08\x09"s, "read 1 tiles: 1 x1\r\n", {{7}, 1, 1}},
      {"a header cut in the height", "\x03\0\0\0\x02"s, "read 0 tiles: 3 x2\r\n", {Bytes(6, 0), 3, 2}},
      {"an empty file", "", "read 0 tiles: 0 x0\r\n", {{}, 0, 0}},
      {"no columns", "\0\0\0\0\x05\0\0\0\x09"s, "read 0 tiles: 0 x5\r\n", {{}, 0, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    previousMap();
    writeMap("short.map", c.content);
    EXPECT_EQ(logged([] { loadMapBinary("short.map"); }).out, c.line);
    expectMap(c.expected);
  }
}

TEST_F(MapFiles, BadBinaryFilesLeaveThePreviousMap) {
  struct Case {
    const char* name;
    std::string content;
    ErrorKind kind;
    std::string message;
  };
  const Case cases[] = {
      {"negative width", "\xff\xff\xff\xff\x02\0\0\0"s, ErrorKind::Range, "value out of range: -1"},
      {"negative height", "\x02\0\0\0\xfe\xff\xff\xff"s, ErrorKind::Range, "value out of range: -2"},
      {"both negative", "\xff\xff\xff\xff\xff\xff\xff\xff"s, ErrorKind::Range, "value out of range: -1"},
      {"beyond 32 bits", "\0\0\x01\0\0\0\x01\0"s, ErrorKind::Overflow, "over- or underflow"},
      // 30000 x 30000 cells promised, three held: refused, nothing allocated.
      {"far more cells than the file holds", "\x30\x75\0\0\x30\x75\0\0\x01\x02\x03"s, ErrorKind::Range,
       "value out of range: 900000000"},
  };
  Tilemap previous = previousMap();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeMap("bad.map", c.content);
    expectError([] { logged([] { loadMapBinary("bad.map"); }); }, c.kind, c.message);
    expectMap(previous);
  }

  std::filesystem::create_directories(folder / "maps/folder.map");
  for (const char* name : {"missing.map", "folder.map"}) {
    expectError([&] { loadMapBinary(name); }, ErrorKind::IO, "Unable to open "s + name + " for reading");
  }
  expectMap(previous);
}

// Only a regular file is a map. A named pipe or a device is refused at once
// instead of waiting for a writer or reading without end, and a file that
// fails while it is read is not loaded as empty cells.
TEST_F(MapFiles, BinaryMapsAreRegularFilesThatCanBeRead) {
  LUMO_SKIP_WITHOUT(namedPipes, "a POSIX named pipe, devices and symlinks");
  std::filesystem::create_directories(folder / "maps");
  NamedPipe pipe(folder / "maps/pipe.map");
  std::filesystem::create_symlink("/dev/zero", folder / "maps/zero.map");
  std::filesystem::create_symlink("/dev/null", folder / "maps/null.map");
  // A regular file of size 0 whose first byte cannot be read (EIO).
  std::filesystem::create_symlink("/proc/self/mem", folder / "maps/memory.map");
  Tilemap previous = previousMap();
  for (const char* name : {"pipe.map", "zero.map", "null.map", "memory.map"}) {
    SCOPED_TRACE(name);
    std::string lines;
    expectError([&] { lines = logged([&] { loadMapBinary(name); }).out; }, ErrorKind::IO,
                "Unable to open "s + name + " for reading");
    EXPECT_EQ(lines, "");
    expectMap(previous);
  }

  // Through a link to a regular file, a map loads.
  writeMap("real.map", "\x01\0\0\0\x01\0\0\0\x05"s);
  std::filesystem::create_symlink("real.map", folder / "maps/link.map");
  EXPECT_EQ(logged([] { loadMap("link.map"); }).out, "read 1 tiles: 1 x1\r\n");
  expectMap({{5}, 1, 1});
}

TEST_F(MapFiles, LoadMapChoosesTheFormatByTheExactSuffix) {
  const std::string json = R"({"width": 1, "height": 1, "layers": [{"data": [5]}]})";
  struct Case {
    const char* name;
    std::string bytes;
    uint8_t tile;
    std::string line;
  };
  const Case cases[] = {
      {"level.json", json, 4, ""},
      {"level.tmj", json, 4, ""},
      {"level.JSON", "\x01\0\0\0\x01\0\0\0\x05"s, 5, "read 1 tiles: 1 x1\r\n"},
      {"level.TMJ", "\x01\0\0\0\x01\0\0\0\x07"s, 7, "read 1 tiles: 1 x1\r\n"},
      {"level.map", "\x01\0\0\0\x01\0\0\0\x06"s, 6, "read 1 tiles: 1 x1\r\n"},
  };
  for (const Case& c : cases) {
    // Each file is written just before it loads: where names ignore case,
    // "level.JSON" is the file "level.json" was.
    writeMap(c.name, c.bytes);
    EXPECT_EQ(logged([&] { loadMap(c.name); }).out, c.line) << c.name;
    EXPECT_EQ(mget(0, 0), c.tile) << c.name;
  }
  expectError([] { loadMap("none.json"); }, ErrorKind::IO, "cannot open: " + folder.path() + "//maps/none.json");
  expectError([] { loadMap("none.tmj"); }, ErrorKind::IO, "cannot open: " + folder.path() + "//maps/none.tmj");
}

TEST_F(MapFiles, SaveMapCreatesTheFolderAndReportsFailuresByName) {
  newMap(1, 1);
  mset(0, 0, 3);
  setAssetPath(folder / "deep/assets");
  EXPECT_EQ(logged([] { saveMap("one.map"); }).out, "saved map: one.map\r\n");
  EXPECT_EQ(folder.read("deep/assets/maps/one.map"), "\x01\0\0\0\x01\0\0\0\x03"s);

  // The file cannot be opened: a line, and nothing written.
  EXPECT_EQ(logged([] { saveMap("no/such/folder.map"); }).out,
            "error opening map for writing: no/such/folder.map\r\n");
  EXPECT_FALSE(std::filesystem::exists(folder / "deep/assets/maps/no"));

  // A folder stands at the map's name: it stays, and nothing is left beside it.
  std::filesystem::create_directories(folder / "deep/assets/maps/taken.map");
  EXPECT_EQ(logged([] { saveMap("taken.map"); }).out, "error opening map for writing: taken.map\r\n");
  EXPECT_TRUE(std::filesystem::is_directory(folder / "deep/assets/maps/taken.map"));
  EXPECT_FALSE(std::filesystem::exists(folder / "deep/assets/maps/taken.map.part"));

  // The maps folder cannot be made where a file stands.
  setAssetPath(folder.write("plain", "x"));
  expectError([] { saveMap("one.map"); }, ErrorKind::IO, "cannot create folder: " + folder.path() + "/plain//maps");
}

// The disk fills part way through a save (files may not grow past 1 KB):
// a line says so, the map saved before stays byte for byte, and nothing is
// left beside it.
TEST_F(MapFiles, AFailedWriteLeavesTheMapSavedBefore) {
  LUMO_SKIP_WITHOUT(fileSizeLimit, "ulimit (a file size limit)");
  newMap(16, 8);
  for (int32_t i = 0; i < 128; ++i) mset(i % 16, i / 16, static_cast<uint8_t>(i));
  logged([] { saveMap("level.map"); });
  std::string before = folder.read("maps/level.map");

  newMap(64, 64);
  std::string lines;
  withFileSizeLimit(1024, [&] { lines = logged([] { saveMap("level.map"); }).out; });
  EXPECT_EQ(lines, "error writing map: level.map\r\n");
  EXPECT_EQ(folder.read("maps/level.map"), before);
  EXPECT_FALSE(std::filesystem::exists(folder / "maps/level.map.part"));
}

}  // namespace
