// Move ordering: the selection step, the staged picker, killers and history.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "movegen/moveList.h"
#include "movegen/validation.h"
#include "search/ordering.h"
#include "search/searchState.h"
#include "searchSupport.h"

namespace searchTest {
namespace {

using board::makeMoveWord;
using board::Move;
using board::NO_MOVE;

constexpr int P = 2;  // the ply the picker tests work at

class OrderingTest : public SearchTest {};

// The tiebreak counts only between equal scores: moves 2, 3 and 4 all score 9, so 7 puts 3 and 4
// ahead of 2, and 3 precedes 4 because it stands earlier in the list. Move 5 has the largest
// tiebreak, 100, yet comes last on its score of 1.
TEST_F(OrderingTest, pickBestTakesScoreThenTiebreakThenListOrder) {
    constexpr int SCORES[] = {5, 9, 9, 9, 1};
    constexpr int TIEBREAKS[] = {0, 3, 7, 7, 100};
    movegen::plyMoveCount[P] = 5;
    for (int i = 0; i < 5; ++i) {
        // The words 1 to 5 only label the starting places in the list; they are not playable
        // moves.
        movegen::plyMoves[P][i] = static_cast<Move>(i + 1);
        movegen::plyScores[P][i] = SCORES[i];
        movegen::plyTiebreaks[P][i] = TIEBREAKS[i];
    }
    constexpr Move EXPECTED[] = {3, 4, 2, 1, 5};
    for (int i = 0; i < 5; ++i) {
        // Each call settles slot i from the entries not yet picked, so i has to run upwards from
        // 0.
        search::pickBest(P, i);
        EXPECT_EQ(movegen::plyMoves[P][i], EXPECTED[i]) << "pick " << i;
    }
    // Score and key travel with their move.
    EXPECT_EQ(movegen::plyScores[P][4], 1);
    EXPECT_EQ(movegen::plyTiebreaks[P][4], 100);
}

// White: Ke1, Qd1, Nc3; Black: Kg8, pawns d5 (guarded by e6) and e6, knight b5.
constexpr const char* PICKER_FEN = "6k1/8/4p3/1n1p4/8/2N5/8/3QK3 w - - 0 1";

// With captured left at 0 the word is a quiet move. Promotion is fixed at 0, so promotions and
// special move kinds need makeMoveWord directly.
Move whiteMove(const char* from, const char* to, int piece, int captured = 0) {
    return makeMoveWord(sq(from), sq(to), piece, captured, 0, board::MOVE_NORMAL);
}

// Evaluates and saves the attack sets as alphaBeta does, then drains the picker.
std::vector<Move> pickAll(search::PickStage stage) {
    eval::prepareEvaluation();
    eval::evaluate();
    const board::SideState* o = board::opponent;
    // These are the sets of the side not on move. The order is fixed by position: all attacks
    // first, then pawn, knight, bishop, rook and queen.
    const board::Bitboard sets[6] = {o->allAttacks, o->pawnAttacks, o->knightAttacks,
                                     o->bishopAttacks, o->rookAttacks, o->queenAttacks};
    std::copy(std::begin(sets), std::end(sets), search::frames[P].savedAttacks);
    search::info.ply = P;
    // The stage is where the picker starts: hashMove for an ordinary node, evasionHashMove when in
    // check. The caller must have set the hash move and killers of this ply already.
    search::frames[P].pickStage = stage;
    std::vector<Move> picked;
    // The bound of 300 turns a picker that never returns NO_MOVE into a failed size check instead
    // of an endless loop.
    for (Move m = search::nextMove(P); m != NO_MOVE && picked.size() < 300; m = search::nextMove(P)) picked.push_back(m);
    return picked;
}

TEST_F(OrderingTest, pickerGoesHashGoodCapturesKillersBadCapturesQuiet) {
    setUpFen(PICKER_FEN);
    // A quiet king move, so it can lead only by being the hash move and not by any capture score.
    const Move hash = whiteMove("e1", "f2", board::KING);
    const Move killerA = whiteMove("d1", "d3", board::QUEEN);
    const Move killerB = whiteMove("c3", "e4", board::KNIGHT);
    search::frames[P].hashMove = hash;
    search::frames[P].killerA = {killerA, 2};
    search::frames[P].killerB = {killerB, 1};

    const std::vector<Move> picked = pickAll(search::PickStage::hashMove);
    const std::vector<Move> head = {
        hash,
        whiteMove("c3", "b5", board::KNIGHT, board::KNIGHT),  // knight takes knight: 766
        killerA,
        killerB,
        whiteMove("c3", "d5", board::KNIGHT, board::PAWN),  // into a pawn guard: -19746
        whiteMove("d1", "d5", board::QUEEN, board::PAWN),   // -19749
    };
    // The next check reads six elements, so a shorter list has to end the test here.
    ASSERT_GT(picked.size(), head.size());
    EXPECT_EQ(std::vector<Move>(picked.begin(), picked.begin() + 6), head);
    // Behind the head only quiet moves may follow. The hash move and both killers are quiet too,
    // so a count of 1 shows that the quiet stage does not hand them out again.
    for (size_t i = head.size(); i < picked.size(); ++i) {
        EXPECT_EQ(board::moveCaptured(picked[i]), 0) << i;
        EXPECT_EQ(std::count(picked.begin(), picked.end(), picked[i]), 1) << i;
    }
    // Every pseudo-legal move once: king 4, knight 5 + 2 captures, queen 13 + 1 capture.
    EXPECT_EQ(picked.size(), 25u);
}

// A futile node searches of its quiet moves only those that give a direct check. With
// none or one of them the quiet stage hands out just those; with more it hands out
// every quiet move in the ordinary order, and the node skips the others itself.
TEST_F(OrderingTest, futileNodeGetsTheQuietChecksInTheOrdinaryOrder) {
    struct Case {
        const char* fen;
        int quietChecks;
    };
    const Case cases[] = {
        {"7k/6pp/4p3/1n1p4/8/2N5/8/3QK3 w - - 0 1", 0},  // h8 shut in
        {PICKER_FEN, 1},                                   // Qg4+
        {"6k1/8/4p3/1n1p4/6N1/2N5/8/3QK3 w - - 0 1", 2},  // Nf6+ and Nh6+
    };
    for (const Case& c : cases) {
        setUpFen(c.fen);
        search::frames[P].hashMove = NO_MOVE;
        search::frames[P].killerA = {NO_MOVE, 0};
        search::frames[P].killerB = {NO_MOVE, 0};
        search::frames[P].quietChecksOnly = false;
        const std::vector<Move> ordinary = pickAll(search::PickStage::hashMove);
        search::frames[P].quietChecksOnly = true;
        const std::vector<Move> futile = pickAll(search::PickStage::hashMove);
        search::frames[P].quietChecksOnly = false;

        std::vector<Move> searched;  // what a futile node searches of the ordinary order
        std::copy_if(ordinary.begin(), ordinary.end(), std::back_inserter(searched),
                     [](Move m) { return board::moveCaptured(m) != 0 || search::givesDirectCheck(m); });
        const auto captures = std::count_if(ordinary.begin(), ordinary.end(),
                                            [](Move m) { return board::moveCaptured(m) != 0; });
        ASSERT_GT(captures, 0) << c.fen;
        ASSERT_EQ(static_cast<int>(searched.size() - static_cast<size_t>(captures)), c.quietChecks) << c.fen;
        EXPECT_EQ(futile, c.quietChecks < 2 ? searched : ordinary) << c.fen;
    }
}

TEST_F(OrderingTest, hashMoveThatIsAlsoAKillerComesOnce) {
    setUpFen(PICKER_FEN);
    const Move killer = whiteMove("d1", "d3", board::QUEEN);
    search::frames[P].hashMove = killer;
    search::frames[P].killerA = {killer, 2};
    search::frames[P].killerB = {NO_MOVE, 0};
    const std::vector<Move> picked = pickAll(search::PickStage::hashMove);
    EXPECT_EQ(picked.front(), killer);
    EXPECT_EQ(std::count(picked.begin(), picked.end(), killer), 1);
    // The total is the same as with separate hash and killer moves, so dropping the repeat loses
    // no other move.
    EXPECT_EQ(picked.size(), 25u);
}

TEST_F(OrderingTest, killerThatDoesNotFitThePositionIsSkipped) {
    setUpFen(PICKER_FEN);
    const Move stranger = whiteMove("f3", "g5", board::KNIGHT);  // no knight on f3
    search::frames[P].hashMove = NO_MOVE;
    // Its 3 hits must not help it: a killer is tried against the position before it is handed out.
    search::frames[P].killerA = {stranger, 3};
    search::frames[P].killerB = {NO_MOVE, 0};
    const std::vector<Move> picked = pickAll(search::PickStage::hashMove);
    EXPECT_EQ(std::count(picked.begin(), picked.end(), stranger), 0);
    EXPECT_EQ(picked.size(), 25u);
    // The good capture leads, the bad captures come next: no killer sits between.
    EXPECT_EQ(picked[0], whiteMove("c3", "b5", board::KNIGHT, board::KNIGHT));
    EXPECT_EQ(picked[1], whiteMove("c3", "d5", board::KNIGHT, board::PAWN));
}

TEST_F(OrderingTest, inCheckOnlyTheHashMoveAndEvasionsComeOut) {
    setUpFen("4r1k1/8/8/8/8/8/8/R3K3 w - - 0 1");
    const Move hash = whiteMove("e1", "d2", board::KING);
    search::frames[P].hashMove = hash;
    search::frames[P].killerA = {whiteMove("a1", "a5", board::ROOK), 4};
    search::frames[P].killerB = {whiteMove("a1", "b1", board::ROOK), 2};
    std::vector<Move> picked = pickAll(search::PickStage::evasionHashMove);
    // The king can leave the e-file to d1, d2, f1 or f2, and the rook on a1 reaches no square
    // between e1 and e8. Both killers are playable rook moves that ignore the check, so they must
    // stay out.
    ASSERT_EQ(picked.size(), 4u);
    EXPECT_EQ(picked[0], hash);
    for (Move m : picked) EXPECT_EQ(board::movePiece(m), board::KING);
    // Sorting brings equal words together, which lets adjacent_find detect a repeat. It also
    // destroys the picking order, so the check on picked[0] has to come before it.
    std::sort(picked.begin(), picked.end());
    EXPECT_EQ(std::adjacent_find(picked.begin(), picked.end()), picked.end());
}

TEST(KillerTest, hitsDecideWhichSlotLeads) {
    constexpr int K = 5;
    const Move a = 0x11111111, b = 0x22222222, c = 0x33333333;
    // The frames are global and this test has no fixture to reset them, so it empties the killers
    // itself.
    search::clearKillers();
    search::recordKiller(K, a);  // empty first slot: a takes it
    EXPECT_EQ(search::frames[K].killerA.move, a);
    EXPECT_EQ(search::frames[K].killerA.hits, 1);

    search::resetKillerHits(K);  // a keeps 1 hit, so a newcomer goes second
    search::recordKiller(K, b);
    EXPECT_EQ(search::frames[K].killerB.move, b);
    EXPECT_EQ(search::frames[K].killerB.hits, 1);

    search::recordKiller(K, b);  // 2 hits beat 1: the slots change places
    EXPECT_EQ(search::frames[K].killerA.move, b);
    // The overtaken leader moves to the second slot and is not dropped.
    EXPECT_EQ(search::frames[K].killerB.move, a);

    search::recordKiller(K, b);
    EXPECT_EQ(search::frames[K].killerA.hits, 3);
    search::recordKiller(K, c);  // first slot has hits: c replaces the second
    EXPECT_EQ(search::frames[K].killerA.move, b);
    EXPECT_EQ(search::frames[K].killerB.move, c);
}

TEST(KillerTest, shiftMovesEachPlyUpAndKeepsTheLast) {
    search::clearKillers();
    // Move and hits both equal the ply number, so after the shift each value tells which ply it
    // came from.
    for (int p = 1; p <= 63; ++p) search::frames[p].killerA = {static_cast<Move>(p), p};
    search::shiftKillers();
    EXPECT_EQ(search::frames[1].killerA.move, 2u);
    EXPECT_EQ(search::frames[62].killerA.move, 63u);
    // Ply 63 has no successor to copy from, so plies 62 and 63 both end with move 63.
    EXPECT_EQ(search::frames[63].killerA.move, 63u);
    search::clearKillers();
    EXPECT_EQ(search::frames[63].killerA.move, NO_MOVE);
    EXPECT_EQ(search::frames[63].killerA.hits, 0);
}

TEST(HistoryTest, bonusDoublesFromDepthTwoUpToTheCap) {
    search::buildHistoryBonus();
    // Pairs of depth and bonus. From depth 2 the bonus is 2 to the power depth - 2, so depth 10
    // gives 2^8 = 256; depth 17 reaches 32768 and deeper entries stay there.
    constexpr int EXPECTED[][2] = {{0, 0}, {1, 0}, {2, 1}, {3, 2}, {10, 256}, {16, 16384}, {17, 32768}, {31, 32768}};
    for (const auto& e : EXPECTED) EXPECT_EQ(search::historyBonus[e[0]], e[1]) << "depth " << e[0];
}

struct ScaleCase {
    const char* name;
    int largest;  // stored in historyBlack[7]
    int other;    // stored in historyWhite[3]
    int largestAfter;
    int otherAfter;
};

// Scaling takes the largest entry to 1000 and rounds the others down: 1999 * 1000 / 4000 gives
// 499. 2147483000 * 1000 does not fit in 32 bits, so large entries are divided before multiplying.
// That is why the last case expects 0, where multiplying first would give 1.
constexpr ScaleCase SCALE_CASES[] = {
    {"smallTablesStay", 2000, 1500, 2000, 1500},
    {"largestBecomesThousand", 4000, 1999, 1000, 499},
    {"hugeEntriesDivideFirst", 2147483000, 2147482, 1000, 0},
    {"entryAboveTheExactLimit", 2147483000, 2147483, 1000, 0},
};

class ScaleHistoryTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(ScaleHistoryTest, scalesWithoutOverflow) {
    const ScaleCase& c = GetParam();
    // Leftover entries could exceed c.largest and change the scale, so both tables start empty.
    search::clearHistory();
    // The largest entry sits in Black's table and the other in White's, so the result shows that
    // one common scale covers both colours.
    movegen::history.black[7] = c.largest;
    movegen::history.white[3] = c.other;
    search::scaleHistory();
    EXPECT_EQ(movegen::history.black[7], c.largestAfter);
    EXPECT_EQ(movegen::history.white[3], c.otherAfter);
    // The history is global, so the huge values must not reach later tests.
    search::clearHistory();
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Cases, ScaleHistoryTest, ::testing::ValuesIn(SCALE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace searchTest
