// The root: first ordering of the legal root list, the iterative-deepening loop
// with aspiration windows, and the principal-variation bookkeeping.
#pragma once

#include "search/searchState.h"

namespace search {

// The best lines of the last completed depth when several are asked for
// (limits.multiPv > 1), best first; pvLines[0] is currentPv. pvLineCount is 0 after a
// search for one line.
extern thread_local constinit PvRecord pvLines[];
extern thread_local constinit int pvLineCount;

void orderRootMoves();
// Runs iterations until stopIterating says stop; leaves the answer in currentPv.
void iterativeDeepening();
// The same for several lines: at each depth the root is searched once per line, each
// time without the first moves of the lines already found; then the lines are printed.
void severalLinesDeepening();
// While severalLinesDeepening runs: line k (from 0) of the depth in progress as far as
// it is known, the depth's complete lines first, then the best line yet of the one
// being searched, with what its score is in bound; nullptr for a line not known yet,
// and outside such a search. Read it from the poll's hooks: it holds until the next
// line is searched.
const PvRecord* lineOfDepthInProgress(int k, LineBound& bound);
int searchRoot(int alpha, int beta, int depth);
void rescoreRootMoves(int depth);
void setPvRecord(int score, int depth);
void extendPvFromHash(PvRecord& record);
// A helper thread's iterations on the root it copied, silent and without a clock,
// until the engine's own thread stops them; helper helperIndex (from 1) starts at a
// depth of its own so that the helpers do not all search the same tree.
void helperDeepening(int helperIndex);

}  // namespace search
