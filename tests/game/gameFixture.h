// Shared set-up of the game-control tests: the start-up steps that the test main
// leaves out, a fixture that starts every test from a new game with quick search
// settings, and helpers that play moves the way the command loop does.
#pragma once

#include <gtest/gtest.h>

#include "board/bitboard.h"
#include "search/searchRequest.h"

namespace gametest {

// Plays coordinate moves ("e2e4 e7e5 e1g1 e7e8q") as a game move of the session
// (game::playGameMove). Fails the test at an illegal move.
void playMoves(const char* moves);
// The completed move for one coordinate text, or NO_MOVE when it is not legal.
board::Move legalMove(const char* text);

// A request of the given kind from the session's limits and clocks, as the protocols
// build theirs.
search::SearchRequest thinkRequest(int ponderSearch = 0);

class GameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

}  // namespace gametest
