// The FEN reader, character by character: eight placement passes whose separators are
// skipped unseen, the side letter, castling enabled per side, the en passant target,
// the counters; and the counters as the game keeps and writes them.
#include <gtest/gtest.h>

#include <string>

#include "board/makeMove.h"
#include "board/position.h"
#include "board/fen.h"
#include "game/newGame.h"
#include "game/standardFen.h"
#include "gameFixture.h"
#include "movegen/attacks.h"
#include "support/squareNames.h"

namespace {

using namespace board;
using testSupport::sq;
using gametest::GameTest;

// Reads the text and returns how many faults the reader met; it prints nothing.
int readFenFaults(const char* fen) {
    ::testing::internal::CaptureStdout();
    const int faults = board::readFen(fen);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "") << fen;
    return faults;
}

using FenTest = GameTest;

TEST_F(FenTest, startPositionEqualsNewGame) {
    game::newGame();
    std::uint32_t placement[64];
    for (Square s = 0; s < 64; ++s) placement[s] = board::board[s];
    const std::uint64_t key = hashKey;

    sideToMove = &blackSide;
    opponent = &whiteSide;
    EXPECT_EQ(readFenFaults("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1"), 0);
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(board::board[s], placement[s]) << s;
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(moveCount[s], 0) << s;
    EXPECT_EQ(hashKey, key);
    EXPECT_EQ(sideToMove, &whiteSide);
    EXPECT_EQ(whiteSide.playerType, PLAYER_HUMAN);
    EXPECT_EQ(blackSide.playerType, PLAYER_ENGINE);
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(epSquare[1], NO_SQUARE);
    for (const SideState* side : {&whiteSide, &blackSide}) {
        EXPECT_EQ(movegen::canCastleShort(side), 1);
        EXPECT_EQ(movegen::canCastleLong(side), 1);
        EXPECT_EQ(side->hasCastled, 0);
    }
}

TEST_F(FenTest, blackToMoveBecomesTheHumanSide) {
    EXPECT_EQ(readFenFaults("rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1"), 0);
    EXPECT_EQ(sideToMove, &blackSide);
    EXPECT_EQ(opponent, &whiteSide);
    EXPECT_EQ(blackSide.playerType, PLAYER_HUMAN);
    EXPECT_EQ(whiteSide.playerType, PLAYER_ENGINE);
    EXPECT_EQ(epSquare[1], 44);
}

struct CastlingCase {
    const char* name;
    const char* fen;
    int rights[4];  // White short, White long, Black short, Black long
    int hasCastled[2];
};

// A letter enables its whole side; the wing follows from the rooks still at home.
constexpr CastlingCase CASTLING_CASES[] = {
    {"whiteShortLetterGivesBothWings", "r3k2r/8/8/8/8/8/8/R3K2R w K - 0 1", {1, 1, 0, 0}, {0, 1}},
    {"blackLongLetterGivesBothWings", "r3k2r/8/8/8/8/8/8/R3K2R w q - 0 1", {0, 0, 1, 1}, {1, 0}},
    {"dashDisablesBoth", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {0, 0, 0, 0}, {1, 1}},
    {"movedRookTakesItsWing", "r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", {0, 1, 1, 1}, {0, 0}},
    {"kingOffHomeCannotCastle", "r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", {0, 0, 1, 1}, {0, 0}},
    {"otherCharacterEndsTheField", "r3k2r/8/8/8/8/8/8/R3K2R w Kxk - 0 1", {1, 1, 0, 0}, {0, 1}},
    {"kinglessSideIsSkipped", "8/8/8/8/8/8/8/R3K2R b KQkq - 0 1", {1, 1, 0, 0}, {0, 0}},
};

class FenCastlingTest : public GameTest, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(FenCastlingTest, lettersEnableSides) {
    const CastlingCase& c = GetParam();
    EXPECT_EQ(readFenFaults(c.fen), 0);
    EXPECT_EQ(movegen::canCastleShort(&whiteSide), c.rights[0]);
    EXPECT_EQ(movegen::canCastleLong(&whiteSide), c.rights[1]);
    EXPECT_EQ(movegen::canCastleShort(&blackSide), c.rights[2]);
    EXPECT_EQ(movegen::canCastleLong(&blackSide), c.rights[3]);
    EXPECT_EQ(whiteSide.hasCastled, c.hasCastled[0]);
    EXPECT_EQ(blackSide.hasCastled, c.hasCastled[1]);
}

