/*
 * Checks that moves made on the global board state change it as expected and that unmaking them
 * brings it back. Most tests load a position with readFen, make a move and look at the globals;
 * the broad ones copy those globals into a Snapshot before and after and compare the two. The
 * board is shared by all tests here, so each starts by reading its own FEN. The Chess960 tests
 * also depend on a global switch, which has to be off again when they end. Squares count from a8 =
 * 0 along the ranks to h1 = 63.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "board/attackTables.h"
#include "board/boardCheck.h"
#include "board/makeMove.h"
#include "board/placement.h"
#include "board/position.h"
#include "board/fen.h"
#include "support/squareNames.h"

using namespace board;
using testSupport::sq;

namespace {

// Everything make/unmake must give back, per side and globally.
struct Snapshot {
    std::uint32_t squares[64];
    int counts[64];
    Bitboard occ;
    // 46 is 8 ranks, 8 files, 15 diagonals and 15 antidiagonals, stored in that order from offsets
    // 0, 8, 16 and 31.
    int lines[46];
    std::uint64_t key;
    int ply;
    int halfMoves;  // the clock of the current record slot
    int firstMove;
    struct Side {
        Bitboard pieces, sets[7], doubled, isolated, passed, pawnless;
        int king, material, pst, units, development, penalty, castled;
        int pawnsOnFile[8], pawnRows[8], neighbours[8];
    } side[2];
};

// A field added to Snapshot has to be copied here too. Otherwise it stays zero in both snapshots,
// and the comparison passes whatever the move did to it.
Snapshot take() {
    Snapshot s{};
    std::memcpy(s.squares, board::board, sizeof s.squares);
    std::memcpy(s.counts, moveCount, sizeof s.counts);
    s.occ = occupied;
    for (int i = 0; i < 8; ++i) s.lines[i] = rankLine[i], s.lines[8 + i] = fileLine[i];
    for (int i = 0; i < 15; ++i) s.lines[16 + i] = diagLine[i], s.lines[31 + i] = antiDiagLine[i];
    s.key = hashKey;
    s.ply = ply;
    // The clock is kept per ply, so this reads the slot that the current ply points at. After an
    // unmake that is the slot from before the move, provided ply itself came back.
    s.halfMoves = halfMoveClock[ply];
    s.firstMove = firstMoveNumber;
    const SideState* sides[2] = {&whiteSide, &blackSide};
    for (int k = 0; k < 2; ++k) {
        const SideState& x = *sides[k];
        Snapshot::Side& y = s.side[k];
        y.pieces = x.pieces;
        for (int i = 0; i < 7; ++i) y.sets[i] = x.pieceSet[i];
        y.doubled = x.doubledFiles, y.isolated = x.isolatedFiles, y.passed = x.passedSquares;
        y.pawnless = x.pawnlessFiles;
        y.king = x.kingSquare, y.material = x.material, y.pst = x.pstSum, y.units = x.pieceUnits;
        y.development = x.development, y.penalty = x.developmentPenalty, y.castled = x.hasCastled;
        for (int i = 0; i < 8; ++i)
            y.pawnsOnFile[i] = x.pawnsOnFile[i], y.pawnRows[i] = x.pawnRows[i], y.neighbours[i] = x.neighbourPawns[i];
    }
    return s;
}

// Equal except for move counts of squares left empty (they keep stale values by design).
void expectRestored(const Snapshot& a, const Snapshot& b) {
    // EXPECT rather than ASSERT lets the remaining comparisons run, so one failure shows every
    // group of fields that differs.
    EXPECT_EQ(0, std::memcmp(a.squares, b.squares, sizeof a.squares));
    for (int s = 0; s < 64; ++s) {
        // Occupancy is taken from the first snapshot, so the reference position has to be passed
        // as a.
        if (a.squares[s] != 0) {
            EXPECT_EQ(a.counts[s], b.counts[s]) << "square " << s;
        }
    }
    EXPECT_EQ(a.occ, b.occ);
    EXPECT_EQ(0, std::memcmp(a.lines, b.lines, sizeof a.lines));
    EXPECT_EQ(a.key, b.key);
    EXPECT_EQ(a.ply, b.ply);
    EXPECT_EQ(a.halfMoves, b.halfMoves);
    EXPECT_EQ(a.firstMove, b.firstMove);
    // Both sides are compared as raw bytes in one go. A failure here therefore says only that some
    // field of a side differs, not which one.
    EXPECT_EQ(0, std::memcmp(&a.side, &b.side, sizeof a.side));
}

// One move with the position it is played from. The FEN's side to move has to be the side that
// makes the move.
struct MoveCase {
    const char* name;
    const char* fen;  // half-move clock 7 or 99
    Move move;
    int clockAfter;  // a capture or a pawn move starts the count again
};

// The words hold from, to, moving kind, captured kind, promotion kind and move type. For example
// 62 to 45 is g1 to f3, as 62 = 7 * 8 + 6 and 45 = 5 * 8 + 5. The en passant word has 0 as its
// captured kind, so only its type tells that a pawn disappears. Starting from clock 7 or 99 makes
// a reset to 0 differ from the old value that unmake has to bring back.
const MoveCase MOVE_CASES[] = {
    {"quiet", "4k3/8/8/8/8/8/8/4K1N1 w - - 7 1", makeMoveWord(62, 45, KNIGHT, 0, 0, MOVE_NORMAL), 8},
    {"quietToTheHundredth", "4k3/8/8/8/8/8/8/4K1N1 w - - 99 1", makeMoveWord(62, 45, KNIGHT, 0, 0, MOVE_NORMAL), 100},
    {"capture", "4k3/8/8/3p4/4P3/8/8/4K3 w - - 7 1", makeMoveWord(36, 27, PAWN, PAWN, 0, MOVE_NORMAL), 0},
    {"pieceCapture", "4k3/8/8/3p4/8/8/8/3RK3 w - - 99 1", makeMoveWord(59, 27, ROOK, PAWN, 0, MOVE_NORMAL), 0},
    {"doubleStep", "4k3/8/8/8/3p4/8/4P3/4K3 w - - 7 1", makeMoveWord(52, 36, PAWN, 0, 0, MOVE_DOUBLE_STEP), 0},
    {"enPassant", "4k3/8/8/3pP3/8/8/8/4K3 w - d6 7 1", makeMoveWord(28, 19, PAWN, 0, 0, MOVE_EN_PASSANT), 0},
    {"castleShort", "4k3/8/8/8/8/8/8/4K2R w K - 7 1", makeMoveWord(60, 62, KING, 0, 0, MOVE_CASTLE_SHORT), 8},
    {"castleLong", "r3k3/8/8/8/8/8/8/4K3 b q - 7 1", makeMoveWord(4, 2, KING, 0, 0, MOVE_CASTLE_LONG), 8},
    {"promotion", "4k3/1P6/8/8/8/8/8/4K3 w - - 7 1", makeMoveWord(9, 1, PAWN, 0, QUEEN, MOVE_NORMAL), 0},
    {"capturePromotion", "3rk3/4P3/8/8/8/8/8/4K3 w - - 7 1", makeMoveWord(12, 3, PAWN, ROOK, QUEEN, MOVE_NORMAL),
     0},
    {"developingKnight", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 7 1",
     makeMoveWord(57, 42, KNIGHT, 0, 0, MOVE_NORMAL), 8},
};

class MakeUnmake : public ::testing::TestWithParam<MoveCase> {};

}  // namespace

TEST_P(MakeUnmake, restoresEveryMaintainedField) {
    board::readFen(GetParam().fen);
    // A position that is already inconsistent would make every later result meaningless, so the
    // test stops here.
    ASSERT_TRUE(boardIsOk());
    const Snapshot before = take();
    makeMove(GetParam().move);
    // The snapshots compare only the states before and after the pair of calls. An error that
    // unmake exactly reverses would escape them, so the position in between is checked on its own.
    EXPECT_TRUE(boardIsOk());
    // Making a move advances ply, so the move just made lies one slot below it.
    EXPECT_EQ(moveHistory[ply - 1], GetParam().move);
    EXPECT_EQ(halfMoveClock[ply], GetParam().clockAfter);
    unmakeMove(GetParam().move);
    EXPECT_TRUE(boardIsOk());
    expectRestored(before, take());
}

// The case name becomes part of the test name, so it has to be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(EveryMoveType, MakeUnmake, ::testing::ValuesIn(MOVE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(MakeMove, enPassantTargetOnlyWithAnEnemyPawnBeside) {
    board::readFen("4k3/8/8/8/8/8/4P3/4K3 w - - 0 1");
    makeMove(makeMoveWord(52, 36, PAWN, 0, 0, MOVE_DOUBLE_STEP));
    // Black has only its king, so no pawn could capture and no target is recorded.
    EXPECT_EQ(epSquare[ply], NO_SQUARE);
    board::readFen("4k3/8/8/8/3p4/8/4P3/4K3 w - - 0 1");
    makeMove(makeMoveWord(52, 36, PAWN, 0, 0, MOVE_DOUBLE_STEP));
    // With a black pawn on d4 beside e4, the target is the square passed over: 44 = 5 * 8 + 4,
    // which is e3.
    EXPECT_EQ(epSquare[ply], 44);
}

TEST(MakeMove, enPassantRemovesThePawnBesideAndUnmakeReturnsItsCount) {
    board::readFen("4k3/8/8/3pP3/8/8/8/4K3 w - d6 0 1");
    // The captured pawn stands on d5, which is neither the from nor the to square of the move. Its
    // count is set to 1 so that a restored count can be told from one merely reset to 0.
    moveCount[sq("d5")] = 1;
    const Move ep = makeMoveWord(28, 19, PAWN, 0, 0, MOVE_EN_PASSANT);
    makeMove(ep);
    EXPECT_EQ(board::board[sq("d5")], 0u);
    // A white piece is stored as its kind alone, while a black one has COLOUR_BLACK added.
    EXPECT_EQ(board::board[sq("d6")], static_cast<std::uint32_t>(PAWN));
    unmakeMove(ep);
    EXPECT_EQ(board::board[sq("d5")], PAWN | COLOUR_BLACK);
    EXPECT_EQ(moveCount[sq("d5")], 1);
}

TEST(MakeMove, castlingMovesTheRookAndCountsIt) {
    board::readFen("4k3/8/8/8/8/8/8/4K2R w K - 0 1");
    // The word names only the king's squares, e1 and g1. The rook's move from h1 to f1 follows
    // from the move type.
    const Move castle = makeMoveWord(60, 62, KING, 0, 0, MOVE_CASTLE_SHORT);
    makeMove(castle);
    EXPECT_EQ(board::board[sq("f1")], static_cast<std::uint32_t>(ROOK));
    EXPECT_EQ(board::board[sq("h1")], 0u);
    EXPECT_EQ(moveCount[sq("f1")], 1);
    EXPECT_EQ(whiteSide.hasCastled, 1);
    unmakeMove(castle);
    EXPECT_EQ(board::board[sq("h1")], static_cast<std::uint32_t>(ROOK));
    EXPECT_EQ(moveCount[sq("h1")], 0);
    EXPECT_EQ(whiteSide.hasCastled, 0);
}

TEST(MakeMove, developmentPenaltyForARepeatedPieceMove) {
    board::readFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const Move first = makeMoveWord(57, 42, KNIGHT, 0, 0, MOVE_NORMAL);   // Nb1-c3
    const Move second = makeMoveWord(42, 36, KNIGHT, 0, 0, MOVE_NORMAL);  // Nc3-e4
    // Both knight moves are made without swapSides between them, because makeMove leaves
    // sideToMove alone. Leaving b1 lowers development from 12 to 9 without a penalty; moving the
    // same knight again brings the penalty. The moves have to be unmade in reverse order.
    makeMove(first);
    EXPECT_EQ(whiteSide.development, 9);
    EXPECT_EQ(whiteSide.developmentPenalty, 0);
    makeMove(second);
    EXPECT_EQ(whiteSide.developmentPenalty, -81);
    unmakeMove(second);
    EXPECT_EQ(whiteSide.developmentPenalty, 0);
    unmakeMove(first);
    EXPECT_EQ(whiteSide.development, 12);
    EXPECT_TRUE(boardIsOk());
}

TEST(MakeMove, hashKeyReturnsAfterTwoMovesTakenBack) {
    board::readFen("rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1");
    const std::uint64_t start = hashKey;
    const Move e4 = makeMoveWord(52, 36, PAWN, 0, 0, MOVE_DOUBLE_STEP);
    const Move e5 = makeMoveWord(12, 28, PAWN, 0, 0, MOVE_DOUBLE_STEP);
    makeMove(e4);
    // makeMove plays for sideToMove and does not pass the turn, so the test does it before Black's
    // move and again before White's is unmade.
    swapSides();
    makeMove(e5);
    // Without this check a key that never changed would pass the test.
    EXPECT_NE(hashKey, start);
    unmakeMove(e5);
    swapSides();
    unmakeMove(e4);
    EXPECT_EQ(hashKey, start);
    EXPECT_EQ(sideToMove, &whiteSide);
}

// movePieceTo is the one-step form of removePiece then putPiece: every field must come
// out as the two steps leave it, for each kind, unmoved minors, a second king, pawn
// advances (edge files, doubled pawns, stops two files off), and the cases it hands
// to the two steps (a pawn changing file, an occupied target, an empty origin).
TEST(MovePieceTo, leavesWhatRemoveThenPutLeaves) {
    struct Case {
        const char* fen;
        const char* from;
        const char* to;
    };
    // Both forms act on sideToMove, so the FEN has to give the turn to the owner of the piece,
    // which is why the black king and the g7 pawn come with "b".
    const Case cases[] = {
        {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", "g1", "f3"},  // unmoved knight
        {"rnbqkbnr/pppppppp/8/8/8/3P4/PPP1PPPP/RNBQKBNR w KQkq - 0 1", "c1", "g5"},  // unmoved bishop
        {"4k3/8/8/8/3B4/8/8/4K3 w - - 0 1", "d4", "c1"},                            // moved bishop to a home square
        {"4k3/8/8/8/8/8/8/R3K3 w Q - 0 1", "a1", "a7"},
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "h5"},
        {"4k3/8/8/8/8/8/8/4K3 b - - 0 1", "e8", "d7"},
        {"4k3/8/8/8/8/8/8/K3K3 w - - 0 1", "e1", "f2"},  // one of two kings
        {"4k3/8/8/8/8/8/4P3/4K3 w - - 0 1", "e2", "e4"},  // pawn advances: rows and passed squares
        {"4k3/8/8/p7/8/P7/P7/4K3 w - - 0 1", "a2", "a3"},  // doubled on the edge file, then tripled
        {"4k3/6p1/8/8/5P2/8/7P/4K3 b - - 0 1", "g7", "g6"},  // stops for pawns two files off
        {"4k3/8/8/8/8/8/3PP3/4K3 w - - 0 1", "d2", "e3"},  // pawn changes file: both files' sets
        {"4k3/8/8/8/8/8/P7/4K3 w - - 0 1", "a2", "b3"},  // onto a file with no neighbour yet
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "e1"},  // occupied target: refused put
        {"4k3/8/8/8/8/8/8/4K3 w - - 0 1", "d1", "d4"},   // empty origin
        {"4k3/8/8/8/8/8/8/3QK3 w - - 0 1", "d1", "d1"},  // same square
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.fen) + " " + c.from + "-" + c.to);
        board::readFen(c.fen);
        // The kind that removePiece returns is what putPiece needs, and movePieceTo has to return
        // the same value, also for an empty origin.
        const int kind = removePiece(sideToMove, sq(c.from));
        putPiece(sideToMove, sq(c.to), kind);
        const Snapshot twoSteps = take();
        // The two steps have changed the board, so the position is loaded afresh for the one-step
        // form.
        board::readFen(c.fen);
        EXPECT_EQ(movePieceTo(sideToMove, sq(c.from), sq(c.to)), kind);
        // Nothing is undone here: the same comparison sets the result of one method against that
        // of the other.
        expectRestored(twoSteps, take());
    }
}

namespace {

// Castling with the Chess960 switch: every case where king and rook squares meet.
// After the move, the placement key, the rights of both sides and hasCastled must be
// those of the position set up from the FEN of the result; unmake restores all fields.
struct CastlingCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;  // the king's goal
    int type;
    const char* after;
};

// The result FENs are also compared as text, so they use the form positionToFen writes: "hb" in
// the first case comes out as "kq", since those are Black's outermost rooks. In that case the king
// stays on g1 and only the rook moves, h1 to f1, so from equals to and the type alone marks the
// castling.
const CastlingCase CASTLING_CASES[] = {
    {"kingOnGoalShort", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1", "g1", MOVE_CASTLE_SHORT,
     "1r4kr/8/8/8/8/8/8/1R3RK1 b kq - 1 1"},
    {"kingOnGoalLong", "1r4kr/8/8/8/8/8/8/1R4KR w HBhb - 0 1", "g1", "c1", MOVE_CASTLE_LONG,
     "1r4kr/8/8/8/8/8/8/2KR3R b kq - 1 1"},
    {"rookOnGoal", "2r1kr2/8/8/8/8/8/8/2R1KR2 w FCfc - 0 1", "e1", "g1", MOVE_CASTLE_SHORT,
     "2r1kr2/8/8/8/8/8/8/2R2RK1 b kq - 1 1"},
    {"kingLandsOnRookSquare", "4k3/8/8/8/8/8/8/4K1R1 w G - 0 1", "e1", "g1", MOVE_CASTLE_SHORT,
     "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"rookLandsOnKingSquare", "4k3/8/8/8/8/8/8/5K1R w H - 0 1", "f1", "g1", MOVE_CASTLE_SHORT,
     "4k3/8/8/8/8/8/8/5RK1 b - - 1 1"},
    {"kingAndRookCrossShort", "rkr5/8/8/8/8/8/8/RKR5 w CAca - 0 1", "b1", "g1", MOVE_CASTLE_SHORT,
     "rkr5/8/8/8/8/8/8/R4RK1 b kq - 1 1"},
    {"kingAndRookCrossLong", "4rk1r/8/8/8/8/8/8/4RK1R w HEhe - 0 1", "f1", "c1", MOVE_CASTLE_LONG,
     "4rk1r/8/8/8/8/8/8/2KR3R b kq - 1 1"},
    {"kingStaysRookPasses", "r1k4r/8/8/8/8/8/8/R1K4R w HAha - 0 1", "c1", "c1", MOVE_CASTLE_LONG,
     "r1k4r/8/8/8/8/8/8/2KR3R b kq - 1 1"},
    {"blackCrossing", "rkr5/8/8/8/8/8/8/RKR5 b CAca - 0 1", "b8", "g8", MOVE_CASTLE_SHORT,
     "r4rk1/8/8/8/8/8/8/RKR5 w KQ - 1 2"},
    {"standardSquares", "r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1", "e1", "c1", MOVE_CASTLE_LONG,
     "r3k2r/8/8/8/8/8/8/2KR3R b kq - 1 1"},
};

class Chess960Castling : public ::testing::TestWithParam<CastlingCase> {
protected:
    void SetUp() override { board::chess960 = true; }
    // The switch is global, so it is cleared after each case, even one that failed, to keep later
    // tests on standard castling.
    void TearDown() override { board::chess960 = false; }
};

// Index 0 is the short side and 1 the long side. Four one-byte bools followed by four-byte ints
// leave no gap, which lets the test compare the raw bytes.
struct Rights {
    bool white[2], black[2];
    int castled[2];
};

Rights rightsNow() {
    return {{hasCastlingRight(&whiteSide, whiteSide.shortRookFrom), hasCastlingRight(&whiteSide, whiteSide.longRookFrom)},
            {hasCastlingRight(&blackSide, blackSide.shortRookFrom), hasCastlingRight(&blackSide, blackSide.longRookFrom)},
            {whiteSide.hasCastled, blackSide.hasCastled}};
}

}  // namespace

TEST_P(Chess960Castling, matchesTheSetUpResultAndUnmakes) {
    const CastlingCase& c = GetParam();
    // The expected result is loaded first and its key and rights copied, because reading the
    // starting FEN overwrites the same globals.
    board::readFen(c.after);
    const std::uint64_t expectedKey = hashKey;
    const Rights expected = rightsNow();

    board::readFen(c.fen);
    const Snapshot before = take();
    const Move castle = makeMoveWord(sq(c.from), sq(c.to), KING, 0, 0, c.type);
    // Unlike makeMove, playMove is expected to pass the turn as well: each result FEN has the
    // other side to move.
    playMove(castle);
    EXPECT_TRUE(boardIsOk());
    EXPECT_EQ(hashKey, expectedKey);
    const Rights after = rightsNow();
    EXPECT_EQ(0, std::memcmp(&after, &expected, sizeof after));
    char fen[FEN_TEXT_SIZE];
    positionToFen(fen);
    // The text also covers the turn and both counters. The half-move clock goes from 0 to 1, and
    // the move number rises only after Black's castling, from 1 to 2.
    EXPECT_STREQ(fen, c.after);
    takeBackMove(castle);
    EXPECT_TRUE(boardIsOk());
    expectRestored(before, take());
}

INSTANTIATE_TEST_SUITE_P(EveryMeeting, Chess960Castling, ::testing::ValuesIn(CASTLING_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(Chess960Fen, lettersReadBackAsWritten) {
    board::chess960 = true;
    // Outermost rooks as K/Q, an inner rook by its file, Shredder letters as X-FEN.
    const char* const cases[][2] = {
        {"rr2k1rr/8/8/8/8/8/8/RR2K1RR w GBgb - 0 1", "rr2k1rr/8/8/8/8/8/8/RR2K1RR w GBgb - 0 1"},
        {"rr2k1rr/8/8/8/8/8/8/RR2K1RR w KQkq - 0 1", "rr2k1rr/8/8/8/8/8/8/RR2K1RR w KQkq - 0 1"},
        {"bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w HFhf - 0 1",
         "bqnb1rkr/pp3ppp/3ppn2/2p5/5P2/P2P4/NPP1P1PP/BQ1BNRKR w KQkq - 0 1"},
        {"rkr5/8/8/8/8/8/8/RKR5 w Ca - 0 1", "rkr5/8/8/8/8/8/8/RKR5 w Kq - 0 1"},
        // letters without their rook are stale and dropped
        {"1k6/8/8/8/8/8/8/1K5R w KQAkq - 0 1", "1k6/8/8/8/8/8/8/1K5R w K - 0 1"},
    };
    // Each pair is the text read and the text expected back. In "rkr5 ... Ca" White's c1 rook is
    // the outermost one on the king's right and Black's a8 rook the outermost on its left, which
    // gives "Kq".
    for (const auto& c : cases) {
        SCOPED_TRACE(c[0]);
        board::readFen(c[0]);
        char fen[FEN_TEXT_SIZE];
        positionToFen(fen);
        EXPECT_STREQ(fen, c[1]);
    }
    // No fixture resets the switch here. An ASSERT that failed above would return before this line
    // and leave Chess960 on for later tests.
    board::chess960 = false;
}
