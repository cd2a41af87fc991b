// Eight on/off flags per sprite for the application's own use. Only sprites
// 0 to 127 have a flag byte; the higher numbers read as no flags and ignore
// writes, so nothing ever reaches past the table.
#include "lumo/tilemap_state.hpp"

namespace lumo {

namespace {

void checkFlag(int32_t f) {
  if (f < 0 || f > 7) throwRange(f);
}

// The flag byte of sprite s, or null for a sprite without one.
uint8_t* flagsOf(int32_t s) {
  if (s < 0 || s > 255) throwRange(s);
  return s < spriteFlagCount ? &tilemapState.spriteFlags[static_cast<size_t>(s)] : nullptr;
}

uint8_t bit(int32_t f) {
  checkFlag(f);
  return static_cast<uint8_t>(1u << f);
}

}  // namespace

bool contains(uint8_t flags, int32_t f) { return (flags & bit(f)) != 0; }
void set(uint8_t& flags, int32_t f) { flags = static_cast<uint8_t>(flags | bit(f)); }
void unset(uint8_t& flags, int32_t f) { flags = static_cast<uint8_t>(flags & ~bit(f)); }

uint8_t fget(int32_t s) {
  const uint8_t* flags = flagsOf(s);
  return flags ? *flags : 0;
}

bool fget(int32_t s, int32_t f) {
  checkFlag(f);
  const uint8_t* flags = flagsOf(s);
  return flags && contains(*flags, f);
}

void fset(int32_t s, uint8_t flags) {
  if (uint8_t* stored = flagsOf(s)) *stored = flags;
}

void fset(int32_t s, int32_t f, bool on) {
  checkFlag(f);
  uint8_t* flags = flagsOf(s);
  if (!flags) return;
  if (on) {
    set(*flags, f);
  } else {
    unset(*flags, f);
  }
}

}  // namespace lumo
