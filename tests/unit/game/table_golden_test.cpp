// The table as drawn by the draw callback, compared pixel for pixel with
// committed pictures in tests/golden. When the table's look changes on
// purpose, rewrite them and look at them before committing:
//   PEGWICK_UPDATE_GOLDEN=1 build/unit_tests --gtest_filter='Table/TableGolden.*'
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/table.hpp"
#include "support/table_picture.hpp"

namespace {

using namespace pegwick;
using namespace pegwick::testing_support;

struct TableCase {
  std::string name;
  std::vector<Card> hand;
  std::array<int32_t, 6> scores;  // fifteens, pairs, runs, flush, knobs, total
  lumo::Point pointer;
};

Card card(Suit suit, int32_t rank) { return Card{suit, rank, std::min(rank, 10), {}}; }

void PrintTo(const TableCase& c, std::ostream* os) { *os << c.name; }

class TableGolden : public testing::TestWithParam<TableCase> {
 protected:
  void SetUp() override {
    testing::internal::CaptureStderr();
    prepareTable(std::string(LUMO_SOURCE_DIR) + "/assets");
    testing::internal::GetCapturedStderr();
  }
};

std::string goldenPath(const std::string& name) {
  return std::string(LUMO_SOURCE_DIR) + "/tests/golden/table-" + name + ".png";
}

TEST_P(TableGolden, DrawnScreenEqualsTheCommittedPicture) {
  const TableCase& c = GetParam();
  GameState& g = gameState;
  g.hand = c.hand;
  g.fifteens = c.scores[0];
  g.pairs = c.scores[1];
  g.runs = c.scores[2];
  g.flush = c.scores[3];
  g.knobs = c.scores[4];
  g.total = c.scores[5];
  lumo::inputState.mouseX = c.pointer.x;
  lumo::inputState.mouseY = c.pointer.y;

  gameDraw();

  for (size_t i = 0; i < g.hand.size(); ++i) {
    EXPECT_EQ(g.hand[i].location, (CardLocation{18 * int32_t(i + 1), 100})) << "card " << i;
  }
  EXPECT_EQ(lumo::getColor(), 2) << "the total's colour stays current";

  const std::string golden = goldenPath(c.name);
  if (std::getenv("PEGWICK_UPDATE_GOLDEN")) {
    ASSERT_TRUE(writeScreenPng(golden)) << golden;
    GTEST_SKIP() << "rewrote " << golden;
  }
  RgbPicture expected = readPng(golden);
  ASSERT_EQ(expected.w, 128) << "cannot read " << golden;
  ASSERT_EQ(expected.h, 128);
  std::vector<uint8_t> actual = screenRgb();
  if (actual != expected.rgb) {
    const std::string saved = std::string(LUMO_BINARY_DIR) + "/table-" + c.name + "-actual.png";
    writeScreenPng(saved);
    int differing = 0;
    std::string first;
    for (size_t p = 0; p < actual.size() / 3; ++p) {
      if (!std::equal(&actual[3 * p], &actual[3 * p + 3], &expected.rgb[3 * p])) {
        if (differing++ == 0) first = std::to_string(p % 128) + "," + std::to_string(p / 128);
      }
    }
    FAIL() << differing << " pixels differ from " << golden << ", the first at " << first
           << "; the drawn picture is in " << saved;
  }
}

// The cases cover every rank label form (the ace and the court cards are
// placed by the width of their number), all four suits, the pointer cut by
// the screen's corners and hidden under a card, and two-digit scores.
INSTANTIATE_TEST_SUITE_P(
    Table, TableGolden,
    testing::Values(
        TableCase{"ace-five-ten-jack-king",
                  {card(Suit::heart, 1), card(Suit::spade, 5), card(Suit::diamond, 10), card(Suit::club, 11),
                   card(Suit::heart, 13)},
                  {6, 0, 0, 0, 0, 6},
                  {60, 50}},
        TableCase{"pointer-top-left",
                  {card(Suit::club, 2), card(Suit::diamond, 3), card(Suit::heart, 4), card(Suit::spade, 4),
                   card(Suit::spade, 12)},
                  {2, 2, 6, 0, 0, 10},
                  {0, 0}},
        TableCase{"twenty-eight",
                  {card(Suit::spade, 5), card(Suit::heart, 5), card(Suit::diamond, 5), card(Suit::club, 5),
                   card(Suit::spade, 11)},
                  {16, 12, 0, 0, 0, 28},
                  {127, 127}},
        TableCase{"pointer-under-card",
                  {card(Suit::diamond, 6), card(Suit::diamond, 7), card(Suit::diamond, 8), card(Suit::diamond, 9),
                   card(Suit::diamond, 11)},
                  {4, 0, 4, 5, 0, 13},
                  {25, 110}}),
    [](const testing::TestParamInfo<TableCase>& info) {
      std::string n = info.param.name;
      for (char& ch : n) {
        if (ch == '-') ch = '_';
      }
      return n;
    });

}  // namespace
