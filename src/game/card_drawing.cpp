#include <cmath>

#include "game/game.hpp"
#include "game/table.hpp"
#include "lumo/lumo.hpp"

namespace pegwick {

TableState tableState;

namespace {

constexpr int32_t cardSpacing = 18;
constexpr int32_t cardRow = 100;
constexpr int32_t cardCellsWide = 2;
constexpr int32_t cardCellsHigh = 3;
constexpr int32_t labelColor = 3;
constexpr int32_t deckColor = 3;
constexpr int32_t ace = 1;
constexpr int32_t ten = 10;
constexpr int32_t jack = 11;
constexpr int32_t queen = 12;
constexpr int32_t king = 13;

// One-pixel lines, drawn as filled rectangles: x1, y1, x2, y2.
constexpr int32_t deckEdges[4][4] = {
    {94, 119, 104, 119},
    {95, 120, 105, 120},
    {106, 104, 106, 119},
    {105, 103, 105, 118},
};

}  // namespace

void drawCards() {
  std::vector<Card>& hand = gameState.hand;
  for (size_t i = 0; i < hand.size(); ++i) {
    hand[i].location = {cardSpacing * static_cast<int32_t>(i + 1), cardRow};
    draw(hand[i]);
  }
  drawDeck();
}

void draw(const Card& card) {
  const int32_t x = card.location.x;
  const int32_t y = card.location.y;
  lumo::spr(cardSprite, x, y, cardCellsWide, cardCellsHigh, false, false);
  lumo::spr(translateSuit(card.suit), x + 4, y + 9, 1, 1, false, false);
  // Centred by the width of the rank as a number, not of the label printed:
  // the court cards get two more pixels to make up for it.
  double& offset = tableState.labelOffset;
  offset = 9.0 - lumo::textWidth(std::to_string(card.heirarchy), 1) / 2.0;
  if (card.heirarchy > ten) offset += 2.0;
  lumo::setColor(labelColor);
  lumo::print(translateValue(card.heirarchy), x + static_cast<int32_t>(std::trunc(offset)), y + 4, 1);
}

void drawDeck() {
  lumo::setColor(deckColor);
  for (const auto& e : deckEdges) lumo::rectfill(e[0], e[1], e[2], e[3]);
}

int32_t translateSuit(Suit suit) {
  switch (suit) {
    case Suit::spade: return spadeSprite;
    case Suit::heart: return heartSprite;
    case Suit::diamond: return diamondSprite;
    case Suit::club: return clubSprite;
  }
  return heartSprite;
}

std::string translateValue(int32_t rank) {
  switch (rank) {
    case ace: return "A";
    case jack: return "J";
    case queen: return "Q";
    case king: return "K";
    default: return std::to_string(rank);
  }
}

}  // namespace pegwick
