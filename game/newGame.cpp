// New game and position set-up: pieces go on one by one through putPiece, so every
// incrementally kept field of the position is right without a recomputation.
#include "game/newGame.h"

#include "board/placement.h"
#include "board/position.h"
#include "game/book.h"
#include "game/fen.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/timeControl.h"

namespace game {

namespace {

// Pawns, knights, bishops, rooks and queens in this order, each set from its
// highest-numbered square down, then the king.
void placeSide(board::SideState* side, const board::Bitboard (&sets)[5], board::Square kingSquare) {
    for (int i = 0; i < 5; ++i) {
        board::Bitboard set = sets[i];
        while (set != 0) {
            board::putPiece(side, board::firstSquare(set), board::PAWN + i);
            set &= set - 1;  // firstSquare is the lowest set bit
        }
    }
    if (kingSquare >= 0 && kingSquare < 64) board::putPiece(side, kingSquare, board::KING);
}

void startClock(board::SideState* side) {
    side->timeLeft = side->controlTime;
    side->movesToGo = side->controlMoves;
}

}  // namespace

void setUpPosition(board::Bitboard whitePawns, board::Bitboard whiteKnights, board::Bitboard whiteBishops,
                   board::Bitboard whiteRooks, board::Bitboard whiteQueens, board::Square whiteKing,
                   board::Bitboard blackPawns, board::Bitboard blackKnights, board::Bitboard blackBishops,
                   board::Bitboard blackRooks, board::Bitboard blackQueens, board::Square blackKing) {
    board::clearPosition();
    placeSide(&board::whiteSide, {whitePawns, whiteKnights, whiteBishops, whiteRooks, whiteQueens}, whiteKing);
    placeSide(&board::blackSide, {blackPawns, blackKnights, blackBishops, blackRooks, blackQueens}, blackKing);
    board::recomputeMovedFlags();
}

void newGame() {
    // The old game's marks are found through the old game record: restore them
    // before the record restarts.
    search::hashRestoreGameMarks();
    search::clearHistory();
    search::clearKillers();
    const board::Bitboard* w = INITIAL_WHITE_SETS;
    const board::Bitboard* b = INITIAL_BLACK_SETS;
    setUpPosition(w[board::PAWN], w[board::KNIGHT], w[board::BISHOP], w[board::ROOK], w[board::QUEEN],
                  INITIAL_WHITE_KING, b[board::PAWN], b[board::KNIGHT], b[board::BISHOP], b[board::ROOK],
                  b[board::QUEEN], INITIAL_BLACK_KING);
    search::recordGameKey();
    board::sideToMove = &board::whiteSide;
    board::opponent = &board::blackSide;
    board::whiteSide.playerType = board::PLAYER_HUMAN;
    board::blackSide.playerType = board::PLAYER_ENGINE;
    startClock(&board::whiteSide);
    startClock(&board::blackSide);
    resetBook();
    // A ponder search of the previous game must never be credited in this one.
    search::clearPonderLine();
}

void fenCommand(const char* text) {
    search::hashRestoreGameMarks();
    readFen(text == nullptr ? "" : text);
    search::clearHistory();
    search::clearKillers();
    search::recordGameKey();
    search::clearPonderLine();
}

}  // namespace game
