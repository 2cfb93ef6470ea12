// The ordered move generators. Every move is written with its primary score (kind of
// move and a guess at its exchange result, from the opponent's attack sets that the
// last evaluate() or computeAttackSets() left) and its secondary key (history value
// or piece-square gain).
// Sets are walked with firstSquare, so squares and targets come in descending order.
#include "movegen/generate.h"

#include <cassert>
#include <cstdint>

#include "board/attackTables.h"
#include "movegen/attacks.h"
#include "movegen/moveList.h"

namespace movegen {

using namespace board;

namespace {

// Pawn takes a defended pawn, and en passant: roughly an even pawn trade.
constexpr int PAWN_TRADE_SCORE = -4745;
// A promotion without capture scores the new piece's value plus this, which puts the
// four promotions between the even trades and the losing captures.
constexpr int PROMOTION_OFFSET = -10257;
// Bands for captures of a defended, cheaper victim, below every trade and promotion.
constexpr int DEFENDED_VICTIM_OFFSET = -15000;
constexpr int CHEAPER_DEFENDER_OFFSET = -20000;
constexpr int EVEN_TRADE_OFFSET = -5000;
// A king capture is only sound when the victim is undefended.
constexpr int KING_CAPTURE_DEFENDED = -20006;
// A quiet king step onto an attacked square.
constexpr int KING_STEP_ATTACKED = -27404;

constexpr int PROMOTION_ORDER[4] = {QUEEN, ROOK, BISHOP, KNIGHT};

constexpr Bitboard WHITE_LAST_RANK = 0xFF00000000000000ULL;  // rank 8
constexpr Bitboard BLACK_LAST_RANK = 0x00000000000000FFULL;  // rank 1
constexpr Bitboard WHITE_START_RANK = 0x000000000000FF00ULL;  // rank 2
constexpr Bitboard BLACK_START_RANK = 0x00FF000000000000ULL;  // rank 7

bool isWhite(const SideState* side) { return side->colourBit == COLOUR_WHITE; }
bool onBoard(Square s) { return s >= 0 && s < 64; }
[[maybe_unused]] bool validPly(int p) { return p >= 0 && p < MAX_PLY; }

// The square firstSquare names is the set's lowest bit, which set - 1 clears.
Square popFirst(Bitboard& set) {
    const unsigned s = firstSquareOfNonEmpty(set);
    set &= set - 1;
    return static_cast<Square>(s);
}

// Pawn set shifts of the side to move; squares that would leave the board drop out.
Bitboard forward(Bitboard b) { return isWhite(sideToMove) ? b << 8 : b >> 8; }
Bitboard capturesTowardsFileA(Bitboard pawns) {
    const Bitboard b = pawns & NOT_FILE_A;
    return isWhite(sideToMove) ? b << 9 : b >> 7;
}
Bitboard capturesTowardsFileH(Bitboard pawns) {
    const Bitboard b = pawns & NOT_FILE_H;
    return isWhite(sideToMove) ? b << 7 : b >> 9;
}
Bitboard lastRank() { return isWhite(sideToMove) ? WHITE_LAST_RANK : BLACK_LAST_RANK; }
Bitboard startRank() { return isWhite(sideToMove) ? WHITE_START_RANK : BLACK_START_RANK; }

// A list has room for MAX_MOVES entries; only artificial positions crowded with
// pieces could ask for more, and those moves are dropped rather than written past it.
void push(int p, int& count, Move move, int score, int tiebreak) {
    if (count >= MAX_MOVES) return;
    plyMoves[p][count] = move;
    plyScores[p][count] = score;
    plyTiebreaks[p][count] = tiebreak;
    ++count;
}

int pstGain(int kind, Square from, Square to) {
    const int* table = sideToMove->pieceSquareTable[kind];
    return table[to] - table[from];
}

// A quiet move that once caused a cut-off keeps its history value; the others sort
// below all of them by piece-square gain.
int historyOrPst(int kind, Square from, Square to) {
    const int* table = isWhite(sideToMove) ? history.white : history.black;
    const int value = table[from * 64 + to];
    return value != 0 ? value : pstGain(kind, from, to) + QUIET_BASE;
}

bool holds(Square s, const SideState* side, int kind) {
    return (board::board[s] ^ side->colourBit) == static_cast<std::uint32_t>(kind);
}

bool attackedBy(Bitboard attacks, Square s) { return (attacks & squareMask[s]) != 0; }

// Opponent attacks from pieces cheaper than the given kind (knight up to queen).
Bitboard cheaperAttacks(int kind) {
    const SideState* o = opponent;
    Bitboard attacks = o->pawnAttacks;
    if (kind >= ROOK) attacks |= o->knightAttacks | o->bishopAttacks;
    if (kind >= QUEEN) attacks |= o->rookAttacks;
    return attacks;
}

// The captures a generator may not inline take the list's count and return it: a count
// passed by reference would live in memory throughout the generator.
int addPawnCapture(int p, int count, Square from, Square to, int captured, int promotion) {
    int score = pieceValue[captured] - 1;
    if (captured == NO_PIECE) {
        score = pieceValue[promotion] + PROMOTION_OFFSET;
    } else if (captured == PAWN && attackedBy(opponent->allAttacks, to)) {
        score = PAWN_TRADE_SCORE;
    }
    push(p, count, makeMoveWord(from, to, PAWN, captured, promotion, MOVE_NORMAL), score, pstGain(PAWN, from, to));
    return count;
}

void addPawnAdvance(int p, int& count, Square from, Square to, int type) {
    push(p, count, makeMoveWord(from, to, PAWN, NO_PIECE, NO_PIECE, type), QUIET_BASE, historyOrPst(PAWN, from, to));
}

void addEnPassant(int p, int& count, Square from, Square to) {
    push(p, count, makeMoveWord(from, to, PAWN, NO_PIECE, NO_PIECE, MOVE_EN_PASSANT), PAWN_TRADE_SCORE,
         pstGain(PAWN, from, to));
}

void addPieceCapture(int p, int& count, int kind, Square from, Square to, int captured) {
    const int victim = pieceValue[captured];
    const bool defended = attackedBy(opponent->allAttacks, to);
    int score = victim - kind;
    if (kind == KING) {
        score = defended ? victim + KING_CAPTURE_DEFENDED : victim - KING;
    } else if (defended && victim <= pieceValue[kind]) {
        // The lower-attacker rule concerns only cheaper victims: an even trade is an even trade.
        if (victim == pieceValue[kind]) {
            score = victim + EVEN_TRADE_OFFSET - kind;
        } else if (attackedBy(cheaperAttacks(kind), to)) {
            score = victim + CHEAPER_DEFENDER_OFFSET - kind;
        } else {
            score = victim + DEFENDED_VICTIM_OFFSET - kind;
        }
    }
    push(p, count, makeMoveWord(from, to, kind, captured, NO_PIECE, MOVE_NORMAL), score, pstGain(kind, from, to));
}

void addPieceMove(int p, int& count, int kind, Square from, Square to) {
    int score = QUIET_BASE;
    if (kind == KING) {
        if (attackedBy(opponent->allAttacks, to)) score = KING_STEP_ATTACKED;
    } else if (attackedBy(cheaperAttacks(kind), to)) {
        score = QUIET_BASE - pieceValue[kind];
    }
    push(p, count, makeMoveWord(from, to, kind, NO_PIECE, NO_PIECE, MOVE_NORMAL), score,
         historyOrPst(kind, from, to));
}

// Evasions and castling: a plain value sum, no defended-victim lowering.
void addMove(int p, int& count, Square from, Square to, int piece, int captured, int promotion, int type) {
    const int gain = pieceValue[captured] + pieceValue[promotion];
    const int score = gain != 0 ? gain - piece : QUIET_BASE;
    push(p, count, makeMoveWord(from, to, piece, captured, promotion, type), score, historyOrPst(piece, from, to));
}

void addPromotions(int p, int& count, Square from, Square to, int captured) {
    for (int promotion : PROMOTION_ORDER) count = addPawnCapture(p, count, from, to, captured, promotion);
}

// Pawn captures onto the given targets, promotions first, in one direction; the
// pawn stands offset squares behind its target.
[[gnu::always_inline]] inline void addPawnCaptures(int p, int& count, Bitboard targets, int offset) {
    for (Bitboard set = targets & lastRank(); set;) {
        const Square to = popFirst(set);
        addPromotions(p, count, to - offset, to, kindOn(to));
    }
    for (Bitboard set = targets & ~lastRank(); set;) {
        const Square to = popFirst(set);
        count = addPawnCapture(p, count, to - offset, to, kindOn(to), NO_PIECE);
    }
}

int addEnPassantCaptures(int p, int count) {
    const Square ep = epSquare[ply];
    if (!onBoard(ep)) return count;
    // A target from a sound game record always has the enemy pawn just behind it on
    // an empty square; a set-up text need not, and making such a move would take a
    // piece off an empty square.
    const Square victim = ep - sideToMove->pawnStep;
    if (board::board[ep] != 0 || !onBoard(victim) || !holds(victim, opponent, PAWN)) return count;
    for (Bitboard set = opponent->pawnAttackTable[ep] & sideToMove->pieceSet[PAWN]; set;) {
        addEnPassant(p, count, popFirst(set), ep);
    }
    return count;
}

template <int kind>
Bitboard pieceAttacks(Square s) {
    static_assert(kind >= KNIGHT && kind <= QUEEN);
    if constexpr (kind == KNIGHT) {
        return knightAttackTable[s];
    } else if constexpr (kind == BISHOP) {
        return bishopAttacksFrom(s);
    } else if constexpr (kind == ROOK) {
        return rookAttacksFrom(s);
    } else {
        return bishopAttacksFrom(s) | rookAttacksFrom(s);
    }
}

// Calls visit(kind, from, attacks) for each knight, bishop, rook and queen of side, in
// that order of kinds; each kind's look-up is then known where it is made.
template <int kind, typename Visit>
void forEachPieceOf(const SideState* side, Visit&& visit) {
    for (Bitboard pieces = side->pieceSet[kind]; pieces;) {
        const Square from = popFirst(pieces);
        visit(kind, from, pieceAttacks<kind>(from));
    }
}
template <typename Visit>
void forEachPiece(const SideState* side, Visit&& visit) {
    forEachPieceOf<KNIGHT>(side, visit);
    forEachPieceOf<BISHOP>(side, visit);
    forEachPieceOf<ROOK>(side, visit);
    forEachPieceOf<QUEEN>(side, visit);
}

// The king unmoved on its start square and not in check, then each wing as
// castlingWingOpen says. A check that the castling rook itself was screening
// (Chess960) is left to the legality test after the move, as every other move's is.
void addCastling(int p, int& count) {
    const SideState* us = sideToMove;
    const SideState* them = opponent;
    const Square home = us->kingHome;
    if (us->kingSquare != home || moveCount[home] != 0 || isAttacked(them, home)) return;
    if (castlingWingOpen(us, them, true)) {
        addMove(p, count, home, shortCastleKingTo(us), KING, NO_PIECE, NO_PIECE, MOVE_CASTLE_SHORT);
    }
    if (castlingWingOpen(us, them, false)) {
        addMove(p, count, home, longCastleKingTo(us), KING, NO_PIECE, NO_PIECE, MOVE_CASTLE_LONG);
    }
}

}  // namespace

void generateCaptures(int p) {
    assert(validPly(p));
    const SideState* us = sideToMove;
    const Bitboard enemies = opponent->pieces;
    const Bitboard pawns = us->pieceSet[PAWN];
    const int step = us->pawnStep;
    int count = 0;

    // promotions by advance
    for (Bitboard set = forward(pawns) & ~occupied & lastRank(); set;) {
        const Square to = popFirst(set);
        addPromotions(p, count, to - step, to, NO_PIECE);
    }
    // pawn captures, towards file a then towards file h
    addPawnCaptures(p, count, capturesTowardsFileA(pawns) & enemies, step - 1);
    addPawnCaptures(p, count, capturesTowardsFileH(pawns) & enemies, step + 1);
    // knight, bishop, rook, queen captures
    forEachPiece(us, [&](int kind, Square from, Bitboard attacks) {
        for (Bitboard set = attacks & enemies; set;) {
            const Square to = popFirst(set);
            addPieceCapture(p, count, kind, from, to, kindOn(to));
        }
    });
    // king captures
    if (onBoard(us->kingSquare)) {
        for (Bitboard set = kingAttackTable[us->kingSquare] & enemies; set;) {
            const Square to = popFirst(set);
            addPieceCapture(p, count, KING, us->kingSquare, to, kindOn(to));
        }
    }
    count = addEnPassantCaptures(p, count);
    plyMoveCount[p] = count;
}

void generateQuietMoves(int p) {
    assert(validPly(p));
    const SideState* us = sideToMove;
    const Bitboard empty = ~occupied;
    const Bitboard pawns = us->pieceSet[PAWN];
    const int step = us->pawnStep;
    int count = plyMoveCount[p];

    // single advances short of the last rank, then double advances
    for (Bitboard set = forward(pawns) & empty & ~lastRank(); set;) {
        const Square to = popFirst(set);
        addPawnAdvance(p, count, to - step, to, MOVE_NORMAL);
    }
    for (Bitboard set = forward(forward(pawns & startRank()) & empty) & empty; set;) {
        const Square to = popFirst(set);
        addPawnAdvance(p, count, to - 2 * step, to, MOVE_DOUBLE_STEP);
    }
    addCastling(p, count);
    // knight, bishop, rook, queen moves
    forEachPiece(us, [&](int kind, Square from, Bitboard attacks) {
        for (Bitboard set = attacks & empty; set;) addPieceMove(p, count, kind, from, popFirst(set));
    });
    // king moves
    if (onBoard(us->kingSquare)) {
        for (Bitboard set = kingAttackTable[us->kingSquare] & empty; set;) {
            addPieceMove(p, count, KING, us->kingSquare, popFirst(set));
        }
    }
    plyMoveCount[p] = count;
}

void generateSpecialMoves(int p) {
    assert(validPly(p));
    int count = 0;
    addCastling(p, count);
    count = addEnPassantCaptures(p, count);
    plyMoveCount[p] = count;
}

void generateEvasions(int p) {
    assert(validPly(p));
    const SideState* us = sideToMove;
    const SideState* them = opponent;
    const Square king = us->kingSquare;
    int count = 0;
    // Without a king there is no check to answer: the list stays empty.
    if (!onBoard(king)) {
        plyMoveCount[p] = 0;
        return;
    }

    const Bitboard diagonalSliders = them->pieceSet[BISHOP] | them->pieceSet[QUEEN];
    const Bitboard straightSliders = them->pieceSet[ROOK] | them->pieceSet[QUEEN];
    const Bitboard sliders = (bishopAttacksFrom(king) & diagonalSliders) | (rookAttacksFrom(king) & straightSliders);
    const Bitboard checkers = sliders | (knightAttackTable[king] & them->pieceSet[KNIGHT]) |
                              (us->pawnAttackTable[king] & them->pieceSet[PAWN]);
    Bitboard blocks = 0;
    for (Bitboard set = sliders; set;) blocks |= betweenSquares[king][popFirst(set)];

    // king steps
    for (Bitboard set = kingAttackTable[king] & ~us->pieces & ~blocks & ~them->allAttacks; set;) {
        const Square to = popFirst(set);
        addMove(p, count, king, to, KING, kindOn(to), NO_PIECE, MOVE_NORMAL);
    }
    // pawn blocks and captures of a checker
    const Bitboard pawns = us->pieceSet[PAWN];
    const Bitboard empty = ~occupied;
    const int step = us->pawnStep;
    for (Bitboard set = forward(pawns) & empty & lastRank() & blocks; set;) {
        const Square to = popFirst(set);
        addPromotions(p, count, to - step, to, NO_PIECE);
    }
    for (Bitboard set = forward(pawns) & empty & ~lastRank() & blocks; set;) {
        const Square to = popFirst(set);
        addPawnAdvance(p, count, to - step, to, MOVE_NORMAL);
    }
    for (Bitboard set = forward(forward(pawns & startRank()) & empty) & empty & blocks; set;) {
        const Square to = popFirst(set);
        addPawnAdvance(p, count, to - 2 * step, to, MOVE_DOUBLE_STEP);
    }
    addPawnCaptures(p, count, capturesTowardsFileA(pawns) & checkers, step - 1);
    addPawnCaptures(p, count, capturesTowardsFileH(pawns) & checkers, step + 1);
    // piece blocks and captures of a checker
    forEachPiece(us, [&](int kind, Square from, Bitboard attacks) {
        for (Bitboard set = attacks & (blocks | checkers); set;) {
            const Square to = popFirst(set);
            addMove(p, count, from, to, kind, kindOn(to), NO_PIECE, MOVE_NORMAL);
        }
    });
    // En passant is offered whether or not it answers the check; the search sorts it out.
    count = addEnPassantCaptures(p, count);
    plyMoveCount[p] = count;
}

void generateMoves(int p) {
    computeAttackSets();
    const Square king = sideToMove->kingSquare;
    if (onBoard(king) && attackedBy(opponent->allAttacks, king)) {
        generateEvasions(p);
    } else {
        generateCaptures(p);
        generateQuietMoves(p);
    }
}

}  // namespace movegen
