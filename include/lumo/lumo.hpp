// lumo: a small fantasy-console style framework. Applications register
// init, update and draw callbacks, draw into a palette-indexed screen and
// query abstract buttons, axes and the mouse. This is the one header an
// application includes.
//
// Conventions of the whole interface:
// - Coordinates and sizes are signed 32-bit pixels; ranges include both ends.
//   Screen coordinates address the screen, (0, 0) at the top left, x to the
//   right, y down. Drawing calls take world coordinates: the camera offset is
//   subtracted to give the screen position.
// - Failures are lumo::Error exceptions (support/error.hpp) with a kind and the
//   system's message: RangeError "value out of range: <value>", IndexError
//   "index out of bounds", OverflowError "over- or underflow", IOError
//   "Unable to load surface: <path>" or "cannot open: <path>", AssertionError
//   (the failed condition), ParseError, KeyError, ValueError. A call that
//   throws changes nothing unless its comment says otherwise.
// - Drawing off the screen or outside the clip area is not an error: those
//   pixels are simply not drawn.
// - Everything runs on the thread that called `run`; nothing is locked.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "lumo/error.hpp"
#include "lumo/log.hpp"

// SDL types that appear in the interface, declared without SDL's headers.
union SDL_Event;
struct _SDL_GameController;
struct _SDL_Joystick;

