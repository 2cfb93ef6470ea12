// Attack queries on the current occupancy: one piece's attack set, whether a side
// attacks a square, all direct attackers of a square, and the castling rights read
// off the position. Nothing here changes state but computeAttackSets.
#pragma once

#include "board/attackTables.h"
#include "board/position.h"

namespace movegen {

using board::Bitboard;
using board::SideState;
using board::Square;

Bitboard attacksFrom(const SideState* side, int kind, Square s);
int isAttacked(const SideState* side, Square s);
Bitboard attackersOf(Square s);
int canCastleShort(const SideState* side);
int canCastleLong(const SideState* side);
// One wing's castling, past the king's own conditions (on its start square, unmoved,
// not in check): the wing's rook unmoved on its start square, the squares king and
// rook pass over empty, and no square the king crosses attacked by them. The
// generator and the check of stored moves both ask this.
bool castlingWingOpen(const SideState* us, const SideState* them, bool isShort);
// Both sides' attack sets (allAttacks, the pawn sets, the per-kind sets) from the
// bitboards, with the values the evaluation leaves in them; nothing else is written.
// The generators score with the opponent's sets and generateMoves tests check with them.
void computeAttackSets();

// The pawn attack sets of one side (towards file a, towards file h, both), from its
// pawns alone; the generator and the evaluation both start their attack sets here.
inline void setPawnAttacks(board::SideState* side) {
    const board::Bitboard pawns = side->pieceSet[board::PAWN];
    // A shift by 8 changes the rank, by 1 the file (west = towards file a).
    if (side->colourBit == board::COLOUR_WHITE) {
        side->pawnAttacksWest = (pawns & board::NOT_FILE_A) << 9;
        side->pawnAttacksEast = (pawns & board::NOT_FILE_H) << 7;
    } else {
        side->pawnAttacksWest = (pawns & board::NOT_FILE_A) >> 7;
        side->pawnAttacksEast = (pawns & board::NOT_FILE_H) >> 9;
    }
    side->pawnAttacks = side->pawnAttacksWest | side->pawnAttacksEast;
}

}  // namespace movegen
