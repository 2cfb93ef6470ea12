// Static exchange evaluation on one square with the swap list, x-ray attackers
// joining as the pieces in front of them leave. The board is never changed.
#pragma once

#include "board/position.h"

namespace movegen {

// Expected material gain for us of playing from-to (negative = loss), pieceValue units.
int exchangeGain(const board::SideState* us, const board::SideState* them, board::Square from, board::Square to);
// 0 when s is empty or its piece cannot be won, else the (negative) balance its owner must expect.
int exchangeThreat(board::Square s);
// Adds to the attacker set of the exchange being evaluated the slider that stands
// right behind vacated as seen from target, if it slides along that line.
void addXrayAttacker(board::Square target, board::Square vacated);

}  // namespace movegen
