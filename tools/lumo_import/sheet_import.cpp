// Matching a decoded sheet's colours to the palette, exactly or to the
// nearest entry, and writing it.
#include "lumo_import/sheet_import.hpp"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <unordered_map>

#include "lumo_import/colour_distance.hpp"
#include "lumo_import/import_error.hpp"
#include "lumo_import/input_file.hpp"
#include "platform/png_writing.hpp"

namespace lumo_import {

namespace {

// The largest PNG read: far above what maxImagePixels of pixels compress to.
constexpr size_t maxSheetFileBytes = size_t{256} << 20;

// Packs a colour as 0xrrggbb, the same key that matchColours builds from a pixel's bytes, so
// palette entries and pixels compare as plain integers.
uint32_t rgbOf(const lumo::Color& c) { return uint32_t{c.r} << 16 | uint32_t{c.g} << 8 | c.b; }
lumo::Color colourOf(uint32_t rgb) {
  return {static_cast<uint8_t>(rgb >> 16), static_cast<uint8_t>(rgb >> 8), static_cast<uint8_t>(rgb)};
}

// Used both to match an exact colour and to map a nearest one. The caller chooses the alpha: 0 for
// transparent pixels, 0xFF for matched ones.
void paint(uint8_t* pixel, const lumo::Color& c, uint8_t alpha) {
  pixel[0] = c.r;
  pixel[1] = c.g;
  pixel[2] = c.b;
  pixel[3] = alpha;
}

// The lowest entry of exactly this colour, as the sheet loader finds it; -1 for none.
int exactEntry(uint32_t rgb, const Palette& palette) {
  // The scan goes in index order, so a palette that lists the same colour twice always resolves it
  // to the lower entry.
  for (size_t i = 0; i < palette.size(); ++i) {
    if (rgbOf(palette[i]) == rgb) return static_cast<int>(i);
  }
  return -1;
}

}  // namespace

std::string hexColour(uint32_t rgb) {
  char text[8];
  // Masking to 24 bits keeps %06x at six digits, so "#", six digits and the terminator fill the 8
  // chars exactly. For example, 0x00ff08 gives "#00ff08".
  std::snprintf(text, sizeof text, "#%06x", static_cast<unsigned>(rgb & 0xFFFFFFu));
  return text;
}

SheetMatch matchColours(RgbaImage image, const Palette& palette) {
  // Each distinct colour scans the palette only once. try_emplace inserts a placeholder, and it is
  // replaced by the real lookup only when the colour is new.
  std::unordered_map<uint32_t, int> entryOf;  // the entry of each colour met, -1 for none
  std::unordered_map<uint32_t, uint64_t> unmatched;
  const size_t pixels = image.rgba.size() / 4;
  for (size_t i = 0; i < pixels; ++i) {
    uint8_t* pixel = image.rgba.data() + 4 * i;
    // A fully transparent pixel takes entry 0's colour whatever its RGB, so it is never counted as
    // unmatched.
    if (pixel[3] == 0) {
      paint(pixel, palette[0], 0);
      continue;
    }
    // Alpha plays no part in the key: a half-transparent pixel of an entry's colour is matched and
    // made opaque.
    const uint32_t rgb = uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
    auto [found, added] = entryOf.try_emplace(rgb, 0);
    if (added) found->second = exactEntry(rgb, palette);
    if (found->second < 0) {
      // An unmatched pixel keeps its bytes, alpha included, until importSheet maps it or gives up.
      ++unmatched[rgb];
    } else {
      paint(pixel, palette[static_cast<size_t>(found->second)], 0xFF);
    }
  }
  SheetMatch match{std::move(image), {}};
  for (const auto& [rgb, count] : unmatched) match.unmatched.push_back({rgb, count});
  // Sorting fixes the order that the unordered_map leaves open. For example, #ff0000 ×5, #00ff00
  // ×5 and #0000ff ×9 sort as #0000ff, then #00ff00, then #ff0000.
  std::sort(match.unmatched.begin(), match.unmatched.end(), [](const UnmatchedColour& a, const UnmatchedColour& b) {
    return a.pixels != b.pixels ? a.pixels > b.pixels : a.rgb < b.rgb;
  });
  return match;
}

int nearestEntry(uint32_t rgb, const Palette& palette) {
  const Lab colour = toLab(colourOf(rgb));
  int best = 0;
  // Starting at infinity with a strict < means entry 0 is taken first and a later entry wins only
  // if it is closer, so ties stay with the lower index.
  double bestDistance = std::numeric_limits<double>::infinity();
  for (size_t i = 0; i < palette.size(); ++i) {
    // Squared ΔE ranks the entries in the same order as ΔE itself, so no square root is needed.
    const double distance = squaredDeltaE(colour, toLab(palette[i]));
    if (distance < bestDistance) {
      best = static_cast<int>(i);
      bestDistance = distance;
    }
  }
  return best;
}

void importSheet(const SheetOptions& options, std::ostream& out, std::ostream& err) {
  // The palette is chosen before the PNG is read, so a bad palette file fails before any image
  // work.
  const Palette palette = choosePalette(options.palette, out);
  SheetMatch match = matchColours(decodePng(options.in, readInput(options.in, maxSheetFileBytes)), palette);
  if (!match.unmatched.empty()) {
    const std::string count = counted(match.unmatched.size(), "colour");
    // Without --nearest, every unmatched colour is listed on err before the failure, so the user
    // sees all of them at once.
    if (!options.nearest) {
      err << options.in << ": colours that match no palette entry:\n";
      for (const UnmatchedColour& c : match.unmatched) err << "  " << hexColour(c.rgb) << ": " << counted(c.pixels, "pixel") << "\n";
      fail(options.in, count + " matching no palette entry; nothing written (--nearest maps them)");
    }
    out << options.in << ": colours mapped to the perceptually nearest entry (CIE76 delta E):\n";
    // Its keys are only colours that no entry has, so pixels already painted in an entry's exact
    // colour can never be found in it again below.
    std::unordered_map<uint32_t, int> entryOf;
    for (const UnmatchedColour& c : match.unmatched) {
      const int entry = nearestEntry(c.rgb, palette);
      entryOf[c.rgb] = entry;
      out << "  " << hexColour(c.rgb) << ": " << counted(c.pixels, "pixel") << " -> entry " << entry << " "
          << hexColour(rgbOf(palette[static_cast<size_t>(entry)])) << "\n";
    }
    for (size_t i = 0; i < match.image.rgba.size(); i += 4) {
      uint8_t* pixel = match.image.rgba.data() + i;
      // Transparent pixels already hold entry 0's colour with alpha 0, so they are skipped; any
      // other pixel found in entryOf becomes opaque.
      if (pixel[3] == 0) continue;
      const uint32_t rgb = uint32_t{pixel[0]} << 16 | uint32_t{pixel[1]} << 8 | pixel[2];
      if (auto found = entryOf.find(rgb); found != entryOf.end()) {
        paint(pixel, palette[static_cast<size_t>(found->second)], 0xFF);
      }
    }
  }
  lumo::FileWriter writer = lumo::FileWriter::replacing(options.out);
  // A false result from writePng becomes an ImportError naming the output file.
  if (!lumo::writePng(writer, match.image.w, match.image.h, match.image.rgba)) fail(options.out, "cannot be written");
  out << "wrote " << options.out << ": " << match.image.w << " x " << match.image.h << " pixels\n";
}

}  // namespace lumo_import
