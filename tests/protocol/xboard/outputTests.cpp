// Move texts, replies, thinking and result lines, compared character for character.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "board/bitboard.h"
#include "game/think.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/output.h"
#include "protocol/xboard/settings.h"
#include "search/searchHooks.h"

namespace {

using namespace protocol;
using board::makeMoveWord;

// One move word with both of its spellings; the texts are compared exactly, so the blanks inside
// the strings count.
struct TextCase {
    const char* name;
    board::Move move;
    // Ends in a blank, so that moves can be written one after another in a line.
    const char* text;         // moveToText
    // Has no trailing blank except after a promotion letter, as in "e7e8Q ".
    const char* coordinates;  // moveToCoordinates
};

// Squares count from a8 = 0 along the ranks to h1 = 63: 52 is 6 * 8 + 4, the fifth file of the
// seventh row from the top, so e2. The en passant row has no captured piece in its word, yet its
// text needs the "x"; only the flag tells it from a quiet move.
const TextCase TEXT_CASES[] = {
    {"pawnStep", makeMoveWord(52, 36, board::PAWN, 0, 0, board::MOVE_DOUBLE_STEP), "e2-e4 ", "e2e4"},
    {"knight", makeMoveWord(62, 45, board::KNIGHT, 0, 0, 0), "Ng1-f3 ", "g1f3"},
    {"pawnCapture", makeMoveWord(36, 27, board::PAWN, board::PAWN, 0, 0), "e4xd5 ", "e4d5"},
    {"queenCapture", makeMoveWord(59, 31, board::QUEEN, board::PAWN, 0, 0), "Qd1xh5 ", "d1h5"},
    {"enPassant", makeMoveWord(28, 19, board::PAWN, 0, 0, board::MOVE_EN_PASSANT), "e5xd6 ", "e5d6"},
    {"promotion", makeMoveWord(12, 4, board::PAWN, 0, board::QUEEN, 0), "e7-e8Q ", "e7e8Q "},
    {"capturePromotion", makeMoveWord(12, 3, board::PAWN, board::QUEEN, board::KNIGHT, 0), "e7xd8N ", "e7d8N "},
    {"shortCastle", makeMoveWord(60, 62, board::KING, 0, 0, board::MOVE_CASTLE_SHORT), "0-0 ", "e1g1"},
    {"longCastle", makeMoveWord(4, 2, board::KING, 0, 0, board::MOVE_CASTLE_LONG), "0-0-0 ", "e8c8"},
    {"parsedMove", makeMoveWord(52, 28, 0, 0, 0, 0), " e2-e5 ", "e2e5"},  // no piece known yet
};

class TextTest : public ::testing::TestWithParam<TextCase> {};
TEST_P(TextTest, writesBothForms) {
    char text[MOVE_TEXT_SIZE];
    moveToText(GetParam().move, text);
    EXPECT_STREQ(text, GetParam().text);
    // Reuses the buffer, so the second text has to replace the first one completely, including its
    // end.
    moveToCoordinates(GetParam().move, text);
    EXPECT_STREQ(text, GetParam().coordinates);
}
// The name field becomes part of the test name, so it must be unique in the table and hold only
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Moves, TextTest, ::testing::ValuesIn(TEXT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// In Chess960 the engine's castling goes out as O-O and O-O-O, whatever the squares.
TEST(Replies, chess960CastlingAsLetters) {
    // A global switch: it has to be cleared again at the end, because other tests expect castling
    // as "e1g1".
    board::chess960 = true;
    char text[MOVE_TEXT_SIZE];
    // The king starts on g1 and stays there, so written as squares this would be the meaningless
    // "g1g1".
    moveToCoordinates(makeMoveWord(62, 62, board::KING, 0, 0, board::MOVE_CASTLE_SHORT), text);
    EXPECT_STREQ(text, "O-O");
    moveToCoordinates(makeMoveWord(1, 2, board::KING, 0, 0, board::MOVE_CASTLE_LONG), text);
    EXPECT_STREQ(text, "O-O-O");
    // An ordinary king step to the same g1 carries no castling flag and keeps its squares: the
    // flag decides, not the destination.
    moveToCoordinates(makeMoveWord(61, 62, board::KING, 0, 0, 0), text);
    EXPECT_STREQ(text, "f1g1");
    board::chess960 = false;
}

TEST(Replies, moveIllegalMoveAndUnknownCommand) {
    testing::internal::CaptureStdout();
    printMove(makeMoveWord(52, 36, board::PAWN, 0, 0, 1));
    printMove(makeMoveWord(12, 4, board::PAWN, 0, board::QUEEN, 0));
    // Built like a parsed move, with no piece. Its text then starts with a blank, which is why two
    // blanks follow the colon in the expected line.
    printIllegalMove(makeMoveWord(60, 62, 0, 0, 0, 0));
    // printUnknownCommand takes no argument and echoes whatever lineBuffer holds.
    std::strcpy(lineBuffer, "Go on");
    printUnknownCommand();
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "move e2e4\n"
              "move e7e8Q \n"
              "Illegal move:  e1-g1 \n"
              "Error (unknown command): Go on\n");
}

struct LineCase {
    const char* name;
    // Copied into the global settings before printing.
    int post, noise, ics;
    int score;       // 1/256 pawn
    bool thinking;   // printThinking, else printResultLine
    const char* expected;
};

// Noise level 4 gives the column form in centipawns: -256 * 100 / 256 = -100, while -1 gives
// -0.39, cut to 0. Level 3 gives the pawn form, 384 / 256 = 1.50, where -1 keeps its sign as
// -0.00. Result lines belong to levels 1 (first move only) and 2 (whole line), and appear even
// with post off.
const LineCase LINE_CASES[] = {
    {"centipawns", 1, 4, 0, -256, true, "   5    -100      734         1234  e2-e4 e7-e5 \n"},
    {"truncatedTowardZero", 1, 4, 0, -1, true, "   5       0      734         1234  e2-e4 e7-e5 \n"},
    {"whisper", 1, 4, 1, 512, true, "whisper   5     200      734         1234  e2-e4 e7-e5 \n"},
    {"pawnForm", 1, 3, 0, -256, true, " Tamarind: e2-e4 e7-e5 , score = -1.00\n"},
    {"pawnFormTiny", 1, 3, 0, -1, true, " Tamarind: e2-e4 e7-e5 , score = -0.00\n"},
    {"noPost", 0, 4, 0, 0, true, ""},
    {"quietNoise", 1, 2, 0, 0, true, ""},
    {"resultFirstMove", 0, 1, 0, 384, false, " Tamarind: e2-e4 , score = 1.50\n"},
    {"resultWholeLine", 0, 2, 1, 384, false, "whisper Tamarind: e2-e4 e7-e5 , score = 1.50\n"},
    {"noResultAtThree", 1, 3, 0, 384, false, ""},
    {"noResultAtFour", 1, 4, 0, 384, false, ""},
};

class LineTest : public ::testing::TestWithParam<LineCase> {};
TEST_P(LineTest, printsByNoiseLevel) {
    const LineCase& c = GetParam();
    settings.postMode = c.post;
    settings.noiseLevel = c.noise;
    settings.icsMode = c.ics;
    // e2-e4 and e7-e5; NO_MOVE marks the end of the line for the printing functions.
    const board::Move line[] = {makeMoveWord(52, 36, board::PAWN, 0, 0, 1), makeMoveWord(12, 28, board::PAWN, 0, 0, 1),
                                board::NO_MOVE};
    testing::internal::CaptureStdout();
    if (c.thinking)
        protocol::printThinking(c.score, 5, line, 734, 1234);  // 7.34 seconds
    else
        protocol::printResultLine(c.score, line);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.expected);
    // The settings are global, so they go back to their defaults for whichever test runs next.
    resetSettings();
}
INSTANTIATE_TEST_SUITE_P(Settings, LineTest, ::testing::ValuesIn(LINE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A count past 2^32: protocol 2 shows it whole, version 1 its 32-bit field as it always did.
TEST(NodeFieldTest, protocolTwoShowsCountsPastThirtyTwoBits) {
    const board::Move noLine[] = {board::NO_MOVE};
    settings.postMode = 1;
    settings.noiseLevel = 4;
    testing::internal::CaptureStdout();
    // The count is 4294967296 + 1234 = 4294968530. Its low 32 bits are 1234, which is what version
    // 1 prints; both numbers fill the same column width.
    for (int version : {1, 2}) {
        settings.protocolVersion = version;
        protocol::printThinking(0, 5, noLine, 7, (std::uint64_t{1} << 32) + 1234);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "   5       0        7         1234  \n"
              "   5       0        7   4294968530  \n");
    resetSettings();
}

// Protocol 2 writes the moves of thinking lines in coordinates, which every interface
// parses; result lines and version 1 keep the long texts.
TEST(Protocol2LineTest, thinkingLinesInCoordinates) {
    // The moves only have to be formatted, not be playable: they cover a piece move for each side,
    // castling, and a capture with promotion. In thinking lines the promotion letter is small and
    // has no blank of its own, "e7d8n", unlike the "e7d8N " of moveToCoordinates.
    const board::Move line[] = {makeMoveWord(58, 37, board::BISHOP, 0, 0, 0),
                                makeMoveWord(3, 24, board::QUEEN, 0, 0, 0),
                                makeMoveWord(60, 62, board::KING, 0, 0, board::MOVE_CASTLE_SHORT),
                                makeMoveWord(12, 3, board::PAWN, board::QUEEN, board::KNIGHT, 0), board::NO_MOVE};
    settings.protocolVersion = 2;
    settings.postMode = 1;
    testing::internal::CaptureStdout();
    // Six calls yield three lines: levels 4 and 3 print only the thinking line, level 2 only the
    // result line.
    for (int noise : {4, 3, 2}) {
        settings.noiseLevel = noise;
        protocol::printThinking(-256, 5, line, 734, 1234);
        protocol::printResultLine(384, line);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "   5    -100      734         1234  c1f4 d8a5 e1g1 e7d8n \n"
              " Tamarind: c1f4 d8a5 e1g1 e7d8n , score = -1.00\n"
              " Tamarind: Bc1-f4 Qd8-a5 0-0 e7xd8N , score = 1.50\n");
    resetSettings();
}

// The bench silences the think cycle without touching what the protocol asked for.
TEST(SilentOutputTest, silencesThinkingAndResultLinesAtEveryNoiseLevel) {
    const board::Move line[] = {makeMoveWord(52, 36, board::PAWN, 0, 0, 1), board::NO_MOVE};
    // Lies outside the protocol settings, so it is put back separately from resetSettings below.
    game::thinkSettings.silent = true;
    settings.postMode = 1;
    testing::internal::CaptureStdout();
    // Levels 1 and 2 are those that print result lines, 3 and 4 those that print thinking lines,
    // so the loop covers both kinds of output.
    for (int noise : {1, 2, 3, 4}) {
        settings.noiseLevel = noise;
        protocol::printThinking(25, 5, line, 7, 1234);
        protocol::printResultLine(25, line);
    }
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    game::thinkSettings.silent = false;
    resetSettings();
}

}  // namespace
