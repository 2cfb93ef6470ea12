// Move ordering: the staged picker, the selection step shared with quiescence and
// the root, the killer slots, and the upkeep of movegen's two history tables.
#pragma once

#include "board/bitboard.h"

namespace search {

struct Killer {
    board::Move move = board::NO_MOVE;
    int hits = 0;
};

extern Killer killerA[board::MAX_PLY];
extern Killer killerB[board::MAX_PLY];
extern int historyBonus[32];  // by remaining depth
extern int pickStage[board::MAX_PLY];
extern int pickIndex[board::MAX_PLY];

void buildHistoryBonus();
board::Move nextMove(int p);
void pickBest(int p, int start);
void recordKiller(int p, board::Move m);
void resetKillerHits(int p);
void shiftKillers();
void clearKillers();
void scaleHistory();
void clearHistory();

}  // namespace search
