// Root-time preparation: the working piece-square tables, king tables and castling
// plans, king zones and passed-pawn bonuses are made once per think cycle from the
// game position, and the incremental sums are rebuilt to agree with them.
#include "eval/prepare.h"

#include "board/attackTables.h"
#include "board/bitboard.h"
#include "board/placement.h"
#include "board/position.h"
#include "eval/evalTables.h"
#include "movegen/attacks.h"

namespace eval {

thread_local constinit int gamePhase = 0;

}  // namespace eval

namespace {

using board::Bitboard;
using board::SideState;
using board::Square;

// White's squares; Black's counterparts are their vertical mirrors (square ^ 56).
constexpr Square A1 = 56, B1 = 57, C1 = 58, G1 = 62, H1 = 63;
constexpr Square A2 = 48, B2 = 49, G2 = 54, H2 = 55;
constexpr Square A3 = 40, B3 = 41, G3 = 46, H3 = 47;
constexpr Square D4 = 35, D5 = 27;
constexpr Square CENTRE_SQUARES[4] = {35, 36, 27, 28};  // d4, e4, d5, e5
constexpr int FILE_A = 0, FILE_B = 1, FILE_C = 2, FILE_D = 3, FILE_E = 4, FILE_G = 6, FILE_H = 7;

// Above this phase the endgame treatment applies (material of 32 pawns or less).
constexpr int LAST_MIDDLEGAME_PHASE = 6;
// Material of the two kings, left out of the phase count.
constexpr int BOTH_KINGS = 2 * 6144;
constexpr int OPENING_MATERIAL_LIMIT = 64;  // pawns of material above which unmoved pieces decide
constexpr int FEW_UNMOVED_PIECES = 12;

constexpr Bitboard WHITE_HALF = 0x00000000FFFFFFFFULL;  // ranks 1-4
constexpr Bitboard BLACK_HALF = 0xFFFFFFFF00000000ULL;  // ranks 5-8

Square ownSquare(const SideState* side, Square whiteSquare) {
    return side->colourBit == board::COLOUR_WHITE ? whiteSquare : whiteSquare ^ 56;
}

bool holdsOwn(const SideState* side, Square s, int kind) {
    return (board::board[s] ^ side->colourBit) == static_cast<std::uint32_t>(kind);
}

// The squares a wing's plan writes, from White's side.
struct WingPlan {
    Square innerSecond, outerSecond, innerThird, outerThird;
    int innerFile, outerFile;
    Square kingSquares[4];    // king table set to 0
    Square shieldSquares[4];  // pawn table set to PAWN_SHIELD
};

constexpr WingPlan WING_PLANS[2] = {
    {G2, H2, G3, H3, FILE_G, FILE_H, {G1, H1, G2, H2}, {G2, H2, G3, H3}},
    {B2, A2, B3, A3, FILE_B, FILE_A, {A1, B1, A2, B2}, {A2, B2, A3, B3}},
};

void applyWingPlan(SideState* side, int wing) {
    const WingPlan& plan = WING_PLANS[wing];
    int* kingTable = side->pieceSquareTable[board::KING];
    board::Square shield[4];
    for (int i = 0; i < 4; ++i) {
        kingTable[ownSquare(side, plan.kingSquares[i])] = 0;
        shield[i] = ownSquare(side, plan.shieldSquares[i]);
    }
    eval::setPawnShield(side, shield);
}

// Where the king is sent and which castling the lost-castling term watches.
void planCastling(SideState* side) {
    const int kingSideScore = eval::wingScore(side, eval::KING_SIDE);
    const int queenSideScore = eval::wingScore(side, eval::QUEEN_SIDE);
    const bool shortRight = movegen::canCastleShort(side) != 0;
    const bool longRight = movegen::canCastleLong(side) != 0;
    int* kingTable = side->pieceSquareTable[board::KING];

    if (!shortRight && !longRight) {
        // The split is not symmetric: White's e-file king goes short, Black's long.
        // A side without a king is sent to the king side.
        const int lastQueenSideFile = side->colourBit == board::COLOUR_WHITE ? FILE_D : FILE_E;
        if (side->kingSquare >= 0 && board::fileOf(side->kingSquare) <= lastQueenSideFile) {
            eval::setKingTable(side, ownSquare(side, B1));
            applyWingPlan(side, eval::QUEEN_SIDE);
        } else {
            eval::setKingTable(side, ownSquare(side, G1));
            applyWingPlan(side, eval::KING_SIDE);
        }
    } else if (shortRight && !longRight) {
        eval::setKingTable(side, ownSquare(side, G1));
        applyWingPlan(side, eval::KING_SIDE);
    } else if (!shortRight && longRight) {
        eval::setKingTable(side, ownSquare(side, B1));
        applyWingPlan(side, eval::QUEEN_SIDE);
        kingTable[ownSquare(side, C1)] = 0;
        side->planRookSquare = side->longRookFrom;
    } else {
        eval::setKingTable(side, ownSquare(side, G1));
        applyWingPlan(side, eval::KING_SIDE);
        applyWingPlan(side, eval::QUEEN_SIDE);
        kingTable[ownSquare(side, C1)] = 0;
        if (queenSideScore > kingSideScore) side->planRookSquare = side->longRookFrom;
    }
}

// Still possible in principle: king and planned rook (of either colour) unmoved.
int castlingStillPossible(const SideState* side) {
    if (side->kingSquare < 0 || board::moveCount[side->kingSquare] != 0) return 0;
    const Square rook = side->planRookSquare;
    return board::kindOn(rook) == board::ROOK && board::moveCount[rook] == 0 ? 1 : 0;
}

// Four files around the king on the king's own half; empty without a king.
Bitboard kingZoneOf(const SideState* side) {
    if (side->kingSquare < 0) return 0;
    const int file = board::fileOf(side->kingSquare);
    int first = FILE_C;  // d or e: c-f
    if (file < FILE_D) first = FILE_A;
    if (file > FILE_E) first = FILE_E;
    Bitboard files = 0;
    for (int f = first; f < first + 4; ++f) files |= board::fileMask[f];
    return files & (side->colourBit == board::COLOUR_WHITE ? WHITE_HALF : BLACK_HALF);
}

void setPassedBonus() {
    for (int row = 0; row < 8; ++row) {
        board::whiteSide.passedBonus[row] = eval::PAWN_PASSED[7 - row];
        board::blackSide.passedBonus[row] = eval::PAWN_PASSED[row];
    }
}

void copyBaseTables() {
    const int* const bases[7] = {nullptr,
                                 eval::PAWN_SQUARES,
                                 eval::KNIGHT_SQUARES,
                                 eval::BISHOP_SQUARES,
                                 eval::ROOK_SQUARES,
                                 eval::QUEEN_SQUARES,
                                 nullptr};
    for (int kind = board::PAWN; kind <= board::QUEEN; ++kind) {
        int* white = board::whiteSide.pieceSquareTable[kind];
        int* black = board::blackSide.pieceSquareTable[kind];
        for (Square s = 0; s < 64; ++s) {
            white[s] = bases[kind][s];
            black[s] = bases[kind][s ^ 56];  // same file, mirrored rank
        }
    }
}

// Lifts every piece of the side off the board, remembering where it stood.
int liftPieces(SideState* side, Square* squares, int* kinds) {
    int count = 0;
    Bitboard pieces = side->pieces;
    while (pieces != 0) {
        const Square s = board::firstSquare(pieces);
        pieces &= board::squareClear[s];
        squares[count] = s;
        kinds[count] = board::removePiece(side, s);
        ++count;
    }
    return count;
}

void putBack(SideState* side, const Square* squares, const int* kinds, int count) {
    for (int i = 0; i < count; ++i) board::putPiece(side, squares[i], kinds[i]);
}

}  // namespace

