// Piece placement with incremental upkeep of every derived field. The pawn
// structure sets (doubled, isolated, passed, pawnless files) are kept here so
// that the evaluation finds them ready-made.
#include "board/placement.h"

#include <initializer_list>

#include "board/attackTables.h"

namespace board {

namespace {

// The bit a pawn on each row contributes to pawnRows; rows 0 and 7 contribute nothing.
constexpr int rowBit[8] = {0, 1, 2, 4, 8, 16, 32, 0};

// Flips the bit of s in the four line occupancies. XOR is its own inverse, so removePiece and
// putPiece share this call, and it must run exactly once per change of a square. For s = 60 (row
// 7, file 4) it flips bit 3 of rankLine[7], bit 0 of fileLine[4], bit 3 of diagLine[11] and bit 0
// of antiDiagLine[4].
void toggleLines(Square s) {
    const int r = rowOf(s), f = fileOf(s);
    rankLine[r] ^= 1 << (7 - f);
    fileLine[f] ^= 1 << (7 - r);
    diagLine[r + f] ^= 1 << (7 - f);
    antiDiagLine[f - r + 7] ^= 1 << (7 - r);
}

}  // namespace

int removePiece(SideState* side, Square s) {
    SideState* other = otherSide(side);
    const int r = rowOf(s), f = fileOf(s);
    const int kind = kindOn(s);
    if (kind < PAWN || kind > KING) return NO_PIECE;  // nothing there: nothing to undo
    board[s] = 0;
    side->pieceSet[kind] &= squareClear[s];
    side->pieces &= squareClear[s];
    occupied &= squareClear[s];
    side->material -= pieceValue[kind];
    side->pstSum -= side->pieceSquareTable[kind][s];
    switch (kind) {
        case PAWN: {
            // This must come before the rearPawnTables lookup below, which has to see the file
            // without this pawn. With pawns on rows 4 and 6, pawnRows is 8 + 32 = 40, and taking
            // the one on row 6 leaves 8.
            side->pawnRows[f] -= rowBit[r];
            // The decrement yields the old count, so the file stops being doubled on going from
            // two pawns to one; from three to two it stays doubled.
            if (side->pawnsOnFile[f]-- == 2) side->doubledFiles &= ~fileMask[f];
            // Stop sets of several pawns can overlap, so clearing one pawn's share takes two
            // steps: give back its whole set, then mask out what the remaining pawns still cover.
            other->passedSquares |= side->pawnStopTable[s];
            Bitboard stillStopped = FULL_BOARD;
            for (int g = f - 1; g <= f + 1; g += 2) {
                if (g < 0 || g > 7) continue;
                // neighbourPawns[g] counts own pawns on the files beside g, so losing the last of
                // them makes g isolated, whether or not a pawn stands on g.
                if (side->neighbourPawns[g]-- == 1) side->isolatedFiles |= fileMask[g];
            }
            // The pawns left on the files within two of f may still stop some of the
            // squares just given back.
            for (int g = f - 2; g <= f + 2; ++g) {
                if (g < 0 || g > 7) continue;
                stillStopped &= side->rearPawnTables[g][side->pawnRows[g]];
            }
            other->passedSquares &= stillStopped;
            if (side->pawnsOnFile[f] == 0) side->pawnlessFiles |= fileMask[f];
            break;
        }
        case KNIGHT:
            side->pieceUnits -= 3;
            // Development counts only on a square whose moveCount is zero, the same test that
            // putPiece and movePieceTo apply.
            if (moveCount[s] == 0) side->development -= side->knightDevelopment[s];
            break;
        case BISHOP:
            side->pieceUnits -= 3;
            if (moveCount[s] == 0) side->development -= side->bishopDevelopment[s];
            break;
        case ROOK: side->pieceUnits -= 5; break;
        case QUEEN: side->pieceUnits -= 9; break;
        case KING:
            // Edit mode can give a side a second king; the one left standing is the king.
            side->kingSquare = side->pieceSet[KING] != 0 ? firstSquare(side->pieceSet[KING]) : NO_SQUARE;
            break;
        default: break;
    }
    hashKey ^= side->squareKeys[kind][s];
    toggleLines(s);
    return kind;
}

void putPiece(SideState* side, Square s, int kind) {
    SideState* other = otherSide(side);
    const int r = rowOf(s), f = fileOf(s);
    // A refusal is silent and comes before any field is touched.
    if (kind < PAWN || kind > KING || board[s] != 0) return;  // refused: the square must be empty
    board[s] = static_cast<std::uint32_t>(kind) | side->colourBit;
    side->pieceSet[kind] |= squareMask[s];
    side->pieces |= squareMask[s];
    occupied |= squareMask[s];
    side->material += pieceValue[kind];
    side->pstSum += side->pieceSquareTable[kind][s];
    switch (kind) {
        case PAWN:
            side->pawnRows[f] += rowBit[r];
            // The old count of one means this is the second pawn on the file; a third changes
            // nothing.
            if (side->pawnsOnFile[f]++ == 1) side->doubledFiles |= fileMask[f];
            for (int g = f - 1; g <= f + 1; g += 2) {
                if (g < 0 || g > 7) continue;
                if (side->neighbourPawns[g]++ == 0) side->isolatedFiles &= ~fileMask[g];
            }
            // Adding a pawn can only take squares away, so no other pawns need consulting, unlike
            // in removePiece.
            other->passedSquares &= ~side->pawnStopTable[s];
            side->pawnlessFiles &= ~fileMask[f];
            break;
        case KNIGHT:
            side->pieceUnits += 3;
            if (moveCount[s] == 0) side->development += side->knightDevelopment[s];
            break;
        case BISHOP:
            side->pieceUnits += 3;
            if (moveCount[s] == 0) side->development += side->bishopDevelopment[s];
            break;
        case ROOK: side->pieceUnits += 5; break;
        case QUEEN: side->pieceUnits += 9; break;
        // With two kings of one side, the one placed last is the one kingSquare names.
        case KING: side->kingSquare = s; break;
        default: break;
    }
    hashKey ^= side->squareKeys[kind][s];
    toggleLines(s);
}

// On the direct path material and pieceUnits stay untouched because the same piece remains on the
// board; only fields that depend on its square change.
int movePieceTo(SideState* side, Square from, Square to) {
    const int kind = kindOn(from);
    // Pawns (their file and structure sets) and anything unusual take the two steps.
    if (kind < KNIGHT || kind > KING || from == to || board[to] != 0) {
        const int removed = removePiece(side, from);
        putPiece(side, to, removed);
        return removed;
    }
    const Bitboard fromBit = squareMask[from], toBit = squareMask[to];
    board[from] = 0;
    board[to] = static_cast<std::uint32_t>(kind) | side->colourBit;
    side->pieceSet[kind] = (side->pieceSet[kind] & ~fromBit) | toBit;
    side->pieces = (side->pieces & ~fromBit) | toBit;
    occupied = (occupied & ~fromBit) | toBit;
    const int* table = side->pieceSquareTable[kind];
    side->pstSum += table[to] - table[from];
    if (kind == KNIGHT || kind == BISHOP) {
        const int* development = kind == KNIGHT ? side->knightDevelopment : side->bishopDevelopment;
        if (moveCount[from] == 0) side->development -= development[from];
        // The two squares are tested separately, so a piece going from a square with a zero
        // moveCount to one with a nonzero count loses its development value and gains none.
        if (moveCount[to] == 0) side->development += development[to];
    } else if (kind == KING) {
        side->kingSquare = to;
    }
    const std::uint64_t* keys = side->squareKeys[kind];
    hashKey ^= keys[from] ^ keys[to];
    toggleLines(from);
    toggleLines(to);
    return kind;
}

void setUpPieces(const Bitboard (&white)[7], const Bitboard (&black)[7]) {
    // Clearing first gives putPiece the empty-board state it builds on: zero counts, with every
    // file isolated and pawnless and every square passed.
    clearPosition();
    for (SideState* side : {&whiteSide, &blackSide}) {
        const Bitboard* sets = side == &whiteSide ? white : black;
        for (int kind = PAWN; kind <= KING; ++kind) {
            // If two sets name the same square, the first piece placed keeps it, since putPiece
            // refuses an occupied one; White therefore wins over Black, and a lower kind over a
            // higher one.
            for (Bitboard set = sets[kind]; set != 0; set &= set - 1) putPiece(side, firstSquare(set), kind);
        }
    }
    // This has to wait until all pieces stand, because it reads the finished board and both
    // kingSquare fields.
    recomputeMovedFlags();
}

}  // namespace board
