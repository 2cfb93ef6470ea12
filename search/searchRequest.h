// One search as a protocol asks for it: the limits, both clocks, the root moves it
// may play and the threads it may use. Every protocol, the bench and the hint search
// build one from their own commands and settings and hand it to the think cycle;
// while the search runs, search::limits and search::clocks are its copy.
#pragma once

#include "board/bitboard.h"
#include "board/position.h"
#include "search/timeControl.h"

namespace search {

// The root moves a search may play, as the user narrowed them down: only the listed
// ones ("searchmoves"), or all but the listed ones ("exclude"). Moves are matched by
// their squares and promotion. count 0: every legal move.
struct RootMoveFilter {
    bool onlyListed = false;
    int count = 0;
    board::Move moves[256] = {};
};

struct SearchRequest {
    // Depth, time per move, nodes, node rate, overhead, lines (multiPv), pondering
    // (ponderSearch, also for analysis and "go infinite") and whether it polls.
    SearchLimits limits;
    Clock clocks[2];  // White's, Black's
    RootMoveFilter rootMoves;
    int threads = 1;

    Clock& clockOf(const board::SideState* side) { return clocks[side == &board::blackSide ? 1 : 0]; }
    const Clock& clockOf(const board::SideState* side) const { return clocks[side == &board::blackSide ? 1 : 0]; }
};

// The search takes the request's limits and clocks as its own (search::limits and
// search::clocks) and its thread count, and starts from no abort, the root ply and
// the whole root list; the root filter is the think cycle's to apply.
void takeRequest(const SearchRequest& request);
// The thread count of the request the running (or last) search was given.
int requestedThreads();

}  // namespace search
