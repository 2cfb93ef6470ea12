// New game and position set-up from piece sets. Owns no data: writes the position
// and side records through board/ and wipes the per-game state of search/ and the book.
#pragma once

#include "board/bitboard.h"
#include "search/init.h"

namespace game {

// The initial position as square sets per PieceKind (index 0 unused).
inline constexpr board::Bitboard INITIAL_WHITE_SETS[7] = {
    0, 0x000000000000FF00ULL, 0x0000000000000042ULL, 0x0000000000000024ULL,
    0x0000000000000081ULL, 0x0000000000000010ULL, 0x0000000000000008ULL};
inline constexpr board::Bitboard INITIAL_BLACK_SETS[7] = {
    0, 0x00FF000000000000ULL, 0x4200000000000000ULL, 0x2400000000000000ULL,
    0x8100000000000000ULL, 0x1000000000000000ULL, 0x0800000000000000ULL};
inline constexpr board::Square INITIAL_WHITE_KING = 60;  // e1
inline constexpr board::Square INITIAL_BLACK_KING = 4;   // e8

// Replaces the whole position (board::setUpPieces); side pointers, player types and
// clocks stay. A king square outside the board places no king.
void setUpPosition(board::Bitboard whitePawns, board::Bitboard whiteKnights, board::Bitboard whiteBishops,
                   board::Bitboard whiteRooks, board::Bitboard whiteQueens, board::Square whiteKing,
                   board::Bitboard blackPawns, board::Bitboard blackKnights, board::Bitboard blackBishops,
                   board::Bitboard blackRooks, board::Bitboard blackQueens, board::Square blackKing);
// The one reset for a new position, which every set-up of the game goes through:
// search/'s marks of the old game are restored (through the old game record), setUp()
// puts the new position (board::clearPosition or board::setUpPieces first), then
// search/'s per-position state is reset (history, killers, game key, ponder line).
template <typename SetUp>
void resetForNewPosition(SetUp setUp) {
    search::leaveGamePosition();
    setUp();
    search::enterNewPosition();
}

// Edit mode's "#": the old game's marks restored, an empty board. The rest of the reset
// follows when editing ends (the game record restarts from the edited board).
void clearBoard();

// Initial position, White to move, engine Black, fresh clocks, per-game state wiped.
void newGame();
// The "fen" command with the text after its first word: the old game's table marks
// are restored first (they are found through the old game record), then readFen,
// then the resets of a new position (history, killers, game key, ponder line).
// Returns readFen's count of faults, each one "error: wrong FEN in <text>" for the caller.
int fenCommand(const char* text);

}  // namespace game
