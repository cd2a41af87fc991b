// Text and palettes: the same screen in the built-in palette and in two
// GIMP palette files read at run time (ember.gpl, lagoon.gpl), with text
// printed left-aligned, centred, right-aligned, magnified and wrapped to a
// width. Left and right (or A) change the palette; left alone, it changes
// every four seconds. Loading a file logs each line it matched, and the
// lines it did not, such as the palette's name.
//
//   example_palettes [--frames N]   stops after N frames (for smoke tests)
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "example.hpp"
#include "lumo/lumo.hpp"

namespace {

using lumo::LumoButton;

// The entries the screen uses; each palette gives them its own colours.
constexpr int32_t grey = 5, light = 6, white = 7, red = 8, orange = 9, yellow = 10, green = 11,
                  blue = 12, pink = 14;

const std::vector<std::string> palettes = {"ember.gpl", "lagoon.gpl", "built-in"};
constexpr double autoChangeAfter = 4.0;  // seconds

struct Scene {
  size_t current = 0;
  double shown = 0;       // seconds the current palette has been shown
  bool steered = false;   // a key changed the palette: no more automatic changes
};

void usePalette(Scene& s, size_t index) {
  s.current = index % palettes.size();
  s.shown = 0;
  if (palettes[s.current] == "built-in") {
    lumo::loadPalettePico8();
  } else {
    lumo::loadPaletteFromGPL(palettes[s.current]);
  }
}

void update(Scene& s, double dt) {
  s.shown += dt;
  if (lumo::btnp(LumoButton::Right) || lumo::btnp(LumoButton::A)) {
    s.steered = true;
    usePalette(s, s.current + 1);
  } else if (lumo::btnp(LumoButton::Left)) {
    s.steered = true;
    usePalette(s, s.current + palettes.size() - 1);
  } else if (!s.steered && s.shown >= autoChangeAfter) {
    usePalette(s, s.current + 1);
  }
}

// Splits text into lines no wider than `width` pixels, breaking at spaces.
std::vector<std::string> wrap(const std::string& text, int32_t width) {
  std::vector<std::string> lines;
  std::istringstream words(text);
  std::string word, line;
  while (words >> word) {
    std::string longer = line.empty() ? word : line + " " + word;
    if (!line.empty() && lumo::textWidth(longer) > width) {
      lines.push_back(line);
      longer = word;
    }
    line = longer;
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// The sixteen entries side by side, each with its number in hexadecimal.
void drawSwatches() {
  for (int32_t i = 0; i < lumo::paletteSize; ++i) {
    int32_t x = i * 8;
    lumo::setColor(i);
    lumo::rectfill(x, 18, x + 7, 25);
    // Entries 0-5 are the dark ones in all three palettes.
    lumo::setColor(i < 6 ? white : 0);
    lumo::print(std::string(1, "0123456789abcdef"[i]), x + 2, 20);
  }
}

// Left, centred and right beside guides at the margins and the middle.
void drawAlignment() {
  lumo::setColor(grey);
  for (int32_t x : {4, 64, 123}) lumo::lineDashed(x, 30, x, 68, 0xCC);
  lumo::setColor(red);
  lumo::print("left at 4", 4, 32);
  lumo::setColor(green);
  lumo::printc("centred on 64", 64, 40);
  lumo::setColor(blue);
  lumo::printr("right at 123", 123, 48);
  lumo::setColor(orange);
  lumo::printc("TWICE", 64, 57, 2);
}

void drawParagraph() {
  const std::string text =
      "The screen holds palette numbers, not colours: load another palette "
      "and everything drawn changes colour at once.";
  lumo::setColor(light);
  int32_t y = 74;
  for (const std::string& line : wrap(text, 120)) {
    lumo::printc(line, 64, y);
    y += 7;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    example::FrameLimit frames(argc, argv);
    Scene scene;
    lumo::init("brindle", "palettes-example");
    lumo::createWindow("palettes", 128, 128, 4, false);
    lumo::run(
        [&] {
          lumo::setAssetPath(example::assetFolder("palettes"));
          usePalette(scene, 0);
        },
        [&](double dt) { update(scene, dt); },
        [&] {
          lumo::cls();
          lumo::setColor(white);
          lumo::printc("text and palettes", 64, 2);
          lumo::setColor(yellow);
          lumo::printc("palette: " + palettes[scene.current], 64, 10);
          drawSwatches();
          drawAlignment();
          drawParagraph();
          lumo::setColor(pink);
          lumo::printc("left/right: palette", 64, 120);
          frames.count();
        });
    lumo::output("palettes: drew ", frames.drawn(), " frames in the palette ", palettes[scene.current]);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}
