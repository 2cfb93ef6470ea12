// The per-ply move lists: the only definitions.
#include "movegen/moveList.h"

namespace movegen {

board::Move plyMoves[board::MAX_PLY][MAX_MOVES];
int plyScores[board::MAX_PLY][MAX_MOVES];
int plyTiebreaks[board::MAX_PLY][MAX_MOVES];
int plyMoveCount[board::MAX_PLY];
HistoryTables history;

}  // namespace movegen
