// Opens a window, draws a few frames of text on a bar and says what it drew.
// LUMO_FONT_DIR, given by the build, is the folder of lumo's default font.
#include <cstdio>
#include <exception>

#include "lumo/lumo.hpp"

int main() {
  try {
    lumo::init("brindle", "consumer");
    // An application keeps its own assets where it likes; here the font
    // comes from where lumo installed it.
    lumo::setAssetPath(LUMO_FONT_DIR);
    lumo::loadFont("font.png", lumo::builtinCharset());
    lumo::createWindow("consumer", 64, 32, 2, false);
    int frames = 0;
    int ink = 0;
    lumo::run(
        nullptr, [](double) {},
        [&] {
          lumo::cls();
          lumo::setColor(8);
          lumo::rectfill(0, 0, 63, 10);
          lumo::setColor(7);
          lumo::print("lumo", 2, 2);
          ink = 0;
          for (int y = 0; y <= 10; ++y) {
            for (int x = 0; x < 64; ++x) ink += lumo::pget(x, y) == 7;
          }
          if (++frames == 5) lumo::shutdown();
        });
    lumo::output("consumer: drew ", frames, " frames, \"lumo\" ", lumo::textWidth("lumo"), " pixels wide in ", ink,
                 " pixels of ink");
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}
