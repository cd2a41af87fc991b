// lumo-import map: the map editor's JSON maps in every layout, imported and
// loaded back with the framework's own map loaders.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "lumo/lumo.hpp"
#include "lumo/reset_state.hpp"
#include "lumo/tilemap_state.hpp"
#include "unit/support/temp_folder.hpp"
#include "unit/tools/import_test_support.hpp"

namespace {

using namespace lumo_import::testing_support;
using lumo::testing_support::TempFolder;
using Cells = std::vector<uint8_t>;

constexpr uint32_t flipH = 0x80000000u, flipV = 0x40000000u, flipD = 0x20000000u;

class MapImport : public testing::Test {
 protected:
  void SetUp() override {
    lumo::resetState();
    lumo::setAssetPath(folder.path());
  }
  void TearDown() override { lumo::resetState(); }

  // Writes the editor's map and imports it into maps/<out>, with `options`.
  ImportRun import(const json& map, const std::string& out, const std::vector<std::string>& options = {}) {
    const std::string in = folder.write("editor.tmj", map.dump());
    std::vector<std::string> args = {"map", in, folder / ("maps/" + out)};
    args.insert(args.end(), options.begin(), options.end());
    std::filesystem::create_directories(folder / "maps");
    return runImporter(args);
  }

  // The imported map as the framework loads it: width, height and cells.
  struct Loaded {
    int32_t w, h;
    Cells cells;
    bool operator==(const Loaded&) const = default;
  };
  static Loaded load(const std::string& out) {
    testing::internal::CaptureStdout();  // the binary loader's "read ..." line
    lumo::loadMap(out);
    testing::internal::GetCapturedStdout();
    return {lumo::mapWidth(), lumo::mapHeight(), lumo::tilemapState.tilemap.data};
  }

  bool written(const std::string& out) const { return std::filesystem::exists(folder / ("maps/" + out)); }

