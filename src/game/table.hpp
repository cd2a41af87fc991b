// Drawing the table: the pointer, the five cards with the deck beneath the
// starter, and the score panel in the top-right corner.
#pragma once

#include <cstdint>
#include <string>

#include "game/card.hpp"

namespace pegwick {

// The sprite sheet's pictures: the card spans 2 × 3 cells from sprite 0.
constexpr int32_t cardSprite = 0;
constexpr int32_t heartSprite = 2;
constexpr int32_t spadeSprite = 3;
constexpr int32_t diamondSprite = 4;
constexpr int32_t clubSprite = 5;

struct TableState {
  double labelOffset = 0.0;  // horizontal offset of the rank label of the card being drawn
};

extern TableState tableState;

// The mouse pointer: a filled circle of radius 1 in colour 1.
void cursorfill();

// Places the hand's cards at (18 × (i + 1), 100) and draws them, then the deck.
void drawCards();

// The six score lines at x = 79; the current colour is 2 afterwards.
void drawScores();

// One card at its location: picture, suit, rank label.
void draw(const Card& card);

// The deck's edges below and right of the starter, in colour 3.
void drawDeck();

// The sprite of a suit's symbol.
int32_t translateSuit(Suit suit);

// The rank's label: "A", "J", "Q", "K" or the number.
std::string translateValue(int32_t rank);

}  // namespace pegwick