void eval::computeGamePhase() {
    const int pawns = (board::whiteSide.material + board::blackSide.material - BOTH_KINGS) / 256;
    if (pawns <= OPENING_MATERIAL_LIMIT) {
        gamePhase = (576 - 4 * pawns) / 64;
        return;
    }
    // With most material still on, the phase follows how many pieces have moved.
    int unmoved = 0;
    Bitboard pieces = board::occupied;
    while (pieces != 0) {
        const Square s = board::firstSquare(pieces);
        pieces &= board::squareClear[s];
        if (board::moveCount[s] == 0) ++unmoved;
    }
    gamePhase = unmoved < FEW_UNMOVED_PIECES ? 4 : (96 - 3 * unmoved) / 20;
}

void eval::setKingTable(SideState* side, Square target) {
    int* table = side->pieceSquareTable[board::KING];
    const int targetRow = board::rowOf(target);
    const int targetFile = board::fileOf(target);
    for (Square c = 0; c < 64; ++c) {
        const int d = KING_DISTANCE[board::rowOf(c) - targetRow + 7][board::fileOf(c) - targetFile + 7];
        table[c] = -KINGSPEED * d * d;
    }
}

void eval::setPawnShield(SideState* side, const Square (&squares)[4]) {
    for (const Square s : squares) side->pieceSquareTable[board::PAWN][s] = PAWN_SHIELD;
}