  TempFolder folder{"lumo_import_maps"};
};

// Each layout of the layer's data, into JSON and into the binary format:
// local id k of the set becomes tile k, the empty cell 0.
TEST_F(MapImport, EveryDataLayoutGivesTheCellsThroughBothOutputs) {
  // 4 x 3 cells of a set starting at 1: gid k + 1 is local id k.
  const std::vector<uint32_t> gids = {0, 2, 3, 4, 17, 0, 256, 5, 9, 10, 0, 2};
  const Cells expected = {0, 1, 2, 3, 16, 0, 255, 4, 8, 9, 0, 1};
  for (const Layout& layout : allLayouts) {
    for (const std::string out : {"level.json", "level.map"}) {
      SCOPED_TRACE(layout.name + " into " + out);
      ImportRun run = import(editorMap({tileLayer("ground", 4, 3, gids, layout)}, {tileSet("terrain", 1)}), out);
      ASSERT_EQ(run.status, 0) << run.err;
      EXPECT_EQ(run.err, "");
      EXPECT_EQ(load(out), (Loaded{4, 3, expected}));
      EXPECT_EQ(run.out, "wrote " + (folder / ("maps/" + out)) + ": 4 x 3 cells of layer \"ground\", tile set \"terrain\"\n");
    }
  }
}

// The JSON written is what loadMapFromJson reads: every cell tile + 1.
TEST_F(MapImport, WritesTheFrameworksJsonWithFileValuesCountedFromOne) {
  ImportRun run = import(editorMap({tileLayer("ground", 3, 1, {0, 1, 6})}, {tileSet("terrain", 1)}), "small.json");
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(folder.read("maps/small.json"), "{\"width\":3,\"height\":1,\"layers\":[{\"data\":[1,1,6]}]}\n");
  // Local id 0 is tile 0, which is never drawn: the tool says so.
  EXPECT_NE(run.out.find(": 1 cell with the tile set's tile 0, which lumo never draws"), std::string::npos) << run.out;
}

// Infinite maps: chunks at their own offsets, negative ones included, in
// their bounding box; every layout again.
TEST_F(MapImport, InfiniteMapsAreTheBoundingBoxOfTheirChunks) {
  for (const Layout& layout : allLayouts) {
    SCOPED_TRACE(layout.name);
    // Chunks of 2 x 2 at (-2,-2), (2,-2) and (0,2): the box is x -2..3, y -2..3.
    json layer = infiniteLayer("far", {chunk(-2, -2, 2, 2, {1, 2, 3, 4}, layout),
                                       chunk(2, -2, 2, 2, {5, 6, 7, 8}, layout),
                                       chunk(0, 2, 2, 2, {9, 10, 11, 12}, layout)},
                               layout);
    ImportRun run = import(editorMap({layer}, {tileSet("t", 1)}, true), "far.map");
    ASSERT_EQ(run.status, 0) << run.err;
    const Cells expected = {
        0, 1, 0, 0, 4, 5,  //
        2, 3, 0, 0, 6, 7,  //
        0, 0, 0, 0, 0, 0,  //
        0, 0, 0, 0, 0, 0,  //
        0, 0, 8, 9, 0, 0,  //
        0, 0, 10, 11, 0, 0,
    };
    EXPECT_EQ(load("far.map"), (Loaded{6, 6, expected}));
    EXPECT_NE(run.out.find("its top-left cell the editor's (-2,-2)"), std::string::npos) << run.out;
  }
}

TEST_F(MapImport, AnInfiniteLayerWithNoChunksIsAnError) {
  ImportRun run = import(editorMap({infiniteLayer("empty", {}, allLayouts[0])}, {tileSet("t", 1)}, true), "e.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "lumo-import: " + (folder / "editor.tmj") + ": layer \"empty\": an infinite layer with no chunks\n");
  EXPECT_FALSE(written("e.json"));
}

// The first tile layer at any depth, or the one named; other kinds of layer
// and groups are passed by.
TEST_F(MapImport, TheFirstTileLayerInsideGroupsOrTheNamedOne) {
  const json map = editorMap({objectLayer("things"),
                              group("outer", {objectLayer("more"), group("inner", {tileLayer("deep", 2, 1, {2, 3})})}),
                              tileLayer("top", 2, 1, {4, 5}), group("later", {tileLayer("hidden", 2, 1, {6, 7})})},
                             {tileSet("t", 1)});
  struct Case {
    std::vector<std::string> options;
    Cells expected;
  };
  for (const Case& c : std::vector<Case>{{{}, {1, 2}},
                                         {{"--layer", "top"}, {3, 4}},
                                         {{"--layer", "hidden"}, {5, 6}},
                                         {{"--layer", "deep"}, {1, 2}}}) {
    SCOPED_TRACE(testing::PrintToString(c.options));
    ImportRun run = import(map, "pick.json", c.options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(load("pick.json"), (Loaded{2, 1, c.expected}));
  }
  const std::string in = folder / "editor.tmj";
  const std::string tileLayers = "(tile layers: \"deep\", \"top\", \"hidden\")";
  ImportRun missing = import(map, "none.json", {"--layer", "nowhere"});
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.err, "lumo-import: " + in + ": no layer named \"nowhere\" " + tileLayers + "\n");
  ImportRun aGroup = import(map, "none.json", {"--layer", "inner"});
  EXPECT_EQ(aGroup.err, "lumo-import: " + in + ": layer \"inner\" is a group, not a tile layer " + tileLayers + "\n");
  ImportRun objects = import(editorMap({objectLayer("things")}, {}), "none.json");
  EXPECT_EQ(objects.err, "lumo-import: " + in + ": no tile layer\n");
  EXPECT_FALSE(written("none.json"));
}

// Several tile sets: the chosen one counts from its own first id; without a
// choice, the one set the layer uses.
TEST_F(MapImport, TilesCountFromTheChosenSetsFirstId) {
  const std::vector<json> sets = {tileSet("walls", 1), tileSet("floors", 101), tileSet("props", 501)};
  const json onlyFloors = editorMap({tileLayer("f", 3, 1, {101, 0, 356})}, sets);
  for (const auto& options : std::vector<std::vector<std::string>>{{}, {"--tileset", "floors"}}) {
    ImportRun run = import(onlyFloors, "floors.json", options);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(load("floors.json"), (Loaded{3, 1, {0, 0, 255}}));
    EXPECT_NE(run.out.find("tile set \"floors\""), std::string::npos);
  }
  const std::string in = folder / "editor.tmj";
  const json mixed = editorMap({tileLayer("m", 3, 1, {5, 102, 0})}, sets);
  ImportRun unchosen = import(mixed, "mixed.json");
  EXPECT_EQ(unchosen.status, 1);
  EXPECT_EQ(unchosen.err, "lumo-import: " + in +
                              ": layer \"m\" uses the tile sets \"walls\", \"floors\": choose one with --tileset\n");
  ImportRun chosen = import(mixed, "mixed.json", {"--tileset", "floors"});
  EXPECT_EQ(chosen.err, "lumo-import: " + in + ": tiles not of tile set \"floors\" in cells (0,0)\n");
  ImportRun unknown = import(mixed, "mixed.json", {"--tileset", "roofs"});
  EXPECT_EQ(unknown.err,
            "lumo-import: " + in + ": no tile set named \"roofs\" (tile sets: \"walls\", \"floors\", \"props\")\n");
  EXPECT_FALSE(written("mixed.json"));
  // A tile set in a file of its own is named by that file.
  const json external = editorMap({tileLayer("x", 1, 1, {12})}, {{{"firstgid", 10}, {"source", "sets/dungeon.tsj"}}});
  ImportRun byFile = import(external, "x.json", {"--tileset", "dungeon"});
  ASSERT_EQ(byFile.status, 0) << byFile.err;
  EXPECT_EQ(load("x.json"), (Loaded{1, 1, {2}}));
}

TEST_F(MapImport, FlipsAreErrorsNamingTheCellsUnlessDropped) {
  // 3 x 2, flips in cells (1,0) and (2,1); with an infinite map the cells
  // are named by the editor's coordinates.
  const std::vector<uint32_t> gids = {2, 3 | flipH, 4, 5, 6, 7 | flipV | flipD};
  const std::string in = folder / "editor.tmj";
  ImportRun refused = import(editorMap({tileLayer("f", 3, 2, gids)}, {tileSet("t", 1)}), "f.json");
  EXPECT_EQ(refused.status, 1);
  EXPECT_EQ(refused.err, "lumo-import: " + in +
                             ": flipped or rotated tiles in cells (1,0), (2,1): lumo maps cannot flip tiles "
                             "(--ignore-flips drops the flips)\n");
  EXPECT_FALSE(written("f.json"));
  ImportRun dropped = import(editorMap({tileLayer("f", 3, 2, gids)}, {tileSet("t", 1)}), "f.json", {"--ignore-flips"});
  ASSERT_EQ(dropped.status, 0) << dropped.err;
  EXPECT_EQ(load("f.json"), (Loaded{3, 2, {1, 2, 3, 4, 5, 6}}));
  EXPECT_NE(dropped.out.find(in + ": dropped the flips of 2 cells\n"), std::string::npos) << dropped.out;

  const json far = editorMap(
      {infiniteLayer("far", {chunk(-3, -1, 3, 2, gids, allLayouts[2])}, allLayouts[2])}, {tileSet("t", 1)}, true);
  ImportRun named = import(far, "far.json");
  EXPECT_NE(named.err.find("in cells (-2,-1), (-1,0):"), std::string::npos) << named.err;
}

TEST_F(MapImport, TilesBeyondTheSets256AreErrorsNamingTheCells) {
  // The set starts at 11: gid 266 is local 255, the last there is; 267 is beyond.
  std::vector<uint32_t> gids(30, 266);
  for (size_t i = 0; i < gids.size(); i += 2) gids[i] = 267;
  ImportRun run = import(editorMap({tileLayer("big", 6, 5, gids)}, {tileSet("huge", 11)}), "big.json");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "lumo-import: " + (folder / "editor.tmj") +
                         ": tiles beyond the first 256 of tile set \"huge\" in cells (0,0), (2,0), (4,0), (0,1), "
                         "(2,1), (4,1), (0,2), (2,2), (4,2), (0,3) and 5 more: a lumo tile is one of 256 sprites\n");
  EXPECT_FALSE(written("big.json"));
}

