// Move ordering: the staged picker of alphaBeta, the selection step, killers and
// the upkeep of movegen's history tables.
#include "search/ordering.h"

#include <cstdint>
#include <initializer_list>

#include "board/position.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/moveList.h"
#include "movegen/validation.h"
#include "search/searchState.h"

namespace search {

namespace {

using board::Move;
using board::NO_MOVE;
using movegen::plyMoveCount;
using movegen::plyMoves;
using movegen::plyScores;

// Captures scored below this are judged losing and wait until after the killers.
constexpr int GOOD_CAPTURE_FLOOR = -5000;
constexpr int HISTORY_SCALE_LIMIT = 2000;
constexpr int HISTORY_SCALED_MAX = 1000;
// Largest h for which h * 1000 still fits in 32 bits.
constexpr int HISTORY_EXACT_LIMIT = 2147482;

// The searches of earlier moves overwrote the opponent's attack sets, and the quiet
// and evasion generators score their moves with them.
void restoreOpponentAttacks(int p) {
    board::SideState* o = board::opponent;
    const board::Bitboard* saved = frames[p].savedAttacks;
    o->allAttacks = saved[SAVED_ALL];
    o->pawnAttacks = saved[SAVED_PAWN];
    o->knightAttacks = saved[SAVED_KNIGHT];
    o->bishopAttacks = saved[SAVED_BISHOP];
    o->rookAttacks = saved[SAVED_ROOK];
    o->queenAttacks = saved[SAVED_QUEEN];
}

// The two keys as one number that orders as the pair does: the score in the high
// half, the tiebreak (shifted to unsigned) in the low half.
std::int64_t orderKey(int score, int tiebreak) {
    return static_cast<std::int64_t>(score) * (std::int64_t{1} << 32) +
           static_cast<std::int64_t>(static_cast<std::uint32_t>(tiebreak) ^ 0x80000000u);
}

// The quiet moves are picked from one by one, often to the end of a long list: their
// keys are built once, when the list is, and move with their moves.
thread_local constinit std::int64_t moveKeys[board::MAX_PLY][movegen::MAX_MOVES];

void keyRemainingMoves(int p, int start) {
    const int* const scores = plyScores[p];
    const int* const tiebreaks = movegen::plyTiebreaks[p];
    for (int i = start; i < plyMoveCount[p]; ++i) moveKeys[p][i] = orderKey(scores[i], tiebreaks[i]);
}

// pickBest on the keys of keyRemainingMoves: the same move comes to start, and the
// list is left in the same order.
void pickBestByKey(int p, int start) {
    const int count = plyMoveCount[p];
    std::int64_t* const keys = moveKeys[p];
    int best = start;
    std::int64_t bestKey = keys[start];
    for (int i = start + 1; i < count; ++i) {
        const std::int64_t key = keys[i];
        best = key > bestKey ? i : best;
        bestKey = key > bestKey ? key : bestKey;
    }
    if (best == start) return;
    int* const scores = plyScores[p];
    int* const tiebreaks = movegen::plyTiebreaks[p];
    Move* const moves = plyMoves[p];
    const Move m = moves[best];
    const int score = scores[best];
    const int tiebreak = tiebreaks[best];
    moves[best] = moves[start];
    scores[best] = scores[start];
    tiebreaks[best] = tiebreaks[start];
    keys[best] = keys[start];
    moves[start] = m;
    scores[start] = score;
    tiebreaks[start] = tiebreak;
    keys[start] = bestKey;
}

// The best remaining capture, stepping over the hash move (already searched);
// NO_MOVE when the list is used up. pickIndex stays on the move returned.
Move bestRemainingSkippingHashMove(int p) {
    int& index = frames[p].pickIndex;
    if (index >= plyMoveCount[p]) return NO_MOVE;
    pickBest(p, index);
    Move m = plyMoves[p][index];
    if (m != frames[p].hashMove) return m;
    ++index;
    if (index >= plyMoveCount[p]) return NO_MOVE;
    pickBest(p, index);
    return plyMoves[p][index];
}

// The hash move and the killers come before the quiet stage, which steps over them.
bool cameBeforeQuietMoves(const PlyFrame& f, Move m) {
    return m == f.hashMove || m == f.killerA.move || m == f.killerB.move;
}

// How many of the quiet moves from pickIndex on that the quiet stage would hand out
// give a direct check: 0, 1 (that move in only) or 2 for two or more.
int quietChecksLeft(int p, Move& only) {
    const PlyFrame& f = frames[p];
    const Move* const moves = plyMoves[p];
    int found = 0;
    for (int i = f.pickIndex; i < plyMoveCount[p]; ++i) {
        const Move m = moves[i];
        if (cameBeforeQuietMoves(f, m) || !givesDirectCheck(m)) continue;
        if (++found == 2) return 2;
        only = m;
    }
    return found;
}

bool killerFits(const Killer& killer, int p) {
    return killer.move != NO_MOVE && killer.move != frames[p].hashMove && movegen::isPseudoLegal(killer.move) != 0;
}

}  // namespace

int historyBonus[32] = {};

bool givesDirectCheck(Move m) {
    const board::Bitboard attacked = movegen::attacksFrom(board::sideToMove, board::movePiece(m), board::moveTo(m));
    return (attacked & board::opponent->pieceSet[board::KING]) != 0;
}

void buildHistoryBonus() {
    historyBonus[0] = 0;
    historyBonus[1] = 0;
    for (int d = 2; d < 32; ++d) historyBonus[d] = d - 2 >= 15 ? 32768 : 1 << (d - 2);
}

Move nextMove(int p) {
    PlyFrame& f = frames[p];
    switch (f.pickStage) {
        case PickStage::hashMove:
            if (f.hashMove != NO_MOVE) {
                f.pickStage = PickStage::generateCaptures;
                return f.hashMove;
            }
            [[fallthrough]];
        case PickStage::generateCaptures:
            f.pickStage = PickStage::goodCaptures;
            movegen::generateCaptures(p);
            f.pickIndex = 0;
            [[fallthrough]];
        case PickStage::goodCaptures: {
            Move m = bestRemainingSkippingHashMove(p);
            if (m != NO_MOVE && plyScores[p][f.pickIndex] >= GOOD_CAPTURE_FLOOR) {
                ++f.pickIndex;
                return m;
            }
            f.pickStage = PickStage::killerA;
        }
            [[fallthrough]];
        case PickStage::killerA:
            if (killerFits(f.killerA, p)) {
                f.pickStage = PickStage::killerB;
                return f.killerA.move;
            }
            [[fallthrough]];
        case PickStage::killerB:
            f.pickStage = PickStage::losingCaptures;
            if (killerFits(f.killerB, p)) return f.killerB.move;
            [[fallthrough]];
        case PickStage::losingCaptures: {
            Move m = bestRemainingSkippingHashMove(p);
            if (m != NO_MOVE) {
                ++f.pickIndex;
                return m;
            }
        }
            [[fallthrough]];
        case PickStage::generateQuietMoves:
            restoreOpponentAttacks(p);
            f.pickStage = PickStage::quietMoves;
            movegen::generateQuietMoves(p);
            // A futile node would take every quiet move in turn only to skip all but
            // those that give a check: with none or one of them the picking is saved.
            if (f.quietChecksOnly) {
                Move only = NO_MOVE;
                if (quietChecksLeft(p, only) < 2) {
                    f.pickStage = PickStage::done;
                    return only;
                }
            }
            keyRemainingMoves(p, f.pickIndex);
            [[fallthrough]];
        case PickStage::quietMoves:
            while (f.pickIndex < plyMoveCount[p]) {
                pickBestByKey(p, f.pickIndex);
                Move m = plyMoves[p][f.pickIndex++];
                if (cameBeforeQuietMoves(f, m)) continue;
                return m;
            }
            return NO_MOVE;
        case PickStage::evasionHashMove:
            if (f.hashMove != NO_MOVE) {
                f.pickStage = PickStage::generateEvasions;
                return f.hashMove;
            }
            [[fallthrough]];
        case PickStage::generateEvasions:
            restoreOpponentAttacks(p);
            f.pickStage = PickStage::evasions;
            movegen::generateEvasions(p);
            f.pickIndex = 0;
            [[fallthrough]];
        case PickStage::evasions: {
            Move m = bestRemainingSkippingHashMove(p);
            if (m != NO_MOVE) ++f.pickIndex;
            return m;
        }
        case PickStage::done:
        default:
            return NO_MOVE;
    }
}

void pickBest(int p, int start) {
    const int count = plyMoveCount[p];
    if (start >= count) return;
    int* const scores = plyScores[p];
    int* const tiebreaks = movegen::plyTiebreaks[p];
    Move* const moves = plyMoves[p];
    // The first of the largest keys, as a scan from start that takes only a larger one.
    int best = start;
    std::int64_t bestKey = orderKey(scores[start], tiebreaks[start]);
    for (int i = start + 1; i < count; ++i) {
        const std::int64_t key = orderKey(scores[i], tiebreaks[i]);
        best = key > bestKey ? i : best;
        bestKey = key > bestKey ? key : bestKey;
    }
    if (best == start) return;
    const Move m = moves[best];
    const int score = scores[best];
    const int tiebreak = tiebreaks[best];
    moves[best] = moves[start];
    scores[best] = scores[start];
    tiebreaks[best] = tiebreaks[start];
    moves[start] = m;
    scores[start] = score;
    tiebreaks[start] = tiebreak;
}

void recordKiller(int p, Move m) {
    Killer& a = frames[p].killerA;
    Killer& b = frames[p].killerB;
    if (m == a.move) {
        ++a.hits;
    } else if (m == b.move) {
        ++b.hits;
        if (b.hits > a.hits) {
            const Killer swapped = a;
            a = b;
            b = swapped;
        }
    } else if (a.hits == 0) {
        a = Killer{m, 1};
    } else {
        b = Killer{m, 1};
    }
}

void resetKillerHits(int p) {
    frames[p].killerA.hits = 1;
    frames[p].killerB.hits = 0;
}

void shiftKillers() {
    // The next search's root is one ply further into the game.
    for (int p = 1; p <= 62; ++p) {
        frames[p].killerA = frames[p + 1].killerA;
        frames[p].killerB = frames[p + 1].killerB;
    }
}

void clearKillers() {
    for (int p = 1; p <= 63; ++p) {
        frames[p].killerA = Killer{};
        frames[p].killerB = Killer{};
    }
}

void scaleHistory() {
    int largest = 1;
    for (int i = 0; i < 4096; ++i) {
        if (movegen::history.white[i] > largest) largest = movegen::history.white[i];
        if (movegen::history.black[i] > largest) largest = movegen::history.black[i];
    }
    if (largest <= HISTORY_SCALE_LIMIT) return;
    for (int* table : {movegen::history.white, movegen::history.black}) {
        for (int i = 0; i < 4096; ++i) {
            int h = table[i];
            // 64-bit product: the same quotient, and no overflow for any entry.
            table[i] = h <= HISTORY_EXACT_LIMIT
                           ? static_cast<int>(std::int64_t{h} * HISTORY_SCALED_MAX / largest)
                           : h / largest * HISTORY_SCALED_MAX;
        }
    }
}

void clearHistory() {
    for (int i = 0; i < 4096; ++i) {
        movegen::history.white[i] = 0;
        movegen::history.black[i] = 0;
    }
}

}  // namespace search
