// The transposition table's size as the running engine holds it, read from the
// address space of the process: the size it starts with, a start-up file's size, the
// fallback on a machine that cannot give the default, and a size asked for that cannot
// be had, in xboard and in UCI. Both tables share one mapping, so a size change moves
// the address space by exactly the tables' bytes.
#include <gtest/gtest.h>

#include <sys/types.h>

#include <cstdint>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "pipeHarness.h"
#include "support/addressSanitizer.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

constexpr double WAIT_SECONDS = 10.0;
constexpr std::int64_t KIB_PER_MIB = 1024;
// The brain 1 tables, 32 KiB, that every measurement below stands on.
constexpr std::int64_t SMALLEST_TABLE_KIB = 32;

#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"

// VmSize of the process in KiB; 0 when it cannot be read.
std::int64_t addressSpaceKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string word;
    while (status >> word) {
        if (word == "VmSize:") {
            std::int64_t kib = 0;
            status >> kib;
            return kib;
        }
    }
    return 0;
}

// KiB to the nearest MiB: the tables move the address space by whole MiB (brain 1's
// 32 KiB aside), while the engine's own allocations, the C library's and a sanitizer's
// may move it by some KiB either way between two readings.
std::int64_t roundedMib(std::int64_t kib) { return (kib + KIB_PER_MIB / 2) / KIB_PER_MIB; }

// Sends the line and waits for a line matching reply; no line may match a forbidden one.
void exchange(EngineProcess& engine, const std::string& line, const std::string& reply,
              const std::vector<std::regex>& forbidden = {}) {
    if (!line.empty()) engine.send(line);
    std::string forbiddenLine;
    ASSERT_TRUE(engine.expect(std::regex(reply), WAIT_SECONDS, forbidden, forbiddenLine))
        << "awaited: " << reply << "\n" << engine.transcript();
    ASSERT_TRUE(forbiddenLine.empty()) << "unexpected: " << forbiddenLine << "\n" << engine.transcript();
}

// A reply to "perft 1" proves that every line before it has been carried out.
void settle(EngineProcess& engine) { exchange(engine, "perft 1", "Nodes searched: [0-9]+"); }

const std::vector<std::regex> NO_MEMORY_MESSAGE = {std::regex("not enough memory.*")};

// What the engine holds besides its tables: the address space after "brain 1".
std::int64_t addressSpaceWithoutTable(const TempDir& dir) {
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    if (!engine.running()) return 0;
    engine.send("brain 1");
    settle(engine);
    const std::int64_t kib = addressSpaceKib(engine.pid()) - SMALLEST_TABLE_KIB;
    engine.send("quit");
    return engine.waitForExit(WAIT_SECONDS) == 0 ? kib : 0;
}

struct StartCase {
    const char* name;
    const char* startupFile;  // nullptr: none
    std::int64_t tableMib;
};

const StartCase START_CASES[] = {
    {"defaultIs64MiB", nullptr, 64},
    {"startupFileSetsItsOwnSize", "brain 14\n", 256},
    {"startupFileCanShrinkIt", "brain 1\n", 0},
};

