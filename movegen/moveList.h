// The per-ply move lists that the generators fill, the legal filter narrows and the
// picker orders. Written only by movegen/ (generation, legal filter) and by the
// picker in search/ (reordering within a list). Also the history tables that the
// generators read for their quiet-move keys.
#pragma once

#include "board/bitboard.h"

namespace movegen {

constexpr int MAX_MOVES = 256;
constexpr int QUIET_BASE = -25000;

extern thread_local constinit board::Move plyMoves[board::MAX_PLY][MAX_MOVES];
extern thread_local constinit int plyScores[board::MAX_PLY][MAX_MOVES];     // primary key, larger first
extern thread_local constinit int plyTiebreaks[board::MAX_PLY][MAX_MOVES];  // secondary key, larger first
extern thread_local constinit int plyMoveCount[board::MAX_PLY];

// The quiet-move history that the generators' secondary keys read (from * 64 + to):
// owned here, written by the search (bonus at a cut-off, scaling, clearing).
struct HistoryTables {
    int white[4096] = {};
    int black[4096] = {};
};
extern thread_local constinit HistoryTables history;

}  // namespace movegen
