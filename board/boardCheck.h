// A from-scratch recomputation of every incrementally kept field, compared with
// the kept values. Used by tests and debug assertions only.
#pragma once

namespace board {

// True when occupancy, line occupancies, material, pstSum, hashKey, pieceUnits,
// pawn-structure sets, development and king squares all agree with a recomputation.
bool boardIsOk();

}  // namespace board
