// The game's update callback on the framework's test clock, with real SDL
// mouse events: when a held or clicked button deals, and what a deal sets.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "game/game.hpp"
#include "game/table.hpp"
#include "unit/platform/events_fixture.hpp"

namespace {

using namespace lumo::testing_support;
using pegwick::gameState;
using Updates = std::vector<int>;

// Every loop pass is one update of the game; `deals` lists the updates
// (counted from 1) that dealt, `ranksLines` what they wrote.
class GameFlow : public SdlInputTest {
 protected:
  // Every update goes through this callback. A deal is recognised when dealTimer reads exactly 0.0
  // afterwards: a deal resets it to zero, and otherwise it only grows by dt. Each deal is then
  // checked to hold five cards and a total equal to its five parts.
  void SetUp() override {
    SdlInputTest::SetUp();
    restart();
    lumo::loopState.updateFunc = [this](double dt) {
      ++updates;
      pegwick::gameUpdate(dt);
      if (gameState.dealTimer == 0.0) {
        deals.push_back(updates);
        const pegwick::GameState& g = gameState;
        EXPECT_EQ(g.total, g.fifteens + g.flush + g.pairs + g.runs + g.knobs) << "deal in update " << updates;
        EXPECT_EQ(g.hand.size(), 5u);
      }
    };
  }

  // A fresh game with the mouse released, in the same window-less session.
  void restart() {
    // Each restart rebuilds the whole state, so a loop of cases in one test starts from the same
    // point every time.
    gameState = pegwick::GameState{};
    // A fixed seed makes the dealt hands the same from run to run.
    lumo::srand(7);
    lumo::inputState.mouseButtons = {};
    lumo::inputState.mouseButtonsDown = {};
    // Events pushed for an earlier case but never polled would otherwise reach the fresh game as
    // clicks.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    updates = 0;
    deals.clear();
    ranksLines.clear();
  }

  // Runs `passes` updates with standard output captured into ranksLines.
  void run(int passes) {
    // Ranks lines go to standard output. `+=` keeps what earlier runs in the same case captured.
    testing::internal::CaptureStdout();
    for (int i = 0; i < passes; ++i) lumo::loopStep();
    ranksLines += testing::internal::GetCapturedStdout();
  }

  // Each ranks line ends in a newline, so this is the number of deals printed.
  int lineCount() const { return static_cast<int>(std::count(ranksLines.begin(), ranksLines.end(), '\n')); }

