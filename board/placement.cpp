// Piece placement with incremental upkeep of every derived field. The pawn
// structure sets (doubled, isolated, passed, pawnless files) are kept here so
// that the evaluation finds them ready-made.
#include "board/placement.h"

#include <initializer_list>

#include "board/placementSteps.h"

namespace board {

int removePiece(SideState* side, Square s) { return placementSteps::liftPiece(side, s); }

void putPiece(SideState* side, Square s, int kind) { placementSteps::dropPiece(side, s, kind); }

int movePieceTo(SideState* side, Square from, Square to) { return placementSteps::shiftPiece(side, from, to); }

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
