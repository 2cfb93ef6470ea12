// The running search's counters, flags and per-ply tables. Data only: the move
// generators' tests link this file, so it must not pull in the rest of search/.
#include "search/searchState.h"

namespace search {

int searchPly = 0;
std::uint32_t nodeCount = 0;
std::uint64_t totalNodes64 = 0;
int abortSearch = 0;
int pollCountdown = 0;
std::uint32_t pollInterval = 600;
int nullMoveDepthLimit = 3;
int materialCount = 0;
int rootDepth = 0;
int failLowCount = 0;

int inCheck[MAX_PLY + 1] = {};
int threatCount[MAX_PLY + 1] = {};
Move hashMove[MAX_PLY + 1] = {};
board::Bitboard savedAttacks[MAX_PLY + 1][6] = {};
int materialSwing[MAX_PLY + 1] = {};
Move pvTable[MAX_PLY][MAX_PLY] = {};

PvRecord currentPv;

}  // namespace search
