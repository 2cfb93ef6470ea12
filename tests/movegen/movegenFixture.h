// Shared set-up for the move-generation tests: square names, a position from FEN
// text with empty history tables, and look-ups in a ply's move list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>

#include "board/position.h"
#include "game/fen.h"
#include "movegen/moveList.h"
#include "search/ordering.h"
#include "search/searchState.h"
#include "support/squareNames.h"

namespace movegenTest {

using testSupport::sq;

// Globals outlive each test: history, search ply and the side pointers are set afresh.
inline void setUpFen(const char* fen) {
    std::fill(std::begin(search::historyWhite), std::end(search::historyWhite), 0);
    std::fill(std::begin(search::historyBlack), std::end(search::historyBlack), 0);
    search::searchPly = 0;
    board::sideToMove = &board::whiteSide;
    board::opponent = &board::blackSide;
    game::readFen(fen);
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
