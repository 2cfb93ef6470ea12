// Shared set-up for the search tests: the hooks that protocol/ provides in the engine
// (here: scripted input and captured thinking lines), a position from FEN with the
// search's game-long state wiped, and the think cycle's root preparation.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "board/position.h"
#include "support/squareNames.h"

namespace searchTest {

struct ThinkingLine {
    int score = 0;
    int depth = 0;
    std::vector<board::Move> line;
    unsigned elapsed = 0;
    std::uint64_t nodes = 0;
    int lineIndex = 0;  // which of lineCount lines
    int lineCount = 1;
};

// What the test hooks see and say.
extern bool inputWaiting;
extern std::vector<ThinkingLine> thinkingLines;

using testSupport::sq;

// The first move of ply p's list from one square to another, NO_MOVE if none.
board::Move listedMove(int p, const char* from, const char* to);

// Fresh table (brain 1), killers, history, ponder line and default settings with
// polling off; then the position.
void setUpFen(const char* fen);

// The think cycle's preparation: root list, material count, evaluation tables, root
// order and time budget, counters. Leaves searchPly at 1.
void prepareRoot();

// prepareRoot, then the depth loop up to maxDepth.
void searchToDepth(int depth);

// Plays m as the command loop does: mark, make, swap, record the game key.
void playGameMove(board::Move m);

class SearchTest : public ::testing::Test {
protected:
    void SetUp() override;
};

}  // namespace searchTest
