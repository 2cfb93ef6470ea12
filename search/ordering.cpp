// Move ordering: the staged picker of alphaBeta, the selection step, killers and
// the upkeep of movegen's history tables.
#include "search/ordering.h"

#include <cstdint>
#include <initializer_list>

#include "board/position.h"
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
    o->allAttacks = savedAttacks[p][0];
    o->pawnAttacks = savedAttacks[p][1];
    o->knightAttacks = savedAttacks[p][2];
    o->bishopAttacks = savedAttacks[p][3];
    o->rookAttacks = savedAttacks[p][4];
    o->queenAttacks = savedAttacks[p][5];
}

// The best remaining capture, stepping over the hash move (already searched);
// NO_MOVE when the list is used up. pickIndex stays on the move returned.
Move bestRemainingSkippingHashMove(int p) {
    if (pickIndex[p] >= plyMoveCount[p]) return NO_MOVE;
    pickBest(p, pickIndex[p]);
    Move m = plyMoves[p][pickIndex[p]];
    if (m != hashMove[p]) return m;
    ++pickIndex[p];
    if (pickIndex[p] >= plyMoveCount[p]) return NO_MOVE;
    pickBest(p, pickIndex[p]);
    return plyMoves[p][pickIndex[p]];
}

bool killerFits(const Killer& killer, int p) {
    return killer.move != NO_MOVE && killer.move != hashMove[p] && movegen::isPseudoLegal(killer.move) != 0;
}

}  // namespace

Killer killerA[board::MAX_PLY];
Killer killerB[board::MAX_PLY];
int historyBonus[32] = {};
int pickStage[board::MAX_PLY] = {};
int pickIndex[board::MAX_PLY] = {};

void buildHistoryBonus() {
    historyBonus[0] = 0;
    historyBonus[1] = 0;
    for (int d = 2; d < 32; ++d) historyBonus[d] = d - 2 >= 15 ? 32768 : 1 << (d - 2);
}

Move nextMove(int p) {
    switch (pickStage[p]) {
        case 1:
            if (hashMove[p] != NO_MOVE) {
                pickStage[p] = 2;
                return hashMove[p];
            }
            [[fallthrough]];
        case 2:
            pickStage[p] = 3;
            movegen::generateCaptures(p);
            pickIndex[p] = 0;
            [[fallthrough]];
        case 3: {
            Move m = bestRemainingSkippingHashMove(p);
            if (m != NO_MOVE && plyScores[p][pickIndex[p]] >= GOOD_CAPTURE_FLOOR) {
                ++pickIndex[p];
                return m;
            }
            pickStage[p] = 4;
        }
            [[fallthrough]];
        case 4:
            if (killerFits(killerA[p], p)) {
                pickStage[p] = 5;
                return killerA[p].move;
            }
            [[fallthrough]];
        case 5:
            pickStage[p] = 6;
            if (killerFits(killerB[p], p)) return killerB[p].move;
            [[fallthrough]];
        case 6: {
            Move m = bestRemainingSkippingHashMove(p);
            if (m != NO_MOVE) {
                ++pickIndex[p];
                return m;
            }
        }
            [[fallthrough]];
        case 7:
            restoreOpponentAttacks(p);
            pickStage[p] = 8;
            movegen::generateQuietMoves(p);
            [[fallthrough]];
        case 8:
            while (pickIndex[p] < plyMoveCount[p]) {
                pickBest(p, pickIndex[p]);
                Move m = plyMoves[p][pickIndex[p]++];
                if (m == hashMove[p] || m == killerA[p].move || m == killerB[p].move) continue;
                return m;
            }
            return NO_MOVE;
        case 9:
            if (hashMove[p] != NO_MOVE) {
                pickStage[p] = 10;
                return hashMove[p];
            }
            [[fallthrough]];
        case 10:
            restoreOpponentAttacks(p);
            pickStage[p] = 11;
            movegen::generateEvasions(p);
            pickIndex[p] = 0;
            [[fallthrough]];
        case 11: {
            Move m = bestRemainingSkippingHashMove(p);
            if (m != NO_MOVE) ++pickIndex[p];
            return m;
        }
        default:
            return NO_MOVE;
    }
}

void pickBest(int p, int start) {
    int count = plyMoveCount[p];
    if (start >= count) return;
    int best = start;
    for (int i = start + 1; i < count; ++i) {
        if (plyScores[p][i] > plyScores[p][best] ||
            (plyScores[p][i] == plyScores[p][best] && movegen::plyTiebreaks[p][i] > movegen::plyTiebreaks[p][best])) {
            best = i;
        }
    }
    if (best == start) return;
    Move m = plyMoves[p][best];
    int score = plyScores[p][best];
    int tiebreak = movegen::plyTiebreaks[p][best];
    plyMoves[p][best] = plyMoves[p][start];
    plyScores[p][best] = plyScores[p][start];
    movegen::plyTiebreaks[p][best] = movegen::plyTiebreaks[p][start];
    plyMoves[p][start] = m;
    plyScores[p][start] = score;
    movegen::plyTiebreaks[p][start] = tiebreak;
}

void recordKiller(int p, Move m) {
    if (m == killerA[p].move) {
        ++killerA[p].hits;
    } else if (m == killerB[p].move) {
        ++killerB[p].hits;
        if (killerB[p].hits > killerA[p].hits) {
            Killer swapped = killerA[p];
            killerA[p] = killerB[p];
            killerB[p] = swapped;
        }
    } else if (killerA[p].hits == 0) {
        killerA[p] = Killer{m, 1};
    } else {
        killerB[p] = Killer{m, 1};
    }
}

void resetKillerHits(int p) {
    killerA[p].hits = 1;
    killerB[p].hits = 0;
}

void shiftKillers() {
    // The next search's root is one ply further into the game.
    for (int p = 1; p <= 62; ++p) {
        killerA[p] = killerA[p + 1];
        killerB[p] = killerB[p + 1];
    }
}

void clearKillers() {
    for (int p = 1; p <= 63; ++p) {
        killerA[p] = Killer{};
        killerB[p] = Killer{};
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