int eval::wingScore(const SideState* side, int wing) {
    const WingPlan& plan = WING_PLANS[wing];
    const SideState* other = board::otherSide(side);
    int score = 0;
    const Square innerSecond = ownSquare(side, plan.innerSecond);
    if (!holdsOwn(side, innerSecond, board::PAWN) && !holdsOwn(side, innerSecond, board::BISHOP)) score -= 1000;
    if (!holdsOwn(side, ownSquare(side, plan.outerSecond), board::PAWN)) score -= 100;
    if (!holdsOwn(side, ownSquare(side, plan.innerThird), board::PAWN)) score -= 10;
    if (!holdsOwn(side, ownSquare(side, plan.outerThird), board::PAWN)) score -= 1;
    if (side->pawnsOnFile[plan.innerFile] == 0) score -= 10000;
    if (side->pawnsOnFile[plan.outerFile] == 0) score -= 8000;
    if (other->pawnsOnFile[plan.innerFile] == 0) score -= 4000;
    if (other->pawnsOnFile[plan.outerFile] == 0) score -= 2000;
    return score;
}

void eval::setKingZones() {
    board::whiteSide.kingZone = 0;
    board::blackSide.kingZone = 0;
    // Without queens a king hunt is not worth paying for.
    if ((board::whiteSide.pieceSet[board::QUEEN] | board::blackSide.pieceSet[board::QUEEN]) == 0) return;
    board::whiteSide.kingZone = kingZoneOf(&board::whiteSide);
    board::blackSide.kingZone = kingZoneOf(&board::blackSide);
}

void eval::refreshPieceSums() {
    Square whiteSquares[64], blackSquares[64];
    int whiteKinds[64], blackKinds[64];
    const int whiteCount = liftPieces(&board::whiteSide, whiteSquares, whiteKinds);
    const int blackCount = liftPieces(&board::blackSide, blackSquares, blackKinds);
    board::whiteSide.pstSum = 0;
    board::blackSide.pstSum = 0;
    putBack(&board::whiteSide, whiteSquares, whiteKinds, whiteCount);
    putBack(&board::blackSide, blackSquares, blackKinds, blackCount);
}

void eval::prepareEvaluation() {
    computeGamePhase();
    copyBaseTables();
    const bool endgame = gamePhase > LAST_MIDDLEGAME_PHASE;
    if (endgame) {
        for (const Square s : CENTRE_SQUARES) {
            board::whiteSide.pieceSquareTable[board::PAWN][s] = CENTRE_PAWN_LATE;
            board::blackSide.pieceSquareTable[board::PAWN][s] = CENTRE_PAWN_LATE;
        }
    }
    board::whiteSide.planRookSquare = board::whiteSide.shortRookFrom;
    board::blackSide.planRookSquare = board::blackSide.shortRookFrom;

    // king tables and castling plans
    if (endgame) {
        setKingTable(&board::whiteSide, D5);
        setKingTable(&board::blackSide, D4);
    } else {
        planCastling(&board::whiteSide);
        planCastling(&board::blackSide);
    }
    board::whiteSide.castlingPlan = castlingStillPossible(&board::whiteSide);
    board::blackSide.castlingPlan = castlingStillPossible(&board::blackSide);

    // Once the engine's own side is developed, early piece moves are no longer punished.
    const SideState* engineSide = board::whiteSide.playerType == board::PLAYER_ENGINE ? &board::whiteSide
                                                                                      : &board::blackSide;
    if (engineSide->development == 0) {
        board::whiteSide.developmentPenalty = 0;
        board::blackSide.developmentPenalty = 0;
    }

    setKingZones();
    // Filled even without queens: only the zone set-up stops early then.
    setPassedBonus();
    refreshPieceSums();
}
