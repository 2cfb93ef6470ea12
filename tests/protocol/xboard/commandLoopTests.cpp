// The command loop run in-process: settings commands with their clamps and
// defaults, time controls, move entry in force mode, take-back, edit mode and the
// engine authors' commands. Searching conversations run over pipes instead.
#include <gtest/gtest.h>

#include <cstring>
#include <regex>
#include <string>
#include <utility>

#include "board/boardCheck.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/session.h"
#include "game/think.h"
#include "movegen/moveList.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/settings.h"
#include "protocol/startup.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/timeControl.h"

namespace {

using namespace protocol;

// Runs the lines (separated by newlines) as commands.
void run(const std::string& lines) {
    std::size_t start = 0;
    while (start <= lines.size()) {
        std::size_t end = lines.find('\n', start);
        if (end == std::string::npos) end = lines.size();
        std::string line = lines.substr(start, end - start);
        std::strncpy(lineBuffer, line.c_str(), LINE_LENGTH);
        lineBuffer[LINE_LENGTH] = '\0';
        executeCommand(classifyLine());
        start = end + 1;
    }
}

std::string runCaptured(const std::string& lines) {
    testing::internal::CaptureStdout();
    run(lines);
    return testing::internal::GetCapturedStdout();
}

// The engine as start-up leaves it, with a new game on the board.
class LoopTest : public ::testing::Test {
protected:
    // The process part of start-up is the test main's (search::init).
    static void SetUpTestSuite() {
        static bool started = false;
        if (started) return;
        started = true;
        ASSERT_TRUE(startSession());
    }
    void SetUp() override {
        search::setHashSize(1);
        resetSession();
    }
};

struct SettingCase {
    const char* lines;
    int* setting;
    int expected;
};

const SettingCase SETTING_CASES[] = {
    {"sd 0", &game::sessionSettings.limits.maxDepth, 1},
    {"sd 99", &game::sessionSettings.limits.maxDepth, search::MAX_SEARCH_DEPTH},
    {"sd 010", &game::sessionSettings.limits.maxDepth, 8},
    {"sd 0x10", &game::sessionSettings.limits.maxDepth, 16},
    {"sd", &game::sessionSettings.limits.maxDepth, 1},
    {"noise 0", &settings.noiseLevel, 1},
    {"noise", &settings.noiseLevel, 1},
    {"noise 7", &settings.noiseLevel, 7},
    {"st 7", &game::clockOf(board::blackSide).movesToGo, 1},
    {"level 40 5\nst 7", &game::sessionSettings.limits.suddenDeath, 0},
    {"aggressive", &eval::aggressiveness, -100},
    {"aggressive default", &eval::aggressiveness, 128},
    {"aggressive 500", &eval::aggressiveness, 100},
    {"aggressive -7", &eval::aggressiveness, -7},
    {"level 0 2 12", &game::sessionSettings.limits.suddenDeath, 1},
    {"level 40 5", &game::clockOf(board::whiteSide).movesToGo, 40},
    {"level 9999 999999 0", &game::clockOf(board::whiteSide).controlMoves, 500},
    {"brain 0", &search::table.sizeLog, 10},
    {"brain 25", &search::table.sizeLog, 27},
    {"easy", &settings.ponderEnabled, 0},
    {"easy\nhard", &settings.ponderEnabled, 1},
    {"post", &settings.postMode, 1},
    {"post\nnopost", &settings.postMode, 0},
    {"stat", &game::thinkSettings.statMode, 1},
    {"ics", &settings.icsMode, 1},
    {"ics\nnoics", &settings.icsMode, 0},
    {"fritz", &game::thinkSettings.bookDisabled, 1},
    {"force", &settings.forceMode, 1},
    {"force\nnew", &settings.forceMode, 0},
    {"force\nwhite", &settings.forceMode, 0},
    {"exit", &settings.forceMode, 0},
    {"edit", &settings.editMode, 1},
    {"edit\n.", &settings.editMode, 0},
    {". ", &settings.editMode, 0},
};

struct TimeSettingCase {
    const char* lines;
    std::int64_t* setting;
    std::int64_t expected;
};

// Times are kept in milliseconds; "time" and "otim" keep their centiseconds.
const TimeSettingCase TIME_SETTING_CASES[] = {
    {"st -5", &game::sessionSettings.limits.moveTimeMs, 0},
    {"st", &game::sessionSettings.limits.moveTimeMs, 0},
    {"st abc", &game::sessionSettings.limits.moveTimeMs, 0},
    {"st 7", &game::sessionSettings.limits.moveTimeMs, 7000},
    {"st 0.5", &game::sessionSettings.limits.moveTimeMs, 500},
    {"st 010", &game::sessionSettings.limits.moveTimeMs, 8000},
    {"st 1.2345", &game::sessionSettings.limits.moveTimeMs, 1234},
    {"st 99999999999999999999.5", &game::sessionSettings.limits.moveTimeMs, 1000000000000500},  // bounded, no overflow
    {"st 7", &game::clockOf(board::whiteSide).timeLeftMs, search::ENDLESS_CLOCK_MS},
    {"time 950", &game::clockOf(board::blackSide).timeLeftMs, 9500},  // after "new" the engine plays Black
    {"time 1234", &game::clockOf(board::blackSide).timeLeftMs, 12340},
    {"time -150", &game::clockOf(board::blackSide).timeLeftMs, -1500},
    {"time", &game::clockOf(board::blackSide).timeLeftMs, 3000},
    {"time abc", &game::clockOf(board::blackSide).timeLeftMs, 3000},
    {"time 99999999999", &game::clockOf(board::blackSide).timeLeftMs, 21474836470},
    {"otim 950", &game::clockOf(board::whiteSide).timeLeftMs, 9500},
    {"white\ntime 950", &game::clockOf(board::blackSide).timeLeftMs, 9500},
    {"black\ntime 950", &game::clockOf(board::whiteSide).timeLeftMs, 9500},
    {"level 40 0 0", &game::clockOf(board::whiteSide).controlTimeMs, 10000},
    {"level 40 5:30 0", &game::clockOf(board::blackSide).timeLeftMs, 330000},
    {"level 40 5:08 0", &game::clockOf(board::blackSide).timeLeftMs, 308000},
    {"level 40 5:08 0", &game::clockOf(board::blackSide).incrementMs, 0},
    {"level 40 0:30 0", &game::clockOf(board::blackSide).timeLeftMs, 30000},
    {"level 0 0:10 0.1", &game::clockOf(board::blackSide).timeLeftMs, 10000},
    {"level 0 0:10 0.1", &game::clockOf(board::blackSide).incrementMs, 100},
    {"level 0 2 0.5", &game::clockOf(board::whiteSide).incrementMs, 500},
    {"level 0 1:30.5 1.5", &game::clockOf(board::whiteSide).timeLeftMs, 90500},
    {"level 0 0.5 0", &game::clockOf(board::whiteSide).timeLeftMs, 30000},
    {"level 40 5:30 2", &game::clockOf(board::blackSide).incrementMs, 2000},
    {"level 0 2 12", &game::clockOf(board::blackSide).incrementMs, 12000},
    {"level 40 5 -3", &game::clockOf(board::whiteSide).incrementMs, 0},
    {"level 40 5 -0.5", &game::clockOf(board::whiteSide).incrementMs, 0},
    {"level 40", &game::clockOf(board::whiteSide).controlTimeMs, 300000},
    {"level x y z", &game::clockOf(board::whiteSide).controlTimeMs, 300000},
    {"level 9999 999999 0", &game::clockOf(board::whiteSide).controlTimeMs, 6000000000},
    {"level 9999 999999 999999.9", &game::clockOf(board::whiteSide).incrementMs, 100000000},
    {"level 40 5\nnew", &game::clockOf(board::whiteSide).timeLeftMs, 300000},
};

class SettingTest : public LoopTest, public ::testing::WithParamInterface<SettingCase> {};
TEST_P(SettingTest, takesEffectWithClamps) {
    testing::internal::CaptureStdout();
    run(GetParam().lines);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(*GetParam().setting, GetParam().expected) << GetParam().lines;
}
INSTANTIATE_TEST_SUITE_P(Commands, SettingTest, ::testing::ValuesIn(SETTING_CASES));

// resetSession is how the fuzz harness and the fixtures start each input afresh: no
// setting a command changed may outlive it, protocol 2's options included.
struct ResetCase {
    const char* lines;
    int* setting;
};

const ResetCase RESET_CASES[] = {
    {"protover 2\noption MultiPV=64", &game::sessionSettings.limits.multiPv},
    {"protover 2", &settings.protocolVersion},
    {"sd 3", &game::sessionSettings.limits.maxDepth},
    {"level 0 2 12", &game::sessionSettings.limits.suddenDeath},
    {"post", &settings.postMode},
    {"aggressive -7", &eval::aggressiveness},
    {"fritz", &game::thinkSettings.bookDisabled},
};

class ResetTest : public LoopTest, public ::testing::WithParamInterface<ResetCase> {};
TEST_P(ResetTest, resetSessionRestoresTheStartUpValue) {
    const int startUp = *GetParam().setting;
    runCaptured(GetParam().lines);
    ASSERT_NE(*GetParam().setting, startUp) << GetParam().lines;
    resetSession();
    EXPECT_EQ(*GetParam().setting, startUp) << GetParam().lines;
}
INSTANTIATE_TEST_SUITE_P(Commands, ResetTest, ::testing::ValuesIn(RESET_CASES));

// The clocks "time" and "otim" reported are forgotten too: after the reset, taking a
// side gives the engine a fresh clock.
TEST_F(LoopTest, resetSessionForgetsReportedClocks) {
    runCaptured("time 50\notim 6000");
    resetSession();
    runCaptured("white");
    EXPECT_EQ(game::clockOf(board::blackSide).timeLeftMs, 300000);
    EXPECT_EQ(game::clockOf(board::whiteSide).timeLeftMs, 300000);
}

class TimeSettingTest : public LoopTest, public ::testing::WithParamInterface<TimeSettingCase> {};
TEST_P(TimeSettingTest, takesEffectInMilliseconds) {
    testing::internal::CaptureStdout();
    run(GetParam().lines);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(*GetParam().setting, GetParam().expected) << GetParam().lines;
}
INSTANTIATE_TEST_SUITE_P(Commands, TimeSettingTest, ::testing::ValuesIn(TIME_SETTING_CASES));

// "time" is the engine's clock and "otim" its opponent's, whatever colour the engine
// plays when they come: they go to the colours when the engine takes a side. Each
// case ends with both clocks (milliseconds) as the engine's search left them.
struct ClockOrderCase {
    const char* name;
    const char* lines;
    std::int64_t whiteMs;
    std::int64_t blackMs;
};

#define MIDDLEGAME "r2q1rk1/pb1nbppp/1p2pn2/2pp4/3P4/1PN1PN2/PBQ1BPPP/R4RK1"

const ClockOrderCase CLOCK_ORDER_CASES[] = {
    // In force mode the engine plays no side: "go" gives it White and its half second.
    {"afterForceWhiteToMove", "force\nfen " MIDDLEGAME " w - - 0 11\nlevel 0 1 0\ntime 50\notim 6000\ngo", 500, 60000},
    {"afterForceBlackToMove", "force\nfen " MIDDLEGAME " b - - 0 11\nlevel 0 1 0\ntime 50\notim 6000\ngo", 60000, 500},
    // Given while the engine played Black; "go" then makes it White, and its clock goes with it.
    {"beforeForce", "time 50\notim 6000\nforce\ngo", 500, 60000},
    {"beforeGoInNewGame", "time 50\notim 6000\ngo", 500, 60000},
    // "black" hands Black the move and the engine White, which then answers e7e5.
    {"blackThenMove", "force\ntime 50\notim 6000\nblack\ne7e5", 500, 60000},
    {"whiteThenMove", "force\ne2e4\ne7e5\nblack\ntime 50\notim 6000\nwhite\ng1f3", 60000, 500},
    {"playother", "force\ne2e4\ntime 50\notim 6000\nplayother", 500, 60000},
    {"playotherBlackToMoveAfterFen", "force\nfen " MIDDLEGAME " b - - 0 11\ntime 50\notim 6000\nplayother", 500, 60000},
    // The engine's side known when they come: the colours they name at once stay.
    {"knownSideThenMove", "white\ntime 50\notim 6000\ne2e4", 60000, 500},
    {"afterGo", "go\ntime 50\notim 6000", 500, 60000},
    // A new game or time control replaces what came before it.
    {"newGameForgetsThem", "time 50\notim 6000\nnew\ngo", 300000, 300000},
    {"levelForgetsThem", "force\ntime 50\notim 6000\nlevel 40 2 0\ngo", 120000, 120000},
};

std::int64_t standingClock() { return 5000; }

class ClockOrderTest : public LoopTest, public ::testing::WithParamInterface<ClockOrderCase> {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // A clock that stands still: a search charges nothing, so each clock shows what it was given.
        search::timing.now = standingClock;
    }
    void TearDown() override { search::timing.now = nullptr; }
};

