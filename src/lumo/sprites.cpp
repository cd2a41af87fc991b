// Sprite sheets: the sixteen slots, sprite numbers, the sprite drawing
// operations over the copy routines, and sheet pixels.
#include <string>

#include "lumo/asset_watch_state.hpp"
#include "lumo/draw_state.hpp"
#include "lumo/platform_interface.hpp"
#include "lumo/sprite_state.hpp"
#include "support/checked.hpp"

namespace lumo {

// The sixteen sheet slots start empty and slot 0 is the designated one until setSpritesheet
// changes it.
SpriteState spriteState;

namespace {

// The block's destination of the same size at the screen position.
Rect unscaled(const Rect& r, Point at) { return {at.x, at.y, r.w, r.h}; }

}  // namespace

// Every drawing call reads the designated slot through currentSheet at call time, so a change
// takes effect from the next draw on.
void setSpritesheet(int32_t slot) {
  if (slot < 0 || slot >= sheetSlotCount) throwRange(slot);
  spriteState.spritesheet = slot;
}

void loadSpriteSheet(const std::string& fileName) {
  // A reload fills the same slot, whichever is designated by then.
  const int32_t slot = spriteState.spritesheet;
  // The path is captured by value, so a watched reload reads the same file.
  const std::string path = assetPath() + fileName;
  loadWatched(AssetPlace::Sheet, slot, path, [slot, path] {
    // The slot changes only once both decoding and conversion have succeeded.
    loadSurface(path, [slot](Surface& decoded) { spriteState.sheetSlots[slot] = convertToIndexed(decoded); });
  });
}

// The sheet holds 16 sprites per row, 8 pixels each: n = 37 gives x = (37 % 16) * 8 = 40 and y =
// (37 / 16) * 8 = 16. The size w and h is in sprites and is multiplied by 8 with an overflow
// check.
Rect getSprRect(int32_t n, int32_t w, int32_t h) {
  if (n < 0 || n > 255) throwRange(n);
  return {(n % 16) * 8, (n / 16) * 8, checkedMul(w, 8), checkedMul(h, 8)};
}

void spr(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, bool hflip, bool vflip) {
  Rect r = getSprRect(n, w, h);
  Point at = worldToScreen(x, y);
  // The flipping copy runs only when a flip is asked for.
  if (hflip || vflip) {
    blitFastFlip(currentSheet(), r.x, r.y, at.x, at.y, r.w, r.h, hflip, vflip);
  } else {
    blitFast(currentSheet(), r.x, r.y, at.x, at.y, r.w, r.h);
  }
}

void sprBlit(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
  Rect r = getSprRect(n, w, h);
  // Source and destination rectangles are the same size, with no flips.
  blit(currentSheet(), r, unscaled(r, worldToScreen(x, y)), false, false);
}

void sprBlitFast(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
  Rect r = getSprRect(n, w, h);
  Point at = worldToScreen(x, y);
  blitFast(currentSheet(), r.x, r.y, at.x, at.y, r.w, r.h);
}

void sprBlitFastRaw(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
  Rect r = getSprRect(n, w, h);
  Point at = worldToScreen(x, y);
  // This is the same block and position as sprBlitFast, but copied with blitFastRaw.
  blitFastRaw(currentSheet(), r.x, r.y, at.x, at.y, r.w, r.h);
}

void sprBlitStretch(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h) {
  Rect r = getSprRect(n, w, h);
  blitStretch(currentSheet(), r, unscaled(r, worldToScreen(x, y)), false, false);
}

void sprs(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dw, int32_t dh, bool hflip,
          bool vflip) {
  Rect r = getSprRect(n, w, h);
  Point at = worldToScreen(x, y);
  // Here dw and dh count sprites, so dw = 2 stretches the block to 16 pixels wide.
  blit(currentSheet(), r, {at.x, at.y, checkedMul(dw, 8), checkedMul(dh, 8)}, hflip, vflip);
}

void sprss(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dw, int32_t dh, bool hflip,
           bool vflip) {
  Rect r = getSprRect(n, w, h);
  Point at = worldToScreen(x, y);
  // Here dw and dh count pixels, as given, with no factor of 8.
  blit(currentSheet(), r, {at.x, at.y, dw, dh}, hflip, vflip);
}

void sspr(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
          bool hflip, bool vflip) {
  // The source is given in sheet pixels, so no sprite-number range check applies.
  Point at = worldToScreen(dx, dy);
  // A negative destination size stands for the source size.
  blitStretch(currentSheet(), {sx, sy, sw, sh}, {at.x, at.y, dw >= 0 ? dw : sw, dh >= 0 ? dh : sh}, hflip, vflip);
}

int32_t sget(int32_t x, int32_t y) {
  const Surface& s = currentSheet();
  // A read outside the sheet gives 0 and raises no error. An empty sheet (w = 0) gives 0 for every
  // position.
  if (x > s.w - 1 || x < 0 || y > s.h - 1 || y < 0) return 0;
  size_t index = static_cast<size_t>(y) * s.w + x;
  if (index >= s.data.size()) throwIndex();
  uint8_t v = s.data[index];
  // A stored value above 15 is an error, not a colour.
  if (v > 15) throwRange(v);
  return v;
}

void sset(int32_t x, int32_t y, int32_t c) {
  // A value of -1 selects the current draw colour. The colour is then passed through drawMap, so
  // the mapped value is what gets stored. Unlike sget, a write outside the sheet throws.
  int32_t color = c == -1 ? drawState.currentColor : c;
  if (color < 0 || color > 15) throwRange(color);
  Surface& s = currentSheet();
  if (x < 0 || y < 0 || x > s.w - 1 || y > s.h - 1) {
    throw Error(ErrorKind::Range, "sset (" + std::to_string(x) + "," + std::to_string(y) + ") out of bounds");
  }
  size_t index = static_cast<size_t>(y) * s.w + x;
  if (index >= s.data.size()) throwIndex();
  s.data[index] = static_cast<uint8_t>(drawState.drawMap[color]);
}

}  // namespace lumo
