// The running search's state and the make/unmake steps of its tree walk.
#include "search/searchState.h"

#include "search/searchHooks.h"

#include "board/makeMove.h"
#include "board/position.h"

namespace search {

thread_local constinit SearchInfo info;
thread_local constinit PlyFrame frames[MAX_PLY + 1];
thread_local constinit Move pvTable[MAX_PLY][MAX_PLY] = {};
thread_local constinit PvRecord currentPv;
SearchHooks hooks;

void makeNullAndDescend() {
    board::moveHistory[board::ply] = board::NO_MOVE;
    ++board::ply;
    board::epSquare[board::ply] = board::NO_SQUARE;
    // Passing is no move: the fifty-move count stands where it was.
    board::halfMoveClock[board::ply] = board::halfMoveClock[board::ply - 1];
    board::swapSides();
    ++info.ply;
}

void unmakeNullAndReturn() {
    --board::ply;
    --info.ply;
    board::swapSides();
}

}  // namespace search
