// The "fen" command's reader on a few lines of any bytes, one position after the
// other: it takes any text (a broken one sets up whatever it has read), so the board
// must stay whole with its counters in their bounds, and a position the search would
// accept must survive a move walk.
#include <cstdint>

#include "board/position.h"
#include "game/newGame.h"
#include "harness.h"

namespace {

constexpr int LINES_PER_INPUT = 4;
constexpr int WALK_DEPTH = 2;

void setUpLine(const char* text) {
    game::fenCommand(text);
    if (board::halfMoveClock[board::ply] < 0 || board::halfMoveClock[board::ply] > board::GAME_COUNTER_LIMIT ||
        board::firstMoveNumber < 1 || board::firstMoveNumber > board::GAME_COUNTER_LIMIT) {
        fuzz::fail("the counters left their bounds", text);
    }
    fuzz::walkMovesIfSearchable(WALK_DEPTH, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    fuzz::forEachLine(data, size, LINES_PER_INPUT, setUpLine);
    return 0;
}
