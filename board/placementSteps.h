// The placement steps themselves, for placement.cpp and for make and unmake, which
// take them on every node of a search: inline there, without the calls' cost. Each
// does what its public form in placement.h says, and keeps every placement-derived
// field of the position in step.
#pragma once

#include "board/attackTables.h"
#include "board/placement.h"
#include "board/position.h"

namespace board::placementSteps {


// The bit a pawn on each row contributes to pawnRows; rows 0 and 7 contribute nothing.
constexpr int rowBit[8] = {0, 1, 2, 4, 8, 16, 32, 0};

// Per PieceKind: the units a piece counts towards pieceUnits. The steps below look up
// and mask rather than switch on the kind or the file: which piece is lifted or put
// down next follows no pattern a predictor could learn.
constexpr int PIECE_UNITS[7] = {0, 0, 3, 3, 5, 9, 0};

// The lines through s and its bits in them, from SQUARE_LINES.
inline void toggleLines(Square s) {
    const SquareLines& lines = SQUARE_LINES[static_cast<unsigned>(s)];
    const int rankBit = lines.rankBit, fileBit = lines.fileBit;
    rankLine[lines.row] ^= rankBit;
    fileLine[lines.file] ^= fileBit;
    diagLine[lines.diag] ^= rankBit;
    antiDiagLine[lines.antiDiag] ^= fileBit;
}

// All ones when the condition holds, else zero: a mask to select with, where the
// compiler would otherwise branch.
constexpr int maskIf(bool condition) { return -static_cast<int>(condition); }
constexpr Bitboard setMaskIf(bool condition) { return Bitboard{0} - static_cast<Bitboard>(condition); }

// The development a knight or bishop of side still unmoved on s counts for; 0 for any
// other kind or a piece that has moved. Off the development squares it is 0 without a
// look.
inline int developmentOn(const SideState* side, int kind, Square s) {
    if ((developmentSquares & squareMask[s]) == 0) return 0;
    if (moveCount[s] != 0) return 0;
    if (kind == KNIGHT) return side->knightDevelopment[s];
    return kind == BISHOP ? side->bishopDevelopment[s] : 0;
}

// The squares side's pawns on the files within two of f still stop for the other
// side. A file off the board counts as its nearest board file, which is within two of
// f as well: taking a file's set twice changes nothing.
inline Bitboard stoppedNear(const SideState* side, int f) {
    Bitboard stopped = FULL_BOARD;
    for (int g = f - 2; g <= f + 2; ++g) {
        const int file = g < 0 ? 0 : g > 7 ? 7 : g;
        stopped &= side->rearPawnTables[file][side->pawnRows[file]];
    }
    return stopped;
}

// The neighbour file of a pawn's file f towards file a (towards -1) or h (1) gains
// (delta 1) or loses (delta -1) that pawn: its count and whether it is isolated. At the
// edge there is no neighbour, and file f itself stands in, unchanged.
inline void countNeighbour(SideState* side, int f, int towards, int delta) {
    const bool onBoard = towards < 0 ? f > 0 : f < 7;
    const int file = f + (towards & maskIf(onBoard));
    const int before = side->neighbourPawns[file];
    side->neighbourPawns[file] = before + (delta & maskIf(onBoard));
    const Bitboard mask = fileMask[file] & setMaskIf(onBoard);
    if (delta < 0) {
        side->isolatedFiles |= mask & setMaskIf(before == 1);
    } else {
        side->isolatedFiles &= ~(mask & setMaskIf(before == 0));
    }
}

inline void liftPawn(SideState* side, SideState* other, Square s) {
    const int r = rowOf(s), f = fileOf(s);
    side->pawnRows[f] -= rowBit[r];
    if (side->pawnsOnFile[f]-- == 2) side->doubledFiles &= ~fileMask[f];
    other->passedSquares |= side->pawnStopTable[s];
    countNeighbour(side, f, -1, -1);
    countNeighbour(side, f, 1, -1);
    // The pawns left on the files within two of f may still stop some of the squares
    // just given back.
    other->passedSquares &= stoppedNear(side, f);
    if (side->pawnsOnFile[f] == 0) side->pawnlessFiles |= fileMask[f];
}

inline void dropPawn(SideState* side, SideState* other, Square s) {
    const int r = rowOf(s), f = fileOf(s);
    side->pawnRows[f] += rowBit[r];
    if (side->pawnsOnFile[f]++ == 1) side->doubledFiles |= fileMask[f];
    countNeighbour(side, f, -1, 1);
    countNeighbour(side, f, 1, 1);
    other->passedSquares &= ~side->pawnStopTable[s];
    side->pawnlessFiles &= ~fileMask[f];
}

// A pawn advance along its file to an empty square, as removePiece then putPiece
// leave it: the file's count stays, so its doubled, isolated and pawnless sets do too
// (each already says what the count says); only the rows and the passed squares move.
inline void advancePawn(SideState* side, Square from, Square to) {
    SideState* other = otherSide(side);
    const int f = fileOf(from);
    const Bitboard fromBit = squareMask[from], toBit = squareMask[to];
    board[from] = 0;
    board[to] = static_cast<std::uint32_t>(PAWN) | side->colourBit;
    side->pieceSet[PAWN] = (side->pieceSet[PAWN] & ~fromBit) | toBit;
    side->pieces = (side->pieces & ~fromBit) | toBit;
    occupied = (occupied & ~fromBit) | toBit;
    const int* table = side->pieceSquareTable[PAWN];
    side->pstSum += table[to] - table[from];
    side->pawnRows[f] -= rowBit[rowOf(from)];
    other->passedSquares = ((other->passedSquares | side->pawnStopTable[from]) & stoppedNear(side, f)) &
                           ~side->pawnStopTable[to];
    side->pawnRows[f] += rowBit[rowOf(to)];
    const std::uint64_t* keys = side->squareKeys[PAWN];
    hashKey ^= keys[from] ^ keys[to];
    toggleLines(from);
    toggleLines(to);
}


[[gnu::always_inline]] inline int liftPiece(SideState* side, Square s) {
    SideState* other = otherSide(side);
    const int kind = kindOn(s);
    if (kind < PAWN || kind > KING) return NO_PIECE;  // nothing there: nothing to undo
    board[s] = 0;
    side->pieceSet[kind] &= squareClear[s];
    side->pieces &= squareClear[s];
    occupied &= squareClear[s];
    side->material -= pieceValue[kind];
    side->pstSum -= side->pieceSquareTable[kind][s];
    if (kind == PAWN) {
        liftPawn(side, other, s);
    } else {
        side->pieceUnits -= PIECE_UNITS[kind];
        side->development -= developmentOn(side, kind, s);
        // Edit mode can give a side a second king; the one left standing is the king.
        if (kind == KING) side->kingSquare = side->pieceSet[KING] != 0 ? firstSquare(side->pieceSet[KING]) : NO_SQUARE;
    }
    hashKey ^= side->squareKeys[kind][s];
    toggleLines(s);
    return kind;
}

[[gnu::always_inline]] inline void dropPiece(SideState* side, Square s, int kind) {
    SideState* other = otherSide(side);
    if (kind < PAWN || kind > KING || board[s] != 0) return;  // refused: the square must be empty
    board[s] = static_cast<std::uint32_t>(kind) | side->colourBit;
    side->pieceSet[kind] |= squareMask[s];
    side->pieces |= squareMask[s];
    occupied |= squareMask[s];
    side->material += pieceValue[kind];
    side->pstSum += side->pieceSquareTable[kind][s];
    if (kind == PAWN) {
        dropPawn(side, other, s);
    } else {
        side->pieceUnits += PIECE_UNITS[kind];
        side->development += developmentOn(side, kind, s);
        if (kind == KING) side->kingSquare = s;
    }
    hashKey ^= side->squareKeys[kind][s];
    toggleLines(s);
}

[[gnu::always_inline]] inline int shiftPiece(SideState* side, Square from, Square to) {
    const int kind = kindOn(from);
    if (from == to || board[to] != 0 || kind < PAWN || kind > KING) {
        // Anything unusual takes the two steps.
        const int removed = removePiece(side, from);
        putPiece(side, to, removed);
        return removed;
    }
    if (kind == PAWN) {
        if (fileOf(from) == fileOf(to)) {
            advancePawn(side, from, to);
        } else {
            // A capture's file change moves the pawn-structure sets of both files.
            liftPiece(side, from);
            dropPiece(side, to, PAWN);
        }
        return PAWN;
    }
    const Bitboard fromBit = squareMask[from], toBit = squareMask[to];
    board[from] = 0;
    board[to] = static_cast<std::uint32_t>(kind) | side->colourBit;
    side->pieceSet[kind] = (side->pieceSet[kind] & ~fromBit) | toBit;
    side->pieces = (side->pieces & ~fromBit) | toBit;
    occupied = (occupied & ~fromBit) | toBit;
    const int* table = side->pieceSquareTable[kind];
    side->pstSum += table[to] - table[from];
    if (((fromBit | toBit) & developmentSquares) != 0)
        side->development += developmentOn(side, kind, to) - developmentOn(side, kind, from);
    const int king = maskIf(kind == KING);
    side->kingSquare = (to & king) | (side->kingSquare & ~king);
    const std::uint64_t* keys = side->squareKeys[kind];
    hashKey ^= keys[from] ^ keys[to];
    toggleLines(from);
    toggleLines(to);
    return kind;
}

}  // namespace board::placementSteps
