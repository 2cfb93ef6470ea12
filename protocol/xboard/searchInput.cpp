// The search-time command runner of protocol 2 and the held pongs.
#include "protocol/xboard/searchInput.h"

#include <cstdio>
#include <cstring>

#include "game/session.h"
#include "game/think.h"
#include "protocol/common/console.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/settings.h"

namespace protocol {


namespace {

constexpr int HELD_PONG_LIMIT = 16;

char heldPongs[HELD_PONG_LIMIT][LINE_LENGTH + 1];
int heldPongCount = 0;

// What a person at a terminal may ask while the engine thinks: answers, not a hurried move.
bool typedDuringSearch(int code) {
    switch (code) {
        case CMD_SHOW:
        case CMD_SHOW_WORD:
        case CMD_SHOW_BOARD:
        case CMD_HELP:
        case CMD_HINT:
        case CMD_POST:
        case CMD_NOPOST: return inputIsTerminal();
        default: return false;
    }
}

// Carries the command of lineBuffer out at once when it may run during a search;
// false when the search has to stop for it.
bool runsDuringSearch(int code) {
    const CommandRow* row = commandRowOfCode(code);
    if (row == nullptr) return false;
    const bool protocolAllows = settings.protocolVersion >= 2 && row->duringSearch;
    if (!protocolAllows && !typedDuringSearch(code)) return false;
    // "easy" means no thinking on the opponent's time: a running ponder search ends.
    bool pondering = game::searchRun.running && !game::searchRun.ownMove && game::thinkSettings.analyzeMode == 0;
    if (code == CMD_EASY && pondering) return false;
    // A ping that cannot be held any more waits for the move like any other line.
    if (code == CMD_PING && game::searchRun.ownMove && heldPongCount == HELD_PONG_LIMIT) return false;
    runCommandHandler(code);
    return true;
}

}  // namespace

bool searchInputWaiting() {
    if (settings.protocolVersion < 2 && !inputIsTerminal()) return inputIsWaiting();
    if (lineIsHeld() || outputIsGone()) return true;
    // The running command's line stays what it was for its handler.
    char runningLine[LINE_LENGTH + 1];
    std::memcpy(runningLine, lineBuffer, sizeof runningLine);
    bool stop = false;
    while (!stop && consoleLineReady()) {
        int code = readConsoleCommand();
        if (!runsDuringSearch(code)) stop = holdLine();
    }
    std::memcpy(lineBuffer, runningLine, sizeof runningLine);
    return stop || outputIsGone();
}

bool ownSearchHoldsPongs() { return game::searchRun.running && game::searchRun.ownMove; }

bool holdPong(const char* text) {
    if (heldPongCount == HELD_PONG_LIMIT) return false;
    std::snprintf(heldPongs[heldPongCount], sizeof heldPongs[0], "%s", text);
    ++heldPongCount;
    return true;
}

void releaseHeldPongs() {
    for (int i = 0; i < heldPongCount; ++i) std::printf("pong %s\n", heldPongs[i]);
    heldPongCount = 0;
}

}  // namespace protocol
