#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "board/position.h"
#include "board/random.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/think.h"
#include "gameFixture.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace {

using board::Move;
using board::NO_MOVE;
using gametest::GameTest;
using gametest::legalMove;
using gametest::playMoves;

constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

std::string coordinates(Move m) {
    std::string s;
    s += static_cast<char>('a' + board::fileOf(board::moveFrom(m)));
    s += static_cast<char>('8' - board::rowOf(board::moveFrom(m)));
    s += static_cast<char>('a' + board::fileOf(board::moveTo(m)));
    s += static_cast<char>('8' - board::rowOf(board::moveTo(m)));
    return s;
}

std::set<std::string> continuations() {
    Move moves[16];
    const int n = game::bookContinuations(moves, 16);
    std::set<std::string> texts;
    for (int i = 0; i < n; ++i) texts.insert(coordinates(moves[i]));
    return texts;
}

// Draws many answers; the test seed makes the outcome repeatable.
std::set<std::string> drawnAnswers(int draws) {
    std::set<std::string> texts;
    for (int i = 0; i < draws; ++i) texts.insert(coordinates(game::bookMove()));
    return texts;
}

using BookTest = GameTest;

TEST_F(BookTest, treeHoldsEveryDistinctPrefixPlusRootAndEndMarkers) { EXPECT_EQ(game::bookNodeCount(), 296); }

// The walk compares whole words: a word that differs from the generator's move in
// any field (piece, captured kind, type) would silently end the line.
TEST_F(BookTest, everyBookWordIsTheMoveTheGeneratorProduces) {
    for (int line = 0; line < game::BOOK_LINE_COUNT; ++line) {
        game::newGame();
        for (int i = 0; game::bookLines[line][i] != NO_MOVE; ++i) {
            const Move word = game::bookLines[line][i];
            const std::string text = coordinates(word);
            ASSERT_EQ(legalMove(text.c_str()), word) << "line " << line + 1 << " move " << i + 1 << " " << text;
            board::makeMove(word);
            board::swapSides();
        }
    }
}

TEST_F(BookTest, startPositionAnswersKingOrQueenPawnTwoSquares) {
    EXPECT_EQ(drawnAnswers(64), (std::set<std::string>{"e2e4", "d2d4"}));
    EXPECT_EQ(continuations(), (std::set<std::string>{"e2e4", "d2d4"}));
    EXPECT_EQ(board::moveType(game::bookMove()), board::MOVE_DOUBLE_STEP);
}

// The book knows standard chess only: a Chess960 game from the standard start is out of it.
TEST_F(BookTest, chess960IsNeverInTheBook) {
    board::chess960 = true;
    Move moves[16];
    EXPECT_EQ(game::bookContinuations(moves, 16), 0);
    EXPECT_EQ(game::bookMove(), NO_MOVE);
    board::chess960 = false;
    EXPECT_EQ(board::moveType(game::bookMove()), board::MOVE_DOUBLE_STEP);
}

TEST_F(BookTest, everyReplyIsReachableWhateverLinesShareIt) {
    playMoves("e2e4");
    const std::set<std::string> replies{"e7e5", "e7e6", "c7c6", "d7d6", "c7c5"};
    EXPECT_EQ(drawnAnswers(200), replies);
    game::resetBook();  // reshuffling reorders, never loses a continuation
    EXPECT_EQ(continuations(), replies);
}

std::vector<Move> continuationOrder() {
    Move moves[16];
    const int n = game::bookContinuations(moves, 16);
    return std::vector<Move>(moves, moves + n);
}

std::vector<std::uint32_t> drawsFromSeed(std::uint32_t seed, int count) {
    board::seedRandomWith(seed);
    std::vector<std::uint32_t> draws;
    for (int i = 0; i < count; ++i) draws.push_back(board::random32());
    board::seedRandomWith(seed);
    return draws;
}

// The shuffle handles a node after everything below it, drawing (r mod 4i) div 4 for
// i = n down to 1; the answer is children[(r mod 4n) div 4]. Only the seeded order of
// the draws shows either rule.
TEST_F(BookTest, shuffleAndChoiceFollowTheSeededDraws) {
    constexpr int SHUFFLE_DRAWS = 295;  // one per child: every node but the root
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        ASSERT_TRUE(game::buildBook());  // insertion order again: e2-e4 before d2-d4
        const std::vector<Move> inserted = continuationOrder();
        ASSERT_EQ(inserted.size(), 2u);
        const std::vector<std::uint32_t> r = drawsFromSeed(seed, SHUFFLE_DRAWS + 1);
        game::resetBook();
        // the root comes last: its draws for i = 2 and i = 1 are the final two
        std::vector<Move> expected = inserted;
        std::swap(expected[(r[SHUFFLE_DRAWS - 2] % 8) / 4], expected[1]);
        EXPECT_EQ(continuationOrder(), expected) << "seed " << seed;
        EXPECT_EQ(game::bookMove(), expected[(r[SHUFFLE_DRAWS] % 8) / 4]) << "seed " << seed;
    }
    playMoves("e2e4");
    const std::vector<Move> replies = continuationOrder();
    ASSERT_EQ(replies.size(), 5u);
    for (std::uint32_t seed = 1; seed <= 8; ++seed) {
        const std::uint32_t r = drawsFromSeed(seed, 1)[0];
        EXPECT_EQ(game::bookMove(), replies[(r % 20) / 4]) << "seed " << seed;
    }
}

