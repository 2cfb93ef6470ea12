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

// The generator's castling conditions (see addCastling): the king unmoved on its start
// square and not in check, and the wing open. Standard chess: the long side's b-file
// square must be empty but may be attacked.
bool castlingFits(Move move, const SideState* us, const SideState* them, bool isShort) {
    const Square kingHome = us->kingHome;
    // Generated castling words always name the king's move to its goal; a word that
    // does not cannot be made safely, so it is refused outright.
    if (moveFrom(move) != kingHome || moveTo(move) != (isShort ? shortCastleKingTo(us) : longCastleKingTo(us))) {
        return false;
    }
    if (us->kingSquare != kingHome || moveCount[kingHome] != 0 || isAttacked(them, kingHome)) return false;
    return castlingWingOpen(us, them, isShort);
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
    if (type == MOVE_CASTLE_SHORT || type == MOVE_CASTLE_LONG) {
        // In Chess960 the king's goal may hold the castling rook, or the king itself.
        return piece == KING && captured == NO_PIECE && castlingFits(move, us, them, type == MOVE_CASTLE_SHORT) ? 1 : 0;
    }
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
            return (kingAttackTable[from] & target) ? 1 : 0;
        default: return 0;
    }
}

}  // namespace movegen
