// Root-time preparation of the evaluation's working tables from the game position:
// piece-square tables, king tables and castling plans, king zones, passed-pawn
// bonuses; then the incremental sums are rebuilt to match.
#pragma once

#include "board/position.h"

namespace eval {

extern int gamePhase;  // 0..9; above 6 selects the endgame treatment

void prepareEvaluation();
void computeGamePhase();
void setKingTable(board::SideState* side, board::Square target);
void setKingZones();
void refreshPieceSums();

}  // namespace eval
