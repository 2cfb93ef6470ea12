// The command reader: classification, integer scanning, the argument parsers and
// reading command files, all on lines put straight into lineBuffer.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "board/position.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/common/console.h"

namespace {

using namespace protocol;

void setLine(const char* text) {
    std::strncpy(lineBuffer, text, LINE_LENGTH);
    lineBuffer[LINE_LENGTH] = '\0';
}

struct CodeCase {
    const char* line;
    int code;
};

constexpr CodeCase CODE_CASES[] = {
    {"quit", CMD_QUIT},
    {"quit now please", CMD_QUIT},
    {"\t  new", CMD_NEW},
    {"", CMD_NOTHING},
    {"    ", CMD_NOTHING},
    {";comment", CMD_NOTHING},
    {"; comment", CMD_NOTHING},
    {"Go", CMD_OTHER},  // letter case counts
    {"go", CMD_GO},
    {"e2e4", CMD_OTHER},
    {"?", CMD_QUESTION},
    {".", CMD_END_EDIT},
    {"#", CMD_CLEAR_BOARD},
    {"c", CMD_COLOUR},
    {"st 5", CMD_MOVE_TIME},
    {"sd", CMD_DEPTH},
    {"stop", CMD_OTHER},
    {"bk", CMD_BOOK},
    {"execute file", CMD_EXECUTE},
    {"clrbrain", CMD_CLEAR_BRAIN},
    {"fen 8/8/8/8/8/8/8/8 w - -", CMD_FEN},
    {"aggressive default", CMD_AGGRESSIVE},
    {"ponder e2e4", CMD_PONDER},
    {"eval", CMD_EVAL},
    {"perft 3", CMD_PERFT},
};

class CodeTest : public ::testing::TestWithParam<CodeCase> {};
TEST_P(CodeTest, classifiesFirstWord) {
    setLine(GetParam().line);
    EXPECT_EQ(classifyLine(), GetParam().code) << '"' << GetParam().line << '"';
}
INSTANTIATE_TEST_SUITE_P(Words, CodeTest, ::testing::ValuesIn(CODE_CASES));

// A word given to two rows, or one that a comment or the move parser would take
// first, leaves a row that no line can reach.
TEST(CommandTableTest, everyWordReachesItsOwnRow) {
    for (int i = 0; i < commandTableSize; ++i) {
        const CommandRow& row = commandTable[i];
        EXPECT_EQ(commandRowOfCode(row.code), &row) << row.code;
        if (row.word == nullptr) continue;
        setLine((std::string(row.word) + " 1").c_str());
        EXPECT_EQ(classifyLine(), row.code) << row.word;
    }
    EXPECT_EQ(commandRowOfCode(0), nullptr);
    EXPECT_EQ(commandRowOfCode(commandTableSize + 1), nullptr);
}

struct IntegerCase {
    const char* line;
    std::int32_t value;  // MISSING_INTEGER when no number can be read
    bool missing = false;
};

constexpr IntegerCase INTEGER_CASES[] = {
    {"sd 8", 8},
    {"sd 010", 8},  // octal
    {"sd 0x10", 16},
    {"sd 0X1f", 31},
    {"sd -12", -12},
    {"sd +7", 7},
    {"sd \t 42abc", 42},  // blanks skipped, trailing text ignored
    {"sd 08", 0},         // octal stops at the 8
    {"sd 0x", 0},         // no hexadecimal digit: just the 0
    {"sd 2147483647", INT32_MAX},
    {"sd 2147483648", INT32_MAX},
    {"sd 99999999999999999999", INT32_MAX},
    {"sd 0xFFFFFFFF", INT32_MAX},
    {"sd -2147483648", INT32_MIN},
    {"sd -99999999999", INT32_MIN},
    {"sd", MISSING_INTEGER, true},
    {"sd abc", MISSING_INTEGER, true},
    {"sd -", MISSING_INTEGER, true},
    {"sd - 5", MISSING_INTEGER, true},
    {"", MISSING_INTEGER, true},
};

class IntegerTest : public ::testing::TestWithParam<IntegerCase> {};
TEST_P(IntegerTest, readsSecondWordAsScanned) {
    setLine(GetParam().line);
    EXPECT_EQ(readIntArgument(), GetParam().value) << '"' << GetParam().line << '"';
    std::int32_t expectedTime = GetParam().missing ? MISSING_TIME : GetParam().value;
    EXPECT_EQ(readTime(), expectedTime);
}
INSTANTIATE_TEST_SUITE_P(Scanning, IntegerTest, ::testing::ValuesIn(INTEGER_CASES));

struct RestCase {
    const char* line;
    const char* rest;
};

constexpr RestCase REST_CASES[] = {
    {"execute file.txt", "file.txt"},
    {"execute   two words  ", "two words  "},
    {"fen 'rnbqkbnr/8 w'", "rnbqkbnr/8 w'"},  // only the opening quote belongs to the separator
    {"execute ' 'name", "name"},
    {"execute\tfile.txt", ""},  // a tab is no separator
    {"execute", ""},
    {"execute   ", ""},
    {"aggressive default", "default"},
};

class RestTest : public ::testing::TestWithParam<RestCase> {};
TEST_P(RestTest, takesTextAfterSeparatorRun) {
    setLine(GetParam().line);
    char rest[LINE_LENGTH + 1];
    readRestOfLine(rest);
    EXPECT_STREQ(rest, GetParam().rest);
}
INSTANTIATE_TEST_SUITE_P(Lines, RestTest, ::testing::ValuesIn(REST_CASES));

struct ShapeCase {
    const char* line;
    int isMove;
};

constexpr ShapeCase SHAPE_CASES[] = {
    {"e2e4", 1},  {"E2E4", 1},   {"e7e8q", 1}, {"e7e8Q", 1}, {"a1h8n", 1},  {"e 2e4", 1},
    {"o-o", 1},   {"o-o-o", 1},  {"o", 1},     {"o-", 1},    {"e2e4 ", 0},  {"O-O", 0},
    {"0-0", 0},   {"e7e8x", 0},  {"i2i4", 0},  {"e9e4", 0},  {"e0e4", 0},   {"e2", 0},
    {"e2e", 0},   {"ox", 0},     {"e2-e4", 0}, {"Pe4", 0},   {"e2e4qq", 1},  // only the first letter after the ranks counts
};

class ShapeTest : public ::testing::TestWithParam<ShapeCase> {};
TEST_P(ShapeTest, recognisesMoveShape) {
    setLine(GetParam().line);
    EXPECT_EQ(looksLikeMove(), GetParam().isMove) << '"' << GetParam().line << '"';
}
INSTANTIATE_TEST_SUITE_P(Lines, ShapeTest, ::testing::ValuesIn(SHAPE_CASES));

struct ParseCase {
    const char* line;
    bool ponder;        // parsePonderMove instead of parseMove
    bool blackToMove;
    board::Move move;   // from, to and promotion only
};

constexpr board::Move partial(int from, int to, int promotion = 0) {
    return board::makeMoveWord(from, to, 0, 0, promotion, 0);
}

constexpr ParseCase PARSE_CASES[] = {
    {"e2e4", false, false, partial(52, 36)},
    {"E2E4", false, false, partial(52, 36)},
    {"e 2e4", false, false, partial(52, 36)},
    {"e7e8q", false, false, partial(12, 4, board::QUEEN)},
    {"e7e8N", false, false, partial(12, 4, board::KNIGHT)},
    {"b2b1r", false, true, partial(49, 57, board::ROOK)},
    {"o-o", false, false, partial(60, 62)},
    {"o", false, false, partial(60, 62)},
    {"o-o-o", false, false, partial(60, 58)},
    {"o-o", false, true, partial(4, 6)},
    {"o-o-o", false, true, partial(4, 2)},
    {"ponder e2e4", true, false, partial(52, 36)},
    {"ponder  'e7e5", true, true, partial(12, 28)},
    {"ponder e7e8x", true, false, partial(12, 4, board::QUEEN)},  // any other letter is a queen
    {"ponder e7e8b", true, false, partial(12, 4, board::BISHOP)},
    {"ponder o-o-o", true, true, partial(4, 2)},
    {"ponder i9a1", true, false, board::NO_MOVE},  // off-board text names no square
    {"ponder e0e4", true, false, board::NO_MOVE},
    {"ponder e2j4", true, false, board::NO_MOVE},
    {"ponder\te2e4", true, false, board::NO_MOVE},
    {"ponder", true, false, board::NO_MOVE},
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};
TEST_P(ParseTest, convertsToPartialMove) {
    const ParseCase& c = GetParam();
    board::sideToMove = c.blackToMove ? &board::blackSide : &board::whiteSide;
    board::opponent = board::otherSide(board::sideToMove);
    setLine(c.line);
    EXPECT_EQ(c.ponder ? parsePonderMove() : parseMove(), c.move) << '"' << c.line << '"';
    board::sideToMove = &board::whiteSide;
    board::opponent = &board::blackSide;
}
INSTANTIATE_TEST_SUITE_P(Lines, ParseTest, ::testing::ValuesIn(PARSE_CASES));

struct PlacementCase {
    const char* line;
    int kind;
    board::Square square;
};

constexpr PlacementCase PLACEMENT_CASES[] = {
    {"Pe4", board::PAWN, 36},       {"Kh1", board::KING, 63},      {"Qa8", board::QUEEN, 0},
    {"Nb 3", board::KNIGHT, 41},    {"xe4", 0, board::NO_SQUARE},  {"pe4", 0, board::NO_SQUARE},
    {"Pi4", 0, board::NO_SQUARE},   {"Pe9", 0, board::NO_SQUARE},  {"Pe0", 0, board::NO_SQUARE},
    {"PE4", 0, board::NO_SQUARE},   {"P", 0, board::NO_SQUARE},    {"Pe", 0, board::NO_SQUARE},
};

class PlacementTest : public ::testing::TestWithParam<PlacementCase> {};
TEST_P(PlacementTest, readsPieceAndSquare) {
    setLine(GetParam().line);
    int kind = -1;
    board::Square square = -2;
    parsePlacement(kind, square);
    EXPECT_EQ(kind, GetParam().kind) << '"' << GetParam().line << '"';
    if (GetParam().kind != 0) {
        EXPECT_EQ(square, GetParam().square);
    }
}
INSTANTIATE_TEST_SUITE_P(Lines, PlacementTest, ::testing::ValuesIn(PLACEMENT_CASES));

// A command file written to a temporary file and opened as commandFile.
class CommandFileTest : public ::testing::Test {
protected:
    void open(const std::string& text) {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::fwrite(text.data(), 1, text.size(), file);
        std::rewind(file);
        commandFile = file;
    }
    void TearDown() override {
        if (commandFile != nullptr) std::fclose(commandFile);
        commandFile = nullptr;
    }
    std::FILE* file = nullptr;
};

TEST_F(CommandFileTest, readsLinesAndDropsCarriageReturns) {
    open("quit now\r\nsd 3\n\r\n;note\nGo\n");
    EXPECT_EQ(readCommand(), CMD_QUIT);
    EXPECT_STREQ(lineBuffer, "quit now");
    EXPECT_EQ(readCommand(), CMD_DEPTH);
    EXPECT_STREQ(lineBuffer, "sd 3");
    EXPECT_EQ(readCommand(), CMD_NOTHING);
    EXPECT_STREQ(lineBuffer, "");
    EXPECT_EQ(readCommand(), CMD_NOTHING);
    EXPECT_EQ(readCommand(), CMD_OTHER);
    EXPECT_STREQ(lineBuffer, "Go");
    // The end of the file closes it and does nothing.
    EXPECT_EQ(readCommand(), CMD_NOTHING);
    EXPECT_STREQ(lineBuffer, ";");
    EXPECT_EQ(commandFile, nullptr);
}

TEST_F(CommandFileTest, splitsLongLineAfter255Characters) {
    std::string longLine = "new" + std::string(297, 'x');  // 300 characters
    open(longLine + "\nforce\n");
    EXPECT_EQ(readCommand(), CMD_OTHER);  // "new" runs into the x's
    EXPECT_EQ(std::strlen(lineBuffer), 255u);
    EXPECT_EQ(readCommand(), CMD_OTHER);  // the 256th character is lost
    EXPECT_EQ(std::string(lineBuffer), std::string(44, 'x'));
    EXPECT_EQ(readCommand(), CMD_FORCE);
}

TEST_F(CommandFileTest, lastLineWithoutLineEndIsNotExecuted) {
    open("force\nquit");
    EXPECT_EQ(readCommand(), CMD_FORCE);
    EXPECT_EQ(readCommand(), CMD_NOTHING);
    EXPECT_EQ(commandFile, nullptr);
}

// Input held in memory reads as standard input does (what the fuzz harness relies on):
// carriage returns dropped, long lines split, a last line taken without its line end,
// then "quit" for every further read. The waiting test sees the bytes still to come.
TEST(MemoryInputTest, readsAsStandardInputDoes) {
    const std::string input = "sd 3\r\n" + std::string(300, 'x') + "\nnew";
    readInputFromMemory(input.data(), static_cast<int>(input.size()));
    EXPECT_TRUE(inputLineWaiting());
    EXPECT_EQ(readCommand(), CMD_DEPTH);
    EXPECT_STREQ(lineBuffer, "sd 3");
    EXPECT_EQ(readCommand(), CMD_OTHER);
    EXPECT_EQ(std::strlen(lineBuffer), 255u);
    EXPECT_EQ(readCommand(), CMD_OTHER);
    EXPECT_EQ(std::string(lineBuffer), std::string(44, 'x'));
    EXPECT_EQ(readCommand(), CMD_NEW);
    EXPECT_EQ(readCommand(), CMD_QUIT);
    EXPECT_EQ(readCommand(), CMD_QUIT);
    EXPECT_TRUE(inputLineWaiting());  // the end of the input counts as waiting
}

}  // namespace
