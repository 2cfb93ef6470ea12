// Perft: leaf counts of the legal move tree built with the engine's own generator,
// legality test and make/unmake, and the per-move breakdown of the "perft" command.
#include "movegen/perft.h"

#include "board/makeMove.h"
#include "board/squareText.h"
#include "movegen/attacks.h"
#include "movegen/generate.h"
#include "movegen/moveList.h"

namespace movegen {

using namespace board;

namespace {

// One list per level of the tree; the game record above the current ply must also
// have room for every level.
bool depthFits(int depth) { return depth < MAX_PLY && ply + depth + 1 < GAME_RECORD_SIZE; }

// A tree is only counted from a position with both kings where the side that just
// moved is not left in check: otherwise a king could be captured and the generator
// would face a side without one.
bool countable() {
    return sideToMove->kingSquare != NO_SQUARE && opponent->kingSquare != NO_SQUARE &&
           !isAttacked(sideToMove, opponent->kingSquare);
}

// Leaves `depth` plies below the current position, with list level `level`. At the
// last ply the legal moves are counted without generating their children.
std::uint64_t countLeaves(int depth, int level) {
    generateMoves(level);
    const int count = plyMoveCount[level];
    std::uint64_t leaves = 0;
    for (int i = 0; i < count; ++i) {
        const Move move = plyMoves[level][i];
        playMove(move);
        if (!isAttacked(sideToMove, opponent->kingSquare)) {
            leaves += depth == 1 ? 1 : countLeaves(depth - 1, level + 1);
        }
        takeBackMove(move);
    }
    return leaves;
}

}  // namespace

std::uint64_t perft(int depth) {
    if (depth < 1) return 1;
    if (!depthFits(depth) || !countable()) return 0;
    return countLeaves(depth, 0);
}

std::uint64_t perftDivide(int depth, PerftMoveCount report, void* context) {
    if (depth < 1) return 1;
    std::uint64_t total = 0;
    if (depthFits(depth) && countable()) {
        generateMoves(0);
        const int count = plyMoveCount[0];
        for (int i = 0; i < count; ++i) {
            const Move move = plyMoves[0][i];
            playMove(move);
            const bool legal = !isAttacked(sideToMove, opponent->kingSquare);
            const std::uint64_t leaves = legal && depth > 1 ? countLeaves(depth - 1, 1) : 1;
            takeBackMove(move);
            if (!legal) continue;
            char text[board::COORDINATE_TEXT_SIZE];
            board::writeCoordinates(move, text);
            report(context, text, leaves);
            total += leaves;
        }
    }
    return total;
}

}  // namespace movegen
