// The root: first ordering of the legal root list, the iterative-deepening loop
// with aspiration windows, and the principal-variation bookkeeping.
#pragma once

#include "search/searchState.h"

namespace search {

void orderRootMoves();
// Runs iterations until stopIterating says stop; leaves the answer in currentPv.
void iterativeDeepening();
int searchRoot(int alpha, int beta, int depth);
void rescoreRootMoves(int depth);
void setPvRecord(int score, int depth);
void extendPvFromHash(PvRecord& record);

}  // namespace search
