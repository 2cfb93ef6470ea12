// Static evaluation: rewrites both sides' evalBonus and attack sets (allAttacks,
// pawnAttacks, ..., threatenedPieces) from the bitboards. The caller forms the score.
#pragma once

#include "board/position.h"

namespace eval {

// King-attack weight; 128 at start-up, "aggressive" sets -100..100 or 128.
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
