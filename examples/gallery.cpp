// A tour of the drawing API: shapes, sprites from the example's own sheet
// (plain, flipped, stretched, recoloured and animated) and text.
//
//   example_gallery [--frames N]   stops after N frames (for smoke tests)
#include <cmath>
#include <cstdio>
#include <string>

#include "example.hpp"
#include "lumo/lumo.hpp"

namespace {

// Sprites of examples/gallery/sheet.png, drawn in the built-in palette.
constexpr int32_t robot = 0;  // 2 x 2 cells
constexpr int32_t heart = 2, gem = 3, star = 4, mushroom = 5;
constexpr int32_t flame = 6;  // four frames
constexpr int32_t tree = 10;  // 2 x 2 cells
constexpr int32_t coin = 18, key = 19, potion = 20, sword = 21;

// Palette entries of the built-in set.
constexpr int32_t darkBlue = 1, grey = 5, light = 6, white = 7, red = 8, orange = 9, yellow = 10, green = 11,
                  blue = 12, pink = 14;

void drawShapes() {
  lumo::setColor(blue);
  lumo::rect(2, 10, 26, 30);
  lumo::setColor(darkBlue);
  lumo::rectfill(6, 14, 22, 26);
  lumo::setColor(green);
  lumo::circ(40, 20, 10);
  lumo::setColor(orange);
  lumo::circfill(40, 20, 5);
  lumo::setColor(pink);
  lumo::trifill(56, 30, 66, 10, 78, 30);
  lumo::setColor(yellow);
  lumo::line(82, 30, 96, 10);
  lumo::setColor(light);
  lumo::lineDashed(82, 10, 96, 30, 0xF0);
  // A disc clipped to its top half, its centre marked with single pixels.
  lumo::setColor(red);
  lumo::clip(100, 8, 25, 13);
  lumo::circfill(112, 20, 10);
  lumo::clip();
  lumo::pset(112, 24, white);
  lumo::pset(111, 25, white);
  lumo::pset(113, 25, white);
}

void drawSprites(double time) {
  lumo::spr(robot, 2, 38, 2, 2, false, false);
  lumo::spr(robot, 20, 38, 2, 2, true, false);  // mirrored: it waves with the other arm
  // The same sprite with two colours swapped, then the mapping restored.
  lumo::pal(light, yellow);
  lumo::pal(blue, red);
  lumo::spr(robot, 38, 38, 2, 2, false, false);
  lumo::pal();
  int32_t step = static_cast<int32_t>(time * 8) % 4;
  lumo::spr(flame + step, 58, 46, 1, 1, false, false);
  lumo::spr(tree, 70, 38, 2, 2, false, false);
  // Twice the size, bobbing.
  int32_t bob = static_cast<int32_t>(std::lround(std::sin(time * 3) * 2));
  lumo::sspr(0, 0, 16, 16, 92, 36 + bob, 32, 32, false, false);

  int32_t x = 2;
  for (int32_t item : {heart, gem, star, mushroom, coin, key, potion, sword}) {
    lumo::spr(item, x, 60, 1, 1, false, false);
    x += 10;
  }
  lumo::spr(heart, x, 60, 1, 1, false, true);  // upside down
}

void drawText() {
  lumo::setColor(white);
  lumo::print("the quick brown fox", 2, 76);
  lumo::print("JUMPS OVER 0123456789", 2, 84);
  lumo::setColor(light);
  lumo::print("!\"#$%&'()*+,-./:;<=>?@", 2, 92);
  lumo::setColor(orange);
  lumo::print("BIG", 2, 104, 2);
  lumo::setColor(pink);
  lumo::printr("right", 125, 104);
  lumo::printc("centre", 96, 112);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    example::FrameLimit frames(argc, argv);
    double time = 0.0;
    lumo::init("brindle", "gallery-example");
    lumo::createWindow("gallery", 128, 128, 4, false);
    lumo::run(
        [] {
          lumo::setAssetPath(example::assetFolder("gallery"));
          lumo::loadSpriteSheet("sheet.png");
        },
        [&](double dt) { time += dt; },
        [&] {
          lumo::cls();
          lumo::setColor(grey);
          lumo::print("gallery", 2, 2);
          lumo::printr(std::to_string(static_cast<int>(time)) + " s", 125, 2);
          drawShapes();
          drawSprites(time);
          drawText();
          lumo::setColor(white);
          lumo::circfill(lumo::mouse().x, lumo::mouse().y, 1);
          frames.count();
        });
    lumo::output("gallery: drew ", frames.drawn(), " frames");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}
