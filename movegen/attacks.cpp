// Attack queries by table look-up on the current occupancy.
#include "movegen/attacks.h"

#include "board/attackTables.h"

namespace movegen {

using board::BISHOP;
using board::KING;
using board::KNIGHT;
using board::PAWN;
using board::QUEEN;
using board::ROOK;

namespace {

// A side without a king has kingSquare -1, and callers ask about it as they would
// about any square; such a square is simply never attacked.
bool onBoard(Square s) { return s >= 0 && s < 64; }

// Gathers one kind at a time into locals and stores each union over the old value, so nothing from
// the previous position survives. Squares held by the side's own pieces stay in the sets, so a set
// bit also means "defended", not "can move there".
void computeSideAttackSets(SideState* side) {
    setPawnAttacks(side);
    Bitboard knights = 0, bishops = 0, rooks = 0, queens = 0;
    // Clearing the lowest set bit each round visits every knight once: binary 1100 becomes 1000,
    // then 0, and the loop ends. A side without knights never enters it and stores an empty set.
    for (Bitboard set = side->pieceSet[KNIGHT]; set != 0; set &= set - 1)
        knights |= board::knightAttackTable[board::firstSquare(set)];
    for (Bitboard set = side->pieceSet[BISHOP]; set != 0; set &= set - 1)
        bishops |= board::bishopAttacksFrom(board::firstSquare(set));
    for (Bitboard set = side->pieceSet[ROOK]; set != 0; set &= set - 1)
        rooks |= board::rookAttacksFrom(board::firstSquare(set));
    for (Bitboard set = side->pieceSet[QUEEN]; set != 0; set &= set - 1) {
        const Square s = board::firstSquare(set);
        queens |= board::bishopAttacksFrom(s) | board::rookAttacksFrom(s);
    }
    side->knightAttacks = knights;
    side->bishopAttacks = bishops;
    side->rookAttacks = rooks;
    side->queenAttacks = queens;
    side->allAttacks = side->pawnAttacks | knights | bishops | rooks | queens;
    // Without the test, a missing king's square of -1 would index in front of the table; such a
    // side simply adds no king attacks.
    if (onBoard(side->kingSquare)) side->allAttacks |= board::kingAttackTable[side->kingSquare];
}

}  // namespace

void computeAttackSets() {
    computeSideAttackSets(&board::whiteSide);
    computeSideAttackSets(&board::blackSide);
}

// For a pawn these are its capture squares only, never its advances. Any kind not named in the
// switch is answered as a king.
Bitboard attacksFrom(const SideState* side, int kind, Square s) {
    if (!onBoard(s)) return 0;
    switch (kind) {
        case PAWN: return side->pawnAttackTable[s];
        case KNIGHT: return board::knightAttackTable[s];
        case BISHOP: return board::bishopAttacksFrom(s);
        case ROOK: return board::rookAttacksFrom(s);
        case QUEEN: return board::bishopAttacksFrom(s) | board::rookAttacksFrom(s);
        default: return board::kingAttackTable[s];
    }
}

// Looks outwards from s: a piece of some kind attacks s exactly when the same kind standing on s
// would reach it. The slider look-ups wait until pawns and knights have failed, and their results
// serve the queens too.
int isAttacked(const SideState* side, Square s) {
    if (!onBoard(s)) return 0;
    // The squares from which a pawn of side attacks s are those a pawn of the other
    // colour on s would attack.
    const Bitboard* pawnFrom =
        side->colourBit == board::COLOUR_WHITE ? board::blackPawnAttackTable : board::whitePawnAttackTable;
    if (pawnFrom[s] & side->pieceSet[PAWN]) return 1;
    if (board::knightAttackTable[s] & side->pieceSet[KNIGHT]) return 1;
    const Bitboard diagonal = board::bishopAttacksFrom(s);
    if (diagonal & side->pieceSet[BISHOP]) return 1;
    const Bitboard straight = board::rookAttacksFrom(s);
    if (straight & side->pieceSet[ROOK]) return 1;
    if ((diagonal | straight) & side->pieceSet[QUEEN]) return 1;
    if (board::kingAttackTable[s] & side->pieceSet[KING]) return 1;
    return 0;
}

// Only direct attackers are found: a rook behind another rook on the same file is left out, and
// the exchange code adds it once the front one has captured.
Bitboard attackersOf(Square s) {
    if (!onBoard(s)) return 0;
    const SideState* us = board::sideToMove;
    const SideState* them = board::opponent;
    const Bitboard diagonal = board::bishopAttacksFrom(s);
    const Bitboard straight = board::rookAttacksFrom(s);
    // The tables are crossed on purpose: our pawns that attack s stand where an opposing pawn on s
    // would capture.
    Bitboard result = (them->pawnAttackTable[s] & us->pieceSet[PAWN]) | (us->pawnAttackTable[s] & them->pieceSet[PAWN]);
    result |= board::knightAttackTable[s] & (us->pieceSet[KNIGHT] | them->pieceSet[KNIGHT]);
    result |= diagonal & (us->pieceSet[BISHOP] | them->pieceSet[BISHOP]);
    result |= straight & (us->pieceSet[ROOK] | them->pieceSet[ROOK]);
    result |= (diagonal | straight) & (us->pieceSet[QUEEN] | them->pieceSet[QUEEN]);
    result |= board::kingAttackTable[s] & (us->pieceSet[KING] | them->pieceSet[KING]);
    return result;
}

int canCastleShort(const SideState* side) { return board::hasCastlingRight(side, side->shortRookFrom) ? 1 : 0; }

int canCastleLong(const SideState* side) { return board::hasCastlingRight(side, side->longRookFrom) ? 1 : 0; }

// The caller must already have ruled out check, since the king's own square is not tested here.
bool castlingWingOpen(const SideState* us, const SideState* them, bool isShort) {
    const Square rook = isShort ? us->shortRookFrom : us->longRookFrom;
    // The XOR strips the colour only from a piece of our own, so an enemy rook on the square fails
    // the comparison.
    if ((board::board[rook] ^ us->colourBit) != static_cast<std::uint32_t>(ROOK) ||
        board::moveCount[rook] != 0) {
        return false;
    }
    // The two sets differ on the long wing: the square beside the rook must be empty, but it may
    // be attacked because the king never crosses it.
    if ((isShort ? us->shortCastleEmpty : us->longCastleEmpty) & board::occupied) return false;
    for (Bitboard crossed = isShort ? us->shortCastleCrossed : us->longCastleCrossed; crossed; crossed &= crossed - 1) {
        if (isAttacked(them, board::firstSquare(crossed))) return false;
    }
    return true;
}

}  // namespace movegen
