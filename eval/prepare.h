// Root-time preparation of the evaluation's working tables from the game position:
// piece-square tables, king tables and castling plans, king zones, passed-pawn
// bonuses; then the incremental sums are rebuilt to match.
#pragma once

#include "board/position.h"

namespace eval {

extern thread_local constinit int gamePhase;  // 0..9; above 6 selects the endgame treatment

// Wings for wingScore: king side (files g, h) and queen side (files b, a).
constexpr int KING_SIDE = 0;
constexpr int QUEEN_SIDE = 1;

// Rebuilds every per-search table of both sides from the game position, then the
// incremental sums (pstSum) over the new tables.
void prepareEvaluation();
// From the material without kings and, while most of it is on, from unmoved pieces.
void computeGamePhase();
// King table of the side: -KINGSPEED * (king distance to target)^2 on every square.
void setKingTable(board::SideState* side, board::Square target);
// Writes PAWN_SHIELD into the side's pawn table on the four squares.
void setPawnShield(board::SideState* side, const board::Square (&squares)[4]);
// How fit a wing is for the side's king, 0 at best; the penalties are powers of ten
// apart, so comparing two scores compares the conditions in order of importance.
int wingScore(const board::SideState* side, int wing);
// Both kingZone sets; both empty when no queen is on the board; a side without a
// king gets an empty zone.
void setKingZones();
// Lifts every piece off and puts it back, so pstSum follows the new tables.
void refreshPieceSums();

}  // namespace eval
