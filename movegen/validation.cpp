// Pseudo-legality of a stored move word in the current position, without a list.
#include "movegen/validation.h"

#include <cstdint>

#include "board/attackTables.h"
#include "movegen/attacks.h"

namespace movegen {

using namespace board;

namespace {

bool holds(Square s, const SideState* side, int kind) {
    return (board::board[s] ^ side->colourBit) == static_cast<std::uint32_t>(kind);
}

// The generator's castling conditions: king and rook unmoved at home, the squares
// between them empty, and neither the king's square, the square it crosses nor its
// destination attacked. The long side's b-file square must be empty but may be attacked.
bool castlingFits(Move move, const SideState* us, const SideState* them, Square rookHome, int step) {
    const Square kingHome = kingHomeSquare(us);
    // Generated castling words always name the king's two-square move; a word that
    // does not cannot be made safely, so it is refused outright.
    if (moveFrom(move) != kingHome || moveTo(move) != kingHome + 2 * step) return false;
    if (us->kingSquare != kingHome || !holds(rookHome, us, ROOK)) return false;
    if (moveCount[kingHome] != 0 || moveCount[rookHome] != 0) return false;
    if (betweenSquares[kingHome][rookHome] & occupied) return false;
    return !isAttacked(them, kingHome) && !isAttacked(them, kingHome + step) && !isAttacked(them, kingHome + 2 * step);
}

}  // namespace

int isPseudoLegal(Move move) {
    const SideState* us = sideToMove;
    const SideState* them = opponent;
    const Square from = moveFrom(move);
    const Square to = moveTo(move);
    const int piece = movePiece(move);
    const int captured = moveCaptured(move);
    const int type = moveType(move);

    if (piece == NO_PIECE) return 0;
    if (!holds(from, us, piece)) return 0;
    if (captured != NO_PIECE ? !holds(to, them, captured) : board::board[to] != 0) return 0;

    const Bitboard target = squareMask[to];
    switch (piece) {
        case PAWN:
            if (type == MOVE_DOUBLE_STEP) {
                if (to != from + 2 * us->pawnStep || board::board[from + us->pawnStep] != 0) return 0;
            } else if (type == MOVE_EN_PASSANT) {
                if (to != epSquare[ply]) return 0;
            } else if (captured == NO_PIECE) {
                if (to != from + us->pawnStep) return 0;
            } else if (!(us->pawnAttackTable[from] & target)) {
                return 0;
            }
            return 1;
        case KNIGHT: return (knightAttackTable[from] & target) ? 1 : 0;
        case BISHOP: return (bishopAttacksFrom(from) & target) ? 1 : 0;
        case ROOK: return (rookAttacksFrom(from) & target) ? 1 : 0;
        case QUEEN: return ((bishopAttacksFrom(from) | rookAttacksFrom(from)) & target) ? 1 : 0;
        case KING:
            if (type == MOVE_CASTLE_SHORT) return castlingFits(move, us, them, us->shortRookFrom, 1) ? 1 : 0;
            if (type == MOVE_CASTLE_LONG) return castlingFits(move, us, them, us->longRookFrom, -1) ? 1 : 0;
            return (kingAttackTable[from] & target) ? 1 : 0;
        default: return 0;
    }
}

}  // namespace movegen
