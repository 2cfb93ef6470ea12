// The think cycle: game-end announcements, the book, root preparation, the search,
// the clock charge and the result line. Also the settings that it reads, written by
// the command loop and, for its run only, by the bench.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

namespace game {

struct ThinkSettings {
    int analyzeMode = 0;   // 1: analysing, never from the book
    int bookDisabled = 0;  // 1: the book is never consulted
    int statMode = 0;      // 1: node statistics after the engine's own search
    // No thinking or result lines, whatever the protocol asked for: the bench prints
    // only its own lines. The output hooks of the protocol layer read it.
    bool silent = false;
    // False under an interface that judges repetitions itself (UCI): no result line for them.
    bool announcesRepetition = true;
};

extern ThinkSettings thinkSettings;

// The root moves a search may play, as the user narrowed them down: only the listed
// ones ("searchmoves"), or all but the listed ones ("exclude"). Moves are matched by
// their squares and promotion. The protocol layer fills it; think() applies it.
struct RootMoveFilter {
    bool onlyListed = false;
    int count = 0;
    board::Move moves[256] = {};
};

extern RootMoveFilter rootMoveFilter;

// Narrows the generated root list (searchPly 1) by rootMoveFilter. A filter that would
// leave no move leaves the list whole. Returns true when the list was narrowed.
bool applyRootMoveFilter();

// Generates the legal moves of sideToMove as the root list (searchPly 1); when there
// are none, prints the result, mate or stalemate, and returns true.
bool announceGameEnd();

// The move to play, or NO_MOVE when the side to move has none (already announced)
// or the position cannot be searched (an "error: " line printed).
// Reads search::limits.ponderSearch for the kind of search.
board::Move think();

// nullptr when the search can run on the position, else a short reason: each side
// needs exactly one king, the side not to move must not be in check, no pawn may
// stand on the first or last rank, no side may have more than 16 pieces, and the
// game record must have room for a search path.
const char* unsearchableReason();
// Positions the search cannot handle get one line, "error: cannot search this
// position: REASON.", and true; the caller then does no move work.
bool refuseUnsearchable();

// The move a short search of at most limitMs finds for the side to move, NO_MOVE when
// the position cannot be searched or has no legal move. It prints nothing, reads no
// input, and leaves what the game keeps as it was: the table, the killers, the
// history, the clocks, the limits and the ponder line. Not while a search runs.
board::Move quietSearchMove(std::int64_t limitMs);

}  // namespace game
