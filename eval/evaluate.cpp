// Static evaluation. The two sides are processed in a fixed interleaved order and
// some terms read the other side's attack set as it stands at that moment, so the
// result is deliberately not symmetric: keep the order of the steps below.
#include "eval/evaluate.h"

#include <array>
#include <bit>
#include <cstddef>

#include "board/attackTables.h"
#include "board/bitboard.h"
#include "board/position.h"
#include "eval/evalTables.h"
#include "eval/init.h"
#include "movegen/init.h"

namespace eval {

int aggressiveness = DEFAULT_AGGRESSIVENESS;

board::InitReport init() {
    const board::InitReport report = movegen::init();
    aggressiveness = DEFAULT_AGGRESSIVENESS;
    return report;
}

}  // namespace eval

namespace {

using board::Bitboard;
using board::SideState;
using board::Square;

// What the king-attack counter of an attacker looks at on the defender's side: the
// king's zone and the squares from which a piece could check the king, by the way it
// moves. All empty when the attacker is not paid for the counter, which then stays 0,
// and for a defender without a king, so nothing is ever looked up at square -1.
struct KingTargets {
    Bitboard zone = 0;
    Bitboard knight = 0;
    Bitboard diagonal = 0;
    Bitboard straight = 0;
};

// The attacker is paid only when a file of the king's region has lost its pawn;
// the zone lies on the king's half, so its rank-1/rank-8 row names every zone file.
bool kingAttackPaid(const SideState* defender) {
    return (defender->kingZone & defender->pawnlessFiles & eval::RANKS_1_AND_8) != 0;
}

// The steps of evaluate are inlined into it (always_inline: the compiler would keep
// them apart for their size): their calls, twice each per node, cost more than they do.
[[gnu::always_inline]] inline
KingTargets kingTargetsOf(const SideState* defender) {
    KingTargets targets;
    const Square k = defender->kingSquare;
    if (k < 0 || !kingAttackPaid(defender)) return targets;
    targets.zone = defender->kingZone;
    targets.knight = board::knightAttackTable[k];
    targets.diagonal = board::bishopAttacksFrom(k);
    targets.straight = board::rookAttacksFrom(k);
    return targets;
}

// Edit mode and FEN texts can put more than eight pawns or rooks of a side on the
// board; the count tables stop at eight. Each is spread here over every count a set
// can have, 0 to 64, the last entry repeated past eight, so that reading one takes no
// clamp.
using CountTable = std::array<int, 65>;

constexpr CountTable spreadCounts(const int (&table)[9]) {
    CountTable spread{};
    for (int n = 0; n <= 64; ++n) spread[static_cast<std::size_t>(n)] = table[n > 8 ? 8 : n];
    return spread;
}

constexpr CountTable ROOK_SEMIOPENFILE = spreadCounts(eval::ROOK_SEMIOPENFILE);
constexpr CountTable ROOK_OPENFILE = spreadCounts(eval::ROOK_OPENFILE);
constexpr CountTable PAWN_BLOCKED = spreadCounts(eval::PAWN_BLOCKED);
constexpr CountTable PAWN_SELFBLOCKED = spreadCounts(eval::PAWN_SELFBLOCKED);
constexpr CountTable PAWN_STOP_ATTACKED = spreadCounts(eval::PAWN_STOP_ATTACKED);
constexpr CountTable PAWN_DOUBLED = spreadCounts(eval::PAWN_DOUBLED);
constexpr CountTable PAWN_ISOLATED = spreadCounts(eval::PAWN_ISOLATED);

int countTerm(const CountTable& table, Bitboard b) {
    return table[static_cast<std::size_t>(std::popcount(b))];
}

// One step forward (towards rank 8 for White) as a shift left then right, by counts
// worked out from the colour: which colour is to move alternates down the search, and
// a branch on it (which a compiler makes of a select between two shifts) is
// mispredicted at every fifth node.
struct Forward {
    unsigned left, right;
};

// A colour bit is COLOUR_WHITE or COLOUR_BLACK, so its top nibble is the right shift.
static_assert(board::COLOUR_WHITE >> 28 == 0 && board::COLOUR_BLACK >> 28 == 8);
Forward forwardOf(const SideState* side) {
    const unsigned right = side->colourBit >> 28;
    return {8 - right, right};
}
Bitboard forward(Forward f, Bitboard b) { return (b << f.left) >> f.right; }
Bitboard backward(Forward f, Bitboard b) { return (b << f.right) >> f.left; }

// KING_ATTACK_WEIGHT per kind and per (in the zone, checking) pair as 2 * zone + check.
constexpr auto KING_ATTACK_BY_REACH = [] {
    std::array<std::array<int, 4>, 7> table{};
    for (int kind = 0; kind < 7; ++kind) {
        table[kind] = {0, eval::KING_ATTACK_WEIGHT[kind][0], eval::KING_ATTACK_WEIGHT[kind][0],
                       eval::KING_ATTACK_WEIGHT[kind][1]};
    }
    return table;
}();

// Looked up rather than branched on: whether a piece reaches the zone or a checking
// square follows no pattern a predictor could learn.
int kingAttackWeight(int kind, Bitboard attacks, Bitboard zone, Bitboard checks) {
    const unsigned inZone = (attacks & zone) != 0 ? 1 : 0;
    const unsigned checking = (attacks & checks) != 0 ? 1 : 0;
    return KING_ATTACK_BY_REACH[static_cast<unsigned>(kind)][2 * inZone + checking];
}

// The sets movegen::setPawnAttacks gives (west = towards file a): a step forward,
// then one file aside, which is the same shift for both colours. Returns the pawn
// attacks, where the side's allAttacks begins.
Bitboard setPawnAttacks(SideState* side, Forward f) {
    const Bitboard pawns = side->pieceSet[board::PAWN];
    const Bitboard west = forward(f, pawns & board::NOT_FILE_A) << 1;
    const Bitboard east = forward(f, pawns & board::NOT_FILE_H) >> 1;
    side->pawnAttacksWest = west;
    side->pawnAttacksEast = east;
    side->pawnAttacks = west | east;
    return west | east;
}

[[gnu::always_inline]] inline
void scorePassedPawns(SideState* side, const SideState* other, Forward f) {
    const Bitboard pawns = side->pieceSet[board::PAWN];
    // Of two passed pawns one behind the other only the front one is paid for.
    const Bitboard behindOwnPawn = backward(f, pawns);
    Bitboard candidates = pawns & side->passedSquares & ~behindOwnPawn;
    const int units = other->pieceUnits;
    while (candidates != 0) {
        const auto s = static_cast<Square>(board::firstSquareOfNonEmpty(candidates));
        candidates &= candidates - 1;  // s is the lowest set bit's square
        const int scaled = eval::FULL_PIECE_UNITS * side->passedBonus[board::rowOf(s)];
        // Against a bare king the bonus is a quarter of the full-scale value, less
        // than against a single minor piece.
        side->evalBonus += units != 0 ? scaled / units : scaled >> 2;
    }
}

// The piece terms below gather their sums in locals and store them once: the
// compiler cannot keep a field of *side in a register across the table reads. The
// union of a side's attacks is gathered the same way, in allAttacks, and evaluate
// stores it at the end.
[[gnu::always_inline]] inline
void evaluateKnights(SideState* side, const SideState* other, const KingTargets& targets, int& counter,
                     Bitboard& allAttacks) {
    const Bitboard freeSquares = ~(side->pieces | other->pawnAttacks);
    const Bitboard zone = targets.zone;
    Bitboard all = 0;
    int bonus = 0, weight = 0;
    for (Bitboard knights = side->pieceSet[board::KNIGHT]; knights != 0; knights &= knights - 1) {
        const Bitboard attacks = board::knightAttackTable[board::firstSquareOfNonEmpty(knights)];
        all |= attacks;
        if ((attacks & freeSquares) == 0) bonus += eval::KNIGHT_TRAPPED;
        weight += kingAttackWeight(board::KNIGHT, attacks, zone, targets.knight);
    }
    side->knightAttacks = all;
    side->evalBonus += bonus;
    counter += weight;
    allAttacks |= all;
}

[[gnu::always_inline]] inline
void evaluateBishops(SideState* side, const SideState* other, const KingTargets& targets, int& counter,
                     Bitboard& allAttacks) {
    const Bitboard bishops = side->pieceSet[board::BISHOP];
    int bonus = board::countSquares(bishops) >= 2 ? eval::BISHOPPAIR : 0;
    const Bitboard freeSquares = ~(side->pieces | other->pawnAttacks);
    const Bitboard zone = targets.zone;
    Bitboard all = 0;
    int weight = 0;
    for (Bitboard set = bishops; set != 0; set &= set - 1) {
        const Bitboard attacks = board::bishopAttacksFrom(static_cast<Square>(board::firstSquareOfNonEmpty(set)));
        all |= attacks;
        if ((attacks & freeSquares) == 0) bonus += eval::BISHOP_TRAPPED;
        weight += kingAttackWeight(board::BISHOP, attacks, zone, targets.diagonal);
    }
    side->bishopAttacks = all;
    side->evalBonus += bonus;
    counter += weight;
    allAttacks |= all;
}

// The other side's allAttacks is read as it stands when the rooks are reached.
[[gnu::always_inline]] inline
void evaluateRooks(SideState* side, Bitboard otherAttacks, const KingTargets& targets, int& counter,
                   Bitboard& allAttacks) {
    const Bitboard usefulSquares = side->pawnlessFiles & ~otherAttacks;
    const Bitboard zone = targets.zone;
    Bitboard all = 0;
    int bonus = 0, weight = 0;
    for (Bitboard rooks = side->pieceSet[board::ROOK]; rooks != 0; rooks &= rooks - 1) {
        const Bitboard attacks = board::rookAttacksFrom(static_cast<Square>(board::firstSquareOfNonEmpty(rooks)));
        all |= attacks;
        weight += kingAttackWeight(board::ROOK, attacks, zone, targets.straight);
        if ((attacks & usefulSquares) == 0) bonus += eval::ROOK_NOT_ACTIVE;
    }
    side->rookAttacks = all;
    side->evalBonus += bonus;
    counter += weight;
    allAttacks |= all;
}

[[gnu::always_inline]] inline
void evaluateQueens(SideState* side, const KingTargets& targets, int& counter, Bitboard& allAttacks) {
    const Bitboard zone = targets.zone;
    const Bitboard queenChecks = targets.diagonal | targets.straight;
    Bitboard all = 0;
    int weight = 0;
    for (Bitboard queens = side->pieceSet[board::QUEEN]; queens != 0; queens &= queens - 1) {
        const auto s = static_cast<Square>(board::firstSquareOfNonEmpty(queens));
        const Bitboard attacks = board::bishopAttacksFrom(s) | board::rookAttacksFrom(s);
        all |= attacks;
        weight += kingAttackWeight(board::QUEEN, attacks, zone, queenChecks);
    }
    side->queenAttacks = all;
    counter += weight;
    allAttacks |= all;
}

// A side without a king has no castling to lose.
void scoreLostCastling(SideState* side, const SideState* other) {
    if (side->castlingPlan == 0 || side->hasCastled != 0 || side->kingSquare < 0) return;
    const Square rook = side->planRookSquare;
    const bool lost = board::moveCount[side->kingSquare] != 0 || board::kindOn(rook) != board::ROOK ||
                      board::moveCount[rook] != 0;
    if (!lost) return;
    side->evalBonus += other->pieceSet[board::QUEEN] != 0 ? eval::LOSTCASTLING : eval::LOSTCASTLING_NO_QUEEN;
}

// Both count tables start at 0, so the terms are read without a test for no rook:
// whether a rook stands on a pawnless file follows no pattern a predictor could learn.
void scoreRookFiles(SideState* side, const SideState* other) {
    const Bitboard halfOpen = side->pieceSet[board::ROOK] & side->pawnlessFiles;
    const Bitboard open = halfOpen & other->pawnlessFiles;
    side->evalBonus += countTerm(ROOK_SEMIOPENFILE, halfOpen) + countTerm(ROOK_OPENFILE, open);
}

// An attacker who is not paid has a counter of 0: it saw no king targets.
void scoreKingAttack(SideState* attacker, int counter) {
    attacker->evalBonus += counter * eval::aggressiveness / eval::KING_ATTACK_DIVISOR;
}

// Every count-table entry 0 is 0, so a zero count adds nothing.
[[gnu::always_inline]] inline
void scorePawnStructure(SideState* side, const SideState* other, Forward f, Bitboard otherAttacks) {
    const Bitboard pawns = side->pieceSet[board::PAWN];
    const Bitboard unprotected = pawns & ~side->pawnAttacks;
    Bitboard stops = forward(f, unprotected);
    side->evalBonus += countTerm(PAWN_BLOCKED, stops & other->pieces);
    side->evalBonus += countTerm(PAWN_SELFBLOCKED, stops & side->pieces);
    stops &= ~board::occupied & otherAttacks;
    side->evalBonus += countTerm(PAWN_STOP_ATTACKED, stops & ~side->pawnAttacks);
    // A stop square hit by two enemy pawns and not covered twice by own pawns.
    stops &= ~(side->pawnAttacksWest & side->pawnAttacksEast) & other->pawnAttacksWest & other->pawnAttacksEast;
    side->evalBonus += countTerm(PAWN_STOP_ATTACKED, stops);
    side->evalBonus += countTerm(PAWN_DOUBLED, pawns & side->doubledFiles);
    side->evalBonus += countTerm(PAWN_ISOLATED, pawns & side->isolatedFiles);
}

}  // namespace

