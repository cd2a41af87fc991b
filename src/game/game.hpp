// The game's flow: its state, the callbacks the framework runs, the deal.
#pragma once

#include <cstdint>
#include <vector>

#include "game/card.hpp"

namespace pegwick {

// Seconds of held left button between two deals: a deal needs strictly more.
constexpr double dealHoldOff = 0.2;

struct GameState {
  std::vector<Card> hand{};  // the current hand, sorted by rank; empty until the first deal
  int32_t fifteens = 0;
  int32_t pairs = 0;
  int32_t runs = 0;
  int32_t flush = 0;
  int32_t knobs = 0;
  int32_t total = 0;       // the sum of the five items above
  double dealTimer = 0.0;  // game time since the last deal, in seconds
};

extern GameState gameState;

// Init callback: loads "sprites.png" and deals the first hand.
void gameInit();

// Update callback: advances the deal timer; deals again while the left
// mouse button is held and more than `dealHoldOff` seconds have passed.
void gameUpdate(double dt);

// Draw callback: clears the screen and draws the table.
void gameDraw();

// Clears the screen, deals a new hand and scores it.
void reset();

// Sets the six score fields from the hand.
void scoreHand();

}  // namespace pegwick
