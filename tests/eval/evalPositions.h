// Test positions for the evaluation: a FEN-style placement field put on an empty
// board, with every piece off its initial square counted as moved.
#pragma once

#include <initializer_list>

#include "board/bitboard.h"
#include "board/placement.h"
#include "board/position.h"

namespace evaltest {

constexpr const char* INITIAL = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR";

inline int kindOfLetter(char c) {
    switch (c | 0x20) {
        case 'p': return board::PAWN;
        case 'n': return board::KNIGHT;
        case 'b': return board::BISHOP;
        case 'r': return board::ROOK;
        case 'q': return board::QUEEN;
        case 'k': return board::KING;
        default: return board::NO_PIECE;
    }
}

// Places the pieces (upper case White) from a8 to h1 and puts whiteToMove's side
// on move. Players are the start-up ones: White human, Black engine.
inline void setUpPlacement(const char* placement, bool whiteToMove = true) {
    board::whiteSide.playerType = board::PLAYER_HUMAN;
    board::blackSide.playerType = board::PLAYER_ENGINE;
    board::Bitboard white[7] = {}, black[7] = {};
    board::Square s = 0;
    for (const char* p = placement; *p != '\0' && s < 64; ++p) {
        if (*p >= '1' && *p <= '8') {
            s += *p - '0';
        } else if (const int kind = kindOfLetter(*p); kind != board::NO_PIECE) {
            (*p >= 'a' ? black : white)[kind] |= board::squareMask[s];
            ++s;
        }
    }
    board::setUpPieces(white, black);
    if ((board::sideToMove == &board::whiteSide) != whiteToMove) board::swapSides();
}

inline board::Bitboard squares(std::initializer_list<board::Square> list) {
    board::Bitboard set = 0;
    for (const board::Square s : list) set |= board::squareMask[s];
    return set;
}

// Square numbers by name: a8 = 0 ... h1 = 63.
constexpr board::Square sq(const char* name) { return (8 - (name[1] - '0')) * 8 + (name[0] - 'a'); }

}  // namespace evaltest