void eval::evaluate() {
    SideState* const s = board::sideToMove;
    SideState* const o = board::opponent;

    const Forward sForward = forwardOf(s);
    const Forward oForward = forwardOf(o);

    // pawn attacks
    Bitboard sAttacks = setPawnAttacks(s, sForward);
    Bitboard oAttacks = setPawnAttacks(o, oForward);
    // what each side's pieces aim at around the other's king
    const KingTargets sTargets = kingTargetsOf(o);
    const KingTargets oTargets = kingTargetsOf(s);

    // Only the side to move gets the threat analysis; the opponent's threat fields
    // keep what an earlier call left there.
    Bitboard threats = oAttacks & (s->pieceSet[board::KNIGHT] | s->pieceSet[board::BISHOP]);

    s->evalBonus = s->developmentPenalty;
    o->evalBonus = o->developmentPenalty;

    scorePassedPawns(s, o, sForward);
    scorePassedPawns(o, s, oForward);

    // pieces, each kind for s then o, so each side sees the other's attacks so far
    int counterOfS = 0;
    int counterOfO = 0;
    evaluateKnights(s, o, sTargets, counterOfS, sAttacks);
    evaluateKnights(o, s, oTargets, counterOfO, oAttacks);
    evaluateBishops(s, o, sTargets, counterOfS, sAttacks);
    evaluateBishops(o, s, oTargets, counterOfO, oAttacks);
    threats |= oAttacks & s->pieceSet[board::ROOK];
    evaluateRooks(s, oAttacks, sTargets, counterOfS, sAttacks);
    evaluateRooks(o, sAttacks, oTargets, counterOfO, oAttacks);
    threats |= oAttacks & s->pieceSet[board::QUEEN];
    evaluateQueens(s, sTargets, counterOfS, sAttacks);
    evaluateQueens(o, oTargets, counterOfO, oAttacks);

    scoreLostCastling(s, o);
    scoreLostCastling(o, s);
    scoreRookFiles(s, o);
    scoreRookFiles(o, s);
    scoreKingAttack(s, counterOfS);
    scoreKingAttack(o, counterOfO);

    if (s->kingSquare >= 0) sAttacks |= board::kingAttackTable[s->kingSquare];
    if (o->kingSquare >= 0) oAttacks |= board::kingAttackTable[o->kingSquare];
    s->allAttacks = sAttacks;
    o->allAttacks = oAttacks;

    scorePawnStructure(s, o, sForward, oAttacks);
    scorePawnStructure(o, s, oForward, sAttacks);

    // threats: attacked and undefended non-pawn pieces, the king included
    threats |= s->pieces & oAttacks & ~sAttacks & ~s->pieceSet[board::PAWN];
    s->threatenedPieces = threats;
    const int multiple = board::countSquares(threats) >= 2 ? 1 : 0;
    s->multipleThreats = multiple;
    s->evalBonus += TWO_THREATS & -multiple;
}
