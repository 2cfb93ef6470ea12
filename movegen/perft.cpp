// Perft: leaf counts of the legal move tree built with the engine's own generator,
// legality test and make/unmake, and the per-move breakdown of the "perft" command.
// The moves of the last ply are counted, not made.
#include "movegen/perft.h"

#include "board/attackTables.h"
#include "board/makeMove.h"
#include "board/squareText.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/moveList.h"

namespace movegen {

using namespace board;

namespace {

// One list per level of the tree; the game record above the current ply must also
// have room for every level.
bool depthFits(int depth) { return depth < MAX_PLY && ply + depth + 1 < GAME_RECORD_SIZE; }

// A tree is only counted from a position with both kings where the side that just
// moved is not left in check: otherwise a king could be captured and the generator
// would face a side without one.
bool countable() {
    return sideToMove->kingSquare != NO_SQUARE && opponent->kingSquare != NO_SQUARE &&
           !isAttacked(sideToMove, opponent->kingSquare);
}

// Pieces of the side to move that stand alone between their king and an enemy
// slider on the same line: moving one off that line would expose the king.
Bitboard pinnedPieces(Square king) {
    const SideState* them = opponent;
    const Bitboard diagonal = raySouthEast[king] | raySouthWest[king] | rayNorthEast[king] | rayNorthWest[king];
    const Bitboard straight = rayEast[king] | rayWest[king] | raySouth[king] | rayNorth[king];
    Bitboard sliders = (diagonal & (them->pieceSet[BISHOP] | them->pieceSet[QUEEN])) |
                       (straight & (them->pieceSet[ROOK] | them->pieceSet[QUEEN]));
    Bitboard pinned = 0;
    for (; sliders != 0; sliders &= sliders - 1) {
        const Bitboard between = betweenSquares[king][firstSquare(sliders)] & occupied;
        if (between != 0 && (between & (between - 1)) == 0) pinned |= between & sideToMove->pieces;
    }
    return pinned;
}

// The squares from the king outwards along the line through s (a square on one of
// its lines).
Bitboard rayThrough(Square king, Square s) {
    switch (lineStep[king][s]) {
        case 1: return rayEast[king];
        case -1: return rayWest[king];
        case 8: return raySouth[king];
        case -8: return rayNorth[king];
        case 9: return raySouthEast[king];
        case 7: return raySouthWest[king];
        case -7: return rayNorthEast[king];
        default: return rayNorthWest[king];
    }
}

// Pawn moves of the side to move, from the pawns in `pawns` onto squares of
// `allowed`, as the generator writes them: advances, double steps and captures,
// four moves for each promotion. En passant is not among them.
std::uint64_t countPawnMoves(Bitboard pawns, Bitboard allowed) {
    const bool white = sideToMove->colourBit == COLOUR_WHITE;
    const Bitboard empty = ~occupied;
    const Bitboard enemies = opponent->pieces & allowed;
    const Bitboard lastRank = white ? 0xFF00000000000000ULL : 0x00000000000000FFULL;
    const Bitboard startRank = white ? 0x000000000000FF00ULL : 0x00FF000000000000ULL;
    auto forward = [white](Bitboard b) { return white ? b << 8 : b >> 8; };
    const Bitboard single = forward(pawns) & empty;
    const Bitboard doubles = forward(forward(pawns & startRank) & empty) & empty & allowed;
    const Bitboard towardsA = (white ? (pawns & NOT_FILE_A) << 9 : (pawns & NOT_FILE_A) >> 7) & enemies;
    const Bitboard towardsH = (white ? (pawns & NOT_FILE_H) << 7 : (pawns & NOT_FILE_H) >> 9) & enemies;
    auto withPromotions = [lastRank](Bitboard targets) {
        return static_cast<std::uint64_t>(countSquares(targets & ~lastRank) + 4 * countSquares(targets & lastRank));
    };
    return withPromotions(single & allowed) + static_cast<std::uint64_t>(countSquares(doubles)) +
           withPromotions(towardsA) + withPromotions(towardsH);
}

// The targets of a knight, bishop, rook or queen on s.
Bitboard pieceTargets(int kind, Square s) {
    switch (kind) {
        case KNIGHT: return knightAttackTable[s];
        case BISHOP: return bishopAttacksFrom(s);
        case ROOK: return rookAttacksFrom(s);
        default: return bishopAttacksFrom(s) | rookAttacksFrom(s);
    }
}

// The legal moves of the side to move, counted without writing or making the moves
// where the position answers the question: out of check, a king step is legal when no
// enemy piece attacks its target (the attack sets hold exactly that, since no
// slider's ray meets the king), and any other move when its piece is not pinned or
// stays on the line of its pin. Evasions, castling and en passant, whose legality
// hangs on more than that, are generated into the list of `level`, made and taken back.
std::uint64_t countLegalMoves(int level) {
    computeAttackSets();
    const SideState* us = sideToMove;
    const Square king = us->kingSquare;
    const bool inCheck = (opponent->allAttacks & squareMask[king]) != 0;
    if (inCheck) {
        generateEvasions(level);
    } else {
        generateSpecialMoves(level);
    }
    std::uint64_t legal = 0;
    for (int i = 0; i < plyMoveCount[level]; ++i) {
        const Move move = plyMoves[level][i];
        playMove(move);
        if (!isAttacked(sideToMove, opponent->kingSquare)) ++legal;
        takeBackMove(move);
    }
    if (inCheck) return legal;

    const Bitboard pinned = pinnedPieces(king);
    const Bitboard targets = ~us->pieces;
    legal += countPawnMoves(us->pieceSet[PAWN] & ~pinned, FULL_BOARD);
    for (Bitboard set = us->pieceSet[PAWN] & pinned; set != 0; set &= set - 1) {
        const Square from = firstSquare(set);
        legal += countPawnMoves(squareMask[from], rayThrough(king, from));
    }
    for (int kind = KNIGHT; kind <= QUEEN; ++kind) {
        for (Bitboard set = us->pieceSet[kind]; set != 0; set &= set - 1) {
            const Square from = firstSquare(set);
            Bitboard reach = pieceTargets(kind, from) & targets;
            if (pinned & squareMask[from]) reach &= rayThrough(king, from);
            legal += static_cast<std::uint64_t>(countSquares(reach));
        }
    }
    legal += static_cast<std::uint64_t>(countSquares(kingAttackTable[king] & targets & ~opponent->allAttacks));
    return legal;
}

// Leaves `depth` plies below the current position, with list level `level`. The
// last ply is counted off the move list, its moves are never made.
std::uint64_t countLeaves(int depth, int level) {
    if (depth == 1) return countLegalMoves(level);
    generateMoves(level);
    const int count = plyMoveCount[level];
    std::uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        const Move move = plyMoves[level][i];
        playMove(move);
        if (!isAttacked(sideToMove, opponent->kingSquare)) leaves += countLeaves(depth - 1, level + 1);
        takeBackMove(move);
    }
    return leaves;
}

}  // namespace

std::uint64_t perft(int depth) {
    if (depth < 1) return 1;
    if (!depthFits(depth) || !countable()) return 0;
    return countLeaves(depth, 0);
}

std::uint64_t perftDivide(int depth, PerftMoveCount report, void* context) {
    if (depth < 1) return 1;
    std::uint64_t total = 0;
    if (depthFits(depth) && countable()) {
        generateMoves(0);
        const int count = plyMoveCount[0];
        for (int i = 0; i < count; ++i) {
            const Move move = plyMoves[0][i];
            playMove(move);
            const bool legal = !isAttacked(sideToMove, opponent->kingSquare);
            const std::uint64_t leaves = legal && depth > 1 ? countLeaves(depth - 1, 1) : 1;
            takeBackMove(move);
            if (!legal) continue;
            char text[board::COORDINATE_TEXT_SIZE];
            board::writeCoordinates(move, text);
            report(context, text, leaves);
            total += leaves;
        }
    }
    return total;
}

}  // namespace movegen
