// The transposition table: entry layout, replacement, clearing and sizes, and the
// game marks that double as the repetition detector.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "board/boardCheck.h"
#include "board/makeMove.h"
#include "search/hashTable.h"
#include "search/threads.h"
#include "searchSupport.h"
#include "support/addressSanitizer.h"
#include "support/residentPages.h"

namespace searchTest {
namespace {

using board::makeMoveWord;
using board::Move;

constexpr const char* START = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

Move knight(const char* from, const char* to) {
    return makeMoveWord(sq(from), sq(to), board::KNIGHT, 0, 0, board::MOVE_NORMAL);
}

search::HashEntry& currentEntry() {
    search::HashEntry* table =
        board::sideToMove->colourBit == board::COLOUR_WHITE ? search::table.white : search::table.black;
    return table[search::hashSlot(search::positionKey())];
}

bool tableHoldsAMark() {
    for (std::uint32_t i = 0; i <= search::table.mask; ++i) {
        for (const search::HashEntry* table : {search::table.white, search::table.black}) {
            if (((table[i].b >> 25) & 0xFFFF) == 0x8000) return true;
        }
    }
    return false;
}

// A knight tour out and back that returns to the start after four plies.
void playKnightShuffle() {
    playGameMove(knight("g1", "f3"));
    playGameMove(knight("g8", "f6"));
    playGameMove(knight("f3", "g1"));
    playGameMove(knight("f6", "g8"));
}

class HashTableTest : public SearchTest {};

TEST_F(HashTableTest, packsEveryFieldIntoItsBits) {
    setUpFen(START);
    const Move e4 = makeMoveWord(sq("e2"), sq("e4"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP);
    search::hashStore(5, -300, search::HASH_LOWER, e4, 0x1234, 1);

    const search::HashEntry& entry = currentEntry();
    const std::uint64_t key = search::positionKey();
    EXPECT_EQ(entry.a & ((std::uint64_t{1} << 52) - 1), key & ((std::uint64_t{1} << 52) - 1));
    EXPECT_EQ((entry.a >> 52) & 0x3FF, 1u);  // generation after clearing
    EXPECT_EQ(entry.a >> 62, 2u);            // lower bound
    EXPECT_EQ(entry.b & 7, 1u);              // double step
    EXPECT_EQ((entry.b >> 3) & 7, 0u);
    EXPECT_EQ((entry.b >> 6) & 63, 36u);   // e4
    EXPECT_EQ((entry.b >> 12) & 63, 52u);  // e2
    EXPECT_EQ((entry.b >> 18) & 7, 0u);
    EXPECT_EQ((entry.b >> 21) & 7, 1u);  // pawn
    EXPECT_EQ((entry.b >> 24) & 1, 1u);
    EXPECT_EQ((entry.b >> 25) & 0xFFFF, 0x1234u);
    EXPECT_EQ((entry.b >> 41) & 0xFFFF, 0xFED4u);  // -300, 16-bit two's complement
    EXPECT_EQ(entry.b >> 57, 5u);

    const search::HashProbeResult probe = search::hashProbe();
    EXPECT_EQ(probe.depth, 5);
    EXPECT_EQ(probe.score, -300);
    EXPECT_EQ(probe.type, search::HASH_LOWER);
    EXPECT_EQ(probe.move, e4);
    EXPECT_EQ(probe.flag, 1);
}

TEST_F(HashTableTest, promotionCaptureSurvivesTheRepacking) {
    setUpFen("2r1k3/1P6/8/8/8/8/8/4K3 w - - 0 1");
    const Move bxc8 = makeMoveWord(sq("b7"), sq("c8"), board::PAWN, board::ROOK, board::QUEEN, board::MOVE_NORMAL);
    search::hashStore(3, 32000, search::HASH_EXACT, bxc8, -1, 0);
    const search::HashProbeResult probe = search::hashProbe();
    EXPECT_EQ(probe.move, bxc8);
    EXPECT_EQ(probe.score, 32000);
}

TEST_F(HashTableTest, hitStampsTheCurrentGeneration) {
    setUpFen(START);
    search::hashStore(4, 10, search::HASH_EXACT, board::NO_MOVE, 0, 0);
    search::hashNewGeneration();
    search::hashNewGeneration();
    ASSERT_EQ((currentEntry().a >> 52) & 0x3FF, 1u);
    search::hashProbe();
    EXPECT_EQ((currentEntry().a >> 52) & 0x3FF, 3u);
    EXPECT_EQ(currentEntry().a >> 62, 1u);
}

TEST_F(HashTableTest, storedMoveThatNoLongerFitsMakesAMiss) {
    setUpFen(START);
    // A bishop move from the knight's square: what a key collision would leave behind.
    search::hashStore(4, 10, search::HASH_EXACT, makeMoveWord(sq("g1"), sq("h3"), board::BISHOP, 0, 0, 0), 0, 0);
    const search::HashProbeResult probe = search::hashProbe();
    EXPECT_EQ(probe.depth, -100);
    EXPECT_EQ(probe.move, board::NO_MOVE);
}

struct ReplacementCase {
    const char* name;
    int storedDepth;
    bool olderGeneration;
    int newDepth;
    bool replaced;
};

constexpr ReplacementCase REPLACEMENT_CASES[] = {
    {"deeperKept", 6, false, 5, false},
    {"equalDepthReplaced", 5, false, 5, true},
    {"shallowerReplaced", 4, false, 5, true},
    {"olderGenerationReplaced", 9, true, 1, true},
};

class ReplacementTest : public SearchTest, public ::testing::WithParamInterface<ReplacementCase> {};

TEST_P(ReplacementTest, followsDepthAndGeneration) {
    const ReplacementCase& c = GetParam();
    setUpFen(START);
    search::hashStore(c.storedDepth, 111, search::HASH_EXACT, board::NO_MOVE, 0, 0);
    if (c.olderGeneration) search::hashNewGeneration();
    search::hashStore(c.newDepth, 222, search::HASH_EXACT, board::NO_MOVE, 0, 0);
    EXPECT_EQ(search::hashProbe().score, c.replaced ? 222 : 111);
}

INSTANTIATE_TEST_SUITE_P(Cases, ReplacementTest, ::testing::ValuesIn(REPLACEMENT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Brain 1 is cleared by writing zeros, the default size by handing its pages back;
// both tables share one block, so Black's table must come out empty as well.
TEST_F(HashTableTest, clearingEmptiesBothTablesAndRestartsTheGeneration) {
    for (int brain : {1, search::DEFAULT_HASH_BRAIN}) {
        SCOPED_TRACE("brain " + std::to_string(brain));
        setUpFen(START);
        ASSERT_TRUE(search::setHashSize(brain));
        search::hashStore(4, 10, search::HASH_EXACT, board::NO_MOVE, 0, 0);
        board::swapSides();
        search::hashStore(4, 10, search::HASH_EXACT, board::NO_MOVE, 0, 0);
        ASSERT_EQ(search::hashProbe().depth, 4);
        search::hashNewGeneration();
        search::hashClear();
        EXPECT_EQ(search::table.generation, 1);
        EXPECT_EQ(search::hashProbe().depth, -100);
        board::swapSides();
        EXPECT_EQ(search::hashProbe().depth, -100);
    }
}

// What the test means: the table's own pages, asked of its mapping. The process's
// resident total would also count the sanitizer's shadow, the allocator and, with
// transparent huge pages always on, whatever shares a huge page with them.
TEST_F(HashTableTest, theEngineStartsWith64MiBAndClearingItGivesItsMemoryBack) {
    ASSERT_TRUE(search::initHashTable());
    EXPECT_EQ(search::table.sizeLog, search::hashSizeLogFor(search::DEFAULT_HASH_BRAIN));
    EXPECT_EQ(search::table.mappedBytes, std::uint64_t{64} << 20);
    const auto resident = [] { return testSupport::residentBytes(search::table.white, search::table.mappedBytes); };
    if (resident() < 0) GTEST_SKIP() << "this system does not tell which pages are resident";
    EXPECT_EQ(resident(), 0);
    std::memset(static_cast<void*>(search::table.white), 0xA5, search::table.mappedBytes);
    ASSERT_GE(resident(), std::int64_t{60} << 20);
    search::hashClear();
    EXPECT_EQ(resident(), 0);
    for (std::uint32_t i = 0; i <= search::table.mask; i += 4099) {
        ASSERT_EQ(search::table.white[i].a | search::table.white[i].b, 0u) << i;
        ASSERT_EQ(search::table.black[i].a | search::table.black[i].b, 0u) << i;
    }
}

// Only the address space limit can make the allocation fail here; the table, what it
// holds and the game marks' generation must come through as they were.
TEST_F(HashTableTest, aSizeThatCannotBeAllocatedKeepsTheTableItHad) {
    if (testSupport::UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "AddressSanitizer cannot run under RLIMIT_AS";
    setUpFen(START);
    ASSERT_TRUE(search::setHashSize(3));
    search::hashStore(6, 25, search::HASH_LOWER, board::NO_MOVE, 0, 0);
    search::hashNewGeneration();
    const search::TranspositionTable before = search::table;

    rlimit previous{};
    ASSERT_EQ(getrlimit(RLIMIT_AS, &previous), 0);
    rlimit tight = previous;
    std::int64_t pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    tight.rlim_cur = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + (rlim_t{256} << 20);
    if (previous.rlim_max != RLIM_INFINITY && tight.rlim_cur > previous.rlim_max) tight.rlim_cur = previous.rlim_max;
    ASSERT_EQ(setrlimit(RLIMIT_AS, &tight), 0);
    const bool resized = search::setHashSize(18);
    ASSERT_EQ(setrlimit(RLIMIT_AS, &previous), 0);

    EXPECT_FALSE(resized);
    EXPECT_EQ(search::table.white, before.white);
    EXPECT_EQ(search::table.black, before.black);
    EXPECT_EQ(search::table.sizeLog, before.sizeLog);
    EXPECT_EQ(search::table.mask, before.mask);
    EXPECT_EQ(search::table.generation, before.generation);
    const search::HashProbeResult probe = search::hashProbe();
    EXPECT_EQ(probe.depth, 6);
    EXPECT_EQ(probe.score, 25);
}

struct SizeCase {
    int brain;
    int sizeLog;
};

TEST(HashSizeTest, brainIsClampedToOneToEighteen) {
    constexpr SizeCase CASES[] = {{-7, 10}, {0, 10}, {1, 10}, {10, 19}, {18, 27}, {25, 27}};
    for (const SizeCase& c : CASES) EXPECT_EQ(search::hashSizeLogFor(c.brain), c.sizeLog) << "brain " << c.brain;
}

TEST_F(HashTableTest, brainZeroAllocatesTheSmallestTables) {
    search::setHashSize(0);
    EXPECT_EQ(search::table.sizeLog, 10);
    EXPECT_EQ(search::table.mask, 1023u);
    search::setHashSize(3);
    EXPECT_EQ(search::table.mask, 4095u);
    EXPECT_EQ(search::table.generation, 1);
}

TEST_F(HashTableTest, gamePositionProbesAsAnExactDraw) {
    setUpFen(START);
    const Move nf3 = knight("g1", "f3");
    playGameMove(nf3);
    board::swapSides();
    board::unmakeMove(nf3);
    const search::HashProbeResult probe = search::hashProbe();
    EXPECT_EQ(probe.depth, 127);
    EXPECT_EQ(probe.type, search::HASH_EXACT);
    EXPECT_EQ(probe.score, 0);
    EXPECT_EQ(probe.move, board::NO_MOVE);
}

TEST_F(HashTableTest, thirdOccurrenceIsARepetitionDrawAndTheSecondIsNot) {
    setUpFen(START);
    playKnightShuffle();
    EXPECT_FALSE(search::isRepetitionDraw());
    playGameMove(knight("g1", "f3"));
    EXPECT_FALSE(search::isRepetitionDraw());  // Black to move: its first occurrence was at ply 2
    playGameMove(knight("g8", "f6"));
    playGameMove(knight("f3", "g1"));
    playGameMove(knight("f6", "g8"));
    EXPECT_TRUE(search::isRepetitionDraw());
}

// A threaded search leaves no mark in the shared table: the game's positions are found
// from the keys the game recorded, even in an empty table.
TEST_F(HashTableTest, threadedSearchFindsTheGamesPositionsWithoutMarks) {
    setUpFen(START);
    playKnightShuffle();  // the start position again, with its first occurrence at ply 1
    search::hashClear();
    search::threadedSearch = true;
    EXPECT_EQ(search::hashProbe().depth, 127);
    search::threadedSearch = false;
    EXPECT_EQ(search::hashProbe().depth, -100);
}

// The start position occurs at plies 1 and 5 and shares its slot with itself: the
// save of ply 5 holds the mark of ply 1, so the saves must be written back downwards.
TEST_F(HashTableTest, restoringGameMarksLeavesNoMarkWhenPositionsShareASlot) {
    setUpFen(START);
    const search::HashEntry before = currentEntry();
    playKnightShuffle();
    playGameMove(knight("g1", "f3"));
    search::hashRestoreGameMarks();
    EXPECT_FALSE(tableHoldsAMark());
    for (int i = 0; i < 5; ++i) {
        board::swapSides();
        board::unmakeMove(board::moveHistory[board::ply - 1]);
    }
    EXPECT_EQ(currentEntry().a, before.a);
    EXPECT_EQ(currentEntry().b, before.b);
}

// Resizing or clearing mid-game drops the saves (they may name slots beyond the new
// table); re-marking walks the game back and forth and marks every position again.
class RemarkTest : public SearchTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RemarkTest, resizeOrClearThenRemarkMarksTheGameAgain) {
    const bool resize = GetParam();
    setUpFen(START);
    search::setHashSize(4);
    const Move moves[] = {
        makeMoveWord(sq("e2"), sq("e4"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP),
        makeMoveWord(sq("d7"), sq("d5"), board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP),
        makeMoveWord(sq("e4"), sq("d5"), board::PAWN, board::PAWN, 0, board::MOVE_NORMAL),
        knight("g8", "f6"),
    };
    for (Move m : moves) playGameMove(m);
    const std::uint64_t keyBefore = board::hashKey;

    if (resize) {
        search::setHashSize(1);
    } else {
        search::hashClear();
    }
    for (int i = 0; i < board::GAME_RECORD_SIZE; ++i) ASSERT_EQ(search::gameMarks.saves[i].colourBit, search::HASH_SAVE_NONE);
    EXPECT_FALSE(tableHoldsAMark());

    search::hashRemarkGamePositions();
    EXPECT_EQ(board::ply, 5);
    EXPECT_EQ(board::hashKey, keyBefore);
    EXPECT_TRUE(board::boardIsOk());
    for (int i = 1; i < board::ply; ++i) {
        EXPECT_LE(search::gameMarks.saves[i].slot, search::table.mask);
        EXPECT_EQ(search::gameMarks.saves[i].colourBit, i % 2 == 1 ? board::COLOUR_WHITE : board::COLOUR_BLACK);
    }
    // Every earlier position of the game is a draw mark again.
    for (int i = 0; i < 4; ++i) {
        board::swapSides();
        board::unmakeMove(board::moveHistory[board::ply - 1]);
        EXPECT_EQ(search::hashProbe().depth, 127) << "ply " << board::ply;
    }
    for (int i = 0; i < 4; ++i) {
        board::makeMove(moves[i]);
        board::swapSides();
    }
    search::hashRestoreGameMarks();
    EXPECT_FALSE(tableHoldsAMark());
}

INSTANTIATE_TEST_SUITE_P(ResizeAndClear, RemarkTest, ::testing::Bool(),
                         [](const auto& p) { return std::string(p.param ? "resize" : "clear"); });

}  // namespace
}  // namespace searchTest