class StartSizeTest : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartSizeTest, tableHasTheSizeStartUpGaveIt) {
    const StartCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    if (c.startupFile != nullptr) dir.write("Tamarind.rc", c.startupFile);
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running());
    exchange(engine, "perft 1", "Nodes searched: 20", NO_MEMORY_MESSAGE);
    const std::int64_t atStart = addressSpaceKib(engine.pid());
    engine.send("brain 1");
    settle(engine);
    const std::int64_t smallest = addressSpaceKib(engine.pid());
    ASSERT_GT(smallest, 0);
    EXPECT_EQ(roundedMib(atStart - smallest + SMALLEST_TABLE_KIB), c.tableMib) << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, StartSizeTest, ::testing::ValuesIn(START_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// A machine with 48 MiB to spare for the tables: the default (64 MiB) cannot be had,
// so the engine starts with the next smaller size (32 MiB) and plays; "brain 18"
// (4 GiB) then reports the shortage, keeps that table and the game goes on.
TEST(TableFallbackTest, smallMachineStartsWithASmallerTableAndSurvivesAnImpossibleSize) {
    if (testSupport::UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "AddressSanitizer cannot run under RLIMIT_AS";
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    const std::int64_t base = addressSpaceWithoutTable(dir);
    ASSERT_GT(base, 0);
    const std::int64_t limitKib = base + 48 * KIB_PER_MIB;

    // The shell sets the limit and becomes the engine: the limit holds from its first step.
    EngineProcess engine("/bin/sh", dir.path(),
                         {"-c", "ulimit -v " + std::to_string(limitKib) + " && exec \"$0\"", TAMARIND_BINARY});
    ASSERT_TRUE(engine.running());
    exchange(engine, "perft 1", "Nodes searched: 20", NO_MEMORY_MESSAGE);
    const std::int64_t withTable = addressSpaceKib(engine.pid());
    EXPECT_EQ(roundedMib(withTable - base), 32) << engine.transcript();

    exchange(engine, "fen " ITALIAN_WHITE "\nsd 4\ngo", "move [a-h][1-8][a-h][1-8].*");
    exchange(engine, "brain 18", "not enough memory! reduce brain size\\.");
    settle(engine);
    EXPECT_EQ(roundedMib(addressSpaceKib(engine.pid()) - base), 32) << engine.transcript();
    exchange(engine, "go", "move [a-h][1-8][a-h][1-8].*");
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}

// A size someone asks for on a machine that cannot give it keeps the table there was,
// with a message, in every protocol; a smaller size needs no room for both tables at
// once. ROOM is the memory the machine has for the tables beyond the engine's own.
struct LowMemoryStep {
    const char* send;
    const char* reply;
    bool memoryMessage;  // the reply is the shortage message; otherwise none may come
};

struct LowMemoryCase {
    const char* name;
    std::int64_t roomMib;
    std::vector<LowMemoryStep> steps;
    std::int64_t tableMibAtEnd;
};

const LowMemoryCase LOW_MEMORY_CASES[] = {
    {"uciKeepsTheSmallerStartTable",
     48,
     {{"uci", "info string not enough memory for Hash 64 MB, the table keeps its 32 MB", true},
      {"isready", "readyok", false},
      {"position startpos moves e2e4\ngo depth 4", "bestmove [a-h][1-8][a-h][1-8].*", false}},
     32},
    {"uciHashTooLargeThenSmaller",
     80,
     {{"uci", "uciok", false},
      {"isready", "readyok", false},
      {"setoption name Hash value 4096", "info string not enough memory for Hash 4096 MB, the table keeps its 64 MB",
       true},
      {"setoption name Hash value 32\nisready", "readyok", false},
      {"position startpos moves e2e4\ngo depth 4", "bestmove [a-h][1-8][a-h][1-8].*", false}},
     32},
    {"xboardMemoryTooLargeThenSmaller",
     80,
     {{"xboard\nprotover 2", "feature .*done=1", false},
      {"memory 4096", "not enough memory! reduce brain size\\.", true},
      {"memory 48\nperft 1", "Nodes searched: 20", false},
      {"sd 4\ngo", "move [a-h][1-8][a-h][1-8].*", false}},
     32},
};

class LowMemoryTest : public ::testing::TestWithParam<LowMemoryCase> {};

TEST_P(LowMemoryTest, aSizeThatCannotBeHadKeepsTheTableAndTheSessionGoesOn) {
    if (testSupport::UNDER_ADDRESS_SANITIZER) GTEST_SKIP() << "AddressSanitizer cannot run under RLIMIT_AS";
    const LowMemoryCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    const std::int64_t base = addressSpaceWithoutTable(dir);
    ASSERT_GT(base, 0);
    const std::int64_t limitKib = base + c.roomMib * KIB_PER_MIB;
    EngineProcess engine("/bin/sh", dir.path(),
                         {"-c", "ulimit -v " + std::to_string(limitKib) + " && exec \"$0\"", TAMARIND_BINARY});
    ASSERT_TRUE(engine.running());
    for (const LowMemoryStep& step : c.steps) {
        SCOPED_TRACE(step.send);
        exchange(engine, step.send, step.reply, step.memoryMessage ? std::vector<std::regex>{} : NO_MEMORY_MESSAGE);
    }
    EXPECT_EQ(roundedMib(addressSpaceKib(engine.pid()) - base), c.tableMibAtEnd)
        << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, LowMemoryTest, ::testing::ValuesIn(LOW_MEMORY_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