  Updates deals;
  std::string ranksLines;
};

// Exactly one update sees the click: update clickAt, after clickAt − 1 updates. There are 20
// updates in all, so dealTimer ends at 20/60.
TEST_F(GameFlow, AClickInAnyOfTheFirstTwelveUpdatesDealsNothing) {
  for (int clickAt = 1; clickAt <= 12; ++clickAt) {
    SCOPED_TRACE("click before update " + std::to_string(clickAt));
    restart();
    run(clickAt - 1);
    pushMouseButton(true, SDL_BUTTON_LEFT);
    pushMouseButton(false, SDL_BUTTON_LEFT);
    run(20 - (clickAt - 1));
    EXPECT_EQ(deals, Updates{});
    EXPECT_EQ(ranksLines, "");
    EXPECT_DOUBLE_EQ(gameState.dealTimer, 20 / 60.0);
  }
}

// Update 13 polls the click and deals. The four updates after it leave dealTimer at 4/60.
TEST_F(GameFlow, AClickAfterTheHoldOffDealsInTheUpdateThatSeesIt) {
  run(12);
  pushMouseButton(true, SDL_BUTTON_LEFT);
  pushMouseButton(false, SDL_BUTTON_LEFT);
  run(5);
  EXPECT_EQ(deals, Updates{13});
  EXPECT_EQ(lineCount(), 1);
  EXPECT_EQ(ranksLines.substr(0, 2), "@[");
  // Each ranks line ends in "\r\n", not just "\n".
  EXPECT_EQ(ranksLines.substr(ranksLines.size() - 3), "]\r\n");
  EXPECT_DOUBLE_EQ(gameState.dealTimer, 4 / 60.0);
}

// 70 updates give deals at each multiple of 13 up to 65. The 5 updates left bring the timer to
// 5/60.
TEST_F(GameFlow, HoldingFromTheStartDealsOnTheThirteenthUpdateAndEveryThirteenAfter) {
  pushMouseButton(true, SDL_BUTTON_LEFT);
  run(13 * 5 + 5);
  EXPECT_EQ(deals, (Updates{13, 26, 39, 52, 65}));
  EXPECT_EQ(lineCount(), 5);
  EXPECT_DOUBLE_EQ(gameState.dealTimer, 5 / 60.0) << "five steps since the last deal";
  pushMouseButton(false, SDL_BUTTON_LEFT);
  run(30);
  EXPECT_EQ(deals.size(), 5u) << "no deal once released";
}

// After the deal at update 13, 600 idle updates of 1/60 add up to 10 seconds. The check uses
// EXPECT_NEAR because the repeated additions round.
TEST_F(GameFlow, DealTimerIsExactlyZeroAfterADealAndGrowsWithoutBoundOtherwise) {
  pushMouseButton(true, SDL_BUTTON_LEFT);
  run(13);
  ASSERT_EQ(deals, Updates{13});
  EXPECT_EQ(gameState.dealTimer, 0.0);
  pushMouseButton(false, SDL_BUTTON_LEFT);
  run(600);
  EXPECT_NEAR(gameState.dealTimer, 10.0, 1e-9);
}

// Each button is held for 100 updates, then re-pressed twenty times three updates apart, so both
// the hold path and the click path are tried.
TEST_F(GameFlow, RightAndMiddleButtonsNeverDeal) {
  for (uint8_t button : {SDL_BUTTON_RIGHT, SDL_BUTTON_MIDDLE}) {
    pushMouseButton(true, button);
    run(100);
    for (int i = 0; i < 20; ++i) {
      pushMouseButton(false, button);
      pushMouseButton(true, button);
      run(3);
    }
    pushMouseButton(false, button);
    run(1);
  }
  EXPECT_EQ(deals, Updates{});
  EXPECT_EQ(ranksLines, "");
}

// Intervals below, at and above 13 are tried. With every = 14 the gaps are 14; with faster
// clicking no gap may fall under 13.
TEST_F(GameFlow, ClickingAtAnyRateNeverDealsFasterThanEveryThirteenUpdates) {
  for (int every : {1, 2, 5, 12, 14}) {
    SCOPED_TRACE("a click every " + std::to_string(every) + " updates");
    restart();
    for (int i = 0; i < 300 / every; ++i) {
      for (int c = 0; c < 3; ++c) {  // several clicks in one poll count once
        pushMouseButton(true, SDL_BUTTON_LEFT);
        pushMouseButton(false, SDL_BUTTON_LEFT);
      }
      run(every);
    }
    ASSERT_FALSE(deals.empty());
    EXPECT_GE(deals.front(), 13);
    for (size_t i = 1; i < deals.size(); ++i) EXPECT_GE(deals[i] - deals[i - 1], 13) << "deal " << i;
    EXPECT_EQ(lineCount(), static_cast<int>(deals.size()));
  }
}

// The sheet is loaded from the real assets. Init prints exactly one ranks line and leaves
// dealTimer at zero, as a deal does.
TEST_F(GameFlow, InitLoadsTheSheetAndDealsOneScoredHand) {
  lumo::setAssetPath(std::string(LUMO_SOURCE_DIR) + "/assets");
  testing::internal::CaptureStdout();
  pegwick::gameInit();
  std::string out = testing::internal::GetCapturedStdout();
  EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1) << out;
  const pegwick::GameState& g = gameState;
  EXPECT_EQ(g.hand.size(), 5u);
  EXPECT_TRUE(std::is_sorted(g.hand.begin(), g.hand.end(),
                             [](const auto& a, const auto& b) { return a.heirarchy < b.heirarchy; }));
  EXPECT_EQ(g.total, g.fifteens + g.flush + g.pairs + g.runs + g.knobs);
  EXPECT_EQ(g.dealTimer, 0.0);
}

