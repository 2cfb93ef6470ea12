// New game and position set-up: pieces go on one by one through putPiece, so every
// incrementally kept field of the position is right without a recomputation.
#include "game/newGame.h"

#include "board/placement.h"
#include "board/position.h"
#include "game/book.h"
#include "board/fen.h"
#include "search/init.h"
#include "game/session.h"
#include "search/timeControl.h"

namespace game {

namespace {

// The control values are the settings that outlast a game; the running time and move count start
// again from them.
void startClock(board::SideState* side) {
    clockOf(side).timeLeftMs = clockOf(side).controlTimeMs;
    clockOf(side).movesToGo = clockOf(side).controlMoves;
}

}  // namespace

void setUpPosition(board::Bitboard whitePawns, board::Bitboard whiteKnights, board::Bitboard whiteBishops,
                   board::Bitboard whiteRooks, board::Bitboard whiteQueens, board::Square whiteKing,
                   board::Bitboard blackPawns, board::Bitboard blackKnights, board::Bitboard blackBishops,
                   board::Bitboard blackRooks, board::Bitboard blackQueens, board::Square blackKing) {
    // The range is tested before the table is read, so a square such as -1 or 64 gives an empty
    // set instead of a read outside squareMask.
    auto kingSet = [](board::Square s) { return s >= 0 && s < 64 ? board::squareMask[s] : board::Bitboard{0}; };
    const board::Bitboard white[7] = {0, whitePawns, whiteKnights, whiteBishops, whiteRooks, whiteQueens,
                                      kingSet(whiteKing)};
    const board::Bitboard black[7] = {0, blackPawns, blackKnights, blackBishops, blackRooks, blackQueens,
                                      kingSet(blackKing)};
    board::setUpPieces(white, black);
}

// The marks must be restored first, while the old game record that leads to them still exists.
void clearBoard() {
    search::leaveGamePosition();
    board::clearPosition();
}

// The side pointers are set inside the reset because setUpPieces leaves them alone, and
// enterNewPosition must already see the finished position.
void newGame() {
    resetForNewPosition([] {
        board::setUpPieces(INITIAL_WHITE_SETS, INITIAL_BLACK_SETS);
        board::sideToMove = &board::whiteSide;
        board::opponent = &board::blackSide;
        board::whiteSide.playerType = board::PLAYER_HUMAN;
        board::blackSide.playerType = board::PLAYER_ENGINE;
    });
    startClock(&board::whiteSide);
    startClock(&board::blackSide);
    // Reorders the book for this game, drawing from the shared random generator.
    resetBook();
}

// The reset discards what its callable returns, so the fault count comes out through a captured
// reference. The reset is completed even when faults were found.
int fenCommand(const char* text) {
    int faults = 0;
    resetForNewPosition([text, &faults] { faults = board::readFen(text == nullptr ? "" : text); });
    return faults;
}

}  // namespace game
