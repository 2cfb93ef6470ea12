// The per-ply move lists and the history tables: the only definitions; movegen's init.
#include "movegen/moveList.h"

#include "movegen/init.h"

namespace movegen {

board::Move plyMoves[board::MAX_PLY][MAX_MOVES];
int plyScores[board::MAX_PLY][MAX_MOVES];
int plyTiebreaks[board::MAX_PLY][MAX_MOVES];
int plyMoveCount[board::MAX_PLY];
HistoryTables history;

board::InitReport init() { return board::init(); }

}  // namespace movegen
