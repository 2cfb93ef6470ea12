/*
 * Pins down the results of the exchange functions on positions small enough to work out by hand.
 * exchangeGain is asked about a move between two squares by the side to move, and exchangeThreat
 * about the piece on one square, whoever is to move. Both read the board that setUpFen loaded just
 * before. Expected values are written as sums of captures, with a pawn at 256, a knight or bishop
 * at 768, a rook at 1280 and a queen at 2304.
 */
#include <gtest/gtest.h>

#include "movegen/exchange.h"
#include "movegenFixture.h"

using namespace board;
using movegenTest::setUpFen;
using movegenTest::sq;

namespace {

struct GainCase {
    const char* name;
    const char* fen;
    const char* from;
    const char* to;
    int gain;
};

// Either side may stop when going on would cost it. In defenderDeclinesLosingRecapture the knight
// wins 256, and Black does not answer, as the queen would win 768 and then lose 2304. In
// queenBehindBishopTowardsA1 the bishop wins 256, falls for 768, and the queen uncovered behind it
// takes the pawn for 256: -256 in all.
constexpr GainCase GAIN_CASES[] = {
    {"pawnTakesUndefendedKnight", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "e4", "d5", 768},
    {"queenTakesPawnDefendedByPawn", "4k3/8/2p5/3p4/8/8/8/3QK3 w - - 0 1", "d1", "d5", 256 - 2304},
    {"rookTakesPawnDefendedByRook", "3rk3/8/8/3p4/8/8/8/3RK3 w - - 0 1", "d1", "d5", 256 - 1280},
    {"doubledRooksWinThePawn", "3rk3/8/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2", "d5", 256},
    {"queenBehindBishopJoins", "4k3/2n5/8/3p4/8/8/6B1/4K2Q w - - 0 1", "g2", "d5", 256},
    {"bishopAloneLosesItself", "4k3/2n5/8/3p4/8/8/6B1/4K3 w - - 0 1", "g2", "d5", 256 - 768},
    {"defenderDeclinesLosingRecapture", "3qk3/8/8/3p4/8/4N3/8/3QK3 w - - 0 1", "e3", "d5", 256},
    {"quietMoveIntoPawnAttack", "4k3/8/8/2p5/8/5N2/8/4K3 w - - 0 1", "f3", "d4", -768},
    {"quietMoveToSafeSquare", "4k3/8/8/8/8/5N2/8/4K3 w - - 0 1", "f3", "d4", 0},
    {"pawnAdvanceIntoKnightAttack", "4k3/8/5n2/8/8/8/4P3/4K3 w - - 0 1", "e2", "e4", -256},
    {"blackBishopTakesDefendedPawn", "4k3/8/8/3b4/8/5P2/6P1/4K3 b - - 0 1", "d5", "f3", 256 - 768},
    // Sliders uncovered behind a capturer, one case per line direction not met above.
    {"rookBehindRookOnTheRank", "4k3/8/8/r2p2RR/8/8/8/4K3 w - - 0 1", "g5", "d5", 256},
    {"queenBehindBishopTowardsA1", "4k3/8/3p4/4p3/8/2B5/8/Q3K3 w - - 0 1", "c3", "e5", 256 - 768 + 256},
    {"blackQueenBehindBishopTowardsA8", "q3k3/8/2b5/8/4P3/3P4/8/4K3 b - - 0 1", "c6", "e4", 256 - 768 + 256},
    {"defendersQueenBehindItsRook", "3qk3/3r4/8/3p4/8/8/3R4/3RK3 w - - 0 1", "d2", "d5", 256 - 1280},
};

class ExchangeGainTest : public ::testing::TestWithParam<GainCase> {};

TEST_P(ExchangeGainTest, swapListBalance) {
    const GainCase& c = GetParam();
    setUpFen(c.fen);
    EXPECT_EQ(movegen::exchangeGain(sideToMove, opponent, sq(c.from), sq(c.to)), c.gain);
}

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeGainTest, ::testing::ValuesIn(GAIN_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

struct ThreatCase {
    const char* name;
    const char* fen;
    const char* square;
    int threat;
};

// Results are zero or a loss for the owner. The bishop on c3 falls for 768 and b2 takes the pawn
// back for 256, giving -512.
constexpr ThreatCase THREAT_CASES[] = {
    {"undefendedRookAttackedByKnight", "4k3/8/1R6/8/2n5/8/8/4K3 w - - 0 1", "b6", -1280},
    {"rookDefendedByPawnQueenDeclines", "4k3/8/8/8/3q4/4R3/5P2/6K1 w - - 0 1", "e3", 0},
    {"defendedBishopAttackedByPawn", "4k3/8/8/8/3p4/2b5/1P6/7K w - - 0 1", "c3", 256 - 768},
    {"emptySquare", "4k3/8/8/8/8/8/8/4K3 w - - 0 1", "e4", 0},
    {"unattackedPiece", "4k3/8/8/8/8/8/3R4/4K3 w - - 0 1", "d2", 0},
    {"ownerNeedNotBeToMove", "4k3/8/8/3n4/4P3/8/8/4K3 w - - 0 1", "d5", -768},
};

class ExchangeThreatTest : public ::testing::TestWithParam<ThreatCase> {};

TEST_P(ExchangeThreatTest, ownersExpectedLoss) {
    const ThreatCase& c = GetParam();
    setUpFen(c.fen);
    // Only the square is passed, so the owner comes from the piece standing there.
    EXPECT_EQ(movegen::exchangeThreat(sq(c.square)), c.threat);
}

INSTANTIATE_TEST_SUITE_P(Exchange, ExchangeThreatTest, ::testing::ValuesIn(THREAT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
