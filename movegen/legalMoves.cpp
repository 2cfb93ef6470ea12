// Legal move lists: the generated list of one ply filtered by making each move and
// asking whether the mover's king is attacked afterwards.
#include "movegen/legalMoves.h"

#include <cassert>

#include "board/makeMove.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/moveList.h"

namespace movegen {

using namespace board;

namespace {

// The copy is as large as the list itself, so no generated move can overrun it.
Move copyMoves[MAX_MOVES];
int copyScores[MAX_MOVES];
int copyTiebreaks[MAX_MOVES];

}  // namespace

void legalRootMoves(int p) {
    assert(p >= 0 && p < MAX_PLY);
    generateMoves(p);
    const int generated = plyMoveCount[p];
    for (int i = 0; i < generated; ++i) {
        copyMoves[i] = plyMoves[p][i];
        copyScores[i] = plyScores[p][i];
        copyTiebreaks[i] = plyTiebreaks[p][i];
    }
    int kept = 0;
    for (int i = 0; i < generated; ++i) {
        const Move move = copyMoves[i];
        makeMove(move);  // no swapSides: sideToMove is still the side that moved
        if (!isAttacked(opponent, sideToMove->kingSquare)) {
            plyMoves[p][kept] = move;
            plyScores[p][kept] = copyScores[i];
            plyTiebreaks[p][kept] = copyTiebreaks[i];
            ++kept;
        }
        unmakeMove(move);
    }
    plyMoveCount[p] = kept;
}

int findLegalMove(Move& move) {
    const int from = moveFrom(move);
    const int to = moveTo(move);
    const int promotion = movePromotion(move);
    legalRootMoves(0);
    for (int i = 0; i < plyMoveCount[0]; ++i) {
        const Move candidate = plyMoves[0][i];
        if (moveFrom(candidate) == from && moveTo(candidate) == to && movePromotion(candidate) == promotion) {
            move = candidate;
            return 1;
        }
    }
    return 0;
}

}  // namespace movegen
