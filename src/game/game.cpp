/*
 * Provides the framework's init, update and draw callbacks around one shared gameState. Init loads
 * the sprites and deals. Update redeals while the left button is held past the hold-off. Draw
 * repaints the pointer, cards and scores. Every deal goes through reset, which replaces the hand
 * and rescores it before the next draw.
 */
#include "game/game.hpp"

#include "game/score.hpp"
#include "game/table.hpp"
#include "lumo/lumo.hpp"
#include "support/checked.hpp"

namespace pegwick {

GameState gameState;

namespace {

constexpr int32_t mouseLeft = 0;

// Each fifteen or pair found scores two points, so three pairs give 6.
int32_t pointsPerItem(size_t items) { return lumo::checkedMul(2, static_cast<int32_t>(items)); }

}  // namespace

void gameInit() {
  lumo::loadSpriteSheet("sprites.png");
  reset();
}

void gameUpdate(double dt) {
  GameState& g = gameState;
  g.dealTimer += dt;
  // Held, not pressed: keeping the button down deals every time the timer
  // passes the hold-off again.
  if (lumo::mousebtn(mouseLeft) && g.dealTimer > dealHoldOff) {
    reset();
    g.dealTimer = 0.0;
  }
}

void gameDraw() {
  lumo::cls();
  cursorfill();
  drawCards();
  drawScores();
}

void reset() {
  lumo::cls();
  gameState.hand = newHand();
  scoreHand();
}

void scoreHand() {
  GameState& g = gameState;
  g.fifteens = pointsPerItem(findFifteens(g.hand).size());
  g.pairs = pointsPerItem(findPairs(g.hand).size());
  g.runs = findRuns(g.hand);
  g.flush = isFlush(g.hand) ? 5 : 0;
  g.knobs = isKnobs(g.hand) ? 1 : 0;
  int32_t total = lumo::checkedAdd(g.fifteens, g.flush);
  total = lumo::checkedAdd(total, g.pairs);
  total = lumo::checkedAdd(total, g.runs);
  g.total = lumo::checkedAdd(total, g.knobs);
}

}  // namespace pegwick