INSTANTIATE_TEST_SUITE_P(Fen, FenCastlingTest, ::testing::ValuesIn(CASTLING_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct EnPassantCase {
    const char* name;
    const char* fen;
    Square expected;
};

// Kept only as an empty square on the third rank of the side not to move, with that
// side's pawn just beyond it; anything else reads as no target.
constexpr EnPassantCase EN_PASSANT_CASES[] = {
    {"whiteDoubleStep", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", 44},
    {"blackDoubleStep", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", 19},
    {"upperCaseFile", "4k3/8/8/3pP3/8/8/8/4K3 w - D6 0 1", 19},
    {"dash", "4k3/8/8/3pP3/8/8/8/4K3 w - - 0 1", NO_SQUARE},
    {"noPawnBeyond", "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", NO_SQUARE},
    {"wrongRankForTheMover", "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", NO_SQUARE},
    {"targetOccupied", "4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", NO_SQUARE},
    {"notASquare", "4k3/8/8/3pP3/8/8/8/4K3 w - z9 0 1", NO_SQUARE},
    {"fieldMissing", "4k3/8/8/3pP3/8/8/8/4K3 w -", NO_SQUARE},
    {"blanksBetweenFields", "4k3/8/8/8/3pP3/8/8/4K3 \t b   -\t e3", 44},
};

class FenEnPassantTest : public GameTest, public ::testing::WithParamInterface<EnPassantCase> {};

TEST_P(FenEnPassantTest, targetSquare) {
    const EnPassantCase& c = GetParam();
    epSquare[1] = 12;
    EXPECT_EQ(readFenFaults(c.fen), 0);
    EXPECT_EQ(epSquare[1], c.expected);
}

INSTANTIATE_TEST_SUITE_P(Fen, FenEnPassantTest, ::testing::ValuesIn(EN_PASSANT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(FenTest, targetSquareRunsOnAcrossRows) {
    // The seventh row names only seven squares, so the king lands on d1 instead of e1.
    EXPECT_EQ(readFenFaults("4k3/8/8/8/8/8/7/4K3 w - - 0 1"), 0);
    EXPECT_EQ(whiteSide.kingSquare, sq("d1"));
    // Squares counted past h1 place nothing.
    EXPECT_EQ(readFenFaults("4k3/8/8/8/8/8/8/7KQQ w - - 0 1"), 0);
    EXPECT_EQ(whiteSide.kingSquare, sq("h1"));
    EXPECT_EQ(whiteSide.pieceSet[QUEEN], 0u);
    EXPECT_EQ(readFenFaults("k7/8/8/8/8/8/8/88888888K w - - 0 1"), 0);
    EXPECT_EQ(countSquares(occupied), 1);
}

TEST_F(FenTest, fewerRowsConsumeTheSideField) {
    // The eighth pass reads the side letter "b" as a black bishop on a1; the side step
    // then finds "-", a fault, and leaves the side pointers alone.
    const char* fen = "4k3/8/8/8/8/8/8 b - - 0 1";
    EXPECT_EQ(readFenFaults(fen), 1);
    EXPECT_EQ(board::board[sq("a1")], BISHOP | COLOUR_BLACK);
    EXPECT_EQ(sideToMove, &whiteSide);
}

TEST_F(FenTest, wrongDigitAndSideAreReportedAndReadingGoesOn) {
    // The "9" ends the last row's scan and stays current, so the side step sees it too:
    // two faults, the pieces before it placed, the side pointers left as they were.
    sideToMove = &blackSide;
    opponent = &whiteSide;
    const char* fen = "4k3/8/8/8/8/8/8/4K29 w - - 0 1";
    EXPECT_EQ(readFenFaults(fen), 2);
    EXPECT_EQ(whiteSide.kingSquare, sq("e1"));
    EXPECT_EQ(blackSide.kingSquare, sq("e8"));
    EXPECT_EQ(sideToMove, &blackSide);

    // A "0" ends the seventh row's scan; the eighth pass starts right after it.
    const char* zero = "4k3/8/8/8/8/8/804K3 w - - 0 1";
    EXPECT_EQ(readFenFaults(zero), 1);
    EXPECT_EQ(whiteSide.kingSquare, sq("e1"));
    EXPECT_EQ(sideToMove, &whiteSide);

    const char* side = "4k3/8/8/8/8/8/8/4K3 x - - 0 1";
    sideToMove = &blackSide;
    opponent = &whiteSide;
    whiteSide.playerType = PLAYER_ENGINE;
    EXPECT_EQ(readFenFaults(side), 1);
    EXPECT_EQ(sideToMove, &blackSide);
    EXPECT_EQ(whiteSide.playerType, PLAYER_ENGINE);
    sideToMove = &whiteSide;
    opponent = &blackSide;
}

// The last two fields of the FEN text of the current position.
std::string writtenCounters() {
    char fen[FEN_TEXT_SIZE];
    positionToFen(fen);
    std::string text = fen;
    const std::size_t moveNumber = text.rfind(' ');
    return text.substr(text.rfind(' ', moveNumber - 1) + 1);
}

struct CounterReadCase {
    const char* name;
    const char* fen;
    const char* counters;  // as written back
};

const CounterReadCase COUNTER_READ_CASES[] = {
    {"bothGiven", "4k3/8/8/8/8/8/8/4K3 w - - 99 80", "99 80"},
    {"noneGiven", "4k3/8/8/8/8/8/8/4K3 b - -", "0 1"},
    {"clockOnly", "4k3/8/8/8/8/8/8/4K3 w - - 12", "12 1"},
    {"notANumber", "4k3/8/8/8/8/8/8/4K3 w - - x 5", "0 1"},
    {"moveNumberZero", "4k3/8/8/8/8/8/8/4K3 w - - 5 0", "5 1"},
    {"hugeCountersAreHeld", "4k3/8/8/8/8/8/8/4K3 w - - 123456789012345 99999999", "999999 999999"},
};

class FenCounterTest : public GameTest, public ::testing::WithParamInterface<CounterReadCase> {};

TEST_P(FenCounterTest, readAndWrittenBack) {
    EXPECT_EQ(readFenFaults(GetParam().fen), 0);
    EXPECT_EQ(writtenCounters(), GetParam().counters);
}

INSTANTIATE_TEST_SUITE_P(Fen, FenCounterTest, ::testing::ValuesIn(COUNTER_READ_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Both readers hand the game the text's counters: quiet moves count on, a pawn move
// starts the clock again, Black's moves advance the move number, and every take-back
// gives the counters back.
TEST_F(FenTest, countersRunThroughMovesAndTakeBacks) {
    const char* fen = "4k3/8/8/8/8/8/P7/R3K3 b - - 41 80";
    const char* moves[] = {"e8d7", "a1b1", "d7c6", "a2a4", "c6c5"};
    const char* after[] = {"42 81", "43 81", "44 82", "0 82", "1 83"};
    for (bool standard : {false, true}) {
        SCOPED_TRACE(standard ? "setboard" : "fen");
        if (standard) {
            ASSERT_TRUE(game::setUpStandardFen(fen).valid);
        } else {
            ASSERT_EQ(game::fenCommand(fen), 0);
        }
        ASSERT_EQ(writtenCounters(), "41 80");
        for (int i = 0; i < 5; ++i) {
            gametest::playMoves(moves[i]);
            EXPECT_EQ(writtenCounters(), after[i]) << moves[i];
        }
        for (int i = 4; i >= 0; --i) {
            EXPECT_EQ(writtenCounters(), after[i]);
            takeBackMove(moveHistory[ply - 1]);
        }
        EXPECT_EQ(writtenCounters(), "41 80");
        game::newGame();
        EXPECT_EQ(writtenCounters(), "0 1");
    }
}

TEST_F(FenTest, emptyTextGivesAnEmptyBoard) {
    EXPECT_EQ(readFenFaults(""), 1);
    EXPECT_EQ(occupied, 0u);
    EXPECT_EQ(epSquare[1], NO_SQUARE);
    EXPECT_EQ(ply, 1);
}

}  // namespace
