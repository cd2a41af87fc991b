// Binary map files: width and height as little-endian signed 32-bit
// numbers, then one byte per cell in the map's own order. No header, no
// magic number.
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>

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

// The file's length, or 0 when it cannot be told (a pipe, say).
int64_t lengthOf(std::ifstream& in) {
  in.seekg(0, std::ios::end);
  std::streamoff length = in.tellg();
  in.clear();
  in.seekg(0);
  return length > 0 ? length : 0;
}

}  // namespace

void saveMap(const std::string& fileName) {
  std::string folder = pathState.assetPath + "/maps";
  if (!createFolders(folder)) throwIO("cannot create folder: " + folder);
  // Written beside the map and renamed over it only when whole and on disk,
  // so a full disk or a size limit leaves the map saved before as it was. A
  // link stays a link; a read-only map is not opened.
  FileWriter out = FileWriter::replacing(mapPath(fileName));
  const Tilemap& map = tilemapState.tilemap;
  std::array<char, headerSize> header = headerOf(map);
  out.write(header.data(), header.size());
  out.write(map.data.data(), map.data.size());
  switch (out.commit()) {
    case SaveResult::Saved: output("saved map: ", fileName); break;
    case SaveResult::CannotOpen: output("error opening map for writing: ", fileName); break;
    case SaveResult::CannotWrite: output("error writing map: ", fileName); break;
  }
}

void loadMapBinary(const std::string& fileName) {
  std::string path = mapPath(fileName);
  std::ifstream in;
  std::error_code error;
  if (!std::filesystem::is_directory(path, error)) in.open(path, std::ios::binary);
  if (!in.is_open()) throwIO("Unable to open " + fileName + " for reading");
  int64_t held = std::max<int64_t>(lengthOf(in) - int64_t{headerSize}, 0);
  // Bytes a short file lacks leave the rest of the number 0.
  std::array<char, headerSize> header{};
  in.read(header.data(), header.size());
  in.clear();
  int32_t w = littleEndian(header, 0);
  int32_t h = littleEndian(header, 4);
  int32_t cells = mapCellCount(w, h);
  if (cells - held > maxMissingCells) throwRange(cells);
  Tilemap map = emptyMap(w, h);
  std::streamsize read = 0;
  if (cells > 0) {
    in.read(reinterpret_cast<char*>(map.data.data()), cells);
    read = in.gcount();
  }
  output("read ", read, " tiles: ", w, " x", h);
  replaceMap(std::move(map));
}

}  // namespace lumo
