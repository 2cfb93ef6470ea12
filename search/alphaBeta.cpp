// The full-width search below the root: negamax alpha-beta with the table, check,
// pawn-push and horizon-threat extensions, null move, futility and the staged picker.
#include "search/alphaBeta.h"

#include <climits>

#include "board/makeMove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/moveList.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace search {

namespace {

using board::Move;
using board::NO_MOVE;

constexpr int FUTILITY_MARGIN = 512;  // two pawns
constexpr int LAST_PLY = MAX_PLY - 1;

// Mate scores are kept relative to the node in the table, so that a mate found
// through a transposition at another distance from the root still counts right.
int mateToTable(int score, int p) {
    if (score > MATE_BOUND) return score + p - 1;
    if (score < -MATE_BOUND) return score + 1 - p;
    return score;
}

int mateFromTable(int score, int p) {
    if (score > MATE_BOUND) return score + 1 - p;
    if (score < -MATE_BOUND) return score + p - 1;
    return score;
}

int nullMoveReduction(int depth, bool inNullSearch) {
    if (depth >= 7) return depth - 4;
    if (depth >= 4) return depth - 3;
    return inNullSearch ? 0 : 1;
}

// Saturates: a long iteration must not carry an entry past the 32-bit range.
void addHistoryBonus(Move m, int depth) {
    int bonus = historyBonus[depth < 31 ? depth : 31];
    int* table = board::sideToMove->colourBit == board::COLOUR_WHITE ? movegen::history.white : movegen::history.black;
    int& entry = table[board::moveFrom(m) * 64 + board::moveTo(m)];
    entry = entry > INT_MAX - bonus ? INT_MAX : entry + bonus;
}

bool givesDirectCheck(Move m) {
    board::Bitboard attacked = movegen::attacksFrom(board::sideToMove, board::movePiece(m), board::moveTo(m));
    return (attacked & board::opponent->pieceSet[board::KING]) != 0;
}

bool isQuietMove(Move m) {
    return board::moveCaptured(m) == board::NO_PIECE && board::movePromotion(m) == board::NO_PIECE &&
           board::moveType(m) != board::MOVE_EN_PASSANT;
}

}  // namespace

void updatePv(Move m) {
    int p = searchPly;
    pvTable[p][p] = m;
    if (p + 1 >= MAX_PLY) return;
    for (int j = p + 1; j < MAX_PLY; ++j) {
        pvTable[p][j] = pvTable[p + 1][j];
        if (pvTable[p][j] == NO_MOVE) break;
    }
}

