// The full-width search below the root: negamax alpha-beta with the table, check,
// pawn-push and horizon-threat extensions, null move, futility and the staged picker.
#include "search/alphaBeta.h"

#include <climits>
#include <cstdint>

#include "board/makeMove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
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

bool isQuietMove(Move m) {
    return board::moveCaptured(m) == board::NO_PIECE && board::movePromotion(m) == board::NO_PIECE &&
           board::moveType(m) != board::MOVE_EN_PASSANT;
}

// What one node knows while it runs: its window, depth and extension state, and
// the static judgement of its position.
struct Node {
    int p = 0;  // distance from the root
    int alpha = 0;
    int beta = 0;
    int depth = 0;
    bool ext = false;       // extensions still allowed below
    bool inNullSearch = false;
    bool extended = false;  // this node's depth was raised
    int staticValue = 0;
    int positional = 0;     // evalBonus difference, the table entry's snapshot
    std::uint64_t key = 0;  // positionKey(), taken once for the probe, the mark and the store
};

// Check and pawn-push extensions: a check, or an enemy pawn that has just reached
// its seventh rank (shallow nodes only).
void extend(Node& n, const board::SideState* us) {
    if (frames[n.p].inCheck) {
        if (n.depth == 0) n.ext = false;
        ++n.depth;
        n.extended = true;
    } else if (n.ext && !n.inNullSearch && n.depth <= 4) {
        Move last = board::moveHistory[board::ply - 1];
        if (board::movePiece(last) == board::PAWN && board::rowOf(board::moveTo(last)) == us->secondRankRow) {
            if (n.depth == 0) n.ext = false;
            ++n.depth;
            n.extended = true;
        }
    }
}

// Horizon: look one ply further when pieces hang (true, depth now 1), else the caller
// resolves captures only.
bool extendAtHorizon(Node& n, const board::SideState* us, int grandparentThreats) {
    if (n.staticValue > n.alpha && n.ext &&
        (us->multipleThreats == 1 ||
         (n.staticValue >= n.beta && us->threatenedPieces != 0 && grandparentThreats != 0))) {
        n.depth = 1;
        n.ext = false;
        n.extended = true;
        return true;
    }
    return false;
}

// Reads the table; true with the score in cutScore when the entry settles the node.
bool probeTable(const Node& n, HashProbeResult& probe, int& cutScore) {
    probe = hashProbe(n.key);
    frames[n.p].hashMove = probe.move;
    if (probe.depth < n.depth) return false;
    bool cut = false;
    int s = probe.score;
    if (probe.type == HASH_EXACT) {
        s = mateFromTable(s, n.p);
        cut = true;
    } else if (probe.type == HASH_LOWER) {
        cut = s >= n.beta;
    } else {
        cut = s <= n.alpha;
    }
    if (!cut) return false;
    pvTable[n.p][n.p] = frames[n.p].hashMove;
    pvTable[n.p][n.p + 1] = NO_MOVE;
    cutScore = s;
    return true;
}

// Whether the side to move, in check, has a move that leaves its king safe; uses the
// list of ply p, which the node has not filled yet.
bool hasEvasion(int p) {
    movegen::generateEvasions(p);
    for (int i = 0; i < movegen::plyMoveCount[p]; ++i) {
        const Move m = movegen::plyMoves[p][i];
        board::makeMove(m);  // no swapSides: sideToMove is still the side that moved
        const bool safe = movegen::isAttacked(board::opponent, board::sideToMove->kingSquare) == 0;
        board::unmakeMove(m);
        if (safe) return true;
    }
    return false;
}

// Null move: true when handing the opponent a free move still fails high.
bool tryNullMove(const Node& n, const board::SideState* us, bool futile) {
    if (futile || n.staticValue < n.beta || board::moveHistory[board::ply - 1] == NO_MOVE || n.extended ||
        !(us->pieceUnits > 3 || n.depth <= info.nullMoveDepthLimit) || !(n.depth >= 3 || n.inNullSearch)) {
        return false;
    }
    const int reduced = nullMoveReduction(n.depth, n.inNullSearch);
    makeNullAndDescend();
    const int score = -alphaBeta(-n.beta, 1 - n.beta, reduced, false, true);
    unmakeNullAndReturn();
    if (score < n.beta) return false;
    pvTable[n.p][n.p] = NO_MOVE;
    return true;
}

// The frame before the move loop: the opponent's attack sets (the quiet and evasion
// generators score with them after the children have overwritten them), the
// picker's first stage, whether the node is futile, and the next ply's killer hits.
void prepareMoveLoop(int p, const board::SideState* them, bool futile) {
    PlyFrame& f = frames[p];
    f.quietChecksOnly = futile;
    f.savedAttacks[SAVED_ALL] = them->allAttacks;
    f.savedAttacks[SAVED_PAWN] = them->pawnAttacks;
    f.savedAttacks[SAVED_KNIGHT] = them->knightAttacks;
    f.savedAttacks[SAVED_BISHOP] = them->bishopAttacks;
    f.savedAttacks[SAVED_ROOK] = them->rookAttacks;
    f.savedAttacks[SAVED_QUEEN] = them->queenAttacks;
    f.pickStage = f.inCheck ? PickStage::evasionHashMove : PickStage::hashMove;
    resetKillerHits(p + 1);
}

struct LoopResult {
    int best = -INFINITY_SCORE;
    Move bestMove = NO_MOVE;
};