// The load fails before any card is dealt, so the hand stays empty. The message names the full
// path.
TEST_F(GameFlow, InitWithoutTheSpriteSheetFailsWithTheLoadError) {
  lumo::setAssetPath("/nonexistent-folder");
  try {
    pegwick::gameInit();
    FAIL() << "no error";
  } catch (const lumo::Error& e) {
    EXPECT_EQ(std::string(e.what()), "Unable to load surface: /nonexistent-folder/sprites.png");
    EXPECT_EQ(e.kind(), lumo::ErrorKind::IO);
  }
  EXPECT_TRUE(gameState.hand.empty()) << "no hand dealt";
}

// The array order here is fifteens, pairs, runs, flush, knobs, which differs from the order of the
// sum in SetUp.
TEST(GameScoring, ScoreHandSetsEverySumAndTheTotalInOrder) {
  struct Case {
    std::vector<pegwick::Card> hand;
    std::array<int32_t, 6> scores;  // fifteens, pairs, runs, flush, knobs, total
  };
  using pegwick::Suit;
  // A card's value is its rank capped at 10: J, Q and K are worth 10 and an ace 1.
  auto c = [](Suit s, int32_t rank) { return pegwick::Card{s, rank, std::min(rank, 10), {}}; };
  const Case cases[] = {
      {{c(Suit::spade, 5), c(Suit::heart, 5), c(Suit::diamond, 5), c(Suit::club, 5), c(Suit::spade, 11)},
       {16, 12, 0, 0, 0, 28}},
      {{c(Suit::heart, 2), c(Suit::heart, 4), c(Suit::heart, 6), c(Suit::heart, 8), c(Suit::heart, 12)},
       {0, 0, 0, 5, 0, 5}},
      {{c(Suit::club, 3), c(Suit::club, 4), c(Suit::heart, 5), c(Suit::club, 11), c(Suit::spade, 13)},
       {4, 0, 3, 0, 0, 7}},
      {{c(Suit::club, 1), c(Suit::diamond, 4), c(Suit::heart, 7), c(Suit::heart, 11), c(Suit::heart, 13)},
       {4, 0, 0, 0, 1, 5}},
  };
  for (const Case& k : cases) {
    gameState = pegwick::GameState{};
    gameState.hand = k.hand;
    testing::internal::CaptureStdout();
    pegwick::scoreHand();
    // scoreHand prints its ranks line, and that output is not checked here.
    testing::internal::GetCapturedStdout();
    const pegwick::GameState& g = gameState;
    EXPECT_EQ((std::array<int32_t, 6>{g.fifteens, g.pairs, g.runs, g.flush, g.knobs, g.total}), k.scores);
  }
}

TEST(TableLabels, SuitSpritesAndRankLabels) {
  using pegwick::Suit;
  EXPECT_EQ(pegwick::translateSuit(Suit::spade), 3);
  EXPECT_EQ(pegwick::translateSuit(Suit::heart), 2);
  EXPECT_EQ(pegwick::translateSuit(Suit::diamond), 4);
  EXPECT_EQ(pegwick::translateSuit(Suit::club), 5);
  // A suit outside the four gets the same sprite as a heart.
  EXPECT_EQ(pegwick::translateSuit(static_cast<Suit>(9)), 2) << "anything else is a heart";
  const std::vector<std::string> labels = {"A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q", "K"};
  // Rank 1 reads "A", ranks 2 to 10 read as numbers, and 11 to 13 read "J", "Q", "K".
  for (int32_t rank = 1; rank <= 13; ++rank) EXPECT_EQ(pegwick::translateValue(rank), labels[rank - 1]);
}

}  // namespace
