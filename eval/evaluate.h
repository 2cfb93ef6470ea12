// Static evaluation: rewrites both sides' evalBonus and attack sets (allAttacks,
// pawnAttacks, ..., threatenedPieces) from the bitboards. The caller forms the score.
#pragma once

#include "board/position.h"

namespace eval {

// King-attack weight: the default at start-up and for a new session; the command
// "aggressive" sets a value in AGGRESSIVENESS_MIN..AGGRESSIVENESS_COMMAND_MAX or the
// default again, and a UCI option any value from the minimum up to the default.
constexpr int DEFAULT_AGGRESSIVENESS = 128;
constexpr int AGGRESSIVENESS_MIN = -100;
constexpr int AGGRESSIVENESS_COMMAND_MAX = 100;
extern int aggressiveness;

// Needs one king per side and the per-search tables prepared.
void evaluate();

// (material + pstSum + evalBonus) of sideToMove minus the same of opponent, 1/256 pawn.
inline int staticScore() {
    const board::SideState* s = board::sideToMove;
    const board::SideState* o = board::opponent;
    return (s->material + s->pstSum + s->evalBonus) - (o->material + o->pstSum + o->evalBonus);
}

}  // namespace eval