// The move loop; a futile node skips the quiet moves that give no direct check and
// the captures that cannot lift it to alpha.
LoopResult searchMoves(Node& n, bool futile, int futilityValue) {
    LoopResult r;
    r.best = futile ? futilityValue : -INFINITY_SCORE;
    const int alpha0 = n.alpha;
    for (;;) {
        Move m = nextMove(n.p);
        if (m == NO_MOVE || (r.best > MATE_BOUND && r.best > alpha0) || info.abortSearch) break;
        if (futile && !givesDirectCheck(m) &&
            futilityValue + board::pieceValue[board::moveCaptured(m)] + board::pieceValue[board::movePromotion(m)] <=
                n.alpha) {
            continue;
        }
        makeAndDescend(m);
        int score = -alphaBeta(-n.beta, -n.alpha, n.depth - 1, n.ext, n.inNullSearch);
        unmakeAndReturn(m);
        if (score > r.best) {
            r.best = score;
            r.bestMove = m;
            updatePv(m);
            if (r.best > n.alpha) n.alpha = r.best;
        }
        if (r.best >= n.beta) break;
    }
    return r;
}

// Scores the node from its move loop and writes the table entry (or restores the
// slot that the in-progress mark took when no bound came out).
int storeResult(const Node& n, int alpha0, const LoopResult& r, const HashProbeResult& probe) {
    const int p = n.p;
    // An aborted subtree's score is not a bound: leave before it reaches the table.
    if (info.abortSearch) {
        hashRestoreSlot();
        return 0;
    }
    if (r.best == -INFINITY_SCORE) {
        pvTable[p][p] = NO_MOVE;
        hashRestoreSlot();
        return frames[p].inCheck ? p - MATE_SCORE : 0;
    }
    const int flag = r.bestMove == NO_MOVE || (probe.flag != 0 && r.bestMove == frames[p].hashMove) ? 1 : 0;
    if (r.best <= alpha0) {
        hashStore(n.depth, r.best, HASH_UPPER, r.bestMove, n.positional, flag, n.key);
        return r.best;
    }
    if (n.depth > 1) addHistoryBonus(r.bestMove, n.depth);
    if (isQuietMove(r.bestMove)) recordKiller(p, r.bestMove);
    if (r.best >= n.beta) {
        hashStore(n.depth, r.best, HASH_LOWER, r.bestMove, n.positional, flag, n.key);
    } else {
        hashStore(n.depth, mateToTable(r.best, p), HASH_EXACT, r.bestMove, n.positional, flag, n.key);
    }
    return r.best;
}

}  // namespace

void updatePv(Move m) {
    int p = info.ply;
    pvTable[p][p] = m;
    if (p + 1 >= MAX_PLY) return;
    for (int j = p + 1; j < MAX_PLY; ++j) {
        pvTable[p][j] = pvTable[p + 1][j];
        if (pvTable[p][j] == NO_MOVE) break;
    }
}

int alphaBeta(int alpha, int beta, int depth, bool extensionsAllowed, bool inNullSearch) {
    Node n;
    n.p = info.ply;
    n.alpha = alpha;
    n.beta = beta;
    n.depth = depth;
    n.ext = extensionsAllowed;
    n.inNullSearch = inNullSearch;
    const int p = n.p;
    board::SideState* us = board::sideToMove;
    board::SideState* them = board::opponent;

    eval::evaluate();
    n.staticValue = eval::staticScore();
    n.positional = us->evalBonus - them->evalBonus;

    // A position in which the king can be taken ends the line that led to it.
    if ((us->allAttacks & them->pieceSet[board::KING]) != 0) return INFINITY_SCORE;
    frames[p].inCheck = (them->allAttacks & us->pieceSet[board::KING]) != 0;

    if (--info.pollCountdown <= 0) pollCountdownExpired();
    if (info.abortSearch) return 0;

    if (p >= LAST_PLY) {
        pvTable[LAST_PLY][LAST_PLY] = NO_MOVE;
        return n.staticValue;
    }
    ++info.nodeCount;
    ++info.totalNodes64;

    // Fifty moves without a capture or a pawn move: a draw, unless the last of them mated.
    if (board::halfMoveClock[board::ply] >= board::FIFTY_MOVE_PLIES) {
        pvTable[p][p] = NO_MOVE;
        return frames[p].inCheck && !hasEvasion(p) ? p - MATE_SCORE : 0;
    }

    const int grandparentThreats = p >= 2 ? frames[p - 2].threatCount : 0;
    extend(n, us);
    // Written before the null move, whose subtree reads it; a node without check or
    // threat breaks the run of threatened plies.
    frames[p].threatCount = frames[p].inCheck || us->threatenedPieces != 0 ? grandparentThreats + 1 : 0;

    if (n.depth == 0 && !extendAtHorizon(n, us, grandparentThreats)) return quiesceFirst(n.alpha, n.beta);

    n.key = positionKey();
    HashProbeResult probe;
    int cutScore = 0;
    if (probeTable(n, probe, cutScore)) return cutScore;

    if (board::neitherSideCanMate(us, them)) {
        pvTable[p][p] = NO_MOVE;
        return 0;
    }

    // Futility one ply above the horizon.
    const int futilityValue = n.staticValue + FUTILITY_MARGIN;
    const bool futile = n.depth == 1 && !frames[p].inCheck && futilityValue <= n.alpha;

    if (tryNullMove(n, us, futile)) return n.beta;

    hashMarkInProgress(n.depth, n.key);
    if (probe.depth > 0 && probe.type == HASH_UPPER) frames[p].hashMove = NO_MOVE;
    prepareMoveLoop(p, them, futile);

    const int alpha0 = n.alpha;
    const LoopResult result = searchMoves(n, futile, futilityValue);
    return storeResult(n, alpha0, result, probe);
}

}  // namespace search
