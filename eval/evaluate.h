// Static evaluation: rewrites both sides' evalBonus and attack sets (allAttacks,
// pawnAttacks, ..., threatenedPieces) from the bitboards. The caller forms the score.
#pragma once

#include "board/position.h"

namespace eval {

// King-attack weight; 128 at start-up, "aggressive" sets -100..100 or 128.
extern int aggressiveness;

// The evaluation's own terms of one side: prepared per think cycle by
// prepareEvaluation (castling plan, king zone, passed-pawn bonus) and rewritten by
// every evaluate() (evalBonus, threats).
struct SideEval {
    int evalBonus = 0;
    int castlingPlan = 0;
    int planRookSquare = 0;
    board::Bitboard kingZone = 0;
    int passedBonus[8] = {};  // by row
    board::Bitboard threatenedPieces = 0;
    int multipleThreats = 0;
};

extern SideEval sideEvals[2];  // White's, Black's
inline SideEval& of(const board::SideState* side) { return sideEvals[side == &board::blackSide ? 1 : 0]; }
inline SideEval& of(const board::SideState& side) { return of(&side); }

// Needs one king per side and the per-search tables prepared.
void evaluate();

// (material + pstSum + evalBonus) of sideToMove minus the same of opponent, 1/256 pawn.
inline int staticScore() {
    const board::SideState* s = board::sideToMove;
    const board::SideState* o = board::opponent;
    return (s->material + s->pstSum + eval::of(s).evalBonus) - (o->material + o->pstSum + eval::of(o).evalBonus);
}

}  // namespace eval
