// The standard FEN reader of "setboard" and "position fen": move trees counted from
// the positions it sets up, castling per wing, the en passant target and counters,
// and texts it refuses without touching the position, the game record or the marks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "board/position.h"
#include "game/newGame.h"
#include "game/standardFen.h"
#include "gameFixture.h"
#include "movegen/moveList.h"
#include "movegen/attacks.h"
#include "movegen/perft.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/timeControl.h"
#include "support/squareNames.h"

namespace {

using namespace board;
using gametest::GameTest;
using testSupport::sq;

using StandardFenTest = GameTest;

// Counts from an independent perft, one row per way the reader could go wrong.
struct PerftCase {
    // Becomes part of the generated test name, so it must be unique within its table and consist
    // of letters, digits and underscores; GoogleTest aborts on other names.
    const char* name;
    const char* fen;
    int depth;
    // Leaf nodes of the legal move tree after depth plies. A misplaced piece, a lost castling
    // right or a wrong en passant target tends to change this number, which makes it a check of
    // the whole position at once.
    std::uint64_t nodes;
};

// Rows work in pairs. The same position with and without the f6 target differs by 21637 - 20729 =
// 908 nodes, so a reader that loses the target fails the first and one that invents it fails the
// second. The row with c6 must give the 20729 of the row with no target, and HAha the 13744 of
// KQkq. The two 12647 rows are one position with the colours swapped.
constexpr PerftCase PERFT_CASES[] = {
    {"start", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, 8902},
    {"startWithoutCounters", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq -", 3, 8902},
    {"kiwipete", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1", 3, 97862},
    {"kiwipeteWithoutCounters", "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq -", 3, 97862},
    {"allFourRights", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", 3, 13744},
    {"whiteShortBlackLong", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", 3, 12647},
    {"whiteLongBlackShortBlackToMove", "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1", 3, 12647},
    {"bothShortBlackToMove", "r3k2r/8/8/8/8/8/8/R3K2R b Kk - 0 1", 3, 12616},
    {"bothLong", "r3k2r/8/8/8/8/8/8/R3K2R w Qq - 0 1", 3, 12589},
    {"noRights", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", 3, 11522},
    // K names a rook that is not on h1: dropped, as if the text said Qkq.
    {"staleRightDropped", "r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", 3, 13579},
    {"rookFileLetters", "r3k2r/8/8/8/8/8/8/R3K2R w HAha - 0 1", 3, 13744},
    {"pos4", "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1", 3, 9467},
    {"pos5", "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8", 3, 62379},
    {"pos3", "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - -", 4, 43238},
    {"enPassantWhite", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3, 21637},
    {"enPassantWhiteNotGiven", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq - 0 3", 3, 20729},
    {"enPassantBlack", "rnbqkbnr/pppp1ppp/8/8/4pP2/8/PPPPP1PP/RNBQKBNR b KQkq f3 0 2", 3, 17573},
    {"enPassantExposesKing", "8/8/8/KPp4r/8/8/8/7k w - c6 0 1", 4, 4225},
    // A target that no pawn passed over is ignored, not refused.
    {"enPassantWithoutPawnIgnored", "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq c6 0 3", 3, 20729},
};

// GameTest already brings the GoogleTest base class, so WithParamInterface adds just the
// parameter; TestWithParam would bring in that base a second time.
class StandardFenPerftTest : public GameTest, public ::testing::WithParamInterface<PerftCase> {};

// perft is given a depth but no position: it counts from the global board that setUpStandardFen
// has just filled. The set-up has to come first, and nothing may change the board in between.
TEST_P(StandardFenPerftTest, countsLeafNodes) {
    const PerftCase& c = GetParam();
    const game::StandardFenResult result = game::setUpStandardFen(c.fen);
    // Ends the test on a refusal, because perft would then count from the position that was on the
    // board before and report a misleading number.
    ASSERT_TRUE(result.valid) << result.reason;
    // An accepted text has a null reason and a refused one has a message, so callers may test
    // either field; the refusal tests below check the other half.
    EXPECT_EQ(result.reason, nullptr);
    EXPECT_EQ(movegen::perft(c.depth), c.nodes);
}

// The lambda puts the row's name in place of the default index, so a failure reads
// countsLeafNodes/kiwipete and not countsLeafNodes/2.
INSTANTIATE_TEST_SUITE_P(StandardFen, StandardFenPerftTest, ::testing::ValuesIn(PERFT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct CastlingCase {
    const char* name;
    const char* fen;
    int rights[4];  // White short, White long, Black short, Black long
    // Not a record of a castling move: in these rows it is 1 exactly when the side has neither
    // wing left, and 0 as soon as one right survives.
    int hasCastled[2];
};

// The expected rights are those that survive the check of the king and rook squares, not those the
// text names. In R3K1R1 the rook on g1 voids K while the one on a1 keeps Q, so White gets 0, 1 and
// hasCastled stays 0. In R2K3R the king on d1 voids both, so White gets 0, 0 and hasCastled
// becomes 1. The text is accepted in both cases.
constexpr CastlingCase CASTLING_CASES[] = {
    {"whiteShortBlackLong", "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", {1, 0, 0, 1}, {0, 0}},
    {"whiteLongBlackShort", "r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1", {0, 1, 1, 0}, {0, 0}},
    {"dashClosesBothSides", "r3k2r/8/8/8/8/8/8/R3K2R w - - 0 1", {0, 0, 0, 0}, {1, 1}},
    {"oneSideOnly", "r3k2r/8/8/8/8/8/8/R3K2R w kq - 0 1", {0, 0, 1, 1}, {1, 0}},
    {"rookOffHomeDropsItsWing", "r3k2r/8/8/8/8/8/8/R3K1R1 w KQkq - 0 1", {0, 1, 1, 1}, {0, 0}},
    {"kingOffHomeDropsBoth", "r3k2r/8/8/8/8/8/8/R2K3R w KQkq - 0 1", {0, 0, 1, 1}, {1, 0}},
    {"rightWithoutRookOnlyDropsThatWing", "4k2r/8/8/8/8/8/8/4K3 b KQkq - 0 1", {0, 0, 1, 0}, {1, 0}},
};

class StandardFenCastlingTest : public GameTest, public ::testing::WithParamInterface<CastlingCase> {};

TEST_P(StandardFenCastlingTest, rightsPerWing) {
    const CastlingCase& c = GetParam();
    ASSERT_TRUE(game::setUpStandardFen(c.fen).valid);
    // Each wing of each side is asked for separately. A reader that mixes up colours or wings
    // fails on lopsided rows such as Kq, while a row with all four rights would hide the mistake.
    EXPECT_EQ(movegen::canCastleShort(&whiteSide), c.rights[0]);
    EXPECT_EQ(movegen::canCastleLong(&whiteSide), c.rights[1]);
    EXPECT_EQ(movegen::canCastleShort(&blackSide), c.rights[2]);
    EXPECT_EQ(movegen::canCastleLong(&blackSide), c.rights[3]);
    EXPECT_EQ(whiteSide.hasCastled, c.hasCastled[0]);
    EXPECT_EQ(blackSide.hasCastled, c.hasCastled[1]);
}

INSTANTIATE_TEST_SUITE_P(StandardFen, StandardFenCastlingTest, ::testing::ValuesIn(CASTLING_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct FieldsCase {
    const char* name;
    const char* fen;
    bool blackToMove;
    // NO_SQUARE is also the expected value where the text names a target that nobody could capture
    // on; such a target is dropped without refusing the text.
    Square enPassant;
    int halfMoveClock;
    // Like the clock, it is held at the largest int and does not wrap: 4294967297 is 2^32 + 1 and
    // would turn into 1 if cut to 32 bits, but must read as 2147483647.
    int fullMoveNumber;
};

// The target needs the double-stepped pawn beyond it, both squares behind it empty
// and a pawn of the mover beside that pawn, as make move would have recorded it.
constexpr FieldsCase FIELDS_CASES[] = {
    {"countersDefault", "4k3/8/8/8/8/8/8/4K3 b - -", true, NO_SQUARE, 0, 1},
    {"countersRead", "4k3/8/8/8/8/8/8/4K3 w - - 17 42", false, NO_SQUARE, 17, 42},
    {"onlyTheClockGiven", "4k3/8/8/8/8/8/8/4K3 w - - 5", false, NO_SQUARE, 5, 1},
    {"moveNumberZeroReadAsOne", "4k3/8/8/8/8/8/8/4K3 w - - 0 0", false, NO_SQUARE, 0, 1},
    {"hugeCountersSaturate", "4k3/8/8/8/8/8/8/4K3 w - - 99999999999999999999 4294967297", false, NO_SQUARE,
     2147483647, 2147483647},
    {"blanksAroundFields", " \t4k3/8/8/8/3pP3/8/8/4K3  b\t- e3   7 9 \n", true, sq("e3"), 7, 9},
    {"whiteDoubleStep", "4k3/8/8/8/3pP3/8/8/4K3 b - e3 0 1", true, sq("e3"), 0, 1},
    {"blackDoubleStep", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1", false, sq("d6"), 0, 1},
    {"noPawnBeside", "4k3/8/8/8/4P3/8/8/4K3 b - e3 0 1", true, NO_SQUARE, 0, 1},
    {"noPawnBeyond", "4k3/8/8/4P3/8/8/8/4K3 w - d6 0 1", false, NO_SQUARE, 0, 1},
    {"wrongRankForTheMover", "4k3/8/8/3pP3/8/8/8/4K3 b - d6 0 1", true, NO_SQUARE, 0, 1},
    {"targetOccupied", "4k3/8/3n4/3pP3/8/8/8/4K3 w - d6 0 1", false, NO_SQUARE, 0, 1},
    {"squareBehindOccupied", "4k3/3n4/8/3pP3/8/8/8/4K3 w - d6 0 1", false, NO_SQUARE, 0, 1},
    {"pawnBesideIsTheStepperOwn", "4k3/8/8/2ppP3/8/8/8/4K3 w - c6 0 1", false, NO_SQUARE, 0, 1},
    {"edgeFile", "4k3/8/8/8/Pp6/8/8/4K3 b - a3 0 1", true, sq("a3"), 0, 1},
    // Near misses of the check test that must stay valid.
    {"blockedRookGivesNoCheck", "4k3/4p3/8/8/8/8/8/4R1K1 w - - 0 1", false, NO_SQUARE, 0, 1},
    {"pawnBehindGivesNoCheck", "8/8/3P4/4k3/8/8/8/4K3 w - - 0 1", false, NO_SQUARE, 0, 1},
    {"knightOnTheWrongLeap", "4k3/8/4N3/8/8/8/8/4K3 w - - 0 1", false, NO_SQUARE, 0, 1},
};

class StandardFenFieldsTest : public GameTest, public ::testing::WithParamInterface<FieldsCase> {};

TEST_P(StandardFenFieldsTest, sideTargetAndCounters) {
    const FieldsCase& c = GetParam();
    // Plants a stale target that no row expects. The rows with NO_SQUARE then pass only if the
    // reader writes this slot itself, even when the text gives no target.
    epSquare[1] = sq("c3");
    const game::StandardFenResult result = game::setUpStandardFen(c.fen);
    ASSERT_TRUE(result.valid) << result.reason;
    // Both pointers must be set together. If the reader changed just one of them, the mover and
    // the opponent could end up being the same side.
    EXPECT_EQ(sideToMove, c.blackToMove ? &blackSide : &whiteSide);
    EXPECT_EQ(opponent, c.blackToMove ? &whiteSide : &blackSide);
    // A position set up from text starts a new game record, and that record counts from 1, so slot
    // 1 of epSquare and halfMoveClock belongs to this position.
    EXPECT_EQ(ply, 1);
    EXPECT_EQ(epSquare[1], c.enPassant);
    // The result carries the counters before the game's own bound is applied, so the row's values
    // are compared as they are here, and cut to GAME_COUNTER_LIMIT for the game's copies below.
    EXPECT_EQ(result.counters.halfMoveClock, c.halfMoveClock);
    EXPECT_EQ(result.counters.fullMoveNumber, c.fullMoveNumber);
    // The game keeps them, held to its bound.
    EXPECT_EQ(halfMoveClock[1], std::min(c.halfMoveClock, GAME_COUNTER_LIMIT));
    EXPECT_EQ(firstMoveNumber, std::min(c.fullMoveNumber, GAME_COUNTER_LIMIT));
}

INSTANTIATE_TEST_SUITE_P(StandardFen, StandardFenFieldsTest, ::testing::ValuesIn(FIELDS_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Records the start position as newGame leaves it, spoils the state with moves and planted values,
// then demands that the text restores the board and key and clears what belonged to the old game.
// Without the middle part a reader that did nothing would pass.
TEST_F(StandardFenTest, startPositionEqualsNewGameAndResetsLikeFen) {
    game::newGame();
    std::uint32_t placement[64];
    // The array needs its qualifier: the using directive makes it visible beside the namespace of
    // the same name, so a bare board would be ambiguous.
    std::copy(std::begin(board::board), std::end(board::board), placement);
    const std::uint64_t key = search::positionKey();
    gametest::playMoves("e2e4 e7e5 g1f3");
    // This line and the next two plant nonzero values in the history table, a killer slot and the
    // ponder line, so that a reader which forgets to clear one of them is caught further down.
    movegen::history.white[100] = 7;
    search::frames[2].killerA.move = 123;
    search::timing.ponderLine.moves[0] = 456;
    whiteSide.playerType = PLAYER_ENGINE;

    const game::StandardFenResult result =
        game::setUpStandardFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    ASSERT_TRUE(result.valid);
    EXPECT_TRUE(std::equal(std::begin(board::board), std::end(board::board), placement));
    // Equal placement does not prove a fresh game, since the move counts kept per square could
    // survive from the three moves played above.
    for (Square s = 0; s < 64; ++s) EXPECT_EQ(moveCount[s], 0) << s;
    EXPECT_EQ(search::positionKey(), key);
    EXPECT_EQ(ply, 1);
    // The game marks hold the low 32 bits of the 64-bit position key, hence the cast; slot 1 is
    // the entry of the position just set up.
    EXPECT_EQ(search::gameMarks.keys[1], static_cast<std::uint32_t>(key));
    EXPECT_EQ(movegen::history.white[100], 0);
    EXPECT_EQ(search::frames[2].killerA.move, NO_MOVE);
    EXPECT_EQ(search::timing.ponderLine.moves[0], NO_MOVE);
    // Who plays which side is the caller's business.
    EXPECT_EQ(whiteSide.playerType, PLAYER_ENGINE);
}

struct InvalidCase {
    const char* name;
    const char* fen;
    // Compared character by character, so a message reworded in the reader has to be changed here
    // as well.
    const char* reason;
};

constexpr const char* TOO_FEW = "placement, side, castling and en passant fields are needed";
constexpr const char* ROW = "a row does not hold 8 squares";

// The reader reports a single reason, so a row with two faults would depend on the order of its
// checks. Some rows need counting: 4K4 makes 4 + 1 + 4 = 9 squares and 4K2 makes 7, while two
// ranks of eight pawns and a king make 17 pieces. KH names the rook on h1 twice, once by wing and
// once by file, and is refused like KK.
constexpr InvalidCase INVALID_CASES[] = {
    {"empty", "", TOO_FEW},
    {"blanksOnly", "  \t ", TOO_FEW},
    {"noCastlingOrEnPassant", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w", TOO_FEW},
    {"rowTooLong", "rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ROW},
    {"rowTooShort", "rnbqkbn/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", ROW},
    {"digitsOverflowRow", "4k3/8/8/8/8/8/8/4K4 w - - 0 1", ROW},
    {"lastRowShort", "4k3/8/8/8/8/8/8/4K2 w - - 0 1", ROW},
    {"sevenRows", "4k3/8/8/8/8/8/4K3 w - - 0 1", "the placement does not have 8 rows"},
    {"nineRows", "4k3/8/8/8/8/8/8/4K3/8 w - - 0 1", "the placement has more than 8 rows"},
    {"unknownLetter", "4k3/8/8/8/8/8/8/4K2X w - - 0 1", "unknown letter in the placement"},
    {"digitZero", "4k3/8/8/8/8/8/08/4K3 w - - 0 1", "unknown letter in the placement"},
    {"digitNine", "4k3/8/9/8/8/8/8/4K3 w - - 0 1", "unknown letter in the placement"},
    {"noWhiteKing", "4k3/8/8/8/8/8/8/8 w - - 0 1", "white must have exactly one king"},
    {"twoBlackKings", "3kk3/8/8/8/8/8/8/4K3 w - - 0 1", "black must have exactly one king"},
    {"seventeenWhitePieces", "4k3/8/8/8/PPPPPPPP/PPPPPPPP/8/4K3 w - - 0 1", "white has more than 16 pieces"},
    {"seventeenBlackPieces", "4k3/nnnnnnnn/nnnnnnnn/8/8/8/8/4K3 w - - 0 1", "black has more than 16 pieces"},
    {"pawnOnLastRank", "P3k3/8/8/8/8/8/8/4K3 w - - 0 1", "a pawn stands on the first or last rank"},
    {"pawnOnFirstRank", "4k3/8/8/8/8/8/8/4K2p w - - 0 1", "a pawn stands on the first or last rank"},
    {"notToMoveInCheckByRook", "4k3/8/8/8/8/8/8/4R1K1 w - - 0 1", "the side not to move is in check"},
    {"notToMoveInCheckByBishop", "4k3/8/8/8/B7/8/8/6K1 w - - 0 1", "the side not to move is in check"},
    {"notToMoveInCheckByQueen", "4k3/8/8/7Q/8/8/8/6K1 w - - 0 1", "the side not to move is in check"},
    {"notToMoveInCheckByKnight", "4k3/8/3N4/8/8/8/8/6K1 w - - 0 1", "the side not to move is in check"},
    {"notToMoveInCheckByWhitePawn", "4k3/3P4/8/8/8/8/8/6K1 w - - 0 1", "the side not to move is in check"},
    {"notToMoveInCheckByBlackPawn", "4k3/8/8/8/8/8/5p2/4K3 b - - 0 1", "the side not to move is in check"},
    {"kingsTouching", "8/8/8/3kK3/8/8/8/8 b - - 0 1", "the side not to move is in check"},
    {"sideMissingLetter", "4k3/8/8/8/8/8/8/4K3 x - - 0 1", "the side to move must be w or b"},
    {"sideUpperCase", "4k3/8/8/8/8/8/8/4K3 W - - 0 1", "the side to move must be w or b"},
    {"sideTwoLetters", "4k3/8/8/8/8/8/8/4K3 wb - - 0 1", "the side to move must be w or b"},
    {"castlingUnknownLetter", "r3k2r/8/8/8/8/8/8/R3K2R w KX - 0 1", "malformed castling field"},
    {"castlingRepeated", "r3k2r/8/8/8/8/8/8/R3K2R w KK - 0 1", "malformed castling field"},
    {"castlingTwiceTheSameRight", "r3k2r/8/8/8/8/8/8/R3K2R w KH - 0 1", "malformed castling field"},
    {"castlingTooLong", "r3k2r/8/8/8/8/8/8/R3K2R w KQkqK - 0 1", "malformed castling field"},
    {"castlingDashAndLetter", "r3k2r/8/8/8/8/8/8/R3K2R w -K - 0 1", "malformed castling field"},
    {"enPassantNotASquare", "4k3/8/8/3pP3/8/8/8/4K3 w - z9 0 1", "malformed en passant field"},
    {"enPassantUpperCase", "4k3/8/8/3pP3/8/8/8/4K3 w - D6 0 1", "malformed en passant field"},
    {"enPassantTooLong", "4k3/8/8/3pP3/8/8/8/4K3 w - d66 0 1", "malformed en passant field"},
    {"enPassantRankZero", "4k3/8/8/3pP3/8/8/8/4K3 w - d0 0 1", "malformed en passant field"},
    {"clockNegative", "4k3/8/8/8/8/8/8/4K3 w - - -1 1", "malformed half-move clock"},
    {"clockNotANumber", "4k3/8/8/8/8/8/8/4K3 w - - 0x1 1", "malformed half-move clock"},
    {"moveNumberNotANumber", "4k3/8/8/8/8/8/8/4K3 w - - 0 1.5", "malformed move number"},
    {"extraField", "4k3/8/8/8/8/8/8/4K3 w - - 0 1 moves", "unexpected text after the move number"},
};

class StandardFenInvalidTest : public GameTest, public ::testing::WithParamInterface<InvalidCase> {};

// Everything a refused text must leave alone, taken from a game in progress.
struct Snapshot {
    std::uint32_t placement[64] = {};
    int counts[64] = {};
    // The stored global key, kept apart from the value search::positionKey returns, so that a
    // refused text which disturbs either one is noticed.
    std::uint64_t key = 0;
    std::uint64_t positionKey = 0;
    int ply = 0;
    // Read at the current ply and not in slot 1. After the moves of the refusal tests it is a live
    // target, so a reader that clears it before it has checked the text is caught.
    Square enPassant = NO_SQUARE;
    // An address and not a copy: it shows whose turn it is, while changes inside the side object
    // do not show up here.
    const SideState* mover = nullptr;
    Move lastMove = NO_MOVE;
    std::uint32_t gameKey = 0;
    // One cell sampled for the whole table: enough to notice that the table was cleared, but not a
    // change in another cell.
    int history = 0;
};

// Arrays are copied by value, so the snapshot keeps the old state when the globals change later.
// At least one slot must lie below the current ply, because the last move is read from ply - 1.
Snapshot takeSnapshot() {
    Snapshot s;
    std::copy(std::begin(board::board), std::end(board::board), s.placement);
    std::copy(std::begin(moveCount), std::end(moveCount), s.counts);
    s.key = hashKey;
    s.positionKey = search::positionKey();
    s.ply = ply;
    s.enPassant = epSquare[ply];
    s.mover = sideToMove;
    s.lastMove = moveHistory[ply - 1];
    s.gameKey = search::gameMarks.keys[ply];
    s.history = movegen::history.white[100];
    return s;
}

// Takes a second snapshot the same way and compares field by field. EXPECT, unlike ASSERT, lets
// one run report each part that changed. A field added to Snapshot needs its own line here, or it
// is recorded without being compared.
void expectUnchanged(const Snapshot& before) {
    const Snapshot after = takeSnapshot();
    EXPECT_TRUE(std::equal(std::begin(before.placement), std::end(before.placement), after.placement));
    EXPECT_TRUE(std::equal(std::begin(before.counts), std::end(before.counts), after.counts));
    EXPECT_EQ(after.key, before.key);
    EXPECT_EQ(after.positionKey, before.positionKey);
    EXPECT_EQ(after.ply, before.ply);
    EXPECT_EQ(after.enPassant, before.enPassant);
    EXPECT_EQ(after.mover, before.mover);
    EXPECT_EQ(after.lastMove, before.lastMove);
    EXPECT_EQ(after.gameKey, before.gameKey);
    EXPECT_EQ(after.history, before.history);
}

// A refusal has to be all or nothing, even when the fault comes late, such as a bad move number
// after a good placement. The reader therefore may not write to the game state until the whole
// text has been checked.
TEST_P(StandardFenInvalidTest, refusedAndNothingChanges) {
    const InvalidCase& c = GetParam();
    // White to move with an en passant target on d6, four plies into the game record.
    gametest::playMoves("e2e4 g8f6 e4e5 d7d5");
    // Must be nonzero, since clearing a cell that is already zero would look like leaving it
    // alone.
    movegen::history.white[100] = 7;
    const Snapshot before = takeSnapshot();
    const game::StandardFenResult result = game::setUpStandardFen(c.fen);
    EXPECT_FALSE(result.valid);
    ASSERT_NE(result.reason, nullptr);
    EXPECT_STREQ(result.reason, c.reason);
    expectUnchanged(before);
}

INSTANTIATE_TEST_SUITE_P(StandardFen, StandardFenInvalidTest, ::testing::ValuesIn(INVALID_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// One snapshot covers the refusals for length, garbage and a null pointer. The reading that
// succeeds must come last, because it replaces the position the snapshot is compared with.
TEST_F(StandardFenTest, overlongAndMissingTextAreRefused) {
    gametest::playMoves("d2d4 d7d5");
    const Snapshot before = takeSnapshot();
    // A valid position padded past the limit with blanks is refused unread.
    std::string padded = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    // Blanks around the fields are otherwise allowed, so the length is the sole ground for
    // refusal, and one character past the limit is the smallest text that has it.
    padded.resize(game::MAX_STANDARD_FEN_LENGTH + 1, ' ');
    EXPECT_STREQ(game::setUpStandardFen(padded.c_str()).reason, "the text is too long");
    // Far too long, and garbage throughout: every byte value but NUL.
    std::string garbage(100000, 'x');
    // 1 + i % 255 runs from 1 to 255 and starts again: i = 254 gives 255 and i = 255 gives 1. A
    // zero would end the C string early and hide the rest from the reader.
    for (std::size_t i = 0; i < garbage.size(); ++i) garbage[i] = static_cast<char>(1 + i % 255);
    EXPECT_FALSE(game::setUpStandardFen(garbage.c_str()).valid);
    // The shorter text holds the byte values 1 to 200. For garbage just the refusal is checked, as
    // the reason depends on which check meets it first.
    garbage.resize(200);
    EXPECT_FALSE(game::setUpStandardFen(garbage.c_str()).valid);
    // Exactly at the limit is still read.
    std::string atLimit = "4k3/8/8/8/8/8/8/4K3 w - - 0 1";
    // The blanks go in front, so the reader has to go through to the last permitted character to
    // get the whole position. The text itself has 29 characters; a limit below that would make the
    // unsigned difference wrap round.
    atLimit.insert(0, game::MAX_STANDARD_FEN_LENGTH - atLimit.size(), ' ');
    ASSERT_EQ(atLimit.size(), static_cast<std::size_t>(game::MAX_STANDARD_FEN_LENGTH));
    // A null pointer has its own message and is not treated like an empty text, which is refused
    // for having too few fields.
    EXPECT_STREQ(game::setUpStandardFen(nullptr).reason, "no position given");
    expectUnchanged(before);
    EXPECT_TRUE(game::setUpStandardFen(atLimit.c_str()).valid);
}

}  // namespace
