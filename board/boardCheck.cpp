// From-scratch recomputation of the incrementally kept fields, for tests and
// debug checks: any difference names a placement or make/unmake fault.
#include "board/boardCheck.h"

#include "board/attackTables.h"
#include "board/position.h"

namespace board {

namespace {

// Recomputes one side's fields from board and moveCount and compares them with the kept values,
// while boardIsOk does the same for occupancy, line occupancies and hashKey, then calls this for
// both sides. Nothing is modified, and the first difference returns false. The checks rely on the
// start-up tables, so those must be built beforehand.
bool sideIsOk(const SideState& side) {
    const SideState& other = *otherSide(&side);
    Bitboard sets[7] = {};
    int material = 0, pst = 0, units = 0, development = 0;
    int pawnsOnFile[8] = {}, pawnRows[8] = {};
    // Rows 1 to 6 map to bits 0 to 5, the index form of the rear-pawn tables. A square holds one
    // piece, so adding these bits equals ORing them.
    constexpr int rowBit[8] = {0, 1, 2, 4, 8, 16, 32, 0};
    constexpr int unitsOf[7] = {0, 0, 3, 3, 5, 9, 0};
    for (Square s = 0; s < 64; ++s) {
        if (board[s] == 0 || (board[s] & COLOUR_BLACK) != side.colourBit) continue;
        const int kind = kindOn(s);
        sets[kind] |= squareMask[s];
        material += pieceValue[kind];
        pst += side.pieceSquareTable[kind][s];
        units += unitsOf[kind];
        if (kind == PAWN) {
            pawnsOnFile[fileOf(s)]++;
            pawnRows[fileOf(s)] += rowBit[rowOf(s)];
        }
        if (moveCount[s] == 0 && kind == KNIGHT) development += side.knightDevelopment[s];
        if (moveCount[s] == 0 && kind == BISHOP) development += side.bishopDevelopment[s];
    }
    Bitboard pieces = 0;
    for (int k = 1; k <= 6; ++k) {
        if (sets[k] != side.pieceSet[k]) return false;
        pieces |= sets[k];
    }
    if (pieces != side.pieces || material != side.material || pst != side.pstSum || units != side.pieceUnits ||
        development != side.development)
        return false;
    // The NO_SQUARE test comes first because -1 must not index squareMask.
    if (sets[KING] != 0 && (side.kingSquare == NO_SQUARE || (sets[KING] & squareMask[side.kingSquare]) == 0))
        return false;
    if (sets[KING] == 0 && side.kingSquare != NO_SQUARE) return false;
    Bitboard doubled = 0, isolated = 0, pawnless = 0;
    for (int f = 0; f < 8; ++f) {
        if (pawnsOnFile[f] != side.pawnsOnFile[f] || pawnRows[f] != side.pawnRows[f]) return false;
        const int neighbours = (f > 0 ? pawnsOnFile[f - 1] : 0) + (f < 7 ? pawnsOnFile[f + 1] : 0);
        if (neighbours != side.neighbourPawns[f]) return false;
        if (pawnsOnFile[f] >= 2) doubled |= fileMask[f];
        // Marks every file without neighbouring pawns, even one that holds no pawn itself.
        if (neighbours == 0) isolated |= fileMask[f];
        if (pawnsOnFile[f] == 0) pawnless |= fileMask[f];
    }
    if (doubled != side.doubledFiles || isolated != side.isolatedFiles || pawnless != side.pawnlessFiles)
        return false;
    // Squares on which the other side's pawns would be passed: not stopped by any pawn of this side.
    Bitboard passedForOther = FULL_BOARD;
    // Removes what each pawn stops, one pawn at a time, without the rear-pawn tables. The result
    // is kept in the other side's record, as it describes that side's pawns.
    for (Bitboard p = sets[PAWN]; p != 0; p &= p - 1) passedForOther &= ~side.pawnStopTable[firstSquare(p)];
    if (passedForOther != other.passedSquares) return false;
    return true;
}

}  // namespace

bool boardIsOk() {
    if ((whiteSide.pieces & blackSide.pieces) != 0) return false;
    if (occupied != (whiteSide.pieces | blackSide.pieces)) return false;
    int rank[8] = {}, file[8] = {}, diag[15] = {}, anti[15] = {};
    std::uint64_t key = 0;
    for (Square s = 0; s < 64; ++s) {
        if (board[s] == 0) {
            // The opposite case, a piece missing from occupied, is caught in sideIsOk, where the
            // sets rebuilt from board must match the kept ones.
            if (occupied & squareMask[s]) return false;
            continue;
        }
        const SideState& owner = (board[s] & COLOUR_BLACK) ? blackSide : whiteSide;
        key ^= owner.squareKeys[kindOn(s)][s];
        const int r = rowOf(s), f = fileOf(s);
        // Ranks and diag lines number their bits by file, files and anti lines by row, with a and
        // row 0 at bit 7. A piece on c7 (row 1, file 2) sets 32 in rank[1], 64 in file[2], 32 in
        // diag[3] and 64 in anti[8].
        rank[r] |= 1 << (7 - f);
        file[f] |= 1 << (7 - r);
        diag[r + f] |= 1 << (7 - f);
        anti[f - r + 7] |= 1 << (7 - r);
    }
    // The key covers piece placement alone; side to move, castling and en passant must stay out of
    // hashKey for this to hold.
    if (key != hashKey) return false;
    for (int i = 0; i < 8; ++i)
        if (rank[i] != rankLine[i] || file[i] != fileLine[i]) return false;
    for (int i = 0; i < 15; ++i)
        if (diag[i] != diagLine[i] || anti[i] != antiDiagLine[i]) return false;
    return sideIsOk(whiteSide) && sideIsOk(blackSide);
}

}  // namespace board
