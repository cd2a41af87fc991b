// Binary map files: width and height as little-endian signed 32-bit
// numbers, then one byte per cell in the map's own order. No header, no
// magic number.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "lumo/asset_watch_state.hpp"
#include "lumo/tilemap_state.hpp"
#include "platform/map_file.hpp"
#include "platform/paths_state.hpp"
#include "support/files.hpp"

namespace lumo {

namespace {

constexpr size_t headerSize = 8;

// A short file's missing cells are empty, but a header promising more than
// this many cells beyond what the file holds is refused before anything is
// allocated: a damaged header must not claim gigabytes.
constexpr int64_t maxMissingCells = int64_t{1} << 20;

std::array<char, headerSize> headerOf(const Tilemap& map) {
  std::array<char, headerSize> bytes{};
  for (size_t i = 0; i < 4; ++i) {
    bytes[i] = static_cast<char>(static_cast<uint32_t>(map.w) >> (8 * i));
    bytes[4 + i] = static_cast<char>(static_cast<uint32_t>(map.h) >> (8 * i));
  }
  return bytes;
}

int32_t littleEndian(const std::array<char, headerSize>& bytes, size_t at) {
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) value |= uint32_t{static_cast<uint8_t>(bytes[at + i])} << (8 * i);
  return static_cast<int32_t>(value);
}

[[noreturn]] void unableToOpen(const std::string& fileName) {
  throwIO("Unable to open " + fileName + " for reading");
}

}  // namespace

SaveResult writeBinaryMap(const std::string& path, const Tilemap& map) {
  // Written beside the map and renamed over it only when whole and on disk,
  // so a full disk or a size limit leaves the map saved before as it was. A
  // link stays a link; a read-only map is not opened.
  FileWriter out = FileWriter::replacing(path);
  std::array<char, headerSize> header = headerOf(map);
  out.write(header.data(), header.size());
  out.write(map.data.data(), map.data.size());
  return out.commit();
}

void saveMap(const std::string& fileName) {
  std::string folder = pathState.assetPath + "/maps";
  if (!createFolders(folder)) throwIO("cannot create folder: " + folder);
  switch (writeBinaryMap(mapPath(fileName), tilemapState.tilemap)) {
    case SaveResult::Saved: output("saved map: ", fileName); break;
    case SaveResult::CannotOpen: output("error opening map for writing: ", fileName); break;
    case SaveResult::CannotWrite: output("error writing map: ", fileName); break;
  }
}

namespace {

// The map at `path`; messages name it `fileName`, as it was asked for.
void readBinaryMap(const std::string& path, const std::string& fileName) {
  // Opened without waiting, so a named pipe or a device is refused at once.
  RegularFile file(path);
  if (!file.isOpen()) unableToOpen(fileName);
  int64_t held = std::max<int64_t>(static_cast<int64_t>(file.size()) - int64_t{headerSize}, 0);
  // Bytes a short file lacks leave the rest of the number 0.
  std::array<char, headerSize> header{};
  if (file.read(header.data(), header.size()) < 0) unableToOpen(fileName);
  int32_t w = littleEndian(header, 0);
  int32_t h = littleEndian(header, 4);
  int32_t cells = mapCellCount(w, h);
  if (cells - held > maxMissingCells) throwRange(cells);
  Tilemap map = emptyMap(w, h);
  int64_t read = 0;
  if (cells > 0) read = file.read(map.data.data(), static_cast<size_t>(cells));
  // A file that fails part way is not loaded as a map of empty cells.
  if (read < 0) unableToOpen(fileName);
  output("read ", read, " tiles: ", w, " x", h);
  replaceMap(std::move(map));
}

}  // namespace

void loadMapBinary(const std::string& fileName) {
  const std::string path = mapPath(fileName);
  loadWatched(AssetPlace::Map, 0, path, [path, fileName] { readBinaryMap(path, fileName); });
}

}  // namespace lumo
