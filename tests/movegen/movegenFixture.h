// Shared set-up for the move-generation tests: square names, a position from FEN
// text with empty history tables, and look-ups in a ply's move list.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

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

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// A move's squares as text ("e2e4"), without promotion letter.
inline std::string moveText(board::Move m) {
    std::string text;
    text += static_cast<char>('a' + (board::moveFrom(m) & 7));
    text += static_cast<char>('8' - (board::moveFrom(m) >> 3));
    text += static_cast<char>('a' + (board::moveTo(m) & 7));
    text += static_cast<char>('8' - (board::moveTo(m) >> 3));
    return text;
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