TEST_P(ClockOrderTest, clocksFollowTheEngine) {
    runCaptured(std::string("easy\nsd 1\n") + GetParam().lines);
    EXPECT_EQ(game::clockOf(board::whiteSide).timeLeftMs, GetParam().whiteMs) << GetParam().lines;
    EXPECT_EQ(game::clockOf(board::blackSide).timeLeftMs, GetParam().blackMs) << GetParam().lines;
}
INSTANTIATE_TEST_SUITE_P(Orders, ClockOrderTest, ::testing::ValuesIn(CLOCK_ORDER_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Protocol 2 answers "hint" whenever the side to move has a legal move: from the
// book, the reply the engine expected, the table, or else a short quiet search.
struct HintCase {
    const char* name;
    const char* lines;  // after "protover 2" when protocol2
    const char* reply;  // the whole output of the last line, a regex
    bool protocol2 = true;
};

#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"

const HintCase HINT_CASES[] = {
    {"startOfGameFromBook", "hint", "Hint: (e2e4|d2d4)\n"},
    {"afterTheBookReply", "easy\nusermove e2e4\nhint", "Hint: [a-h][1-8][a-h][1-8]\n"},
    {"outOfBookBySearch", "setboard " ITALIAN_WHITE "\nhint", "Hint: [a-h][1-8][a-h][1-8]\n"},
    {"bookOffBySearch", "fritz\nhint", "Hint: [a-h][1-8][a-h][1-8]\n"},
    {"onlyMove", "setboard 7k/8/8/8/8/8/6r1/K7 w - - 0 1\nhint", "Hint: a1b1\n"},
    {"expectedReply", "easy\nsd 2\nsetboard " ITALIAN_WHITE "\ngo\nhint", "Hint: [a-h][1-8][a-h][1-8]\n"},
    {"matedSideHasNone", "setboard R5k1/5ppp/8/8/8/8/5PPP/6K1 b - - 1 1\nhint", ""},
    {"unsearchablePositionHasNone", "setboard 4k3/8/8/8/8/8/8/4K3 w - - 0 1\nedit\nPa1\n.\nhint", ""},
    {"notInEditMode", "edit\nhint", ""},
    {"protocol1Keeps", "hint", "", false},
    {"protocol1OutOfBookKeeps", "fen " ITALIAN_WHITE "\nhint", "", false},
};

class HintTest : public LoopTest, public ::testing::WithParamInterface<HintCase> {};
TEST_P(HintTest, answersWhenThereIsAMove) {
    if (GetParam().protocol2) runCaptured("protover 2");
    const std::string lines = GetParam().lines;
    const std::size_t last = lines.rfind('\n');
    if (last != std::string::npos) runCaptured(lines.substr(0, last));
    const std::string out = runCaptured(last == std::string::npos ? lines : lines.substr(last + 1));
    EXPECT_TRUE(std::regex_match(out, std::regex(GetParam().reply))) << out;
}
INSTANTIATE_TEST_SUITE_P(Positions, HintTest, ::testing::ValuesIn(HINT_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// The quiet search behind a hint leaves everything the game keeps as it was.
TEST_F(LoopTest, hintSearchLeavesTheGameStateAlone) {
    runCaptured("protover 2\nfritz\neasy\nsd 3\nsetboard " ITALIAN_WHITE "\ngo");
    // Far from the searched game: neither the table nor the book knows it.
    runCaptured("setboard " MIDDLEGAME " b - - 0 11");
    game::clockOf(board::whiteSide) = {12345, 7, 60000, 40, 500};
    game::clockOf(board::blackSide) = {23456, 8, 60000, 40, 500};
    search::frames[3].killerA = {board::makeMoveWord(12, 28, board::PAWN, 0, 0, 0), 2};
    movegen::history.black[100] = 9;
    const std::string table(reinterpret_cast<const char*>(search::table.white), search::table.mappedBytes);
    const search::GameMarks marks = search::gameMarks;
    const search::PlyFrame frame = search::frames[3];
    const movegen::HistoryTables history = movegen::history;
    const search::Clock white = game::clockOf(board::whiteSide);
    const search::Clock black = game::clockOf(board::blackSide);
    const search::SearchLimits limits = game::sessionSettings.limits;
    const search::PvRecord ponderLine = search::timing.ponderLine;
    const int generation = search::table.generation;

    const std::string out = runCaptured("hint");
    EXPECT_TRUE(std::regex_match(out, std::regex("Hint: [a-h][1-8][a-h][1-8]\n"))) << out;
    EXPECT_EQ(std::memcmp(table.data(), search::table.white, table.size()), 0);
    EXPECT_EQ(search::table.generation, generation);
    EXPECT_EQ(std::memcmp(&marks, &search::gameMarks, sizeof marks), 0);
    EXPECT_EQ(search::frames[3].killerA.move, frame.killerA.move);
    EXPECT_EQ(search::frames[3].killerA.hits, frame.killerA.hits);
    EXPECT_EQ(search::frames[3].killerB.move, frame.killerB.move);
    EXPECT_EQ(std::memcmp(&history, &movegen::history, sizeof history), 0);
    for (const auto& [now, before] : {std::pair{game::clockOf(board::whiteSide), white},
                                      std::pair{game::clockOf(board::blackSide), black}}) {
        EXPECT_EQ(now.timeLeftMs, before.timeLeftMs);
        EXPECT_EQ(now.movesToGo, before.movesToGo);
    }
    EXPECT_EQ(game::sessionSettings.limits.maxDepth, limits.maxDepth);
    EXPECT_EQ(game::sessionSettings.limits.moveTimeMs, limits.moveTimeMs);
    EXPECT_EQ(search::timing.ponderLine.moves[0], ponderLine.moves[0]);
    EXPECT_TRUE(board::boardIsOk());
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    // The next own search is the game's again: sd 3, not the hint's depth.
    runCaptured("go");
    EXPECT_GE(search::currentPv.depth, 1);
    EXPECT_LE(search::currentPv.depth, 3);
}

TEST_F(LoopTest, levelWithOneNumberComplainsAndKeepsClocks) {
    EXPECT_EQ(runCaptured("level 40"), "error: missing argument.\n");
    EXPECT_EQ(game::clockOf(board::whiteSide).controlMoves, 61);
    EXPECT_EQ(game::clockOf(board::blackSide).controlMoves, 60);
    EXPECT_EQ(game::sessionSettings.limits.suddenDeath, 0);
}

TEST_F(LoopTest, editColourSwitchesOnlyInEditMode) {
    run("c");
    EXPECT_EQ(settings.editColour, board::COLOUR_WHITE);
    run("edit\nc");
    EXPECT_EQ(settings.editColour, board::COLOUR_BLACK);
    run("c");
    EXPECT_EQ(settings.editColour, board::COLOUR_WHITE);
}

TEST_F(LoopTest, xboardLeavesTheClocksToTheInterface) {
    EXPECT_FALSE(game::sessionSettings.interfaceKeepsClocks);
    run("xboard");
    EXPECT_TRUE(game::sessionSettings.interfaceKeepsClocks);
    run("new");  // a new game keeps the interface
    EXPECT_TRUE(game::sessionSettings.interfaceKeepsClocks);
}

TEST_F(LoopTest, forceModePlaysBothSidesAndTakesBack) {
    EXPECT_EQ(runCaptured("force\ne2e4\ne7e5\ng1f3"), "");
    EXPECT_EQ(board::ply, 4);
    EXPECT_EQ(board::kindOn(45), board::KNIGHT);
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    run("remove");
    EXPECT_EQ(board::ply, 2);
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    EXPECT_EQ(game::clockOf(board::blackSide).movesToGo, 60);  // the taken-back move is counted again
    run("undo\nundo\nremove");                  // nothing left to take back
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(board::sideToMove, &board::whiteSide);
    EXPECT_TRUE(board::boardIsOk());
}

TEST_F(LoopTest, removeAfterSingleMoveTakesBackThatMove) {
    run("force\nd2d4\nremove");
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(board::kindOn(51), board::PAWN);
    EXPECT_EQ(board::sideToMove, &board::whiteSide);
}

TEST_F(LoopTest, badMovesChangeNothing) {
    EXPECT_EQ(runCaptured("force\ne2e5\ne7e8\no-o\ne2e4 \nxyzzy"),
              "Illegal move:  e2-e5 \n"
              "Illegal move:  e7-e8 \n"
              "Illegal move:  e1-g1 \n"
              "Error (unknown command): e2e4 \n"
              "Error (unknown command): xyzzy\n");
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(board::sideToMove, &board::whiteSide);
}

TEST_F(LoopTest, whiteAndBlackHandOverTheMoveWithoutMoving) {
    run("black");
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    EXPECT_EQ(board::whiteSide.playerType, board::PLAYER_ENGINE);
    EXPECT_EQ(board::kindOn(52), board::PAWN);  // e2 untouched
    // Handed over in mid-game, the record restarts, so an undo cannot unmake a move
    // of the other side.
    run("force\ne7e5\nblack\nundo");
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    EXPECT_EQ(board::kindOn(28), board::PAWN);
    EXPECT_EQ(board::ply, 1);
    EXPECT_TRUE(board::boardIsOk());
}

// Handing the move over at the set-up position drops the en passant target; the
// position's key then changes, and the repetition test must count it afresh.
TEST_F(LoopTest, handedOverSetUpPositionCountsForRepetition) {
    run("fen rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1\nwhite\neasy\nsd 1");
    run("force\ng1f3\ng8f6\nf3g1\nf6g8\ng1f3\ng8f6\nf3g1\nf6g8");
    EXPECT_EQ(board::ply, 9);
    std::string out = runCaptured("go");
    EXPECT_EQ(out.rfind("1/2-1/2 {repeated position}\n", 0), 0u) << out;
}

TEST_F(LoopTest, editModePlacesReplacesAndRestartsRecord) {
    run("force\ne2e4\ne7e5\nedit\nQd4\nc\nPe4\nxe5\nPi4\n.");
    EXPECT_EQ(settings.editMode, 0);
    EXPECT_EQ(board::board[35], static_cast<std::uint32_t>(board::QUEEN));       // white queen on d4
    EXPECT_EQ(board::board[36], board::PAWN | board::COLOUR_BLACK);               // e4 replaced by a black pawn
    EXPECT_EQ(board::board[28], board::PAWN | board::COLOUR_BLACK);               // "x" removes nothing
    EXPECT_EQ(board::countSquares(board::whiteSide.pieceSet[board::PAWN]), 7);
    EXPECT_EQ(board::ply, 1);
    EXPECT_EQ(board::moveCount[28], 1);  // e5 counts as moved, e8 does not
    EXPECT_EQ(board::moveCount[4], 0);
    run("undo");
    EXPECT_EQ(board::board[35], static_cast<std::uint32_t>(board::QUEEN));
    EXPECT_TRUE(board::boardIsOk());
}

TEST_F(LoopTest, clearBoardOnlyInEditMode) {
    run("#");
    EXPECT_EQ(board::countSquares(board::occupied), 32);
    run("edit\n#\nKe1\nc\nKe8\n.\nperft 1");
    EXPECT_EQ(board::countSquares(board::occupied), 2);
    EXPECT_TRUE(board::boardIsOk());
}

TEST_F(LoopTest, unsearchablePositionRefusesMoveWork) {
    run("fen P3k3/8/8/8/8/8/8/4K3 w - - 0 1");
    std::string out = runCaptured("e1e2\nperft 1\neval\nponder e1d1\ngo");
    std::regex errors("(error: cannot search this position: [^\n]*\n){5}");
    EXPECT_TRUE(std::regex_match(out, errors)) << out;
    EXPECT_EQ(board::whiteSide.kingSquare, 60);
    EXPECT_EQ(board::ply, 1);
}

TEST_F(LoopTest, evalPrintsTermsOfBothSidesAndScore) {
    std::string out = runCaptured("force\ne2e4\neval");
    std::smatch m;
    std::regex form(
        "white material (-?\\d+) pst (-?\\d+) bonus (-?\\d+)\n"
        "black material (-?\\d+) pst (-?\\d+) bonus (-?\\d+)\n"
        "score (-?\\d+)\n");
    ASSERT_TRUE(std::regex_match(out, m, form)) << out;
    EXPECT_EQ(std::stoi(m[1]), 16128);  // 8 pawns, 2 knights, 2 bishops, 2 rooks, queen and king
    EXPECT_EQ(std::stoi(m[4]), 16128);
    int white = std::stoi(m[1]) + std::stoi(m[2]) + std::stoi(m[3]);
    int black = std::stoi(m[4]) + std::stoi(m[5]) + std::stoi(m[6]);
    EXPECT_EQ(std::stoi(m[7]), black - white);  // Black to move
}

TEST_F(LoopTest, bookListingInInterfaceForm) {
    std::string out = runCaptured("bk");
    EXPECT_TRUE(std::regex_match(out, std::regex("(\t(e2e4|d2d4)\n){2}\n"))) << out;
    out = runCaptured("force\na2a3\nbk");
    EXPECT_TRUE(std::regex_match(out, std::regex("\t[^\n]*not in the book\n\n"))) << out;
}

TEST_F(LoopTest, tableCommandsInMidGameKeepThePosition) {
    run("force\ne2e4\ne7e5\ng1f3\nbrain 2\nclrbrain\nreset");
    EXPECT_EQ(board::ply, 4);
    EXPECT_EQ(board::sideToMove, &board::blackSide);
    EXPECT_EQ(board::kindOn(45), board::KNIGHT);
    EXPECT_TRUE(board::boardIsOk());
    run("remove");
    EXPECT_EQ(board::ply, 2);
    EXPECT_TRUE(board::boardIsOk());
}

TEST_F(LoopTest, perftTakesDepthOneToTwenty) {
    EXPECT_EQ(runCaptured("perft 0\nperft 21\nperft"), "error: perft needs a depth from 1 to 20.\n"
                                                            "error: perft needs a depth from 1 to 20.\n"
                                                            "error: perft needs a depth from 1 to 20.\n");
    // One line per root move in generation order, then the total, and nothing else.
    std::string out = runCaptured("perft 2");
    EXPECT_TRUE(std::regex_match(out, std::regex("([a-h][1-8][a-h][1-8]: 20\n){20}Nodes searched: 400\n"))) << out;
    out = runCaptured("fen 7k/1P6/8/8/8/8/8/K7 w - - 0 1\nperft 1");
    EXPECT_TRUE(std::regex_match(out, std::regex("b7b8q: 1\nb7b8r: 1\nb7b8b: 1\nb7b8n: 1\n(a1[ab][12]: 1\n){3}"
                                                 "Nodes searched: 7\n")))
        << out;
}

// The reader reads on past a wrong digit or side letter; each is one line with the whole text.
TEST_F(LoopTest, wrongFenIsReportedOncePerFault) {
    EXPECT_EQ(runCaptured("fen 4k3/8/8/8/8/8/8/4K3 w - - 0 1"), "");
    EXPECT_EQ(runCaptured("fen 4k3/8/8/8/8/8/8/4K3 x - - 0 1"), "error: wrong FEN in 4k3/8/8/8/8/8/8/4K3 x - - 0 1\n");
    EXPECT_EQ(runCaptured("fen 4k3/8/8/8/8/8/8/4K29 w - - 0 1"),
              "error: wrong FEN in 4k3/8/8/8/8/8/8/4K29 w - - 0 1\n"
              "error: wrong FEN in 4k3/8/8/8/8/8/8/4K29 w - - 0 1\n");
    EXPECT_EQ(runCaptured("fen"), "error: wrong FEN in \n");
    EXPECT_EQ(settings.forceMode, 1);
}

TEST_F(LoopTest, fullGameRecordRefusesFurtherMoves) {
    const char* shuffle[] = {"g1f3", "g8f6", "f3g1", "f6g8"};
    run("force");
    int played = 0;
    while (board::ply < board::GAME_PLY_LIMIT - 1) run(shuffle[played++ % 4]);
    EXPECT_EQ(board::ply, board::GAME_PLY_LIMIT - 1);
    std::string out = runCaptured(std::string(shuffle[played % 4]) + "\ngo");
    EXPECT_TRUE(std::regex_match(out, std::regex("(error: [^\n]*\n){2}"))) << out;
    EXPECT_EQ(board::ply, board::GAME_PLY_LIMIT - 1);
    run("undo");
    EXPECT_EQ(board::ply, board::GAME_PLY_LIMIT - 2);
}

}  // namespace
