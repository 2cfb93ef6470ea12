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
thread_local constinit Move copyMoves[MAX_MOVES];
thread_local constinit int copyScores[MAX_MOVES];
thread_local constinit int copyTiebreaks[MAX_MOVES];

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
    if (chess960) {
        // The king onto its own rook is castling with that rook; otherwise a king's move
        // to g1 or c1 that is also a plain king step is the step, and castling only
        // when no other move fits.
        const SideState* us = sideToMove;
        if (from == us->kingSquare && to != from && (board::board[to] ^ us->colourBit) == ROOK) {
            const int type = to == us->shortRookFrom ? MOVE_CASTLE_SHORT
                             : to == us->longRookFrom ? MOVE_CASTLE_LONG
                                                      : MOVE_NORMAL;
            return type != MOVE_NORMAL && promotion == 0 ? findCastling(type, move) : 0;
        }
        Move castling = NO_MOVE;
        for (int i = 0; i < plyMoveCount[0]; ++i) {
            const Move candidate = plyMoves[0][i];
            if (moveFrom(candidate) != from || moveTo(candidate) != to || movePromotion(candidate) != promotion) continue;
            const int type = moveType(candidate);
            if (type == MOVE_CASTLE_SHORT || type == MOVE_CASTLE_LONG) {
                castling = candidate;
                continue;
            }
            move = candidate;
            return 1;
        }
        if (castling == NO_MOVE) return 0;
        move = castling;
        return 1;
    }
    for (int i = 0; i < plyMoveCount[0]; ++i) {
        const Move candidate = plyMoves[0][i];
        if (moveFrom(candidate) == from && moveTo(candidate) == to && movePromotion(candidate) == promotion) {
            move = candidate;
            return 1;
        }
    }
    return 0;
}

int findCastling(int type, Move& move) {
    legalRootMoves(0);
    for (int i = 0; i < plyMoveCount[0]; ++i) {
        if (moveType(plyMoves[0][i]) != type) continue;
        move = plyMoves[0][i];
        return 1;
    }
    return 0;
}

}  // namespace movegen
