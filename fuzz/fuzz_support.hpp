// Shared by the fuzz targets: a quiet framework, a private asset folder the
// inputs are written into, and the one way a target reports a broken rule.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

#include "lumo/lumo.hpp"

namespace fuzz {

// Ends the run with a finding: libFuzzer saves the input that led here.
[[noreturn]] inline void broken(const char* rule) {
  std::fprintf(stderr, "fuzz: broken rule: %s\n", rule);
  std::abort();
}

inline void require(bool holds, const char* rule) {
  if (!holds) broken(rule);
}

// Log lines are part of every reader's outcome but would flood the run.
inline void silenceLog() {
  lumo::setLogSink([](lumo::LogStream, std::string_view) {});
}

// A fresh folder of this process, set as the asset folder (with "maps/").
inline const std::string& assetFolder() {
  static const std::string folder = [] {
    std::filesystem::path p =
        std::filesystem::temp_directory_path() / ("lumo-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(p / "maps");
    lumo::setAssetPath(p.string() + "/");
    return p.string() + "/";
  }();
  return folder;
}

// Writes the input as a file of the asset folder; returns its name there.
inline std::string inputFile(const uint8_t* data, size_t size, const std::string& name) {
  std::ofstream out(assetFolder() + name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  if (!out) broken("the input file could not be written");
  return name;
}

inline bool sameMap(const lumo::Tilemap& a, const lumo::Tilemap& b) {
  return a.w == b.w && a.h == b.h && a.data == b.data;
}

// Reads the fuzzer's bytes as numbers, 0 once they run out.
class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint16_t u16() { return static_cast<uint16_t>(byte() | byte() << 8); }
  uint32_t u32() { return static_cast<uint32_t>(u16()) | static_cast<uint32_t>(u16()) << 16; }
  // Mostly small numbers near the screen, sometimes the extremes.
  int32_t coordinate() {
    switch (byte() % 8) {
      case 0: return static_cast<int32_t>(u32());
      case 1: return INT32_MAX - byte();
      case 2: return INT32_MIN + byte();
      default: return static_cast<int32_t>(static_cast<int16_t>(u16())) / 64;
    }
  }
  std::string_view rest() {
    std::string_view r(reinterpret_cast<const char*>(data_) + std::min(at_, size_), size_ - std::min(at_, size_));
    at_ = size_;
    return r;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

}  // namespace fuzz
