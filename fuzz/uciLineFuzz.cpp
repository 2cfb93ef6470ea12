// The UCI "position" and "go" lines on a few lines of any bytes, each on the position
// the lines before it left: a "go" line is only read (its numbers must come out in
// range), any other line is read as the arguments of "position". After every line the
// board must be whole and, when the search accepts it, survive a move walk.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "harness.h"
#include "protocol/uci/uci.h"

namespace {

constexpr int LINES_PER_INPUT = 4;
constexpr int WALK_DEPTH = 1;

void readLine(const char* text) {
    if (std::strncmp(text, "go", 2) == 0) {
        protocol::GoRequest request;
        protocol::parseGoLine(text, request);
        for (std::int32_t value : {request.timeMs[0], request.timeMs[1], request.moveTimeMs, request.perftDepth})
            if (value < protocol::NOT_GIVEN) fuzz::fail("a go time below NOT_GIVEN", text);
        for (std::int32_t value : {request.incrementMs[0], request.incrementMs[1], request.movesToGo, request.depth, request.nodes,
                                      request.mateMoves})
            if (value < 0) fuzz::fail("a negative go count", text);
        if (request.searchMoveCount < 0 || request.searchMoveCount > protocol::MAX_SEARCH_MOVES)
            fuzz::fail("a searchmoves count out of range", text);
        return;
    }
    char line[fuzz::LINE_TEXT_SIZE + 16];
    std::snprintf(line, sizeof line, "position %s", text);
    protocol::setUpPositionLine(line);
    fuzz::requireBoardOk(text);
    fuzz::walkMovesIfSearchable(WALK_DEPTH, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    protocol::forgetUciPosition();
    fuzz::forEachLine(data, size, LINES_PER_INPUT, readLine);
    return 0;
}