namespace lumo {

// ---------------------------------------------------------------------------
// Shared value types

// A rectangle: top-left corner (x, y) and size w × h, in pixels.
struct Rect {
  int32_t x = 0, y = 0, w = 0, h = 0;
  bool operator==(const Rect&) const = default;
};

// A position in pixels.
struct Point {
  int32_t x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

// A pixel buffer: one palette index per byte for the screen, sheets and
// recorded frames; red, green, blue, alpha per pixel for decoded images.
// Copies never share pixels.
// data holds the rows from the top, pixel (x, y) of an indexed surface at
// data[y * w + x]; channels is the bytes per pixel its producer recorded (1
// from convertToIndexed, the file's own count from loadSurface, 0 from
// newSurface, which still holds one index per byte); w and h are in pixels.
struct Surface {
  std::vector<uint8_t> data;
  int32_t channels = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// One palette entry.
// Red, green and blue, 0-255 each; there is no alpha.
struct Color {
  uint8_t r = 0, g = 0, b = 0;
  bool operator==(const Color&) const = default;
};

// Truncation toward zero, the drawing API's conversion to a pixel coordinate.
// A float beyond the 32-bit range saturates at its end, NaN gives 0.
inline int32_t toPint(int32_t v) { return v; }
int32_t toPint(double v);

// ---------------------------------------------------------------------------
// Lifecycle and frame loop
//
// `init`, then `createWindow`, then `run`. The loop polls input on every
// pass and calls update once per whole time step of game time (1/60 s by
// default) with the nominal step, then draw once after the last update of
// the batch, then presents the screen, paced by the display's refresh. A
// screen the window already shows unchanged is presented again only after a
// second or a window event that may have lost it (the loop then sleeps).
// After a stall it credits one time step only, so it never races to catch up.

// The application's callbacks: init and draw take nothing, update receives
// the time step in seconds.
using InitFunc = std::function<void()>;
using UpdateFunc = std::function<void(double)>;
using DrawFunc = std::function<void()>;

// Starts the framework; call it first. Starts SDL (ending the process with
// status 1 when it cannot), lists the keyboard and attached controllers, sets
// basePath (the program's folder), assetPath (basePath + "/assets/") and
// writePath (the per-user folder for organisation/application), loads the
// built-in palette, selects sheet slot 0 and font slot 0, seeds the random
// generator from the clock, loads assetPath + "font.png", reads config.ini
// and resets the clip area. Without font.png there is silently no font; a
// font.png that cannot be read or decoded is left out too, with the output
// line "could not load font: <path>: <reason>" (reason as loadSurface nests it).
// SDL's controller mappings are added from assetPath + "gamecontrollerdb.txt",
// then writePath + "/gamecontrollerdb.txt": a missing one is skipped in
// silence, one that is not a regular file or unreadable with the line
// "unable to read controller mappings: <path>", one beyond
// maxControllerMappingBytes with "controller mappings too large (over 8
// MiB): <path>"; start-up goes on either way.
void init(const std::string& organisation, const std::string& application);
// The largest controller mapping database read: 8 MiB (SDL's community
// database is about half a megabyte).
inline constexpr size_t maxControllerMappingBytes = size_t{8} << 20;
// Store one callback each; `run` replaces all three with its arguments.
void setInitFunc(InitFunc f);
void setUpdateFunc(UpdateFunc f);
void setDrawFunc(DrawFunc f);
// Stores the callbacks, calls initFn once (it may be empty) and runs the loop
// until `shutdown`, the window's close button or Ctrl+Q; then returns.
// An empty updateFn or drawFn is the AssertionError "not (update == nil)" or
// "not (draw == nil)", with nothing stored. Called again from inside a
// callback it replaces the callbacks, calls the new init and returns without
// a second loop. Errors thrown by the callbacks leave `run` uncaught.
void run(InitFunc initFn, UpdateFunc updateFn, DrawFunc drawFn);
// Asks the loop to stop: the updates and the draw of the pass in progress
// still happen, then `run` returns.
void shutdown();
// Sets the rate to n updates per second of game time (default 60; the time
// step becomes 1/n s). n below 1 is the RangeError.
void fps(int32_t n);
// The update rate, in updates per second.
int32_t fps();
// Multiplies measured real time by n (default 1): 0 freezes updates and
// drawing while input is still polled. A pass that would credit more than two
// time steps credits one, so at a 60 Hz display n above 2 gains nothing.
void speed(int32_t n);
// The updates performed since `run` started its loop.
int32_t frameCount();
// Game time since `run` started, in seconds: frameCount() times the time
// step (so it jumps when `fps` changes the step).
double gameTime();

// Pseudo-random numbers (xoroshiro128+).
// One generator for the whole program, seeded from the clock by `init`.

// Seeds from the clock (whole seconds since 1970).
void randomize();
// Seeds with seed: the same seed gives the same sequence.
void randomize(int32_t seed);
// A uniform integer; max 0 is the RangeError.
uint64_t random(uint64_t max);  // uniform in [0, max), max > 0
// The same for a signed max, which must be above 0.
inline int64_t random(int32_t max) { return static_cast<int64_t>(random(static_cast<uint64_t>(max))); }
// A uniform float; a negative max gives values in (max, 0].
double random(double max);  // uniform in [0, max)
// Shuffles the list in place (Fisher-Yates over `random`).
template <typename T>
void shuffle(std::vector<T>& list) {
  for (size_t i = list.size(); i-- > 1;) {
    size_t j = static_cast<size_t>(random(static_cast<uint64_t>(i + 1)));
    std::swap(list[i], list[j]);
  }
}
// A uniform float in [0, x): random(x).
double rnd(double x);
// Seeds with seed + 1; seed 2147483647 is the OverflowError.
void srand(int32_t seed);
// The largest integral value not greater than x.
double flr(double x);
// The smallest integral value not less than x (-flr(-x)).
double ceil(double x);

// ---------------------------------------------------------------------------
// Draw state and colour mapping (screen coordinates unless noted)
//
// The screen holds one palette index (colour) per pixel. A colour argument is
// an index 0-15; any other value is the RangeError and changes nothing.
// pal maps the colour a call asks for to the index it stores; palt marks the
// source indices that sprites and blits skip.

// Sets the colour of shapes, text and `pset` without a colour argument.
void setColor(int32_t c);
// The current colour, 0-15.
int32_t getColor();
// Sets the camera offset that drawing calls subtract from world coordinates
// (pget, psetRaw, clip, cls, glyph and the blit routines take screen ones).
void setCamera(int32_t x, int32_t y);
// The camera offset.
Point getCamera();
// Resets the clip area to the whole screen.
void clip();
// Limits drawing and `cls` to the rectangle in screen coordinates (no camera),
// cut to the screen; w or h of 0 or less leaves nothing drawable. A corner
// beyond the 32-bit range is the OverflowError, with the bounds computed
// before it already changed.
void clip(int32_t x, int32_t y, int32_t w, int32_t h);
// Makes later draws of colour c1 store c2: shapes, pset, sprites, blits and
// sset, not text or cls. Either colour outside 0-15 is the RangeError.
void pal(int32_t c1, int32_t c2);
// Resets the draw colour map: every colour draws as itself.
void pal();
// Makes source index c of sprites and blits transparent (t true) or opaque;
// shapes and text never are. c outside 0-15 is the RangeError.
void palt(int32_t c, bool t);
// Resets transparency: index 0 transparent, 1-15 opaque.
void palt();
// Sets every pixel of the clip area to index 0 (camera, colour and pal ignored).
void cls();
// Plots world position (x, y) in the current colour through pal; outside the
// clip area nothing. The form with c uses colour c (0-15, else the
// RangeError) and leaves the current colour as it is.
void pset(int32_t x, int32_t y);
void pset(int32_t x, int32_t y, int32_t c);
// Stores byte v at screen position (x, y) as it is: no camera, clip or pal;
// outside the screen nothing.
void psetRaw(int32_t x, int32_t y, uint8_t v);
// The colour at screen position (x, y) (no camera; the clip area is ignored);
// 0 outside the screen. A stored byte above 15 (only raw writes store one) is
// the RangeError.
int32_t pget(int32_t x, int32_t y);

// ---------------------------------------------------------------------------
// Pixels, lines and shapes (world coordinates, current colour)
//
// Every shape is drawn in the current colour through pal, with no
// transparency, cut to the clip area; end points and corners are included.
// Coordinate arithmetic that leaves the 32-bit range (such as cx + r) is the
// OverflowError, raised before anything is drawn.

// A line walker, as the triangle fill uses one: its position, end point,
// distances and directions per axis, error term, and whether it has ended.
struct Bresenham {
  int32_t x = 0, y = 0;
  int32_t x1 = 0, y1 = 0;
  int32_t dx = 0, sx = 0;
  int32_t dy = 0, sy = 0;
  double err = 0.0;
  double e2 = 0.0;
  bool finished = false;
};

// Fills the rectangle with opposite corners (x1, y1) and (x2, y2), in any order.
void rectfill(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Outlines it: rows y1 and y2 from x1 to x2, then columns x2 and x1 between
// them. Give the upper corner first: with y2 <= y1 the two columns reach one
// row beyond both edges.
void rect(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
// Draws the line from (x0, y0) to (x1, y1) (Bresenham; swapping the ends may
// change which pixels are set).
void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The line walk itself, which `line` uses for two distinct points.
void innerLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// The same walk, plotting only some positions: position i is drawn while
// (pattern << (i % 8 + 1)) keeps a set bit in its low 8 bits, so 0xFF draws 7
// and skips 1, 0xF0 draws 3 and skips 5, and 0 or 0x80 draw nothing.
void lineDashed(int32_t x0, int32_t y0, int32_t x1, int32_t y1, uint8_t pattern);
// A horizontal run on row y from x0 to x1, ends in any order.
void hline(int32_t x0, int32_t y, int32_t x1);
// A vertical run in column x from y0 to y1, ends in any order.
void vline(int32_t x, int32_t y0, int32_t y1);
// Stores byte v from screen position (x0, y) to (x1, y) as it is: no camera,
// clip or pal; cut to the screen; nothing when x1 < x0.
void hlineFast(int32_t x0, int32_t y, int32_t x1, uint8_t v);
// A walker standing at (x0, y0) and heading for (x1, y1); a distance beyond
// the 32-bit range is the OverflowError.
Bresenham initBresenham(int32_t x0, int32_t y0, int32_t x1, int32_t y1);
// Moves the walker on to the next row it enters and returns that position;
// once at its end point it returns the end point.
Point step(Bresenham& walker);
// Fills the triangle with corners (x1, y1), (x2, y2) and (x3, y3). An edge it
// walks longer than the 32-bit range is the OverflowError, nothing drawn; the
// edge along a flat top or bottom row is not walked.
void trifill(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3);
// Outlines the circle of radius r around (cx, cy) (midpoint walk). Radius 1
// is a plus without its centre, 0 one pixel, a negative radius nothing.
void circ(int32_t cx, int32_t cy, int32_t r);
// Fills it; radius 1 is a plus of five pixels. Its edge need not match that
// of `circ` with the same radius.
void circfill(int32_t cx, int32_t cy, int32_t r);
// One step of `circfill`: the rows cy + y and cy - y (one row when x or y is
// 0), each from cx - x to cx + x. OverflowError, nothing drawn, when a row
// it draws or an end leaves the 32-bit range.
void plot4pointsfill(int32_t cx, int32_t cy, int32_t x, int32_t y);
// The outline of `circ` limited by two angles in radians: each walk position
// of `circ` stands for eight mirrored points, drawn all together when any one
// of them lies in the sweep from startAngle toward +y (clockwise on screen)
// to endAngle. So a sweep of a quarter turn or more draws the whole circle,
// and so do equal angles.
void arc(int32_t cx, int32_t cy, int32_t r, double startAngle, double endAngle);

// ---------------------------------------------------------------------------
// Sprite sheets and blitting
//
// A sprite sheet is an indexed surface in one of 16 slots. Sprite n (0-255)
// is the 8 × 8 cell at ((n % 16) * 8, (n / 16) * 8) of the selected sheet; a
// block of w × h cells starts there. Sprite calls take world positions;
// the blit and copy routines take screen positions. Sprites and blits skip
// transparent source indices (palt) and draw the others through pal; source
// pixels outside the surface and positions outside the clip area are not
// drawn. A sprite number outside 0-255 is the RangeError, a position or size
// beyond the 32-bit range the OverflowError.

// Selects the sheet slot (0-15, else the RangeError) that sprite calls and
// `loadSpriteSheet` use.
void setSpritesheet(int32_t slot);
// Loads the image assetPath + fileName into the selected slot, each pixel
// becoming the index of the palette entry with exactly its colour (0 when
// none has it): load the palette first. The image must be a PNG with an
// alpha channel, of at most maxImagePixels. IOError "Unable to load surface:
// <path>" when it cannot be read, is not a PNG, is larger or its data
// inflates beyond its size (see loadSurface), ValueError
// "Converting non RGBA surface to indexed" without alpha; on error the slot
// keeps its sheet.
void loadSpriteSheet(const std::string& fileName);
// The sheet rectangle of the w × h-cell block of sprite n:
// ((n % 16) * 8, (n / 16) * 8, w * 8, h * 8).
Rect getSprRect(int32_t n, int32_t w, int32_t h);
// Draws the w × h-cell block of sprite n unscaled with its top-left corner at
// world (x, y), mirrored left-right (hflip) and/or upside down (vflip).
void spr(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, bool hflip, bool vflip);
// The same block unscaled and unmirrored through the scaled copy `blit`.
void sprBlit(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h);
// The same block through `blitFast`: `spr` without mirroring.
void sprBlitFast(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h);
// The same block stored as it is, without transparency or pal.
void sprBlitFastRaw(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h);
// The same as `sprBlit`.
void sprBlitStretch(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h);
// The block scaled to dw × dh cells (dw * 8 by dh * 8 pixels), optionally mirrored.
void sprs(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dw, int32_t dh, bool hflip,
          bool vflip);
// The block scaled to dw × dh pixels, optionally mirrored.
void sprss(int32_t n, int32_t x, int32_t y, int32_t w, int32_t h, int32_t dw, int32_t dh, bool hflip,
           bool vflip);
// Draws the sheet rectangle (sx, sy, sw, sh), in sheet pixels, scaled to
// dw × dh pixels at world (dx, dy), optionally mirrored; a negative dw or dh
// stands for sw or sh (unscaled).
void sspr(int32_t sx, int32_t sy, int32_t sw, int32_t sh, int32_t dx, int32_t dy, int32_t dw, int32_t dh,
          bool hflip, bool vflip);
// The colour of sheet pixel (x, y) of the selected sheet; 0 outside the sheet;
// a byte above 15 is the RangeError.
int32_t sget(int32_t x, int32_t y);
// Writes colour c (-1 for the current colour) through pal into sheet pixel
// (x, y). A bad colour is the RangeError "value out of range: <c>", a
// position outside the sheet (an empty slot has none) the RangeError
// "sset (<x>,<y>) out of bounds"; nothing is written then.
void sset(int32_t x, int32_t y, int32_t c);

// Whether two rectangles overlap, each taken to reach x + w and y + h
// inclusive, so rectangles that only touch count as overlapping.
bool overlap(const Rect& a, const Rect& b);
// Copies the w × h rectangle at (sx, sy) of src unscaled to screen position
// (dx, dy). src.data shorter than src.w × src.h is the IndexError "index out
// of bounds", raised at the first pixel outside it.
void blitFast(const Surface& src, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h);
// The same, mirrored left-right (hflip) and/or upside down (vflip).
void blitFastFlip(const Surface& src, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h,
                  bool hflip, bool vflip);
// The same unscaled copy storing the source bytes as they are (no
// transparency, no pal), also cut to the screen.
void blitFastRaw(const Surface& src, int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h);
// Copies srcRect of src scaled to the screen rectangle dstRect, optionally
// mirrored; a destination of width or height 0 or less draws nothing.
// Source positions grow by repeated addition of the step, so the rounding of
// the sum picks the source pixel. IndexError as for `blitFast`.
void blit(const Surface& src, const Rect& srcRect, const Rect& dstRect, bool hflip, bool vflip);
// The same as `blit`.
void blitStretch(const Surface& src, const Rect& srcRect, const Rect& dstRect, bool hflip, bool vflip);
// Copies the screen's w × h rectangle at (sx, sy) to (dx, dy) raw, row by row
// from the top left, so an overlapping copy right or down repeats pixels.
void copy(int32_t sx, int32_t sy, int32_t dx, int32_t dy, int32_t w, int32_t h);
// Fills dest with the screen's bytes from screen position (x, y) on, in row
// order (a run wraps into the next row); bytes before the screen's start keep
// their values, the copy stops at its end.
void copyPixelsToMem(int32_t x, int32_t y, std::vector<uint8_t>& dest);
// Stores the bytes of src into the screen from (x, y) on by the same walk;
// no clip, pal or transparency.
void copyMemToScreen(int32_t x, int32_t y, const std::vector<uint8_t>& src);

// ---------------------------------------------------------------------------
// Fonts and text
//
// A font is built from an image strip: the top-left pixel's class (clear:
// alpha 0; ink: opaque with red 0; mark: opaque with red above 0) marks the
// separator columns between glyph cells; each cell holds the next character
// of the charset; only ink pixels are drawn. A cell is as tall as the
// lowest row where its closing separator column has the separator class,
// less two. Text is drawn in the current colour, never through pal, with a
// whole-number scale; there are four font slots. Products such as a width
// times a huge scale beyond the 32-bit range are the OverflowError.

// A bitmap font built from an image strip; held by reference.
struct Font {
  std::vector<Rect> rects;    // glyph cell per character code
  std::vector<uint8_t> data;  // pixel class per image pixel
  // The font image's width and height in pixels.
  int32_t w = 0;
  int32_t h = 0;
};
// A font shared by its slot and anyone holding it.
using FontRef = std::shared_ptr<Font>;

// The 95-character charset of the default font.
// Codes 32-64, a-z, 91-96, A-Z, then "{:}~": the colon's glyph is cell 92.
const std::string& builtinCharset();

// Builds a font from the image assetPath + fileName and the charset and puts
// it in the selected font slot; writes the debug line "font created from
// <fileName>". IOError "Unable to load surface: <path>" when the image cannot
// be read, is not a PNG, holds more than maxImagePixels or its data inflates
// beyond its size (see loadSurface); on error the slot keeps its font.
void loadFont(const std::string& fileName, const std::string& charset);
// Builds a font from an RGBA surface and the charset. An image with more
// cells than the charset has characters plus one, or with fewer than four
// bytes per pixel, is the IndexError.
FontRef createFontFromSurface(const Surface& surface, const std::string& charset);
// Selects the font slot (0-3) for text and `loadFont`; other numbers are ignored.
void setFont(int32_t slot);
// The selected font slot.
int32_t getFont();
// Draws character c with its top-left corner at screen (x, y) (no camera),
// magnified scale times; returns the advance, (cell width + 1) * scale.
// Returns 0 and draws nothing with no font or for a code past the font's.
int32_t glyph(char c, int32_t x, int32_t y, int32_t scale);
// Writes color, unmapped, to the screen pixels under the ink of the font
// cell src scaled into the screen rectangle dst, cut to the clip area.
void fontBlit(const Font& font, int32_t color, const Rect& src, const Rect& dst);
// Draws the text with its first glyph's top-left corner at world (x, y), in
// the current colour, magnified scale times. Every byte is a glyph: there is
// no line break. Nothing without a font.
void print(const std::string& text, int32_t x, int32_t y, int32_t scale = 1);
// The advance `glyph` would return for c, without drawing.
int32_t glyphWidth(char c, int32_t scale = 1);
// The sum of the advances of the text's bytes, in pixels; it includes the
// spacing column after the last glyph.
int32_t textWidth(const std::string& text, int32_t scale = 1);
// Prints the text right-aligned: it starts at x - textWidth(text, scale).
void printr(const std::string& text, int32_t x, int32_t y, int32_t scale = 1);
// Prints the text centred on x: it starts at x - textWidth(text, scale) / 2.
void printc(const std::string& text, int32_t x, int32_t y, int32_t scale = 1);

// ---------------------------------------------------------------------------
// Input state and queries
//
// Every input device is a controller record: the keyboard is always the
// first (player 0), then game controllers in the order they were attached.
// Before each update the loop ages the button counters: in the update after
// a press btn and btnp are true, later only btn while the button is held.
// A press released before any update saw it (a quick tap) is still seen by
// exactly one update, as a press; several taps between two updates count as
// one. Automatic key repeats never press a button again.
// A game controller's left stick also drives Up, Down, Left and Right beyond
// its dead zone (0.5), its triggers hold L2 and R2. The mouse is read in
// screen pixels. A button past Back, an axis outside 0-5, a mouse button
// outside 0-2 or a negative player is the RangeError.

// The fourteen framework buttons; `buttonName` gives their text form.
enum class LumoButton : uint8_t { Up, Down, Left, Right, A, B, X, Y, L1, L2, R1, R2, Start, Back };
// The number of buttons, and of axes per device: 0 left stick x, 1 left
// stick y, 2 right stick x, 3 right stick y, 4 left trigger, 5 right trigger.
constexpr int32_t buttonCount = 14;
constexpr int32_t axisCount = 6;
// The button's name, "Up", "Down", ... "Back".
const char* buttonName(LumoButton b);

// The kinds of input device, and their names "Keyboard" and "Gamepad".
enum class ControllerKind : uint8_t { Keyboard, Gamepad };
const char* controllerKindName(ControllerKind k);

// An axis's value now and at the end of the previous update: sticks from
// about -1.0 to 1.0 (y grows downward), triggers from 0.0 to 1.0.
struct AxisValue {
  double current = 0.0;
  double previous = 0.0;
};

// One input device. Shared by the controller list and the application.
struct ControllerRecord {
  ControllerKind kind = ControllerKind::Keyboard;
  // "KEYBOARD", or the name SDL gives the game controller.
  std::string name;
  bool hasName = false;  // SDL may give a controller no name
  // The opened SDL controller; null for the keyboard and once detached.
  _SDL_GameController* sdlController = nullptr;
  int32_t id = 0;           // device index it was opened with; -1 for the keyboard
  int32_t instanceId = -1;  // SDL's joystick instance id, which controller events carry
  // The six axes, and one counter per button: 0 up, 1 on the press, then
  // growing by one per update while held.
  std::array<AxisValue, axisCount> axes{};
  std::array<int32_t, buttonCount> buttons{};
  // Per button: pressed and released before an update saw the press (the
  // counter is back at 0). The next update counts it as a press, the one
  // after lets it go.
  std::array<bool, buttonCount> tapped{};
  // Stick values within ±deadzone count as centred: 0.5 for a game
  // controller, 0 for the keyboard.
  double deadzone = 0.0;
  // Store axis 0 or 1 negated.
  bool invertX = false;
  bool invertY = false;
  // Read by nothing in the framework.
  bool useRightStick = false;
};
// A shared device record.
using LumoController = std::shared_ptr<ControllerRecord>;

// Opens device index id as a game controller (id below 0: the keyboard
// record) and writes "added game controller: <id>: <kind>: <name>". A device
// that cannot be opened is the ValueError "error opening game controller: <id>".
LumoController newLumoController(int32_t id);
// Ages c's button counters and lets go of taps the previous update saw; the
// loop calls it before every update.
void update(const LumoController& c);
// Remembers each axis value as previous; the loop calls it after every update.
void postUpdate(const LumoController& c);
// Presses (down) or releases button number 0-13 of c; other numbers are
// ignored. A release before the next update leaves the press for that update.
void setButtonState(const LumoController& c, int32_t button, bool down);
// Sets axis 0-5 of c (negated when inverted); other numbers are ignored.
void setAxisValue(const LumoController& c, int32_t axisNumber, double value);
// The current value of axis a of c.
double axis(const LumoController& c, int32_t a);
// Whether axis a of c entered a zone since the last update: direction -1.0
// below -deadzone, 1.0 above deadzone, 0.0 back within it; false for others.
bool axisp(const LumoController& c, int32_t a, double direction);
// `btn`, `btnp` and `btnpr` below, asked of the one device c.
bool btn(const LumoController& c, LumoButton b);
bool btnp(const LumoController& c, LumoButton b);
bool btnpr(const LumoController& c, LumoButton b, int32_t repeat);

// Whether button b is held on any device, or on the device of one player
// (0 the keyboard, 1 the first game controller, ...; false past the last).
bool btn(LumoButton b);
bool btn(LumoButton b, int32_t player);
// Whether b was pressed in this update: true in one update per press, also
// for a tap released before that update (automatic key repeats do not press
// again).
bool btnp(LumoButton b);
bool btnp(LumoButton b, int32_t player);
// Whether b was pressed in this update or repeats while held: in the update
// of the press, repeat updates later, then every repeat / 2 updates (for a
// repeat below 6 only the first two). A repeat below 2 is the RangeError.
bool btnpr(LumoButton b, int32_t repeat);
bool btnpr(LumoButton b, int32_t player, int32_t repeat);
// The value of axis a on the first device where it is beyond that device's
// dead zone, 0.0 if none; with a player, that device's value as it is (0.0
// past the last device).
double jaxis(int32_t a);
double jaxis(int32_t a, int32_t player);
// A copy of the device list; the records themselves are shared.
std::vector<LumoController> getControllers();
// Opens and returns the joysticks that SDL has no controller mapping for.
std::vector<_SDL_Joystick*> getUnmappedJoysticks();
// Whether the mouse has moved over the window since the start.
bool hasMouse();
// The pointer position in screen pixels (scale and letterbox removed; the
// camera is not applied).
Point mouse();
// Whether mouse button b (0 left, 1 middle, 2 right) is held.
bool mousebtn(int32_t b);
// Whether it was pressed in this update; a click shorter than an update
// still counts in one update.
bool mousebtnp(int32_t b);
// Whether it was pressed in this update, or repeat, 2 * repeat, ... updates
// after while held. A repeat below 1 is the RangeError; 1 is never true.
bool mousebtnpr(int32_t b, int32_t repeat);
// The vertical wheel amount of this update (positive away from the user); 0
// again in the next.
int32_t mousewheel();
// Whether the physical key named as the key map's text form names keys
// ("Z", "F3", "Left Shift", "Space"; case is ignored) is held. A name SDL
// does not know is the RangeError "value out of range: <name>".
bool key(const std::string& name);
// Whether that key was pressed in this update: once per press, also for a
// tap released before the update; automatic repeats do not press again.
bool keyp(const std::string& name);

// Called with a device record.
using ControllerFunc = std::function<void(const LumoController&)>;
// Called with each game controller attached while the loop runs, after it
// joined the list; errors thrown by f are swallowed.
void setControllerAdded(ControllerFunc f);
// Called with each game controller detached, before it leaves the list.
void setControllerRemoved(ControllerFunc f);

// ---------------------------------------------------------------------------
// Tile maps and sprite flags

// A grid of tile numbers, one byte per cell, row by row: cell (x, y) is data[y * w + x].
struct Tilemap {
  std::vector<uint8_t> data;
  int32_t w = 0;  // width in cells
  int32_t h = 0;  // height in cells
};

// Replaces the map with w x h empty cells; a negative side is the range error, a count
// beyond 32 bits the overflow error, and on any error the map stays as it was.
void newMap(int32_t w, int32_t h);
// Sets cell (x, y) to tile t; a position outside the map changes nothing.
void mset(int32_t x, int32_t y, uint8_t t);
// The tile of cell (x, y); 0 for a position outside the map.
uint8_t mget(int32_t x, int32_t y);
// The map's width in cells.
int32_t mapWidth();
// The map's height in cells.
int32_t mapHeight();
// Draws the top-left size x size pixels of sprite t (0-255, else the range error) at world (x, y).
void drawTile(int32_t t, int32_t x, int32_t y, int32_t size);
// Draws tw x th cells from cell (tx, ty) in 8-pixel tiles, cell (tx, ty) at world (dx, dy);
// empty cells (tile 0) and cells outside the map leave their place untouched.
void mapDraw(int32_t tx, int32_t ty, int32_t tw, int32_t th, int32_t dx, int32_t dy);
// Loads assetPath + "/maps/" + name: JSON when the name ends in ".json" or ".tmj" (exactly,
// so "level.JSON" is binary), else binary.
void loadMap(const std::string& fileName);
// Replaces the map with the first layer of a JSON map file in assetPath + "/maps/". File
// values 1-256 are tiles 0-255 and 0 is the empty tile 0; anything not an integer is empty
// too, any other integer the RangeError "value out of range: <v> in cell (<x>, <y>) of <path>".
// A file over 64 MiB is the IOError "<path>: <n> bytes, more than the 67108864 a JSON map
// may hold". Missing members are the key error, wrong kinds a failed check, a short "data"
// array the index error; on any error the map stays as it was.
void loadMapFromJson(const std::string& fileName);

// The eight flags of sprite s (0-255) as a byte; sprites 128-255 have none and answer 0.
uint8_t fget(int32_t s);
// Whether flag f (0-7, else the range error) of sprite s is set; false for sprites 128-255.
bool fget(int32_t s, int32_t f);
// Sets the eight flags of sprite s (0-255); sprites 128-255 have no flags and keep none.
void fset(int32_t s, uint8_t flags);
// Sets (on) or clears flag f (0-7) of sprite s; nothing for sprites 128-255.
void fset(int32_t s, int32_t f, bool on);
// Whether bit f (0-7, else the range error) of the byte is 1.
bool contains(uint8_t flags, int32_t f);
// Sets bit f (0-7, else the range error) of the byte in place.
void set(uint8_t& flags, int32_t f);
// Clears bit f (0-7, else the range error) of the byte in place; the other bits keep their values.
void unset(uint8_t& flags, int32_t f);

// ---------------------------------------------------------------------------
// Palettes
//
// Sixteen entries turn the screen's indices into colours when the screen is
// shown, saved as a screenshot or recorded. Loading a palette does not change
// what is on the screen, only how it looks; sprite sheets are matched against
// the palette in force when they are loaded.

// The number of palette entries.
constexpr int32_t paletteSize = 16;
// A palette entry; each component keeps its low 8 bits (256 becomes 0, -1 255).
Color RGB(int32_t r, int32_t g, int32_t b);
// Loads the built-in 16-colour set that `init` loads.
void loadPalettePico8();
// Loads black, light cyan, light magenta and white into entries 0-3 and black
// into 4-15.
void loadPaletteCGA();
// The largest GIMP palette file read: 1 MiB.
inline constexpr size_t maxPaletteFileBytes = size_t{1} << 20;
// The most "not matched" lines one palette file writes; the rest are counted
// in one line "<n> more lines not matched".
inline constexpr int32_t maxUnmatchedPaletteLines = 100;
// Loads the GIMP palette file assetPath + fileName into entries 0 upward, at
// most 16 (the others keep their colours), writing "matched <i>:<r>,<g>,<b>"
// or "not matched: <line>" for each line. IOError "cannot open: <path>" when
// it cannot be read or is not a regular file, IOError "palette file too large
// (over 1 MiB): <path>" beyond maxPaletteFileBytes (nothing written then),
// ParseError for a number beyond 32 bits; on error the palette is unchanged.
void loadPaletteFromGPL(const std::string& fileName);

// ---------------------------------------------------------------------------
// Start-up, paths and settings file
//
// Settings live in "config.ini": sections of key = value lines. The settings
// operations before `loadConfig` (which `init` calls) are the AssertionError
// "not (config == nil)".

// The largest config.ini read: 1 MiB.
inline constexpr size_t maxConfigFileBytes = size_t{1} << 20;
// Loads writePath + "/config.ini", else basePath + "/config.ini", else starts
// with no settings; writes which one it loaded ("no config file loaded").
// A missing file is passed over in silence; one that is there but not a
// regular file or unreadable ("unable to read config file: <path>") or
// beyond maxConfigFileBytes ("config file too large (over 1 MiB): <path>")
// is passed over with that line.
void loadConfig();
// Writes the settings to writePath + "/config.ini", replacing the file whole
// through a temporary file flushed to disk first; a config.ini that is a
// link stays one and the file it leads to is replaced, keeping its
// permissions. Writes "error saving config" and keeps going when it cannot,
// a config.ini marked read-only included; the file is then as it was.
void saveConfig();
// Sets key in section (both created as needed) in memory, until `saveConfig`.
void updateConfigValue(const std::string& section, const std::string& key, const std::string& value);
// The value of key in section; "" when either is missing. Keys before any
// section header belong to the section "".
std::string getConfigValue(const std::string& section, const std::string& key);
// Replace one folder ("/" is appended when missing): basePath, the program's
// folder; writePath, where settings, screenshots and recordings go; assetPath,
// where images, fonts, palettes and maps/ are read from. `init` sets all three.
void setBasePath(const std::string& path);
void setWritePath(const std::string& path);
void setAssetPath(const std::string& path);
// The whole content of the file at exactly name (no folder prepended);
// IOError "cannot open: <name>".
std::string readFile(const std::string& name);
// The file read as by `readFile` and parsed as JSON; malformed text, a
// number beyond a double included, is the ParseError "<name>: <the parser's
// message>".
nlohmann::json readJsonFile(const std::string& name);

// ---------------------------------------------------------------------------
// Window, scaling and presentation
//
// The screen is magnified into the window with nearest-neighbour sampling.
// In fixed-size mode (the default) it keeps its size and is letterboxed;
// otherwise its size follows the window. Every rescale clears the screen.

// Called with the screen size in pixels after every rescale.
using ResizeFunc = std::function<void(int32_t, int32_t)>;

// Opens the one resizable window, w * scale × h * scale pixels (or
// fullscreen at desktop size), with a w × h screen of index 0, and hides the
// system pointer. w, h or scale below 1 is the RangeError, a second window
// the AssertionError "window == nil", a window SDL cannot make the IOError.
void createWindow(const std::string& title, int32_t w, int32_t h, int32_t scale, bool fullscreen);
// Rescales for a window of w × h pixels (or its current size), resets the
// clip area, clears the screen and presents it; nothing without a window.
// A negative size is the RangeError.
void resize(int32_t w, int32_t h);
void resize();
// Stores the callback told the screen size after every rescale.
void setResizeFunc(ResizeFunc f);
// Sets the screen size the scale is computed for (each at least 1, else the
// RangeError) and rescales; in fixed-size mode the screen keeps the size
// `createWindow` gave it and is stretched.
void setTargetSize(int32_t w, int32_t h);
// Whether the screen keeps its size (default), and setting it, which rescales.
bool fixedSize();
void fixedSize(bool on);
// Whether the magnification is a whole number (default off), and setting it,
// which rescales.
bool integerScale();
void integerScale(bool on);
// Resizes the window to w × h pixels and rescales; nothing without a window.
void setScreenSize(int32_t w, int32_t h);
// Switches to fullscreen at desktop size or back to the window, writing
// "setting fullscreen" or "setting windowed".
void setFullscreen(bool on);
// Whether the window is fullscreen; false without a window.
bool getFullscreen();
// Sets the window's title; nothing without a window.
void setWindowTitle(const std::string& title);
// Shows (true) or hides the stats overlay: updates per second, the last
// update's, draw's and present's times in milliseconds and a graph of the
// last 120 frames, drawn over the picture in the window at two window pixels
// per overlay pixel; never part of the screen, screenshots or recordings.
void showStats(bool on);
// Whether the stats overlay is shown (default false).
bool showStats();

// ---------------------------------------------------------------------------
// Event dispatch
//
// Besides driving the buttons, keys run the built-in actions: Ctrl+Q quits,
// Ctrl+F and Alt+Return toggle fullscreen on their release, Ctrl+M toggles
// the mute flag, F8 restarts the recording, F9 saves it, F10 saves a
// screenshot and F11 opens the write folder. Each acts once per press: the
// automatic repeats the keyboard sends while a key is held run none of them.

// Sees each SDL event before the framework and returns true to consume it.
using EventFunc = std::function<bool(const SDL_Event&)>;
// Receives the text of each text-input event.
using TextFunc = std::function<void(const std::string&)>;

// Sets the event hook, or removes it when f is empty. A hook that consumes
// an event keeps it from the input state, the window and the built-in keys.
void setEventFunc(EventFunc f);
// Sets the text callback and turns SDL's text input on, or off when f is empty.
void setTextFunc(TextFunc f);
// Whether a text callback is set.
bool hasTextFunc();
// The mute flag that Ctrl+M toggles (off at the start).
bool muted();

// ---------------------------------------------------------------------------
// Keyboard mapping
//
// The keyboard drives the buttons of player 0 through the key map: a list of
// SDL scancodes per button. Its text form is one line naming the keys as the
// keyboard layout does:
// "Up:Up,W;Down:Down,S;Left:Left,A;Right:Right,D;A:Z;B:X;X:Left Shift,Right Shift;
// Y:C;L1:F;L2:G;R1:V;R2:B;Start:Return;Back:Escape,Backspace" (the defaults).

// Unbinds every key of b.
void clearKeysForBtn(LumoButton b);
// Binds SDL scancode 0-512 (else the RangeError) to b, unless it already is.
void addKeyForBtn(LumoButton b, int32_t scancode);
// The names of the keys bound to b, in binding order.
std::vector<std::string> getKeyNamesForBtn(LumoButton b);
// The whole key map in its text form.
std::string getKeyMap();
// Rebinds the buttons the text names (ignoring case and "_"); the others keep
// their keys. An unknown button name writes "invalid button name: <name>" and
// stops there, the entries before it applied; an unknown key name binds
// scancode 0. An empty text changes nothing.
void setKeyMap(const std::string& text);
// n as a scancode; outside 0-512 the RangeError.
int32_t toScancode(int32_t n);
// The scancode's number.
int32_t toInt(int32_t scancode);

// ---------------------------------------------------------------------------
// Surfaces and image files

// Receives a decoded image.
using SurfaceFunc = std::function<void(Surface&)>;

// A w × h surface of zero bytes (channels 0). A negative area is the
// RangeError, one beyond 32 bits the OverflowError.
Surface newSurface(int32_t w, int32_t h);
// Writes the w × h indexed surface as 32-bit pixels into dest, pitch bytes per
// row: bytes 255, blue, green, red, colours through the display map and the
// palette. A surface of another size is the AssertionError
// "src.w == w and src.h == h", and nothing is written.
void convertToABGR(const Surface& src, uint8_t* dest, int32_t pitch, int32_t w, int32_t h);
// The same with the bytes red, green, blue, 255.
void convertToRGBA(const Surface& src, uint8_t* dest, int32_t pitch, int32_t w, int32_t h);
// The lowest palette index whose colour is exactly (r, g, b); 0 when none is.
int32_t mapRGB(uint8_t r, uint8_t g, uint8_t b);
// An indexed copy (channels 1) of an RGBA surface, pixel by pixel through
// `mapRGB`, alpha ignored. channels other than 4 is the ValueError
// "Converting non RGBA surface to indexed".
Surface convertToIndexed(const Surface& src);
// The most pixels (width × height) an image file may declare: 16 million,
// 4000 × 4000 for example. Larger images are refused before any pixel
// memory is allocated. The compressed data may not inflate beyond what the
// declared size needs either: it is cut off and refused the moment it
// does, so a small file cannot take more memory than its pixels.
inline constexpr int32_t maxImagePixels = 16000000;
// Decodes the PNG file at exactly path into RGBA bytes (channels: the file's
// own count) and calls callback with it before returning. IOError "Unable to
// load surface: <path>" when it cannot be read, is not a PNG (other formats
// are refused, whatever their name), declares more than maxImagePixels, its
// data inflates beyond its size or it cannot be decoded; the callback is not
// called then. The error nests an IOError giving the reason ("not a readable
// file", "not a PNG file", "more than 16000000 pixels", "invalid PNG header",
// "image data larger than the image", "image data cut short", "image data
// damaged: <zlib's words>" or stb_image's), except when there is no file at
// path at all.
void loadSurface(const std::string& path, const SurfaceFunc& callback);

// ---------------------------------------------------------------------------
// Screenshots and recording

// Empties the ring of captured frames and sizes it for the settings and the
// frame rate (seconds × fps, or × fps / 2 at half speed; 1 when off); does
// nothing before the window exists. Throws "over- or underflow" for a ring
// too large to count, with the old ring and its frames kept.
void createRecordBuffer();
// Seconds of play kept (0 or less: capture nothing); drops the frames kept.
void setRecordSeconds(int32_t seconds);
int32_t getRecordSeconds();  // seconds of play kept
// Capture every frame (true) or every even-numbered one; drops the frames kept.
void setFullSpeedGif(bool on);
bool getFullSpeedGif();  // whether every frame is captured
// Writes the newest captured frame as a PNG at the screen's size into
// <write folder>/screenshots/ under a name no file has, never replacing one;
// every outcome, failures included, is an output line. A failed save leaves
// no file, and "no frame to save yet" writes none.
void saveScreenshot();
// Writes every captured frame, oldest first, as a looping GIF magnified two
// times into <write folder>/video/ under a name no file has, never replacing
// one; every outcome is an output line. A failed save leaves no file, and
// with no frame captured it writes none ("no frame to save yet").
void saveRecording();
// Writes the captured frames as saveRecording does, to exactly path (replaced
// when it exists, through a temporary file), with the line "saved recording
// to: <path>"; a failure is the line "unable to write gif: <path>" and leaves
// what was at path; no frame captured: "no frame to save yet", nothing written.
void saveRecordingAs(const std::string& path);

// ---------------------------------------------------------------------------
// Input sessions: record the input and replay it
//
// A session file holds the random generator's state and every input change
// the framework applied (keys, buttons, axes, devices, mouse, focus) with
// the update it preceded; its text format is in the guide. A game whose
// update depends only on input, the generator and the time step replays
// exactly. The built-in keys stay live during a replay.

// Called when a replay has fed its last update; live input is back then.
using ReplayEndFunc = std::function<void()>;
// A replay at the game's own pace, or as fast as the machine goes, drawing
// only the frames the GIF ring keeps (the last getRecordSeconds() seconds)
// and showing only the last.
enum class ReplayPace : uint8_t { RealTime, Unpaced };

// Records the input into the session file at path from the next update on,
// with the generator's state as it is now; ends a session already being
// recorded first. Writes "recording input to: <path>". A file that cannot be
// created is the IOError "cannot open: <path>", and nothing changes.
void recordInput(const std::string& path);
// Ends the session and puts its file in place ("saved input session: <path>
// (<n> updates)", or "unable to write input session: <path>" and the file
// as it was before). Nothing without a session; `run` calls it on return.
void stopRecording();
// Replays the session file at path: the generator's state and the update
// rate are restored now, the input from the next update on is the file's
// in place of the devices', and after its last update live input resumes
// (released) and onEnd is called. A missing, truncated, foreign or
// newer-version file writes "cannot replay input session: <path>: <reason>",
// returns false and changes nothing; true once the replay is set.
bool replayInput(const std::string& path, ReplayEndFunc onEnd = {}, ReplayPace pace = ReplayPace::RealTime);

// ---------------------------------------------------------------------------
// Map files (binary: width and height as little-endian 32-bit, then one byte per cell)

// Writes the map to assetPath + "/maps/" + name, creating the folder (the IO error when it
// cannot be), through a temporary file flushed to disk and renamed over the map; a map that
// is a link stays one and the file it leads to is replaced. Prints "saved map: " + name, or
// "error opening map for writing: " + name (also for a map marked read-only) or "error
// writing map: " + name, and then the file saved before is left as it was.
void saveMap(const std::string& fileName);
// Replaces the map with the binary map file assetPath + "/maps/" + name; a short file's
// missing cells are 0. The IOError "Unable to open <name> for reading" when it cannot be
// opened or read or is no regular file (a named pipe or a device is refused at once, never
// waited on), the range or overflow error for a bad size; on any error the map stays as it was.
void loadMapBinary(const std::string& fileName);

// ---------------------------------------------------------------------------
// Hot reload
//
// While watching, every half second of game time (fps() / 2 updates) each sprite sheet, font,
// GIMP palette and map last loaded by name into its slot or place is looked at (modification
// time and size); a changed one is loaded again there with its first load's options, printing
// "reloaded: <path>". A failed reload, or a file gone or turned into a folder, keeps what was
// loaded and prints once per change "could not reload: <path>: <reason>" (the load's own
// reason); a file that comes back is loaded again.

// Turns watching the files loaded by name on or off (off at start); throws nothing.
void watchAssets(bool on);

// ---------------------------------------------------------------------------
// Audio entry points (this system plays no sound)
//
// Each accepts its arguments and does nothing; no file is opened, no value kept.

// Would open the mixer.
void initMixer(int32_t channels);
// Would load sound effect or music number index from fileName.
void loadSfx(int32_t index, const std::string& fileName);
void loadMusic(int32_t index, const std::string& fileName);
// Would play a sound effect or a music.
void sfx(int32_t index, int32_t channel, int32_t loops);
void music(int32_t index);
// Would set the music or effects volume; the getters answer 0.
void musicVol(int32_t volume);
int32_t musicVol();
void sfxVol(int32_t volume);
int32_t sfxVol();
// Would mute all sound.
void mute();

}  // namespace lumo
