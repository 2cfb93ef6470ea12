/*
 * Tests the fixed list of bench positions and the bench run over it. The first test loads each FEN
 * into the global game state, requires at least one legal root move, and compares the castling
 * field with the pieces on the king and rook home squares. The second runs the bench twice at
 * depth 2 with a game played in between, and expects identical node counts, nothing on stdout and
 * the caller's settings restored.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "board/position.h"
#include "eval/prepare.h"
#include "game/bench.h"
#include "game/newGame.h"
#include "game/session.h"
#include "game/think.h"
#include "gameFixture.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace {

using gametest::GameTest;

// The piece letter on a square of the FEN's placement field, '.' when empty.
char pieceAt(const char* fen, int square) {
    // Number of the next square in FEN order, a8 = 0 to h1 = 63. Slashes can be skipped because
    // each rank already adds up to eight: in the initial placement 16 + 32 + 8 squares precede
    // White's first rook, which gives 56.
    int target = 0;
    for (const char* p = fen; *p != ' ' && *p != '\0'; ++p) {
        if (*p == '/') continue;
        if (*p >= '1' && *p <= '8') {
            target += *p - '0';
        } else if (target++ == square) {
            return *p;
        }
    }
    // Also reached when a digit's run of empty squares jumps over the wanted square, since target
    // then never equals it.
    return '.';
}

using BenchTest = GameTest;

// The FEN reader grants castling per side; a field that named one wing only would
// still allow the other whenever its rook stands at home.
TEST_F(BenchTest, everyPositionIsSearchableAndItsCastlingFieldMeansWhatItSays) {
    ASSERT_GE(game::benchPositionCount, 30);
    for (int i = 0; i < game::benchPositionCount; ++i) {
        const char* fen = game::benchPositions[i];
        game::fenCommand(fen);
        EXPECT_EQ(game::unsearchableReason(), nullptr) << fen;
        eval::prepareEvaluation();
        search::info.ply = 1;
        movegen::legalRootMoves(1);
        EXPECT_GT(movegen::plyMoveCount[1], 0) << fen;

        // Castling is the third field, so the text must hold at least two spaces: one before the
        // side to move and one after it.
        const char* castling = std::strchr(std::strchr(fen, ' ') + 1, ' ') + 1;
        const std::string field(castling, std::strcspn(castling, " "));
        struct Wing { char king, rook; int kingSquare, rookSquare; char letter; };
        const Wing wings[] = {{'K', 'R', 60, 63, 'K'}, {'K', 'R', 60, 56, 'Q'},
                              {'k', 'r', 4, 7, 'k'},   {'k', 'r', 4, 0, 'q'}};
        for (int side = 0; side < 2; ++side) {
            const bool granted = field.find(wings[2 * side].letter) != std::string::npos ||
                                 field.find(wings[2 * side + 1].letter) != std::string::npos;
            // Without either letter the king and rooks may still stand at home, the right having
            // been lost earlier, so there is nothing to compare.
            if (!granted) continue;
            for (int w = 2 * side; w < 2 * side + 2; ++w) {
                const bool atHome = pieceAt(fen, wings[w].kingSquare) == wings[w].king &&
                                    pieceAt(fen, wings[w].rookSquare) == wings[w].rook;
                // Checked both ways: with king e1 and rooks a1 and h1, a field of K alone fails on
                // Q.
                EXPECT_EQ(field.find(wings[w].letter) != std::string::npos, atHome) << fen << " " << wings[w].letter;
            }
        }
    }
}

// Every report runBench made, in order.
struct PositionCount {
    int position;
    int positionCount;
    std::uint64_t nodes;
};

std::vector<PositionCount> bench(int depth, game::BenchResult& result) {
    std::vector<PositionCount> counts;
    // The lambda captures nothing; the vector reaches it through the context pointer.
    result = game::runBench(
        depth,
        [](void* context, int position, int positionCount, std::uint64_t nodes) {
            static_cast<std::vector<PositionCount>*>(context)->push_back({position, positionCount, nodes});
        },
        &counts);
    return counts;
}

TEST_F(BenchTest, reportsOneCountPerPositionPrintsNothingAndRepeatsItselfExactly) {
    game::sessionSettings.limits.maxDepth = 7;
    game::thinkSettings.statMode = 1;
    game::BenchResult first;
    ::testing::internal::CaptureStdout();
    const std::vector<PositionCount> a = bench(2, first);
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    // Whatever the game did in between, the bench starts every position afresh.
    game::newGame();
    gametest::playMoves("e2e4 e7e5 g1f3 b8c6 f1b5");
    // A book answer would skip the search, and with it the leftover search state the second run
    // has to withstand.
    game::thinkSettings.bookDisabled = 1;
    game::think(gametest::thinkRequest());
    game::thinkSettings.bookDisabled = 0;
    game::BenchResult second;
    const std::vector<PositionCount> b = bench(2, second);

    const int n = game::benchPositionCount;
    // Fatal, because the loop below indexes both vectors up to n.
    ASSERT_EQ(static_cast<int>(a.size()), n);
    ASSERT_EQ(a.size(), b.size());
    std::uint64_t sum = 0;
    for (int i = 0; i < n; ++i) {
        EXPECT_EQ(a[i].position, i + 1);
        EXPECT_EQ(a[i].positionCount, n);
        EXPECT_GT(a[i].nodes, 0u) << i;
        EXPECT_EQ(a[i].nodes, b[i].nodes) << i;
        sum += a[i].nodes;
    }
    EXPECT_EQ(first.nodes, sum);
    EXPECT_EQ(first.nodes, second.nodes);
    EXPECT_GE(first.milliseconds, 1);
    // the settings the bench changes are put back
    EXPECT_EQ(game::sessionSettings.limits.maxDepth, 7);
    EXPECT_EQ(game::thinkSettings.statMode, 1);
    EXPECT_EQ(game::thinkSettings.bookDisabled, 0);
}

}  // namespace