// Inputs that are damaged, huge or not what their name says: one line
// naming the file, status 1, nothing written and an earlier output kept.
TEST_F(MapImport, BadInputsNameTheFileAndWriteNothing) {
  const std::string good = editorMap({tileLayer("g", 2, 2, {1, 2, 3, 4}, allLayouts[2])}, {tileSet("t", 1)}).dump();
  json shortData = editorMap({tileLayer("g", 2, 2, {1, 2, 3}, allLayouts[0])}, {tileSet("t", 1)});
  json cutZlib = editorMap({tileLayer("g", 2, 2, {1, 2, 3, 4}, allLayouts[2])}, {tileSet("t", 1)});
  {
    // The base64 of a zlib stream missing its last bytes.
    const std::string whole = deflateWith(littleEndianIds({1, 2, 3, 4}), 15);
    cutZlib["layers"][0]["data"] = encodeBase64(whole.substr(0, whole.size() - 6));
  }
  json longZstd = editorMap({tileLayer("g", 2, 2, {1, 2, 3, 4, 5}, allLayouts[4])}, {tileSet("t", 1)});
  json huge = editorMap({tileLayer("g", 100000, 100000, {}, allLayouts[1])}, {tileSet("t", 1)});
  json badBase64 = editorMap({tileLayer("g", 2, 2, {1, 2, 3, 4}, allLayouts[1])}, {tileSet("t", 1)});
  badBase64["layers"][0]["data"] = "AAAA*AAA";
  const std::string layer = "layer \"g\": ";
  struct Case {
    std::string name, content, reason;
  };
  const std::vector<Case> cases = {
      {"cut.tmj", good.substr(0, good.size() / 2), "not a JSON map (parse error at byte " +
                                                        std::to_string(good.size() / 2 + 1) + ")"},
      {"picture.tmj", std::string("\x89PNG\r\n\x1a\n", 8) + "rest", "not a JSON map (parse error at byte 1)"},
      {"level.tmx", "<?xml version=\"1.0\"?>\n<map/>", "an XML map, not JSON: save it from the map editor as JSON"},
      {"list.json", "[1, 2, 3]", "not a map: no \"layers\" array"},
      {"empty.json", "", "empty file"},
      {"short.tmj", shortData.dump(), layer + "data holds 3 cells, not the 4 of its size"},
      {"cut-zlib.tmj", cutZlib.dump(), layer + "not zlib data (data cut short)"},
      {"long-zstd.tmj", longZstd.dump(), layer + "data holds more bytes than its 4 cells need"},
      {"bad64.tmj", badBase64.dump(), layer + "data is not base64"},
      {"huge.tmj", huge.dump(), layer + "100000 x 100000 cells, more than the 8388608 a map may have"},
  };
  const std::string out = folder.write("maps/kept.json", "earlier");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = folder.write(c.name, c.content);
    ImportRun run = runImporter({"map", in, out});
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "lumo-import: " + in + ": " + c.reason + "\n");
    EXPECT_EQ(folder.read("maps/kept.json"), "earlier");
  }
  // A file beyond the 64 MiB a JSON map may hold is refused unread.
  const std::string big = folder.write("big.tmj", "");
  std::filesystem::resize_file(big, (uint64_t{64} << 20) + 1);
  EXPECT_EQ(runImporter({"map", big, out}).err,
            "lumo-import: " + big + ": larger than the 67108864 bytes read\n");
  EXPECT_EQ(runImporter({"map", folder / "missing.tmj", out}).err,
            "lumo-import: " + (folder / "missing.tmj") + ": no such file\n");
  EXPECT_EQ(runImporter({"map", folder.path(), out}).err, "lumo-import: " + folder.path() + ": not a readable file\n");
  EXPECT_EQ(folder.names("maps"), (std::set<std::string>{"kept.json"}));
}

}  // namespace
