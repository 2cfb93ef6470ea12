// Make and unmake: placement changes through removePiece/putPiece/movePieceTo plus the
// bookkeeping those do not do (move counts, en passant target, half-move clock,
// castling rook, development penalty, game record). Castling takes a path of its own,
// since in Chess960 its king and rook squares may overlap.
#include "board/makeMove.h"

#include <cassert>

#include "board/attackTables.h"
#include "board/boardCheck.h"
#include "board/placement.h"
#include "board/placementSteps.h"

namespace board {

namespace {

bool pawnOf(const SideState* side, Square s) { return (board[s] ^ side->colourBit) == PAWN; }

// A piece that has now moved at least twice, or a pawn capture, costs the mover
// its remaining development squared.
bool costsDevelopment(Move move, int countOnTo) {
    return countOnTo > 1 || (movePiece(move) == PAWN && moveCaptured(move) != 0);
}

bool isCastling(int type) { return type == MOVE_CASTLE_SHORT || type == MOVE_CASTLE_LONG; }

// Castling moves the king from its start to its goal and the rook from its start to
// the square beside it. In Chess960 either may stay where it is, or land where the
// other stood, so the rook is lifted first and put down last.
void castle(SideState* us, Square kingFrom, Square kingTo, Square rookFrom, Square rookTo) {
    const int kingCount = moveCount[kingFrom];
    const int rookCount = moveCount[rookFrom];
    removePiece(us, rookFrom);
    movePieceTo(us, kingFrom, kingTo);
    putPiece(us, rookTo, ROOK);
    moveCount[kingTo] = kingCount + 1;
    moveCount[rookTo] = rookCount + 1;
    us->hasCastled = 1;
}

void uncastle(SideState* us, Square kingFrom, Square kingTo, Square rookFrom, Square rookTo) {
    const int kingCount = moveCount[kingTo] - 1;
    const int rookCount = moveCount[rookTo] - 1;
    removePiece(us, rookTo);
    movePieceTo(us, kingTo, kingFrom);
    putPiece(us, rookFrom, ROOK);
    moveCount[kingFrom] = kingCount;
    moveCount[rookFrom] = rookCount;
    us->hasCastled = 0;
}

// Debug and sanitizer builds: the cheap invariants after every make and unmake, the
// full from-scratch comparison (boardIsOk) at every 1024th. Compiled out of Release.
[[maybe_unused]] bool positionLooksSound() {
    static unsigned calls = 0;
    if ((whiteSide.pieces & blackSide.pieces) != 0 || occupied != (whiteSide.pieces | blackSide.pieces)) return false;
    if (ply < 1 || ply >= GAME_RECORD_SIZE) return false;
    return (++calls & 1023) != 0 || boardIsOk();
}

}  // namespace

void makeMove(Move move) {
    SideState* us = sideToMove;
    SideState* them = opponent;
    const int p = ply;
    const Square from = moveFrom(move), to = moveTo(move);
    const int captured = moveCaptured(move), promotion = movePromotion(move), type = moveType(move);

    epSquare[p + 1] = NO_SQUARE;
    halfMoveClock[p + 1] = movePiece(move) == PAWN || captured != 0 ? 0 : halfMoveClock[p] + 1;
    if (isCastling(type)) {
        const bool isShort = type == MOVE_CASTLE_SHORT;
        castle(us, from, to, isShort ? us->shortRookFrom : us->longRookFrom, isShort ? us->shortRookTo : us->longRookTo);
        moveHistory[p] = move;
        ply = p + 1;
        assert(positionLooksSound());
        return;
    }
    if (captured != 0 && type != MOVE_EN_PASSANT) {
        capturedMoveCount[p] = moveCount[to];
        placementSteps::liftPiece(them, to);
    }
    moveCount[to] = moveCount[from] + 1;
    if (promotion != 0) {
        removePiece(us, from);
        putPiece(us, to, promotion);
    } else {
        placementSteps::shiftPiece(us, from, to);
    }
    if (costsDevelopment(move, moveCount[to])) us->developmentPenalty -= us->development * us->development;

    switch (type) {
        case MOVE_DOUBLE_STEP: {
            // Only worth a target when an enemy pawn stands beside the destination.
            const int f = fileOf(to);
            if ((f > 0 && pawnOf(them, to - 1)) || (f < 7 && pawnOf(them, to + 1))) {
                epSquare[p + 1] = from + us->pawnStep;
            }
            break;
        }
        case MOVE_EN_PASSANT: {
            const Square c = to - us->pawnStep;
            capturedMoveCount[p] = moveCount[c];
            removePiece(them, c);
            break;
        }
        default: break;
    }
    moveHistory[p] = move;
    ply = p + 1;
    assert(positionLooksSound());
}

void unmakeMove(Move move) {
    SideState* us = sideToMove;
    SideState* them = opponent;
    ply -= 1;
    const int p = ply;
    const Square from = moveFrom(move), to = moveTo(move);
    const int piece = movePiece(move), captured = moveCaptured(move), type = moveType(move);

    if (isCastling(type)) {
        const bool isShort = type == MOVE_CASTLE_SHORT;
        uncastle(us, from, to, isShort ? us->shortRookFrom : us->longRookFrom, isShort ? us->shortRookTo : us->longRookTo);
        assert(positionLooksSound());
        return;
    }
    if (costsDevelopment(move, moveCount[to])) us->developmentPenalty += us->development * us->development;
    moveCount[from] = moveCount[to] - 1;
    if (kindOn(to) == piece) {
        placementSteps::shiftPiece(us, to, from);
    } else {
        removePiece(us, to);
        putPiece(us, from, piece);
    }
    if (captured != 0 && type != MOVE_EN_PASSANT) {
        moveCount[to] = capturedMoveCount[p];
        placementSteps::dropPiece(them, to, captured);
    }
    switch (type) {
        case MOVE_EN_PASSANT: {
            const Square c = to - us->pawnStep;
            moveCount[c] = capturedMoveCount[p];
            putPiece(them, c, PAWN);
            break;
        }
        default: break;
    }
    assert(positionLooksSound());
}

}  // namespace board
