// Square names: the corners and the edges of both ranges decide what every parser
// of moves, placements and FEN fields accepts.
#include <gtest/gtest.h>

#include <string>

#include "board/squareText.h"

namespace {

struct SquareCase {
    const char* text;
    board::Square square;
};

constexpr SquareCase SQUARE_CASES[] = {
    {"a8", 0},  {"h8", 7},  {"a1", 56}, {"h1", 63},  {"e4", 36},
    {"i4", board::NO_SQUARE},  // one file past h
    {"`4", board::NO_SQUARE},  // one before a
    {"a0", board::NO_SQUARE},  {"a9", board::NO_SQUARE},
    {"E4", board::NO_SQUARE},  // callers lower-case a move's letters themselves
    {"e", board::NO_SQUARE},   {"", board::NO_SQUARE},
};

class SquareTextTest : public ::testing::TestWithParam<SquareCase> {};
TEST_P(SquareTextTest, namesTheSquareOrNone) {
    EXPECT_EQ(board::squareFromText(GetParam().text), GetParam().square) << '"' << GetParam().text << '"';
}
INSTANTIATE_TEST_SUITE_P(Names, SquareTextTest, ::testing::ValuesIn(SQUARE_CASES));

}  // namespace
