// The single instances of the position, the side records and the game record.
#include "board/position.h"

#include <initializer_list>

#include "board/attackTables.h"

namespace board {

// Each thread owns a full copy of the position and record, so work on one thread's board leaves
// the others' untouched. The side pointers start null in each thread and clearPosition does not
// set them, so they must be pointed at the two records before makeMove or swapSides runs.
thread_local constinit SideState whiteSide;
thread_local constinit SideState blackSide;
thread_local constinit SideState* sideToMove = nullptr;
thread_local constinit SideState* opponent = nullptr;

thread_local constinit std::uint32_t board[64];
thread_local constinit Bitboard occupied;
thread_local constinit int rankLine[8];
thread_local constinit int fileLine[8];
thread_local constinit int diagLine[15];
thread_local constinit int antiDiagLine[15];
thread_local constinit std::uint64_t hashKey;
// One flag for all threads, unlike the thread_local state around it.
bool chess960 = false;

// Slot ply of epSquare and halfMoveClock describes the current position, while moveHistory[ply -
// 1] is the move that led to it. Starting at 1 keeps that index valid before any move.
thread_local constinit int ply = 1;
thread_local constinit Move moveHistory[GAME_RECORD_SIZE];
thread_local constinit int epSquare[GAME_RECORD_SIZE];
// makeMove writes a slot only for a capture, so after a quiet move it holds a stale count;
// unmakeMove reads it for captures alone.
thread_local constinit int capturedMoveCount[GAME_RECORD_SIZE];
thread_local constinit int halfMoveClock[GAME_RECORD_SIZE];
thread_local constinit int firstMoveNumber = 1;
thread_local constinit int moveCount[64];

namespace {

// Resets what putPiece accumulates, so it must run before pieces are placed. Colour, tables, keys
// and castling goals survive.
void clearSide(SideState& side) {
    side.pieceUnits = 0;
    side.material = 0;
    side.pstSum = 0;
    side.developmentPenalty = 0;
    side.hasCastled = 0;
    side.development = 0;
    for (Bitboard& set : side.pieceSet) set = 0;
    side.pieces = 0;
    side.kingSquare = NO_SQUARE;
    for (int f = 0; f < 8; ++f) {
        side.pawnsOnFile[f] = 0;
        side.pawnRows[f] = 0;
        side.neighbourPawns[f] = 0;
    }
    side.doubledFiles = 0;
    // Without pawns every file is isolated and pawnless and nothing stops a passed pawn, hence
    // full sets; dropPawn takes squares away from them.
    side.isolatedFiles = FULL_BOARD;
    side.passedSquares = FULL_BOARD;
    side.pawnlessFiles = FULL_BOARD;
}

// Initial squares per kind, by colour: a piece elsewhere counts as moved.
bool standsAtHome(std::uint32_t colour, int kind, Square s) {
    // Row 0 is Black's back rank, so White's pawns start on row 6 and its b1 knight on 57.
    const bool white = colour == COLOUR_WHITE;
    switch (kind) {
        case PAWN: return rowOf(s) == (white ? 6 : 1);
        case KNIGHT: return white ? (s == 57 || s == 62) : (s == 1 || s == 6);
        case BISHOP: return white ? (s == 58 || s == 61) : (s == 2 || s == 5);
        case ROOK: return white ? (s == 56 || s == 63) : (s == 0 || s == 7);
        case QUEEN: return s == (white ? 59 : 3);
        case KING: return true;  // judged by kingSquare alone, below
        default: return true;
    }
}

}  // namespace

void swapSides() {
    SideState* t = sideToMove;
    sideToMove = opponent;
    opponent = t;
}

void setCastlingSquares(SideState* side, Square king, Square shortRook, Square longRook) {
    side->kingHome = king;
    side->shortRookFrom = shortRook;
    side->longRookFrom = longRook;
    // The squares from a to b, both included, along the first rank.
    auto span = [](Square a, Square b) {
        Bitboard set = 0;
        for (Square s = a < b ? a : b; s <= (a < b ? b : a); ++s) set |= squareMask[s];
        return set;
    };
    // King and castling rook never block each other, though in Chess960 one may stand in the
    // other's path. The other wing's rook still blocks.
    const Bitboard movers[2] = {squareMask[king] | squareMask[shortRook], squareMask[king] | squareMask[longRook]};
    const Square kingTo[2] = {shortCastleKingTo(side), longCastleKingTo(side)};
    const Square rook[2] = {shortRook, longRook};
    const Square rookTo[2] = {side->shortRookTo, side->longRookTo};
    Bitboard empty[2], crossed[2];
    for (int wing = 0; wing < 2; ++wing) {
        // White's standard long wing: king 60 to 58 and rook 56 to 59 span 56..60; without the
        // movers, 57, 58 and 59 must be empty. The king crosses only 59 and 58, so 57 matters for
        // emptiness alone.
        empty[wing] = (span(king, kingTo[wing]) | span(rook[wing], rookTo[wing])) & ~movers[wing];
        crossed[wing] = span(king, kingTo[wing]) & ~squareMask[king];
    }
    side->shortCastleEmpty = empty[0];
    side->longCastleEmpty = empty[1];
    side->shortCastleCrossed = crossed[0];
    side->longCastleCrossed = crossed[1];
}

void setStandardCastlingSquares(SideState* side) {
    const Square rank = side->colourBit == COLOUR_WHITE ? 56 : 0;
    setCastlingSquares(side, rank + 4, rank + 7, rank);
}

Square castlingRookOfLetter(const std::uint32_t (&cells)[64], std::uint32_t colour, Square kingSquare, char letter) {
    const Square rank = colour == COLOUR_WHITE ? 56 : 0;
    // Also guarantees that the walk below ends, since it stops only on reaching the king's square.
    if (kingSquare < rank || kingSquare > rank + 7) return NO_SQUARE;
    const std::uint32_t rook = ROOK | colour;
    // Case is dropped because the colour parameter already names the side.
    const char upper = letter >= 'a' && letter <= 'z' ? static_cast<char>(letter - 'a' + 'A') : letter;
    if (upper == 'K' || upper == 'Q') {
        // Walk in from the corner: the first rook met before the king is the outermost.
        const int step = upper == 'K' ? -1 : 1;
        for (Square s = upper == 'K' ? rank + 7 : rank; s != kingSquare; s += step) {
            if (cells[s] == rook) return s;
        }
        return NO_SQUARE;
    }
    if (upper < 'A' || upper > 'H') return NO_SQUARE;
    // For White, F gives 56 + 5 = 61. The rook may stand on either side of the king; the wing is
    // not judged here.
    const Square s = rank + (upper - 'A');
    return cells[s] == rook ? s : NO_SQUARE;
}

void grantCastling(SideState* side, Square shortRook, Square longRook) {
    const Square king = side->kingSquare;
    if (king == NO_SQUARE) return;
    if (shortRook == NO_SQUARE && longRook == NO_SQUARE) {
        // The king's count alone denies both wings in hasCastlingRight, so the rooks' counts can
        // stay as they are.
        moveCount[king] = 1;
        side->hasCastled = 1;
        return;
    }
    const Square rank = side->colourBit == COLOUR_WHITE ? 56 : 0;
    setCastlingSquares(side, king, shortRook != NO_SQUARE ? shortRook : rank + 7,
                       longRook != NO_SQUARE ? longRook : rank);
    // recomputeMovedFlags may have marked this king as moved, having compared it with the earlier
    // kingHome.
    moveCount[king] = 0;
    side->hasCastled = 0;
    const std::uint32_t rook = ROOK | side->colourBit;
    for (const Square s : {side->shortRookFrom, side->longRookFrom}) {
        // With White's king on 61 and only a short rook on 62 granted, the long wing falls back to
        // 56; a rook there gets count 1, which denies that wing.
        const bool granted = s == shortRook || s == longRook;
        if (board[s] == rook) moveCount[s] = granted ? 0 : 1;
    }
}

void clearPosition() {
    clearSide(whiteSide);
    clearSide(blackSide);
    setStandardCastlingSquares(&whiteSide);
    setStandardCastlingSquares(&blackSide);
    for (int s = 0; s < 64; ++s) {
        board[s] = 0;
        moveCount[s] = 0;
    }
    occupied = 0;
    for (int i = 0; i < 8; ++i) rankLine[i] = fileLine[i] = 0;
    for (int i = 0; i < 15; ++i) diagLine[i] = antiDiagLine[i] = 0;
    hashKey = 0;
    ply = 1;
    // Slots 0 and 1 are enough: makeMove fills each later slot before play reaches it.
    moveHistory[0] = moveHistory[1] = NO_MOVE;
    epSquare[0] = epSquare[1] = NO_SQUARE;
    halfMoveClock[0] = halfMoveClock[1] = 0;
    firstMoveNumber = 1;
}

void setGameCounters(int halfMoves, int moveNumber) {
    auto held = [](int value, int low) {
        return value < low ? low : (value > GAME_COUNTER_LIMIT ? GAME_COUNTER_LIMIT : value);
    };
    // Writes the slot of the current ply, so call this after clearPosition, which resets both
    // counters. A clock of -5 becomes 0 and a move number of 0 becomes 1.
    halfMoveClock[ply] = held(halfMoves, 0);
    firstMoveNumber = held(moveNumber, 1);
}

void recomputeMovedFlags() {
    for (int& count : moveCount) count = 0;
    for (Square s = 0; s < 64; ++s) {
        if (board[s] == 0) continue;
        // A piece marked 1 here reaches 2 on its next move, which makeMove already charges as a
        // development cost.
        if (!standsAtHome(board[s] & COLOUR_BLACK, kindOn(s), s)) moveCount[s] = 1;
    }
    // The king is the one kingSquare names; a second king of the same colour (possible
    // only in a set-up position) counts as unmoved.
    for (const SideState* side : {&whiteSide, &blackSide}) {
        // Reads kingHome, so the castling squares must be set before this runs.
        if (side->kingSquare != NO_SQUARE && side->kingSquare != side->kingHome) moveCount[side->kingSquare] = 1;
    }
}

}  // namespace board
