// Cross-checks over small game trees: the validator agrees with the generator on every
// move word met in the tree, and every generated move makes and unmakes cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "board/boardCheck.h"
#include "board/makeMove.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/validation.h"
#include "movegenFixture.h"

using namespace board;
using movegen::plyMoveCount;
using movegen::plyMoves;
using movegenTest::setUpFen;

namespace {

// The second position is the first with the colours and ranks swapped, so the same moves are also
// met from Black's side.
constexpr const char* TREE_POSITIONS[] = {
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/pppbbppp/2n2q1P/1P2p3/3pn3/BN2PNP1/P1PPQPB1/R3K2R b KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "rnbqkb1r/ppppp1pp/7n/4Pp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "r3k2r/8/3Q4/8/8/5q2/8/R3K2R b KQkq - 0 1",
};

bool inCheck() { return movegen::isAttacked(opponent, sideToMove->kingSquare) != 0; }

// Legal children of the current position, generated into list `level`.
std::vector<Move> legalChildren(int level) {
    // Every level has its own list, so a caller's list survives while deeper levels are generated.
    movegen::generateMoves(level);
    std::vector<Move> legal;
    for (int i = 0; i < plyMoveCount[level]; ++i) {
        const Move m = plyMoves[level][i];
        makeMove(m);
        // Sides are not swapped after makeMove, so sideToMove is still the mover and this asks
        // whether the move left its own king attacked.
        if (!movegen::isAttacked(opponent, sideToMove->kingSquare)) legal.push_back(m);
        unmakeMove(m);
    }
    return legal;
}

void collectWords(int depth, int level, std::vector<Move>& pool) {
    movegen::generateMoves(level);
    // Words that would leave the king attacked are collected too, since the validator judges
    // pseudo-legality. The node's own moves go in even at depth 0.
    pool.insert(pool.end(), plyMoves[level], plyMoves[level] + plyMoveCount[level]);
    if (depth == 0) return;
    for (Move m : legalChildren(level)) {
        makeMove(m);
        // makeMove leaves the side to move alone, so the swap is made by hand, and it must be
        // undone before unmakeMove, in reverse order.
        swapSides();
        collectWords(depth - 1, level + 1, pool);
        swapSides();
        unmakeMove(m);
    }
}

// Every word of the pool, met somewhere in the tree, is accepted exactly when the
// generator lists it here; in check the generator lists only evasions, a subset.
void checkValidator(int depth, int level, const std::vector<Move>& pool) {
    movegen::generateMoves(level);
    const std::vector<Move> generated(plyMoves[level], plyMoves[level] + plyMoveCount[level]);
    const bool check = inCheck();
    // Holds in check as well: whatever the generator lists, the validator must accept.
    for (Move m : generated) ASSERT_EQ(movegen::isPseudoLegal(m), 1) << std::hex << m;
    if (!check) {
        for (Move m : pool) {
            const bool listed = std::find(generated.begin(), generated.end(), m) != generated.end();
            ASSERT_EQ(movegen::isPseudoLegal(m), listed ? 1 : 0) << std::hex << m;
        }
    }
    if (depth == 0) return;
    for (Move m : legalChildren(level)) {
        makeMove(m);
        swapSides();
        checkValidator(depth - 1, level + 1, pool);
        swapSides();
        unmakeMove(m);
    }
}

void checkMakeUnmake(int depth, int level) {
    movegen::generateMoves(level);
    const int count = plyMoveCount[level];
    for (int i = 0; i < count; ++i) {
        const Move m = plyMoves[level][i];
        // Kept from before the move, because unmakeMove has to bring back exactly this key.
        const std::uint64_t key = hashKey;
        makeMove(m);
        // Checked before the legality test, so moves that expose the king must keep the board
        // consistent too; they are only not searched deeper.
        ASSERT_TRUE(boardIsOk()) << std::hex << m;
        if (depth > 1 && !movegen::isAttacked(opponent, sideToMove->kingSquare)) {
            swapSides();
            checkMakeUnmake(depth - 1, level + 1);
            swapSides();
        }
        unmakeMove(m);
        ASSERT_EQ(hashKey, key) << std::hex << m;
        ASSERT_TRUE(boardIsOk()) << std::hex << m;
    }
}

class TreeTest : public ::testing::TestWithParam<const char*> {};

TEST_P(TreeTest, validatorAgreesWithGenerator) {
    setUpFen(GetParam());
    std::vector<Move> pool;
    collectWords(1, 0, pool);
    std::sort(pool.begin(), pool.end());
    // unique removes only neighbours that are equal, hence the sort before it. Each word is then
    // tried once per position, however often the tree produced it.
    pool.erase(std::unique(pool.begin(), pool.end()), pool.end());
    checkValidator(1, 0, pool);
}

TEST_P(TreeTest, generatedMovesMakeAndUnmakeCleanly) {
    setUpFen(GetParam());
    // Three plies deep, using lists 0, 1 and 2: the descent stops when depth is 1, after that
    // ply's moves were made and unmade.
    checkMakeUnmake(3, 0);
}

INSTANTIATE_TEST_SUITE_P(Consistency, TreeTest, ::testing::ValuesIn(TREE_POSITIONS));

}  // namespace
