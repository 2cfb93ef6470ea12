// The capture search at the horizon: stand pat on the static score, then captures
// and promotions only, pruned by their exchange value against the material that the
// best line so far has already won since the root.
#include "board/makeMove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "movegen/exchange.h"
#include "movegen/generate.h"
#include "movegen/moveList.h"
#include "search/alphaBeta.h"
#include "search/ordering.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace search {

namespace {

using board::Move;
using board::NO_MOVE;

constexpr int LAST_PLY = MAX_PLY - 1;

// Material change since the root, from the side to move's view.
int materialSinceRoot() {
    const board::SideState* us = board::sideToMove;
    const board::SideState* them = board::opponent;
    return (us->material - them->material) - (us->rootMaterial - them->rootMaterial);
}

// What the capture wins by exchange, promotion included.
int captureWorth(Move m) {
    return movegen::exchangeGain(board::sideToMove, board::opponent, board::moveFrom(m), board::moveTo(m)) +
           board::pieceValue[board::movePromotion(m)];
}

// First quiescence ply: every capture is tried while none has raised the stand-pat score.
// The capture's worth is worked out only where the answer depends on it.
bool searchedAtFirstPly(int swing, int sinceRoot, Move m) {
    if (swing < 0 || swing == sinceRoot) return true;
    if (swing == 0) return captureWorth(m) >= -sinceRoot;
    return captureWorth(m) > swing - sinceRoot;
}

bool searchedDeeper(int swing, int sinceRoot, Move m) {
    if (swing < 0) return true;
    if (swing == 0) return sinceRoot == 0 || captureWorth(m) >= -sinceRoot;
    if (swing > sinceRoot) return captureWorth(m) > swing - sinceRoot;
    return captureWorth(m) >= 0;
}

// The capture loop both functions share; returns the best score.
int searchCaptures(int alpha, int beta, int best, bool firstPly) {
    const int p = info.ply;
    const int sinceRoot = frames[p].materialSwing;
    for (int i = 0; i < movegen::plyMoveCount[p] && best < beta; ++i) {
        pickBest(p, i);
        Move m = movegen::plyMoves[p][i];
        int swing = frames[p].materialSwing;
        bool searched = firstPly ? searchedAtFirstPly(swing, sinceRoot, m) : searchedDeeper(swing, sinceRoot, m);
        if (!searched) continue;
        makeAndDescend(m);
        int score = -quiesce(-beta, -alpha);
        unmakeAndReturn(m);
        if (score > best) {
            best = score;
            frames[p].materialSwing = -frames[p + 1].materialSwing;
            updatePv(m);
            if (best > alpha) alpha = best;
        }
    }
    return best;
}

}  // namespace

int quiesceFirst(int alpha, int beta) {
    const int p = info.ply;
    pvTable[p][p] = NO_MOVE;
    frames[p].materialSwing = materialSinceRoot();
    const int standPat = eval::staticScore();
    if (standPat >= beta || p >= LAST_PLY) return standPat;
    pvTable[p + 1][p + 1] = NO_MOVE;
    if (standPat > alpha) alpha = standPat;
    movegen::generateCaptures(p);
    return searchCaptures(alpha, beta, standPat, true);
}

int quiesce(int alpha, int beta) {
    const int p = info.ply;
    pvTable[p][p] = NO_MOVE;
    ++info.nodeCount;
    ++info.totalNodes64;
    frames[p].materialSwing = materialSinceRoot();
    eval::evaluate();
    const int standPat = eval::staticScore();
    if ((board::sideToMove->allAttacks & board::opponent->pieceSet[board::KING]) != 0) return INFINITY_SCORE;
    if (standPat >= beta || p >= LAST_PLY) return standPat;
    if (--info.pollCountdown <= 0) pollCountdownExpired();
    if (info.abortSearch) return 0;
    pvTable[p + 1][p + 1] = NO_MOVE;
    if (standPat > alpha) alpha = standPat;
    movegen::generateCaptures(p);
    return searchCaptures(alpha, beta, standPat, false);
}

}  // namespace search