int alphaBeta(int alpha, int beta, int depth, bool extensionsAllowed, bool inNullSearch) {
    const int p = searchPly;
    board::SideState* us = board::sideToMove;
    board::SideState* them = board::opponent;
    bool ext = extensionsAllowed;

    eval::evaluate();
    const int staticValue = eval::staticScore();
    const int positional = us->evalBonus - them->evalBonus;

    // A position in which the king can be taken ends the line that led to it.
    if ((us->allAttacks & them->pieceSet[board::KING]) != 0) return INFINITY_SCORE;
    inCheck[p] = (them->allAttacks & us->pieceSet[board::KING]) != 0;

    if (--pollCountdown <= 0) pollCountdownExpired();
    if (abortSearch) return 0;

    if (p >= LAST_PLY) {
        pvTable[LAST_PLY][LAST_PLY] = NO_MOVE;
        return staticValue;
    }
    ++nodeCount;
    ++totalNodes64;

    // Extensions: a check, or an enemy pawn that has just reached its seventh rank.
    const int grandparentThreats = p >= 2 ? threatCount[p - 2] : 0;
    bool extended = false;
    if (inCheck[p]) {
        if (depth == 0) ext = false;
        ++depth;
        extended = true;
    } else if (ext && !inNullSearch && depth <= 4) {
        Move last = board::moveHistory[board::ply - 1];
        if (board::movePiece(last) == board::PAWN && board::rowOf(board::moveTo(last)) == us->secondRankRow) {
            if (depth == 0) ext = false;
            ++depth;
            extended = true;
        }
    }
    // Written before the null move, whose subtree reads it; a node without check or
    // threat breaks the run of threatened plies.
    threatCount[p] = inCheck[p] || us->threatenedPieces != 0 ? grandparentThreats + 1 : 0;

    // Horizon: look one ply further when pieces hang, else resolve captures only.
    if (depth == 0) {
        if (staticValue > alpha && ext &&
            (us->multipleThreats == 1 ||
             (staticValue >= beta && us->threatenedPieces != 0 && grandparentThreats != 0))) {
            depth = 1;
            ext = false;
            extended = true;
        } else {
            return quiesceFirst(alpha, beta);
        }
    }

    // Table probe.
    const HashProbeResult probe = hashProbe();
    hashMove[p] = probe.move;
    if (probe.depth >= depth) {
        bool cut = false;
        int s = probe.score;
        if (probe.type == HASH_EXACT) {
            s = mateFromTable(s, p);
            cut = true;
        } else if (probe.type == HASH_LOWER) {
            cut = s >= beta;
        } else {
            cut = s <= alpha;
        }
        if (cut) {
            pvTable[p][p] = hashMove[p];
            pvTable[p][p + 1] = NO_MOVE;
            return s;
        }
    }

    // Neither side can mate.
    if (us->pieceSet[board::PAWN] == 0 && them->pieceSet[board::PAWN] == 0 && us->pieceUnits + them->pieceUnits <= 3) {
        pvTable[p][p] = NO_MOVE;
        return 0;
    }

    // Futility one ply above the horizon.
    const int futilityValue = staticValue + FUTILITY_MARGIN;
    const bool futile = depth == 1 && !inCheck[p] && futilityValue <= alpha;

    // Null move.
    if (!futile && staticValue >= beta && board::moveHistory[board::ply - 1] != NO_MOVE && !extended &&
        (us->pieceUnits > 3 || depth <= nullMoveDepthLimit) && (depth >= 3 || inNullSearch)) {
        int reduced = nullMoveReduction(depth, inNullSearch);
        board::moveHistory[board::ply] = NO_MOVE;
        ++board::ply;
        board::epSquare[board::ply] = -1;
        board::swapSides();
        ++searchPly;
        int score = -alphaBeta(-beta, 1 - beta, reduced, false, true);
        --board::ply;
        --searchPly;
        board::swapSides();
        if (score >= beta) {
            pvTable[p][p] = NO_MOVE;
            return beta;
        }
    }

    hashMarkInProgress(depth);
    if (probe.depth > 0 && probe.type == HASH_UPPER) hashMove[p] = NO_MOVE;

    savedAttacks[p][0] = them->allAttacks;
    savedAttacks[p][1] = them->pawnAttacks;
    savedAttacks[p][2] = them->knightAttacks;
    savedAttacks[p][3] = them->bishopAttacks;
    savedAttacks[p][4] = them->rookAttacks;
    savedAttacks[p][5] = them->queenAttacks;
    pickStage[p] = inCheck[p] ? 9 : 1;
    resetKillerHits(p + 1);

    // Move loop.
    int best = futile ? futilityValue : -INFINITY_SCORE;
    Move bestMove = NO_MOVE;
    const int alpha0 = alpha;
    for (;;) {
        Move m = nextMove(p);
        if (m == NO_MOVE || (best > MATE_BOUND && best > alpha0) || abortSearch) break;
        if (futile && !givesDirectCheck(m) &&
            futilityValue + board::pieceValue[board::moveCaptured(m)] + board::pieceValue[board::movePromotion(m)] <=
                alpha) {
            continue;
        }
        board::makeMove(m);
        board::swapSides();
        ++searchPly;
        int score = -alphaBeta(-beta, -alpha, depth - 1, ext, inNullSearch);
        --searchPly;
        board::swapSides();
        board::unmakeMove(m);
        if (score > best) {
            best = score;
            bestMove = m;
            updatePv(m);
            if (best > alpha) alpha = best;
        }
        if (best >= beta) break;
    }

    // An aborted subtree's score is not a bound: leave before it reaches the table.
    if (abortSearch) {
        hashRestoreSlot();
        return 0;
    }
    if (best == -INFINITY_SCORE) {
        pvTable[p][p] = NO_MOVE;
        hashRestoreSlot();
        return inCheck[p] ? p - MATE_SCORE : 0;
    }
    const int flag = bestMove == NO_MOVE || (probe.flag != 0 && bestMove == hashMove[p]) ? 1 : 0;
    if (best <= alpha0) {
        hashStore(depth, best, HASH_UPPER, bestMove, positional, flag);
        return best;
    }
    if (depth > 1) addHistoryBonus(bestMove, depth);
    if (isQuietMove(bestMove)) recordKiller(p, bestMove);
    if (best >= beta) {
        hashStore(depth, best, HASH_LOWER, bestMove, positional, flag);
    } else {
        hashStore(depth, mateToTable(best, p), HASH_EXACT, bestMove, positional, flag);
    }
    return best;
}

}  // namespace search
