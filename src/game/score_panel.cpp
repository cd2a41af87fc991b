/*
 * Prints gameState's six score fields as labelled lines at the right. The items are in colour 3
 * and the total in colour 2, six pixels apart from y = 2 down to y = 32.
 */
#include <string>

#include "game/game.hpp"
#include "game/table.hpp"
#include "lumo/lumo.hpp"

namespace pegwick {

namespace {

constexpr int32_t panelX = 128 - 49;
constexpr int32_t itemColor = 3;
constexpr int32_t totalColor = 2;

// Label and number are joined into one string and printed at size 1.
void scoreLine(const char* label, int32_t points, int32_t y) {
  lumo::print(label + std::to_string(points), panelX, y, 1);
}

}  // namespace

void drawScores() {
  const GameState& g = gameState;
  // Labels of ten characters, so the colons line up.
  lumo::setColor(itemColor);
  scoreLine("fifteens: ", g.fifteens, 2);
  scoreLine("   pairs: ", g.pairs, 8);
  scoreLine("    runs: ", g.runs, 14);
  scoreLine("   flush: ", g.flush, 20);
  scoreLine("   knobs: ", g.knobs, 26);
  lumo::setColor(totalColor);
  scoreLine("   total: ", g.total, 32);
}

}  // namespace pegwick
