// A walk through a valley: a tile map loaded from JSON scrolls under the
// camera, with sprites, shapes and text on top. Sprite flags mark the tiles
// that block the walker. The arrow keys walk; left alone, the walker
// follows the paths by itself. Return (Start on a game controller) saves the
// map in the binary format as maps/valley.map beside the JSON one. F3 shows
// or hides the stats overlay (updates per second, the frame's times and a
// graph of the last frames), drawn in the window over the picture. Edit
// sheet.png or maps/valley.json in examples/tilemap beside the executable
// while it runs: within half a second the valley is drawn from them.
// At the end it writes the cell the walker stands in.
//
//   example_tilemap [--frames N]   stops after N frames (for smoke tests)
//   example_tilemap --record FILE   records the input into a session file
//   example_tilemap --replay FILE [--gif OUT]
//                             plays a session back (unpaced with --gif, which
//                             saves the last seconds as OUT and stops)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "example.hpp"
#include "lumo/lumo.hpp"

namespace {

using lumo::LumoButton;

// Sprites of examples/tilemap/sheet.png.
constexpr int32_t waterTile = 3, wallTile = 5, treeTile = 6, rockTile = 8;
constexpr int32_t walkerSprite = 16, coinSprite = 18, birdSprite = 19;
constexpr int32_t solidFlag = 0;  // sprite flag 0: nothing walks through the tile

constexpr int32_t screenSize = 128;
constexpr int32_t tile = 8;
constexpr double walkSpeed = 28.0;     // pixels per second
constexpr double autopilotAfter = 3.0;  // seconds without a key

struct Vec {
  double x = 0, y = 0;
};

// The walker's round when nobody steers: along the paths, in tile units.
const std::vector<Vec> route = {{3, 15}, {10, 15}, {10, 28}, {20, 28}, {10, 28}, {10, 15}, {44, 15}};

struct Coin {
  Vec at;  // world pixels
  bool taken = false;
};

struct Scene {
  Vec walker{3 * tile, 15 * tile};
  bool facingLeft = false;
  double walked = 0;  // distance, for the step animation
  size_t nextStop = 1;
  double idle = autopilotAfter;  // seconds since the last key; the autopilot starts at once
  std::vector<Coin> coins;
  double time = 0;
  lumo::Point camera;
};

bool solidAt(double x, double y) {
  int32_t cx = static_cast<int32_t>(std::floor(x / tile));
  int32_t cy = static_cast<int32_t>(std::floor(y / tile));
  if (cx < 0 || cy < 0 || cx >= lumo::mapWidth() || cy >= lumo::mapHeight()) return true;
  return lumo::fget(lumo::mget(cx, cy), solidFlag);
}

// The walker's feet: a 4 x 2 box at the bottom of its sprite.
bool blocked(Vec at) {
  return solidAt(at.x + 2, at.y + 6) || solidAt(at.x + 5, at.y + 6) || solidAt(at.x + 2, at.y + 7) ||
         solidAt(at.x + 5, at.y + 7);
}

Vec steered() {
  Vec d;
  if (lumo::btn(LumoButton::Left)) d.x -= 1;
  if (lumo::btn(LumoButton::Right)) d.x += 1;
  if (lumo::btn(LumoButton::Up)) d.y -= 1;
  if (lumo::btn(LumoButton::Down)) d.y += 1;
  return d;
}

Vec autopilot(Scene& s) {
  Vec target{route[s.nextStop].x * tile, route[s.nextStop].y * tile};
  Vec d{target.x - s.walker.x, target.y - s.walker.y};
  double length = std::hypot(d.x, d.y);
  if (length < 1.0) {
    s.nextStop = (s.nextStop + 1) % route.size();
    return {};
  }
  return {d.x / length, d.y / length};
}

// A map that cannot be saved is said on a line; the walk goes on.
void saveValley() {
  try {
    lumo::saveMap("valley.map");
  } catch (const lumo::Error& e) {
    lumo::output("could not save the map: ", e.what());
  }
}

void update(Scene& s, double dt) {
  if (lumo::btnp(LumoButton::Start)) saveValley();
  s.time += dt;
  Vec d = steered();
  s.idle = (d.x != 0 || d.y != 0) ? 0 : s.idle + dt;
  if (s.idle >= autopilotAfter) d = autopilot(s);
  // Each axis on its own, so the walker slides along walls.
  Vec along{s.walker.x + d.x * walkSpeed * dt, s.walker.y};
  if (!blocked(along)) s.walker.x = along.x;
  Vec down{s.walker.x, s.walker.y + d.y * walkSpeed * dt};
  if (!blocked(down)) s.walker.y = down.y;
  if (d.x != 0) s.facingLeft = d.x < 0;
  if (d.x != 0 || d.y != 0) s.walked += walkSpeed * dt;
  for (Coin& c : s.coins) {
    if (!c.taken && std::hypot(c.at.x - s.walker.x, c.at.y - s.walker.y) < 6) c.taken = true;
  }
  // The camera follows the walker and stays over the map.
  int32_t maxX = std::max(0, lumo::mapWidth() * tile - screenSize);
  int32_t maxY = std::max(0, lumo::mapHeight() * tile - screenSize);
  s.camera.x = std::clamp(static_cast<int32_t>(s.walker.x) - screenSize / 2 + 4, 0, maxX);
  s.camera.y = std::clamp(static_cast<int32_t>(s.walker.y) - screenSize / 2 + 4, 0, maxY);
}

void drawWorld(const Scene& s) {
  lumo::setCamera(s.camera.x, s.camera.y);
  // Only the cells the screen shows, one more each way for the part-cells.
  int32_t tx = s.camera.x / tile;
  int32_t ty = s.camera.y / tile;
  lumo::mapDraw(tx, ty, screenSize / tile + 1, screenSize / tile + 1, tx * tile, ty * tile);

  lumo::setColor(7);
  lumo::print("OLD FORT", 5 * tile + 1, 12 * tile + 2);  // below the fort's wall

  for (const Coin& c : s.coins) {
    if (c.taken) continue;
    int32_t bob = static_cast<int32_t>(std::lround(std::sin(s.time * 4 + c.at.x) * 1.5));
    int32_t cx = static_cast<int32_t>(c.at.x), cy = static_cast<int32_t>(c.at.y);
    lumo::setColor(10);
    lumo::circ(cx + 4, cy + 4, 6 + static_cast<int32_t>(std::fmod(s.time * 6, 3)));
    lumo::spr(coinSprite, cx, cy + bob, 1, 1, false, false);
  }

  // The tile under the walker's feet, outlined with a dashed frame.
  int32_t fx = static_cast<int32_t>(s.walker.x + 4) / tile * tile;
  int32_t fy = static_cast<int32_t>(s.walker.y + 7) / tile * tile;
  lumo::setColor(7);
  lumo::lineDashed(fx, fy, fx + 7, fy, 0xCC);
  lumo::lineDashed(fx, fy + 7, fx + 7, fy + 7, 0xCC);

  int32_t wx = static_cast<int32_t>(s.walker.x), wy = static_cast<int32_t>(s.walker.y);
  lumo::setColor(5);
  lumo::circfill(wx + 4, wy + 8, 2);  // a shadow
  int32_t frame = static_cast<int32_t>(s.walked / 6) % 2;
  lumo::spr(walkerSprite + frame, wx, wy, 1, 1, s.facingLeft, false);

  // Birds cross the valley above everything.
  for (int32_t i = 0; i < 3; ++i) {
    int32_t bx = static_cast<int32_t>(std::fmod(s.time * (18 + 5 * i) + 90 * i, 48.0 * tile)) - tile;
    int32_t by = 40 + 70 * i + static_cast<int32_t>(std::sin(s.time * 2 + i) * 4);
    lumo::spr(birdSprite, bx, by, 1, 1, false, false);
  }
}

void drawPanel(const Scene& s) {
  lumo::setCamera(0, 0);
  lumo::setColor(1);
  lumo::rectfill(0, 0, screenSize - 1, 8);
  lumo::setColor(12);
  lumo::hline(0, 9, screenSize - 1);
  size_t taken = std::count_if(s.coins.begin(), s.coins.end(), [](const Coin& c) { return c.taken; });
  lumo::setColor(10);
  lumo::spr(coinSprite, 1, 1, 1, 1, false, false);
  lumo::print(std::to_string(taken) + "/" + std::to_string(s.coins.size()), 11, 2);
  int32_t cx = static_cast<int32_t>(s.walker.x + 4) / tile;
  int32_t cy = static_cast<int32_t>(s.walker.y + 7) / tile;
  lumo::setColor(7);
  lumo::printr("tile " + std::to_string(lumo::mget(cx, cy)) + " at " + std::to_string(cx) + "," +
                   std::to_string(cy),
               screenSize - 2, 2);
}

}  // namespace

