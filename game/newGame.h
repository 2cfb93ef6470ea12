// New game and position set-up from piece sets.
#pragma once

#include "board/bitboard.h"

namespace game {

void setUpPosition(board::Bitboard whitePawns, board::Bitboard whiteKnights, board::Bitboard whiteBishops,
                   board::Bitboard whiteRooks, board::Bitboard whiteQueens, board::Square whiteKing,
                   board::Bitboard blackPawns, board::Bitboard blackKnights, board::Bitboard blackBishops,
                   board::Bitboard blackRooks, board::Bitboard blackQueens, board::Square blackKing);
// Initial position, White to move, engine Black, fresh clocks, per-game state wiped.
void newGame();
// The "fen" command with the text after its first word: readFen, then the resets
// of a new position (game marks, history, killers, game key, ponder line).
void fenCommand(const char* text);

}  // namespace game
