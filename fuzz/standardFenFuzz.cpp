// The standard FEN reader on a few lines of any bytes, each tried on the position the
// lines before it left: a refused text must leave that position exactly as it was
// and give a reason; an accepted one must give a position the search accepts, which
// then survives a move walk. An odd first byte reads the lines as Chess960 positions.
#include <algorithm>
#include <cstdint>

#include "board/position.h"
#include "game/standardFen.h"
#include "game/think.h"
#include "harness.h"

namespace {

constexpr int LINES_PER_INPUT = 4;
constexpr int WALK_DEPTH = 2;

void setUpLine(const char* text) {
    const fuzz::PositionSnapshot before = fuzz::takeSnapshot();
    const game::StandardFenResult result = game::setUpStandardFen(text);
    fuzz::requireBoardOk(text);
    if (!result.valid) {
        if (result.reason == nullptr) fuzz::fail("a refused FEN gave no reason", text);
        if (!fuzz::sameSnapshot(before, fuzz::takeSnapshot())) fuzz::fail("a refused FEN changed the position", text);
        return;
    }
    if (result.reason != nullptr) fuzz::fail("an accepted FEN gave a reason", text);
    if (result.counters.halfMoveClock < 0 || result.counters.fullMoveNumber < 1)
        fuzz::fail("an accepted FEN gave impossible counters", text);
    if (board::halfMoveClock[board::ply] != std::min(result.counters.halfMoveClock, board::GAME_COUNTER_LIMIT) ||
        board::firstMoveNumber != std::min(result.counters.fullMoveNumber, board::GAME_COUNTER_LIMIT))
        fuzz::fail("the game did not take the FEN's counters", text);
    if (const char* why = game::unsearchableReason(); why != nullptr) fuzz::fail(why, text);
    fuzz::walkMovesIfSearchable(WALK_DEPTH, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    board::chess960 = size > 0 && (data[0] & 1) != 0;
    fuzz::forEachLine(data, size, LINES_PER_INPUT, setUpLine);
    board::chess960 = false;
    return 0;
}