int main(int argc, char** argv) {
  try {
    example::FrameLimit frames(argc, argv);
    example::Session session(argc, argv);
    Scene scene;
    lumo::init("brindle", "tilemap-example");
    lumo::createWindow("tilemap", screenSize, screenSize, 4, false);
    // F3 toggles the stats overlay; the event goes on to lumo as well.
    lumo::setEventFunc([](const SDL_Event& e) {
      if (e.type == SDL_KEYDOWN && e.key.keysym.sym == SDLK_F3 && e.key.repeat == 0) lumo::showStats(!lumo::showStats());
      return false;
    });
    if (!session.start()) return 1;
    lumo::run(
        [&] {
          lumo::setAssetPath(example::assetFolder("tilemap"));
          lumo::loadSpriteSheet("sheet.png");
          lumo::loadMap("valley.json");
          lumo::watchAssets(true);  // the sheet and the map reload when they change on disk
          for (int32_t solid : {waterTile, wallTile, treeTile, rockTile}) lumo::fset(solid, solidFlag, true);
          for (Vec at : std::vector<Vec>{{20, 15}, {36, 15}, {10, 22}, {16, 28}, {30, 15}}) {
            scene.coins.push_back({{at.x * tile, at.y * tile}});
          }
        },
        [&](double dt) { update(scene, dt); },
        [&] {
          lumo::cls();
          drawWorld(scene);
          drawPanel(scene);
          frames.count();
        });
    lumo::output("tilemap: drew ", frames.drawn(), " frames of a ", lumo::mapWidth(), " x ", lumo::mapHeight(), " map");
    // Where the walker stopped: a replay of the run's session ends in the same cell.
    lumo::output("tilemap: walker in cell ", static_cast<int32_t>(scene.walker.x + 4) / tile, ",",
                 static_cast<int32_t>(scene.walker.y + 7) / tile);
    return 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "%s\n", lumo::unhandledReport(e).c_str());
    return 1;
  }
}
