// Root-time preparation: game phase, working tables, king tables and castling
// plans, king zones, passed-pawn bonuses, development penalties and the rebuilt sums.
#include <gtest/gtest.h>

#include <string>

#include "board/boardCheck.h"
#include "board/position.h"
#include "eval/evalTables.h"
#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "tests/eval/evalPositions.h"

namespace {

using evaltest::setUpPlacement;
using evaltest::sq;

// Reads the side's working table, so the result depends on the last preparation or setKingTable
// call.
int kingValue(const board::SideState& side, const char* square) {
    return side.pieceSquareTable[board::KING][sq(square)];
}
int pawnValue(const board::SideState& side, const char* square) {
    return side.pieceSquareTable[board::PAWN][sq(square)];
}

// Marks the pieces on the named squares ("e1 h1") as moved.
void markMoved(const char* names) {
    // Each round uses two characters after skipping one blank: "e1 h1" marks e1, then steps over
    // the blank to h1. An empty string marks nothing.
    for (const char* p = names; p[0] != '\0' && p[1] != '\0'; p += 2) {
        if (*p == ' ') ++p;
        board::moveCount[sq(p)] = 1;
    }
}

// With all castling rights left the king table is built around g1 or g8, and both wings are then
// set to 0. Values elsewhere are -10 times the squared distance, where distance is the larger of
// the file and rank steps: c2 is four files from g1, so -10 * 16 = -160. Without the opened wing
// a1 would be -360.
TEST(PrepareTest, initialPositionPlansBothWings) {
    setUpPlacement(evaltest::INITIAL);
    // Preparation changes tables and sums but moves no piece, so the key must come out the same.
    const std::uint64_t key = board::hashKey;
    eval::prepareEvaluation();
    EXPECT_EQ(eval::gamePhase, 0);

    struct SquareValue {
        const char* white;
        const char* black;
        int value;
    };
    // King table around g1 / g8, with both wings and c1 / c8 opened to the king.
    constexpr SquareValue KING_VALUES[] = {
        {"g1", "g8", 0},    {"h1", "h8", 0},    {"g2", "g7", 0},    {"h2", "h7", 0},   {"a1", "a8", 0},
        {"b1", "b8", 0},    {"a2", "a7", 0},    {"b2", "b7", 0},    {"c1", "c8", 0},   {"f1", "f8", -10},
        {"f2", "f7", -10},  {"e1", "e8", -40},  {"e2", "e7", -40},  {"d1", "d8", -90}, {"c2", "c7", -160},
    };
    for (const SquareValue& v : KING_VALUES) {
        EXPECT_EQ(kingValue(board::whiteSide, v.white), v.value) << v.white;
        EXPECT_EQ(kingValue(board::blackSide, v.black), v.value) << v.black;
    }
    // Pawn shields in front of both wings; the rest is the base table.
    constexpr SquareValue PAWN_VALUES[] = {
        {"g2", "g7", 84},  {"h2", "h7", 84},  {"g3", "g6", 84},  {"h3", "h6", 84},  {"a2", "a7", 84},
        {"b2", "b7", 84},  {"a3", "a6", 84},  {"b3", "b6", 84},  {"c2", "c7", -25}, {"f3", "f6", -25},
        {"e4", "e5", 56},  {"d5", "d4", 56},
    };
    for (const SquareValue& v : PAWN_VALUES) {
        EXPECT_EQ(pawnValue(board::whiteSide, v.white), v.value) << v.white;
        EXPECT_EQ(pawnValue(board::blackSide, v.black), v.value) << v.black;
    }
    // Black's knight table is the mirror of White's.
    EXPECT_EQ(board::whiteSide.pieceSquareTable[board::KNIGHT][sq("a8")], -212);
    EXPECT_EQ(board::blackSide.pieceSquareTable[board::KNIGHT][sq("h1")], -212);
    EXPECT_EQ(board::blackSide.pieceSquareTable[board::KNIGHT][sq("a2")], -102);
    // Black's home corner has a much milder value than the far corner h1, which shows the table is
    // turned round and not merely copied.
    EXPECT_EQ(board::blackSide.pieceSquareTable[board::KNIGHT][sq("a8")], -27);

    for (const board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        // Both wings score the same here, and the tie goes to the king side: the plan rooks below
        // are those on file h.
        EXPECT_EQ(eval::wingScore(side, eval::KING_SIDE), -11);
        EXPECT_EQ(eval::wingScore(side, eval::QUEEN_SIDE), -11);
        EXPECT_EQ(side->castlingPlan, 1);
    }
    EXPECT_EQ(board::whiteSide.planRookSquare, sq("h1"));
    EXPECT_EQ(board::blackSide.planRookSquare, sq("h8"));

    // Zones: files c-f on the owner's half.
    EXPECT_EQ(board::whiteSide.kingZone, 0x000000003C3C3C3CULL);
    // The upper four bytes are ranks 5-8, and 0x3C in each byte selects files c to f.
    EXPECT_EQ(board::blackSide.kingZone, 0x3C3C3C3C00000000ULL);

    // The sums were rebuilt over the new tables and nothing else moved.
    EXPECT_TRUE(board::boardIsOk());
    // Equal sums follow from the mirrored position; they would differ if one side's sum still came
    // from older tables.
    EXPECT_EQ(board::whiteSide.pstSum, board::blackSide.pstSum);
    EXPECT_EQ(board::hashKey, key);
    EXPECT_EQ(board::whiteSide.material, board::blackSide.material);
}

TEST(PrepareTest, endgameDrawsKingsToTheCentreWithoutShields) {
    setUpPlacement("r3k3/pppp4/8/8/8/8/PPPP4/R3K3");  // 18 pawns of material
    eval::prepareEvaluation();
    // At this phase the king is drawn to d5 for White and d4 for Black, not to a castled square.
    // From d5 the corner a1 is four ranks away, so it gets -10 * 16 = -160.
    EXPECT_EQ(eval::gamePhase, 7);
    for (const char* centre : {"d4", "e4", "d5", "e5"}) {
        EXPECT_EQ(pawnValue(board::whiteSide, centre), eval::CENTRE_PAWN_LATE) << centre;
        EXPECT_EQ(pawnValue(board::blackSide, centre), eval::CENTRE_PAWN_LATE) << centre;
    }
    // g2 and a7 would hold 84 as shield squares in the opening.
    EXPECT_EQ(pawnValue(board::whiteSide, "g2"), -30);
    EXPECT_EQ(pawnValue(board::blackSide, "a7"), -35);
    EXPECT_EQ(kingValue(board::whiteSide, "d5"), 0);
    EXPECT_EQ(kingValue(board::whiteSide, "e4"), -10);
    EXPECT_EQ(kingValue(board::whiteSide, "a1"), -160);
    EXPECT_EQ(kingValue(board::blackSide, "d4"), 0);
    EXPECT_EQ(kingValue(board::blackSide, "b6"), -40);
    EXPECT_EQ(kingValue(board::blackSide, "h8"), -160);
    EXPECT_TRUE(board::boardIsOk());
}

TEST(PrepareTest, kingTableFallsWithTheSquaredDistance) {
    setUpPlacement(evaltest::INITIAL);
    // Called directly, so no wing is opened and the plain distance rule shows: c6 is two steps
    // from a8 and gets -10 * 4 = -40, h1 is seven away and gets -490.
    eval::setKingTable(&board::whiteSide, sq("a8"));
    EXPECT_EQ(kingValue(board::whiteSide, "a8"), 0);
    EXPECT_EQ(kingValue(board::whiteSide, "b7"), -10);
    EXPECT_EQ(kingValue(board::whiteSide, "c6"), -40);
    EXPECT_EQ(kingValue(board::whiteSide, "a5"), -90);
    EXPECT_EQ(kingValue(board::whiteSide, "h1"), -490);
}

struct PhaseCase {
    const char* name;
    const char* placement;
    int phase;
};

// The two middle cases keep all 32 pieces and change only how many are unmoved. The next two lie
// on either side of the material limit: queens and rooks make 28, and five pawns give 33 for phase
// 6, four give 32 for phase 7.
constexpr PhaseCase PHASE_CASES[] = {
    {"allUnmoved", evaltest::INITIAL, 0},
    {"sixteenUnmoved", "rnbqkbnr/8/pppppppp/8/8/PPPPPPPP/8/RNBQKBNR", 2},
    {"fewerThanTwelveUnmoved", "8/rnbqkbnr/pppppppp/8/8/PPPPPPPP/RNBQKBNR/8", 4},
    {"thirtyThreePawnsOfMaterial", "3qk2r/ppp5/8/8/8/8/PP6/3QK2R", 6},
    {"thirtyTwoPawnsOfMaterial", "3qk2r/pp6/8/8/8/8/PP6/3QK2R", 7},
    {"kingsOnly", "4k3/8/8/8/8/8/8/4K3", 9},
};

class PhaseTest : public ::testing::TestWithParam<PhaseCase> {};

TEST_P(PhaseTest, followsMaterialAndUnmovedPieces) {
    setUpPlacement(GetParam().placement);
    // The phase counts unmoved pieces, so it relies on the moved marks that setUpPlacement leaves.
    eval::computeGamePhase();
    EXPECT_EQ(eval::gamePhase, GetParam().phase);
}

INSTANTIATE_TEST_SUITE_P(Cases, PhaseTest, ::testing::ValuesIn(PHASE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct PlanCase {
    const char* name;
    const char* placement;
    const char* moved;  // squares whose pieces count as moved
    bool white;
    const char* planRook;
    int castlingPlan;
    // File d is three files from g and two from b, hence -10 * 9 and -10 * 4.
    const char* probe;  // d1 / d8: -90 when the king is sent to g, -40 when to b
    int probeValue;
    const char* shielded;
    const char* unshielded;
};

// castlingPlan is 1 only while a right remains, but planRook names a rook even without one. In the
// second case it stays h8 although the king is sent to b8, so the probe and the shield show the
// wing. With both rights it is the other way round: the king table stays around g even for a long
// plan, so planRook tells the choice and the unshielded square is taken from file c.
constexpr PlanCase PLAN_CASES[] = {
    {"whiteKingOnEWithoutRightsGoesShort", evaltest::INITIAL, "e1", true, "h1", 0, "d1", -90, "g3", "a3"},
    {"blackKingOnEWithoutRightsGoesLong", evaltest::INITIAL, "e8", false, "h8", 0, "d8", -40, "a6", "g6"},
    {"whiteKingOnDWithoutRightsGoesLong", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBK1BNR", "", true, "h1", 0, "d1",
     -40, "a3", "g3"},
    {"blackKingOnFWithoutRightsGoesShort", "rnbq1knr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "", false, "h8", 0,
     "d8", -90, "g6", "a6"},
    {"shortRightOnly", evaltest::INITIAL, "a1", true, "h1", 1, "d1", -90, "g3", "a3"},
    {"longRightOnly", evaltest::INITIAL, "h1", true, "a1", 1, "d1", -40, "a3", "g3"},
    {"bothRightsButNoGPawnPlansLong", "rnbqkbnr/pppppppp/8/8/8/8/PPPPPP1P/RNBQKBNR", "", true, "a1", 1, "d1", -90,
     "a3", "c3"},
    {"bothRightsBlackWithoutBPawnStaysShort", "rnbqkbnr/p1pppppp/8/8/8/8/PPPPPPPP/RNBQKBNR", "", false, "h8", 1,
     "d8", -90, "g6", "c6"},
};

class PlanTest : public ::testing::TestWithParam<PlanCase> {};

TEST_P(PlanTest, choosesTheWingFromRightsAndPawns) {
    const PlanCase& c = GetParam();
    setUpPlacement(c.placement);
    // This has to come after the placement, which sets its own moved marks, and before the
    // preparation, which reads the castling rights from them.
    markMoved(c.moved);
    eval::prepareEvaluation();
    // From phase 7 on the endgame tables apply, and the probes below would say nothing about a
    // wing.
    ASSERT_LE(eval::gamePhase, 6);
    const board::SideState& side = c.white ? board::whiteSide : board::blackSide;
    EXPECT_EQ(side.planRookSquare, sq(c.planRook));
    EXPECT_EQ(side.castlingPlan, c.castlingPlan);
    EXPECT_EQ(kingValue(side, c.probe), c.probeValue);
    EXPECT_EQ(pawnValue(side, c.shielded), eval::PAWN_SHIELD);
    EXPECT_NE(pawnValue(side, c.unshielded), eval::PAWN_SHIELD);
}

INSTANTIATE_TEST_SUITE_P(Cases, PlanTest, ::testing::ValuesIn(PLAN_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(PrepareTest, withoutQueensZonesStayEmptyButPassedBonusIsFilled) {
    setUpPlacement("rnb1kbnr/pppppppp/8/8/8/8/PPPPPPPP/RNB1KBNR");
    for (board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        // Start from wrong values, so the test passes only if the preparation really clears the
        // zones and fills the bonuses, not because of what an earlier test left.
        side->kingZone = ~0ULL;
        for (int& bonus : side->passedBonus) bonus = 0;
    }
    eval::prepareEvaluation();
    EXPECT_EQ(board::whiteSide.kingZone, 0u);
    EXPECT_EQ(board::blackSide.kingZone, 0u);
    // Row 0 is rank 8, so White's largest bonus, one step from promotion, is in row 1 and Black's
    // in row 6. No pawn can stand on the outer rows, which stay 0.
    constexpr int WHITE_BY_ROW[8] = {0, 46, 45, 44, 42, 39, 36, 0};
    constexpr int BLACK_BY_ROW[8] = {0, 36, 39, 42, 44, 45, 46, 0};
    for (int row = 0; row < 8; ++row) {
        EXPECT_EQ(board::whiteSide.passedBonus[row], WHITE_BY_ROW[row]) << row;
        EXPECT_EQ(board::blackSide.passedBonus[row], BLACK_BY_ROW[row]) << row;
    }
}

TEST(PrepareTest, oneQueenGivesBothSidesZonesByKingFile) {
    // White's single queen is enough to give both kings a zone, including White's own.
    setUpPlacement("1k6/8/8/8/8/8/8/3Q2K1");
    eval::prepareEvaluation();
    EXPECT_EQ(board::whiteSide.kingZone, 0x000000000F0F0F0FULL);  // files e-h, ranks 1-4
    EXPECT_EQ(board::blackSide.kingZone, 0xF0F0F0F000000000ULL);  // files a-d, ranks 5-8
}

struct DevelopmentCase {
    const char* name;
    const char* placement;
    int penaltyAfter;
};

// Black is the engine's side in these positions.
constexpr DevelopmentCase DEVELOPMENT_CASES[] = {
    {"engineSideUndeveloped", evaltest::INITIAL, -50},
    {"engineSideDeveloped", "r2qk2r/pppppppp/2n1bn2/2b5/8/8/PPPPPPPP/RNBQKBNR", 0},
};

class DevelopmentTest : public ::testing::TestWithParam<DevelopmentCase> {};

// Only the engine's development decides, yet the result applies to both sides: in the second case
// White's pieces are all at home and its penalty still goes to 0.
TEST_P(DevelopmentTest, penaltiesClearOnlyOnceTheEngineIsDeveloped) {
    setUpPlacement(GetParam().placement);
    // Both penalties are set by hand, so a kept -50 shows that the preparation left them alone.
    board::whiteSide.developmentPenalty = -50;
    board::blackSide.developmentPenalty = -50;
    eval::prepareEvaluation();
    EXPECT_EQ(board::whiteSide.developmentPenalty, GetParam().penaltyAfter);
    EXPECT_EQ(board::blackSide.developmentPenalty, GetParam().penaltyAfter);
}

INSTANTIATE_TEST_SUITE_P(Cases, DevelopmentTest, ::testing::ValuesIn(DEVELOPMENT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
