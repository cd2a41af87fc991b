// Input as the framework sees it: the fourteen buttons on a drawn pad (lit
// while held, white on the frame they are pressed), the six axes of the
// first game controller, the mouse, the devices attached, and the key map,
// read from the example's keys.txt and shown in its text form. Every press
// also writes a line "pressed <button>", so each one can be counted. A few
// physical keys are asked by name, beside the buttons: held ones show at
// the top right, and each press writes "key <name>".
//
//   example_input [--frames N]   stops after N frames (for smoke tests)
//   example_input --record FILE   records the input into a session file
//   example_input --replay FILE [--gif OUT]
//                             plays a session back (unpaced with --gif, which
//                             saves the last seconds as OUT and stops)
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "example.hpp"
#include "lumo/lumo.hpp"

namespace {

using lumo::LumoButton;

// Sprites of examples/input/sheet.png.
constexpr int32_t pointerSprite = 0, mouseSprite = 1, keyboardSprite = 2, gamepadSprite = 3;

// Palette entries of the built-in set.
constexpr int32_t navy = 1, grey = 5, light = 6, white = 7, red = 8, orange = 9, yellow = 10, green = 11,
                  blue = 12, lilac = 13, pink = 14;

// A button's place on the pad and its colour while held.
struct PadButton {
  LumoButton button;
  lumo::Rect at;  // pixels
  const char* label;
  int32_t lit;
};

const std::vector<PadButton> pad = {
    {LumoButton::L2, {10, 7, 14, 6}, "L2", lilac},        {LumoButton::L1, {26, 7, 14, 6}, "L1", lilac},
    {LumoButton::R1, {88, 7, 14, 6}, "R1", lilac},        {LumoButton::R2, {104, 7, 14, 6}, "R2", lilac},
    {LumoButton::Up, {30, 15, 7, 7}, "", yellow},         {LumoButton::Down, {30, 29, 7, 7}, "", yellow},
    {LumoButton::Left, {23, 22, 7, 7}, "", yellow},       {LumoButton::Right, {37, 22, 7, 7}, "", yellow},
    {LumoButton::Back, {50, 26, 12, 5}, "", light},       {LumoButton::Start, {66, 26, 12, 5}, "", light},
    {LumoButton::Y, {91, 14, 7, 7}, "Y", green},          {LumoButton::X, {84, 21, 7, 7}, "X", blue},
    {LumoButton::B, {98, 21, 7, 7}, "B", red},            {LumoButton::A, {91, 28, 7, 7}, "A", orange},
};

// Physical keys asked by name, whatever the key map binds.
const std::vector<std::string> rawKeys = {"Space", "Q", "E", "Tab", "F1", "F2", "F3", "Left Ctrl"};

struct Scene {
  std::string lastPressed = "none";
  int32_t presses = 0;
  int32_t wheel = 0;  // wheel steps turned since start
};

void update(Scene& s) {
  for (int32_t i = 0; i < lumo::buttonCount; ++i) {
    auto b = static_cast<LumoButton>(i);
    if (lumo::btnp(b)) {
      s.lastPressed = lumo::buttonName(b);
      ++s.presses;
      lumo::output("pressed ", s.lastPressed);
    }
  }
  s.wheel += lumo::mousewheel();
  for (const std::string& name : rawKeys) {
    if (lumo::keyp(name)) lumo::output("key ", name);
  }
}

void drawRawKeys() {
  std::string held;
  for (const std::string& name : rawKeys) {
    if (lumo::key(name)) held += (held.empty() ? "" : " ") + name;
  }
  lumo::setColor(yellow);
  lumo::printr(held, 126, 1);
}

void drawPad() {
  lumo::setColor(navy);
  lumo::rectfill(20, 13, 108, 37);
  lumo::circfill(20, 25, 12);
  lumo::circfill(108, 25, 12);
  for (const PadButton& p : pad) {
    int32_t colour = lumo::btnp(p.button) ? white : lumo::btn(p.button) ? p.lit : grey;
    lumo::setColor(colour);
    lumo::rectfill(p.at.x, p.at.y, p.at.x + p.at.w - 1, p.at.y + p.at.h - 1);
    lumo::setColor(colour == grey ? light : navy);
    lumo::printc(p.label, p.at.x + p.at.w / 2 + 1, p.at.y + (p.at.h - 5) / 2);
  }
  lumo::setColor(light);
  lumo::printc("back start", 64, 32);
}

// A bar from the middle (sticks, -1 to 1) or from the left (triggers, 0 to 1).
void drawAxis(int32_t a, int32_t x, int32_t y) {
  static const char* names[lumo::axisCount] = {"LX", "LY", "RX", "RY", "LT", "RT"};
  bool trigger = a >= 4;
  double value = lumo::jaxis(a);
  lumo::setColor(light);
  lumo::print(names[a], x, y);
  int32_t left = x + 10, width = 48;
  lumo::setColor(grey);
  lumo::rect(left, y, left + width, y + 4);
  int32_t origin = trigger ? left : left + width / 2;
  int32_t end = origin + static_cast<int32_t>(value * (trigger ? width : width / 2));
  lumo::setColor(blue);
  if (end != origin) lumo::rectfill(std::min(origin, end), y + 1, std::max(origin, end), y + 3);
  lumo::setColor(white);
  lumo::vline(origin, y, y + 4);
}

void drawMouse(const Scene& s) {
  lumo::spr(mouseSprite, 2, 60, 1, 1, false, false);
  lumo::Point m = lumo::mouse();
  lumo::setColor(light);
  lumo::print(std::to_string(m.x) + "," + std::to_string(m.y), 12, 61);
  const char* names[] = {"L", "M", "R"};
  for (int32_t b = 0; b < 3; ++b) {
    lumo::setColor(lumo::mousebtn(b) ? pink : grey);
    lumo::print(names[b], 48 + 6 * b, 61);
  }
  lumo::setColor(light);
  lumo::printr("wheel " + std::to_string(s.wheel), 126, 61);
}

void drawDevices(const Scene& s) {
  int32_t x = 2;
  for (const lumo::LumoController& c : lumo::getControllers()) {
    bool keyboard = c->kind == lumo::ControllerKind::Keyboard;
    lumo::spr(keyboard ? keyboardSprite : gamepadSprite, x, 68, 1, 1, false, false);
    x += 10;
  }
  lumo::setColor(light);
  lumo::printr("last " + s.lastPressed + " (" + std::to_string(s.presses) + ")", 126, 69);
}

// The key map's text form, one button a line in two columns.
void drawKeyMap() {
  lumo::setColor(orange);
  lumo::print("key map (keys.txt)", 2, 77);
  std::string text = lumo::getKeyMap();
  int32_t line = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = std::min(text.find(';', start), text.size());
    lumo::setColor(lumo::btn(static_cast<LumoButton>(line)) ? yellow : light);
    lumo::print(text.substr(start, end - start), 2 + 64 * (line / 7), 84 + 6 * (line % 7));
    ++line;
    start = end + 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    example::FrameLimit frames(argc, argv);
    example::Session session(argc, argv);
    Scene scene;
    lumo::init("brindle", "input-example");
    lumo::createWindow("input", 128, 128, 4, false);
    if (!session.start()) return 1;
    lumo::run(
        [] {
          lumo::setAssetPath(example::assetFolder("input"));
          lumo::loadSpriteSheet("sheet.png");
          std::string keys = lumo::readFile(example::assetFolder("input") + "/keys.txt");
          while (!keys.empty() && (keys.back() == '\n' || keys.back() == '\r')) keys.pop_back();
          lumo::setKeyMap(keys);
        },
        [&](double) { update(scene); },
        [&] {
          lumo::cls();
          lumo::setColor(white);
          lumo::print("input", 2, 1);
          drawRawKeys();
          drawPad();
          for (int32_t a = 0; a < lumo::axisCount; ++a) drawAxis(a, 2 + 64 * (a % 2), 43 + 6 * (a / 2));
          drawMouse(scene);
          drawDevices(scene);
          drawKeyMap();
          if (lumo::hasMouse()) lumo::spr(pointerSprite, lumo::mouse().x, lumo::mouse().y, 1, 1, false, false);
          frames.count();
        });
    lumo::output("input: drew ", frames.drawn(), " frames with the key map ", lumo::getKeyMap());
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}
