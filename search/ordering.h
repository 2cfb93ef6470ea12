// Move ordering: the staged picker, the selection step shared with quiescence and
// the root, the killer slots, and the upkeep of movegen's two history tables.
#pragma once

#include "board/bitboard.h"
#include "search/searchState.h"

namespace search {

// The killer slots and the picker's place live in the PlyFrame of their ply.
extern int historyBonus[32];  // by remaining depth; built once by search::init

void buildHistoryBonus();
// Whether m, made, attacks the opponent's king from its destination.
bool givesDirectCheck(board::Move m);
// The next move of ply p's frame, from the stage its pickStage names; NO_MOVE when done.
// A futile node (quietChecksOnly) skips the quiet moves that give no direct check: when
// one or none of those left gives one, the quiet stage hands out just that one.
board::Move nextMove(int p);
void pickBest(int p, int start);
void recordKiller(int p, board::Move m);
void resetKillerHits(int p);
void shiftKillers();
void clearKillers();
void scaleHistory();
void clearHistory();

}  // namespace search
