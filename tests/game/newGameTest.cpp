/*
 * Plays or writes stale state into the shared board, session clocks, hash table and move-ordering
 * tables, replaces the position through one of three entry points, and reads the same globals
 * back. newGame resets everything checked here, including sides and clocks; setUpPosition places
 * pieces and leaves sides and clocks as they were; fenCommand loads a text and clears what the
 * search kept for the old position. The fixture has already started a new game before each test,
 * so a test must disturb a value itself before finding it reset proves anything.
 */
#include <gtest/gtest.h>

#include "board/makeMove.h"
#include "board/position.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/session.h"
#include "gameFixture.h"
#include "movegen/attacks.h"
#include "search/hashTable.h"
#include "movegen/moveList.h"
#include "search/ordering.h"
#include "search/timeControl.h"

namespace {

using board::blackSide;
using board::whiteSide;
using gametest::GameTest;
using gametest::playMoves;

using NewGameTest = GameTest;

// Each side's clock is refilled from its own control. White keeps the session defaults and comes
// back to 300000 ms and 61 moves; Black was given 40 moves in 120000 ms and gets exactly that, not
// the defaults. The king move e1e2 matters too, because both castling rights must return.
TEST_F(NewGameTest, startsFromTheInitialPositionWithWhiteToMoveAndFullRights) {
    playMoves("e2e4 e7e5 e1e2");
    game::clockOf(whiteSide).timeLeftMs = 17000;
    game::clockOf(whiteSide).movesToGo = 3;
    game::clockOf(blackSide).timeLeftMs = -4000;
    board::sideToMove = &blackSide;
    board::opponent = &whiteSide;
    whiteSide.playerType = board::PLAYER_ENGINE;
    game::clockOf(blackSide).controlTimeMs = 120000;  // as after "level 40 2 0"
    game::clockOf(blackSide).controlMoves = 40;

    game::newGame();

    EXPECT_EQ(game::isStartPosition(), 1);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(board::sideToMove, &whiteSide);
    EXPECT_EQ(board::opponent, &blackSide);
    EXPECT_EQ(whiteSide.playerType, board::PLAYER_HUMAN);
    EXPECT_EQ(blackSide.playerType, board::PLAYER_ENGINE);
    for (int s = 0; s < 64; ++s) EXPECT_EQ(board::moveCount[s], 0) << "square " << s;
    for (const board::SideState* side : {&whiteSide, &blackSide}) {
        EXPECT_EQ(movegen::canCastleShort(side), 1);
        EXPECT_EQ(movegen::canCastleLong(side), 1);
    }
    EXPECT_EQ(game::clockOf(whiteSide).timeLeftMs, 300000);
    EXPECT_EQ(game::clockOf(whiteSide).movesToGo, 61);
    EXPECT_EQ(game::clockOf(blackSide).timeLeftMs, 120000);
    EXPECT_EQ(game::clockOf(blackSide).movesToGo, 40);
    EXPECT_EQ(whiteSide.material, blackSide.material);
    EXPECT_EQ(board::countSquares(board::occupied), 32);
}

// Squares count from a8 = 0 to h1 = 63, so the home squares are 60 (e1) and 4 (e8). The last two
// fields are the move counts expected on the king squares: 59 is d1 and gives 1, 60 gives 0.
struct LoneKingCase {
    board::Square whiteKing;
    board::Square blackKing;
    int whiteKingMoved;
    int blackKingMoved;
};

// A king off its home square counts as moved: the castling rights follow the placement.
const LoneKingCase LONE_KING_CASES[] = {{60, 4, 0, 0}, {59, 4, 1, 0}, {60, 12, 0, 1}, {0, 63, 1, 1}};

class LoneKingTest : public GameTest, public ::testing::WithParamInterface<LoneKingCase> {};

TEST_P(LoneKingTest, marksKingsOffTheirHomeSquareAsMoved) {
    const LoneKingCase& c = GetParam();
    game::setUpPosition(0, 0, 0, 0, 0, c.whiteKing, 0, 0, 0, 0, 0, c.blackKing);
    EXPECT_EQ(board::countSquares(board::occupied), 2);
    EXPECT_EQ(whiteSide.kingSquare, c.whiteKing);
    EXPECT_EQ(blackSide.kingSquare, c.blackKing);
    EXPECT_EQ(board::moveCount[c.whiteKing], c.whiteKingMoved);
    EXPECT_EQ(board::moveCount[c.blackKing], c.blackKingMoved);
}

INSTANTIATE_TEST_SUITE_P(SetUp, LoneKingTest, ::testing::ValuesIn(LONE_KING_CASES));

TEST_F(NewGameTest, setUpPositionLeavesSidesAndClocksAlone) {
    board::sideToMove = &blackSide;
    board::opponent = &whiteSide;
    game::clockOf(whiteSide).timeLeftMs = 42;
    // Piece sets are bit masks numbered from h1, so bit b is square 63 - b, while kings are passed
    // as plain square numbers. 0x81 has bits 0 and 7, the rooks on h1 (63) and a1 (56) that give
    // White both wings; the Black queen's bit 60 is square 3, d8.
    game::setUpPosition(0x100ULL, 0, 0, 0x81ULL, 0, 60, 0, 0, 0, 0, 0x1000000000000000ULL, 4);
    EXPECT_EQ(board::sideToMove, &blackSide);
    EXPECT_EQ(game::clockOf(whiteSide).timeLeftMs, 42);
    EXPECT_EQ(board::kindOn(55), board::PAWN);  // h2 is bit 8
    EXPECT_EQ(board::kindOn(3), board::QUEEN);
    EXPECT_EQ(board::board[3] & board::COLOUR_BLACK, board::COLOUR_BLACK);
    EXPECT_EQ(movegen::canCastleShort(&whiteSide), 1);
    EXPECT_EQ(movegen::canCastleLong(&whiteSide), 1);
}

// The table marks of the old game are found through the old game record; replacing
// the position first would leave every mark but the first in the table for good.
TEST_F(NewGameTest, oldGameMarksAreRestoredBeforeThePositionIsReplaced) {
    for (const bool viaFen : {false, true}) {
        // Without this, marks from the previous pass of the loop could be mistaken for marks left
        // by the replacement under test.
        search::hashClear();
        game::newGame();
        playMoves("e2e4 e7e5 g1f3");  // marks the start and the positions after e4 and after e5
        if (viaFen) {
            game::fenCommand("4k3/8/8/8/8/8/8/4K3 w - - 0 1");
        } else {
            game::newGame();
        }
        game::newGame();
        playMoves("e2e4 e7e5");  // back in the position after e5, not marked in this game
        // A probe without an entry gives depth -100, whereas a marked game position gives 127, so
        // a mark surviving from the first game would show here.
        EXPECT_EQ(search::hashProbe().depth, -100) << (viaFen ? "fen" : "new");
    }
}

TEST_F(NewGameTest, fenCommandWipesThePerPositionSearchState) {
    search::frames[3].killerA.move = 0x0C1C2000u;
    search::frames[3].killerA.hits = 5;
    movegen::history.white[100] = 9;
    movegen::history.black[200] = 9;
    search::timing.ponderLine.moves[0] = 0x0C1C2000u;
    search::timing.ponderLine.depth = 4;
    game::fenCommand("4k3/8/8/8/8/8/4P3/4K3 b - - 0 1");
    EXPECT_EQ(search::frames[3].killerA.move, board::NO_MOVE);
    EXPECT_EQ(movegen::history.white[100], 0);
    EXPECT_EQ(movegen::history.black[200], 0);
    EXPECT_EQ(search::timing.ponderLine.moves[0], board::NO_MOVE);
    EXPECT_EQ(search::timing.ponderLine.depth, 0);
    // The loaded position is itself recorded as the first of the new game, at index 1 to match
    // ply, and only the low 32 bits of its key are kept.
    EXPECT_EQ(search::gameMarks.keys[1], static_cast<std::uint32_t>(search::positionKey()));
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(board::sideToMove, &blackSide);
}

}  // namespace
