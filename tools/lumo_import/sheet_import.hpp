// `lumo-import sheet`: any PNG into an RGBA PNG of exactly the palette's
// colours, so loadSpriteSheet gives the indices the artist meant.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "lumo_import/palette_choice.hpp"
#include "lumo_import/png_reader.hpp"

namespace lumo_import {

struct SheetOptions {
  std::string in, out;
  std::string palette = "pico8";  // "pico8", "cga" or a GIMP palette file
  bool nearest = false;           // map unmatched colours to their nearest entry
};

// A colour that is no palette entry's, as 0xrrggbb, and how many pixels have it.
struct UnmatchedColour {
  uint32_t rgb = 0;
  uint64_t pixels = 0;
  bool operator==(const UnmatchedColour&) const = default;
};

// What matching a sheet found.
struct SheetMatch {
  RgbaImage image;  // every matched pixel in its entry's colour
  std::vector<UnmatchedColour> unmatched;  // most frequent first, then by colour
};

// Gives every pixel its palette entry's exact colour: a pixel of alpha 0
// takes entry 0's (and keeps alpha 0), any other is matched by its colour
// whatever its alpha (and becomes opaque). Colours no entry has are counted
// and left as they are.
SheetMatch matchColours(RgbaImage image, const Palette& palette);

// The index of the entry perceptually nearest to `rgb`: the least CIE76 ΔE,
// the lowest index among equals.
int nearestEntry(uint32_t rgb, const Palette& palette);

// "#rrggbb".
std::string hexColour(uint32_t rgb);

// Reads, matches and writes the sheet. Unmatched colours are listed on `err`
// as "  #rrggbb: N pixels", most frequent first, and are an ImportError
// with no file written; with `nearest` each is mapped and said on `out` as
// "  #rrggbb: N pixels -> entry k #rrggbb". An ImportError naming the file for
// an input that cannot be read or decoded or an output that cannot be written.
void importSheet(const SheetOptions& options, std::ostream& out, std::ostream& err);

}  // namespace lumo_import
