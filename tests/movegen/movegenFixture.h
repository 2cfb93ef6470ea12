// Shared set-up for the move-generation tests: square names, a position from FEN
// text with empty history tables, and look-ups in a ply's move list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "board/position.h"
#include "board/fen.h"
#include "movegen/moveList.h"
#include "support/squareNames.h"

namespace movegenTest {

using testSupport::sq;

// Globals outlive each test: the history tables and the side pointers are set afresh.
inline void setUpFen(const char* fen) {
    movegen::history = movegen::HistoryTables{};
    board::sideToMove = &board::whiteSide;
    board::opponent = &board::blackSide;
    board::readFen(fen);
}

// Index of the first entry of ply p's list with these squares and promotion, -1 if none.
inline int findEntry(int p, const char* from, const char* to, int promotion = 0) {
    for (int i = 0; i < movegen::plyMoveCount[p]; ++i) {
        const board::Move m = movegen::plyMoves[p][i];
        if (board::moveFrom(m) == sq(from) && board::moveTo(m) == sq(to) && board::movePromotion(m) == promotion) {
            return i;
        }
    }
    return -1;
}

}  // namespace movegenTest
