// Protocol 2's analysis additions: the engine options a GUI sets with "option NAME=VALUE"
// (MultiPV, and the Move Overhead kept back from the clock), and the root moves it
// leaves out of the analysis with "exclude" and "include". Owns the exclusion list,
// which belongs to one position: a list made in another position is dropped when it
// is next used.
#pragma once

#include "search/searchRequest.h"

namespace protocol {

constexpr const char* MULTI_PV_FEATURE = "option=\"MultiPV -spin 1 1 64\"";
constexpr const char* MOVE_OVERHEAD_FEATURE = "option=\"Move Overhead -spin 40 0 5000\"";

// "option NAME=VALUE": MultiPV (1..64) and Move Overhead (0..5000 ms), clamped, and
// the play level's options (see strength.h); any other name, or a bad value, is an
// error reply.
void setEngineOption();
// "exclude MOVE" / "exclude all" and "include MOVE" / "include all".
void excludeRootMoves();
void includeRootMoves();
// For each analysis search: the exclusions of the current position as the root-move
// filter of its request.
search::RootMoveFilter exclusionFilter();

}  // namespace protocol