TEST_F(BookTest, followsTheGameDeepIntoALine) {
    playMoves("e2e4 e7e5 g1f3 d7d6 d2d4 e5d4 d1d4 g8f6 b1c3 f8e7 c1f4 e8g8 e1c1 b8c6");
    const Move m = game::bookMove();
    EXPECT_EQ(coordinates(m), "d4d2");
    EXPECT_EQ(board::movePiece(m), board::QUEEN);
}

struct OutOfBookCase {
    const char* name;
    const char* fen;  // nullptr: the initial position of a new game
    const char* moves;
};

const OutOfBookCase OUT_OF_BOOK_CASES[] = {
    // last move of line 3: only the end marker is left
    {"endOfLine", nullptr, "e2e4 e7e5 g1f3 d7d6 d2d4 e5d4 d1d4 g8f6 b1c3 f8e7 c1f4 e8g8 e1c1 b8c6 d4d2 f8e8"},
    // 1. c4 Nf6 2. d4 reaches the book position of 1. d4 Nf6 2. c4 by another order
    {"transposition", nullptr, "c2c4 g8f6 d2d4"},
    {"moveNotInBook", nullptr, "e2e4 e7e5 g1f3 a7a6"},
    {"setUpPosition", "rnbqkbnr/pppppppp/8/8/8/5N2/PPPPPPPP/RNBQKB1R w KQkq - 0 1", ""},
    // the initial placement with Black to move must not get a White answer
    {"startPlacementBlackToMove", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1", ""},
};

class OutOfBookTest : public GameTest, public ::testing::WithParamInterface<OutOfBookCase> {};

TEST_P(OutOfBookTest, answersNoMove) {
    if (GetParam().fen != nullptr) game::fenCommand(GetParam().fen);
    playMoves(GetParam().moves);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(game::bookMove(), NO_MOVE);
    EXPECT_TRUE(continuations().empty());
}

INSTANTIATE_TEST_SUITE_P(Walk, OutOfBookTest, ::testing::ValuesIn(OUT_OF_BOOK_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST_F(BookTest, doubleStepRecordedWithoutItsTypeLeavesTheBook) {
    const Move plain = board::makeMoveWord(52, 36, board::PAWN, 0, 0, board::MOVE_NORMAL);  // e2-e4, no type
    board::makeMove(plain);
    board::swapSides();
    EXPECT_EQ(game::bookMove(), NO_MOVE);
}

TEST_F(BookTest, startFenGivesTheBookAsNewDoes) {
    game::fenCommand(START_FEN);
    EXPECT_EQ(game::isStartPosition(), 1);
    EXPECT_EQ(drawnAnswers(32), (std::set<std::string>{"e2e4", "d2d4"}));
}

// "black" at the initial position: the side changes, the board does not.
TEST_F(BookTest, thinkPlaysABlackMoveWhenBlackIsToMoveAtTheStart) {
    board::sideToMove = &board::blackSide;
    board::opponent = &board::whiteSide;
    const Move m = game::think(gametest::thinkRequest()).move;
    ASSERT_NE(m, NO_MOVE);
    EXPECT_LT(board::moveFrom(m), 16);  // a black piece on rank 7 or 8 moves
    EXPECT_EQ(search::currentPv.depth, 2);  // searched, not taken from the book
}

TEST_F(BookTest, thinkTakesTheBookMoveAtOnceWithScoreZero) {
    const game::ThinkResult result = game::think(gametest::thinkRequest());
    const Move m = result.move;
    EXPECT_EQ(result.end, game::ThinkEnd::BOOK);
    EXPECT_TRUE(coordinates(m) == "e2e4" || coordinates(m) == "d2d4");
    EXPECT_EQ(search::currentPv.depth, 1);
    EXPECT_EQ(search::currentPv.score, 0);
    EXPECT_EQ(search::currentPv.moves[0], m);
}

TEST_F(BookTest, thinkAsksTheBookWhilePonderingToo) {
    game::think(gametest::thinkRequest(1));
    EXPECT_EQ(search::currentPv.depth, 1);
}

TEST_F(BookTest, thinkSearchesWhenTheBookIsDisabledOrWhileAnalysing) {
    game::thinkSettings.bookDisabled = 1;
    ASSERT_NE(game::think(gametest::thinkRequest()).move, NO_MOVE);
    EXPECT_EQ(search::currentPv.depth, 2);
    game::thinkSettings.bookDisabled = 0;
    game::thinkSettings.analyzeMode = 1;
    game::think(gametest::thinkRequest(1));
    EXPECT_EQ(search::currentPv.depth, 2);
}

}  // namespace
