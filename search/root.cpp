// The root: first ordering of the legal root list, the depth loop with aspiration
// windows and fail-low handling, one root search per depth, and the principal line.
#include "search/root.h"

#include <algorithm>
#include <cstdint>

#include "board/attackTables.h"
#include "board/makeMove.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "movegen/attacks.h"
#include "movegen/exchange.h"
#include "movegen/moveList.h"
#include "movegen/validation.h"
#include "search/alphaBeta.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/searchHooks.h"
#include "search/searchRequest.h"
#include "search/threads.h"
#include "search/timeControl.h"

namespace search {

namespace {

using board::Move;
using board::NO_MOVE;
using movegen::plyMoveCount;
using movegen::plyMoves;
using movegen::plyScores;
using movegen::plyTiebreaks;

constexpr int ROOT = 1;
constexpr int FAIL_HIGH_MARGIN = 128;
// Root rescoring: the best move of the last iteration first, earlier best moves after it.
constexpr int PREVIOUS_BEST = 32768;
// Longest line a record carries, leaving room for its terminator.
constexpr int LONGEST_LINE = MAX_PLY - 1;

// Bonus for what the moved piece attacks from its target, by the most valuable
// target it hits: king, queens, rooks, minor pieces (0 = no bonus).
constexpr int ATTACK_BONUS[7][4] = {
    {0, 0, 0, 0},     // no piece
    {23, 8, 4, 2},    // pawn
    {22, 7, 3, 0},    // knight
    {22, 7, 3, 0},    // bishop
    {20, 5, 0, 0},    // rook
    {19, 0, 0, 0},    // queen
    {0, 0, 0, 0},     // king
};

int promotionBonus(int promotion) {
    switch (promotion) {
        case board::KNIGHT:
        case board::BISHOP: return 512;
        case board::ROOK: return 1024;
        case board::QUEEN: return 2048;
        default: return 0;
    }
}

int attackBonus(Move m) {
    const int piece = board::movePiece(m);
    const board::Square to = board::moveTo(m);
    board::Bitboard attacked = 0;
    switch (piece) {
        case board::PAWN: attacked = board::sideToMove->pawnAttackTable[to]; break;
        case board::KNIGHT: attacked = board::knightAttackTable[to]; break;
        case board::BISHOP: attacked = board::bishopAttacksFrom(to); break;
        case board::ROOK: attacked = board::rookAttacksFrom(to); break;
        case board::QUEEN: attacked = board::bishopAttacksFrom(to) | board::rookAttacksFrom(to); break;
        default: return 0;
    }
    const board::Bitboard* enemy = board::opponent->pieceSet;
    if (attacked & enemy[board::KING]) return ATTACK_BONUS[piece][0];
    if (attacked & enemy[board::QUEEN]) return ATTACK_BONUS[piece][1];
    if (attacked & enemy[board::ROOK]) return ATTACK_BONUS[piece][2];
    if (attacked & (enemy[board::KNIGHT] | enemy[board::BISHOP])) return ATTACK_BONUS[piece][3];
    return 0;
}

int clampedNodes(std::uint64_t nodes) { return nodes > 0x7FFFFFFFu ? 0x7FFFFFFF : static_cast<int>(nodes); }

int updateNullMoveDepthLimit(int depth) {
    int x = info.materialCount;
    int limit = x <= 67 ? depth * (x + 34) / 170 : 60 * depth / 100;
    return limit < 3 ? 3 : limit;
}

void clearPvTable() {
    for (int row = 1; row <= 62; ++row) {
        for (int column = 1; column <= 62; ++column) pvTable[row][column] = NO_MOVE;
    }
}

// Searches root move m once at the given window; the caller reads info.abortSearch.
int searchRootMove(Move m, int alpha, int beta, int depth) {
    makeAndDescend(m);
    int score = -alphaBeta(-beta, -alpha, depth - 1, true, false);
    unmakeAndReturn(m);
    return score;
}

// The poll reads the clock about this often, so that a hard limit is kept to within
// a few milliseconds; at a million nodes a second that is a poll every 5000 nodes.
constexpr std::int64_t POLL_PERIOD_MS = 5;
constexpr std::int64_t POLL_INTERVAL_MIN = 100;
constexpr std::int64_t POLL_INTERVAL_MAX = 100000;

// Half the old interval and half the one the speed so far asks for.
std::uint32_t adaptedPollInterval(std::int64_t elapsedMs) {
    const std::int64_t wanted = static_cast<std::int64_t>(info.nodeCount) * POLL_PERIOD_MS / elapsedMs;
    const std::int64_t blended = (wanted + static_cast<std::int64_t>(info.pollInterval)) / 2;
    return static_cast<std::uint32_t>(std::clamp(blended, POLL_INTERVAL_MIN, POLL_INTERVAL_MAX));
}

// Thinking lines count time in centiseconds.
unsigned elapsedCentiseconds() {
    if (onHelperThread()) return 0;
    return static_cast<unsigned>(std::min<std::int64_t>(elapsedMs() / 10, UINT32_MAX));
}

// Where a search for several lines stands in its depth: how many of the depth's lines
// are complete, and whether the one being searched has a best move yet (currentPv),
// with what its score is (a fail high is a lower bound until searched again).
struct LinesProgress {
    int depth = 0;  // 0: no such search runs
    int complete = 0;
    bool bestKnown = false;
    LineBound bestBound = LineBound::exact;
};
thread_local constinit LinesProgress linesProgress;

// Several lines are printed together once their depth is complete, not one by one.
void announce(int score, int depth, unsigned elapsed) {
    setPvRecord(score, depth);
    extendPvFromHash(currentPv);
    linesProgress.bestKnown = true;
    linesProgress.bestBound = info.lineBound;
    if (limits.multiPv <= 1) report(lineReport(LineKind::thinking, score, depth, currentPv.moves, elapsed));
}

// The node's own move is not a line the king can be taken in: such a record is cut there.
bool fitsLine(Move m) { return m != NO_MOVE && board::moveCaptured(m) != board::KING && movegen::isPseudoLegal(m); }

}  // namespace

void orderRootMoves() {
    board::SideState* us = board::sideToMove;
    for (int i = 0; i < plyMoveCount[ROOT]; ++i) {
        const Move m = plyMoves[ROOT][i];
        const board::Square from = board::moveFrom(m);
        const board::Square to = board::moveTo(m);
        // A piece standing en prise on its origin gains by moving away.
        int score = movegen::exchangeGain(us, board::opponent, from, to) + 100 - (movegen::exchangeThreat(from) >> 6);
        if (board::moveCaptured(m) != board::NO_PIECE) score += 50 - board::movePiece(m);
        if (board::moveType(m) == board::MOVE_EN_PASSANT) score += 256;
        score += promotionBonus(board::movePromotion(m));
        score += attackBonus(m);
        plyScores[ROOT][i] = score;
        // The positional gain, evaluated with the mover still "to move".
        board::makeMove(m);
        eval::evaluate();
        const board::SideState* mover = board::sideToMove;
        const board::SideState* other = board::opponent;
        plyTiebreaks[ROOT][i] = (mover->pstSum + mover->evalBonus) - (other->pstSum + other->evalBonus);
        board::unmakeMove(m);
    }
}

void rescoreRootMoves(int depth) {
    if (depth < 2) return;
    for (int i = 0; i < plyMoveCount[ROOT]; ++i) {
        const Move m = plyMoves[ROOT][i];
        int& score = plyScores[ROOT][i];
        if (m == frames[ROOT].hashMove) {
            score = PREVIOUS_BEST;
        } else if (score > MATE_BOUND) {
            --score;
        } else if (board::moveCaptured(m) != board::NO_PIECE) {
            score = board::pieceValue[board::moveCaptured(m)] - board::movePiece(m);
        } else {
            score = 0;
        }
    }
}

void setPvRecord(int score, int depth) {
    int i = 0;
    for (; i < LONGEST_LINE && pvTable[ROOT][ROOT + i] != NO_MOVE; ++i) currentPv.moves[i] = pvTable[ROOT][ROOT + i];
    currentPv.moves[i] = NO_MOVE;
    currentPv.score = score;
    currentPv.depth = depth;
}

// Whether the move just made left its own king in check. The table's moves are only
// pseudo-legal (another position may share the slot), and so are the moves a cut
// node took from it into the line.
namespace {
bool leftKingInCheck() { return movegen::isAttacked(board::sideToMove, board::opponent->kingSquare) != 0; }
}  // namespace

void extendPvFromHash(PvRecord& record) {
    int i = 0;
    bool cut = false;
    while (i < LONGEST_LINE && fitsLine(record.moves[i])) {
        makeAndDescend(record.moves[i]);
        // A move that leaves its own king in check ends the line before it.
        if (leftKingInCheck()) {
            unmakeAndReturn(record.moves[i]);
            cut = true;
            break;
        }
        ++i;
    }
    for (HashProbeResult probe = hashProbe(); !cut && i < LONGEST_LINE && i < record.depth && probe.depth >= 0 &&
                                              fitsLine(probe.move);
         probe = hashProbe()) {
        makeAndDescend(probe.move);
        if (leftKingInCheck()) {
            unmakeAndReturn(probe.move);
            break;
        }
        record.moves[i] = probe.move;
        ++i;
    }
    record.moves[i] = NO_MOVE;
    while (i > 0) {
        --i;
        unmakeAndReturn(record.moves[i]);
    }
}

int searchRoot(int alpha, int beta, int depth) {
    board::SideState* us = board::sideToMove;
    board::SideState* them = board::opponent;

    const HashProbeResult probe = hashProbe();
    frames[ROOT].hashMove = probe.move;
    // The table already knows this position to this depth exactly (for its whole list, one line).
    if (probe.depth >= depth && probe.type == HASH_EXACT && frames[ROOT].hashMove != NO_MOVE && !info.partialRoot &&
        limits.multiPv <= 1) {
        pvTable[ROOT][ROOT] = frames[ROOT].hashMove;
        pvTable[ROOT][ROOT + 1] = NO_MOVE;
        setPvRecord(probe.score, depth);
        extendPvFromHash(currentPv);
        info.rootDepth = depth;
        report(lineReport(LineKind::knownDepth, probe.score, depth, currentPv.moves, elapsedCentiseconds()));
        return probe.score;
    }

    eval::evaluate();
    const int positional = us->evalBonus - them->evalBonus;
    frames[ROOT].inCheck = (them->allAttacks & us->pieceSet[board::KING]) != 0;

    hashMarkInProgress(depth);
    clearPvTable();
    if (probe.depth > 0 && probe.type == HASH_UPPER) frames[ROOT].hashMove = NO_MOVE;
    rescoreRootMoves(depth);

    frames[0].threatCount = 0;
    frames[ROOT].threatCount = us->threatenedPieces != 0 ? 1 : 0;
    board::whiteSide.rootMaterial = board::whiteSide.material;
    board::blackSide.rootMaterial = board::blackSide.material;
    info.rootDepth = depth;
    resetKillerHits(ROOT + 1);

    int best = -INFINITY_SCORE;
    Move bestMove = NO_MOVE;
    const int alpha0 = alpha;
    for (int i = 0; i < plyMoveCount[ROOT] && !(best > MATE_BOUND && best > alpha0) && !info.abortSearch; ++i) {
        pickBest(ROOT, i);
        const Move m = plyMoves[ROOT][i];
        info.rootMoveIndex = i;
        info.rootMove = m;
        report(progressNow(ProgressKind::rootMove));
        const std::uint64_t nodesBefore = info.nodeCount;
        int score = searchRootMove(m, alpha, beta, depth);
        // Fail high: show it, then find out how good the move really is.
        if (score >= beta && !info.abortSearch) {
            updatePv(m);
            info.lineBound = LineBound::lower;
            announce(score, depth, elapsedCentiseconds());
            info.lineBound = LineBound::exact;
            score = searchRootMove(m, alpha, INFINITY_SCORE, depth);
            if (score >= beta) beta = score + FAIL_HIGH_MARGIN;
        }
        plyTiebreaks[ROOT][i] = clampedNodes(info.nodeCount - nodesBefore);
        if (score > best && !info.abortSearch) {
            best = score;
            bestMove = m;
            updatePv(m);
            if (best > alpha) alpha = best;
            if (best > alpha0) announce(best, depth, elapsedCentiseconds());
        }
    }

    if (info.abortSearch) {
        hashRestoreSlot();
        return 0;
    }
    // A part of the list says nothing about the position as a whole.
    if (info.partialRoot) {
        hashRestoreSlot();
        return best;
    }
    const int flag = probe.flag != 0 && bestMove == frames[ROOT].hashMove ? 1 : 0;
    // At the root a mate needs no adjustment: it is already counted from here.
    int type = best <= alpha0 ? HASH_UPPER : best >= beta ? HASH_LOWER : HASH_EXACT;
    hashStore(depth, best, type, bestMove, positional, flag);
    return best;
}

void iterativeDeepening() {
    pvLineCount = 0;
    info.lineInHand = false;
    startHelpers(requestedThreads());
    if (limits.multiPv > 1) {
        severalLinesDeepening();
        stopHelpers();
        return;
    }
    int depth = 1;
    int alpha = -INFINITY_SCORE;
    int beta = INFINITY_SCORE;
    info.failLowCount = 1;
    while (!stopIterating(depth)) {
        restartPollCountdown();
        info.nullMoveDepthLimit = updateNullMoveDepthLimit(depth);
        info.selDepth = ROOT;
        int score = searchRoot(alpha, beta, depth);
        if (score <= alpha && !info.abortSearch)
            report(lineReport(LineKind::failLow, score, depth, currentPv.moves, elapsedCentiseconds()));
        if (score > alpha) {
            info.failLowCount = 0;
            alpha = score - ASPIRATION;
            beta = score + ASPIRATION;
        } else {
            const int failLows = info.failLowCount;
            info.failLowCount = failLows + 1;
            // Without polling (bench, tests) the clock never decides, so every run repeats.
            const std::int64_t elapsed = limits.pollingEnabled ? elapsedMs() : 0;
            const bool researchNow = failLows > 0 || 3 * elapsed > timing.budgetMs ||
                                     depth >= limits.maxDepth;
            if (researchNow) {
                // Fail low: open the lower bound and search this depth again at once.
                score = searchRoot(-INFINITY_SCORE, beta, depth);
                info.failLowCount = 0;
                alpha = score - ASPIRATION;
                beta = score + ASPIRATION;
            } else {
                // Move the window down and let the next depth settle it.
                beta = alpha + ASPIRATION;
                alpha = alpha - ASPIRATION;
            }
        }
        if (depth > 2) scaleHistory();
        hashNewGeneration();
        const std::int64_t elapsed = elapsedMs();
        report(lineReport(LineKind::thinking, currentPv.score, currentPv.depth, currentPv.moves, elapsedCentiseconds()));
        ++depth;
        if (elapsed > 0 && limits.ponderSearch == 0) info.pollInterval = adaptedPollInterval(elapsed);
    }
    stopHelpers();
    // The nodes' saved slots above the root mean nothing once the search is over.
    hashDropSearchSaves();
}

void helperDeepening(int helperIndex) {
    info.nodeCount = 0;
    info.abortSearch = 0;
    info.pollInterval = 600;
    info.ply = ROOT;
    currentPv = PvRecord{};
    int depth = 1 + helperIndex % 2;
    int alpha = -INFINITY_SCORE;
    int beta = INFINITY_SCORE;
    info.failLowCount = 1;
    while (!info.abortSearch && depth <= MAX_SEARCH_DEPTH) {
        restartPollCountdown();
        info.nullMoveDepthLimit = updateNullMoveDepthLimit(depth);
        info.selDepth = ROOT;
        int score = searchRoot(alpha, beta, depth);
        if (info.abortSearch) break;
        if (score > alpha) {
            info.failLowCount = 0;
            alpha = score - ASPIRATION;
            beta = score + ASPIRATION;
        } else {
            score = searchRoot(-INFINITY_SCORE, beta, depth);
            alpha = score - ASPIRATION;
            beta = score + ASPIRATION;
        }
        if (depth > 2) scaleHistory();
        ++depth;
    }
}

thread_local constinit PvRecord pvLines[MAX_PV_LINES];
thread_local constinit int pvLineCount = 0;

namespace {

// The lines of the depth in progress, in the order they are found.
thread_local constinit PvRecord newLines[MAX_PV_LINES];

void swapRootEntries(int a, int b) {
    std::swap(plyMoves[ROOT][a], plyMoves[ROOT][b]);
    std::swap(plyScores[ROOT][a], plyScores[ROOT][b]);
    std::swap(plyTiebreaks[ROOT][a], plyTiebreaks[ROOT][b]);
}

// Puts the first moves of the lines found so far at the end of the root list, out of
// the searched part, and returns the length of the part in front of them.
int hideFoundMoves(int total, int found) {
    int end = total;
    for (int k = 0; k < found; ++k) {
        for (int i = 0; i < end; ++i) {
            if (plyMoves[ROOT][i] != newLines[k].moves[0]) continue;
            swapRootEntries(i, end - 1);
            --end;
            break;
        }
    }
    return end;
}

// The root's line from the triangular table, continued from the hash table.
void readRootLine(PvRecord& record, int score, int depth) {
    int i = 0;
    for (; i < LONGEST_LINE && pvTable[ROOT][ROOT + i] != NO_MOVE; ++i) record.moves[i] = pvTable[ROOT][ROOT + i];
    record.moves[i] = NO_MOVE;
    record.score = score;
    record.depth = depth;
    extendPvFromHash(record);
}

// One line: the best of the moves in front, in an aspiration window around the line's
// score of the last depth; a fail low is searched again with the lower bound open (a
// fail high the root widens itself).
int searchLine(int line, int depth) {
    const bool known = line < pvLineCount;
    const int alpha = known ? pvLines[line].score - ASPIRATION : -INFINITY_SCORE;
    const int beta = known ? pvLines[line].score + ASPIRATION : INFINITY_SCORE;
    int score = searchRoot(alpha, beta, depth);
    if (score <= alpha && !info.abortSearch) score = searchRoot(-INFINITY_SCORE, beta, depth);
    return score;
}

void printLines(int depth) {
    for (int k = 0; k < pvLineCount; ++k) {
        info.pvIndex = k;
        report(lineReport(LineKind::thinking, pvLines[k].score, depth, pvLines[k].moves, elapsedCentiseconds()));
    }
    info.pvIndex = 0;
}

}  // namespace

const PvRecord* lineOfDepthInProgress(int k, LineBound& bound) {
    bound = LineBound::exact;
    if (linesProgress.depth == 0 || k < 0) return nullptr;
    if (k < linesProgress.complete) return &newLines[k];
    if (k != linesProgress.complete || !linesProgress.bestKnown) return nullptr;
    bound = linesProgress.bestBound;
    return &currentPv;
}

void severalLinesDeepening() {
    const int total = plyMoveCount[ROOT];
    const int wanted = std::min(limits.multiPv, std::min(total, MAX_PV_LINES));
    const bool partialBefore = info.partialRoot;
    info.failLowCount = 0;
    int depth = 1;
    while (!stopIterating(depth)) {
        restartPollCountdown();
        info.nullMoveDepthLimit = updateNullMoveDepthLimit(depth);
        info.selDepth = ROOT;
        int found = 0;
        for (; found < wanted; ++found) {
            plyMoveCount[ROOT] = hideFoundMoves(total, found);
            info.partialRoot = partialBefore || found > 0;
            info.pvIndex = found;
            linesProgress = {depth, found, false, LineBound::exact};
            const int score = searchLine(found, depth);
            if (info.abortSearch) break;
            readRootLine(newLines[found], score, depth);
            info.lineInHand = true;
        }
        plyMoveCount[ROOT] = total;
        info.partialRoot = partialBefore;
        info.pvIndex = 0;
        linesProgress = {};
        // An interrupted depth leaves the lines of the last complete one, or those found
        // so far when it was the first; the move played is always the first of them.
        const bool firstDepthCut = found < wanted && pvLineCount == 0;
        if (found == wanted || firstDepthCut) {
            std::stable_sort(newLines, newLines + found,
                             [](const PvRecord& a, const PvRecord& b) { return a.score > b.score; });
            std::copy(newLines, newLines + found, pvLines);
            pvLineCount = found;
        }
        if (pvLineCount > 0) currentPv = pvLines[0];
        if (firstDepthCut) printLines(depth);
        if (info.abortSearch) break;
        if (depth > 2) scaleHistory();
        hashNewGeneration();
        const std::int64_t elapsed = elapsedMs();
        printLines(depth);
        ++depth;
        if (elapsed > 0 && limits.ponderSearch == 0) info.pollInterval = adaptedPollInterval(elapsed);
    }
    hashDropSearchSaves();
}

}  // namespace search
