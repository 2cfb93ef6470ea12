// The clock commands on lines of any bytes: "level", "time", "otim", "st" and "sd"
// are carried out by the command loop's own handlers; any other line stands for a
// move of the side to move that used as many seconds as the line has characters.
// After every line the time of the next move is budgeted, which must give a budget
// and a hard limit that a search can keep to.
#include <cstdint>
#include <cstring>

#include "board/position.h"
#include "game/session.h"
#include "harness.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "search/searchRequest.h"
#include "search/timeControl.h"

namespace {

constexpr int LINES_PER_INPUT = 32;

bool isClockCommand(int code) {
    return code == protocol::CMD_LEVEL || code == protocol::CMD_TIME || code == protocol::CMD_OTIM ||
           code == protocol::CMD_MOVE_TIME || code == protocol::CMD_DEPTH;
}

void readLine(const char* text) {
    std::strncpy(protocol::lineBuffer, text, protocol::LINE_LENGTH);
    protocol::lineBuffer[protocol::LINE_LENGTH] = '\0';
    int code = protocol::classifyLine();
    if (isClockCommand(code)) {
        protocol::executeCommand(code);
    } else {
        game::countMoveForClock();
        search::chargeClock(game::clockOf(board::sideToMove), static_cast<std::int64_t>(std::strlen(text)) * 10);
        board::swapSides();
    }
    if (game::sessionSettings.limits.maxDepth < 1 || game::sessionSettings.limits.maxDepth > search::MAX_SEARCH_DEPTH)
        fuzz::fail("sd left a depth outside 1..MAX_SEARCH_DEPTH", text);
    search::takeRequest(game::sessionRequest(0));
    search::allocateTime();
    if (search::timing.budgetMs < 0 || search::timing.hardLimitMs < 0) fuzz::fail("a negative time budget", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    fuzz::forEachLine(data, size, LINES_PER_INPUT, readLine);
    return 0;
}
