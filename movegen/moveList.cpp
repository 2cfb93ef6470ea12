// The per-ply move lists and the history tables: the only definitions; movegen's init.
#include "movegen/moveList.h"

#include "movegen/init.h"

namespace movegen {

thread_local constinit board::Move plyMoves[board::MAX_PLY][MAX_MOVES];
thread_local constinit int plyScores[board::MAX_PLY][MAX_MOVES];
thread_local constinit int plyTiebreaks[board::MAX_PLY][MAX_MOVES];
thread_local constinit int plyMoveCount[board::MAX_PLY];
thread_local constinit HistoryTables history;

board::InitReport init() { return board::init(); }

}  // namespace movegen
