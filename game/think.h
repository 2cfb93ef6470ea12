// The think cycle: the end of the game, the book, root preparation, the search and
// the clock charge; it returns what it came to and prints nothing. Also the session's
// think settings, written by the protocols; each cycle runs with the settings and the
// search request it is given.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/searchRequest.h"

namespace game {

struct ThinkSettings {
    int analyzeMode = 0;   // 1: analysing, never from the book
    int bookDisabled = 0;  // 1: the book is never consulted
    int statMode = 0;      // 1: node statistics after the engine's own search
    // No thinking lines or claims, whatever the protocol asked for: the EPD runner
    // prints only its own lines. The output hooks of the protocol layer read it, and
    // a cycle given it calls no think hook (its search request asks for no reports).
    bool silent = false;
};

extern ThinkSettings thinkSettings;

// A draw by rule other than stalemate: fifty moves of both sides without a capture or
// a pawn move, or too little material for any mate (king against king, king and one
// knight or bishop against king).
enum class DrawRule { NONE, FIFTY_MOVES, INSUFFICIENT_MATERIAL };

// What the think cycle tells the protocol while it runs, filled by the protocol.
struct ThinkHooks {
    // Before the search, when the root position has occurred twice before, so that a
    // protocol that claims repetitions claims at once; nullptr: nobody claims.
    void (*repetitionFound)() = nullptr;
    // The same for a draw by rule, when no repetition was claimed.
    void (*drawByRuleFound)(DrawRule rule) = nullptr;
};

extern ThinkHooks thinkHooks;

using RootMoveFilter = search::RootMoveFilter;

// Narrows the generated root list (searchPly 1) by filter. A filter that would leave
// no move leaves the list whole. Returns true when the list was narrowed.
bool applyRootMoveFilter(const RootMoveFilter& filter);

// How the game stands for the side to move.
enum class GameEnd { NONE, WHITE_MATES, BLACK_MATES, STALEMATE };

// Generates the legal moves of sideToMove as the root list (searchPly 1) and says
// whether they end the game.
GameEnd gameEndHere();

// The draw by rule of the current position, for a side to move that has a legal move
// (mate on the hundredth ply ends the game as mate: ask gameEndHere first).
DrawRule drawByRuleHere();

// What a think cycle came to.
enum class ThinkEnd {
    SEARCHED,   // move is the search's
    BOOK,       // move is the book's, a line of score 0
    GAME_OVER,  // the side to move has no legal move: gameEnd says why
    REFUSED,    // the position cannot be searched: refusal says why
};

struct ThinkResult {
    ThinkEnd end = ThinkEnd::REFUSED;
    board::Move move = board::NO_MOVE;  // NO_MOVE unless SEARCHED or BOOK
    GameEnd gameEnd = GameEnd::NONE;
    const char* refusal = nullptr;  // unsearchableReason()
    bool repetition = false;        // the root position had occurred twice before
    DrawRule drawRule = DrawRule::NONE;  // the rules draw the root position
    std::int64_t elapsedMs = 0;     // the search's time, for a statistics line
    // The search ended as an own search (not pondering), so that elapsedMs is charged
    // to the side to move's clock; the clock itself is the caller's.
    bool clockCharged = false;
    int movesToGo = 0;  // the side to move's count of moves the search's budget assumed
    // What the search came to besides its line (search::currentPv): the cycle's node
    // count and the plies below the root its last iteration reached.
    std::uint64_t nodes = 0;
    int selDepth = 0;
};

// The cycle for the side to move, as request asks, with settings (analysis, the book;
// a silent cycle calls no think hook); the line found is search::currentPv.
// request.limits.ponderSearch is the kind of search.
ThinkResult think(const search::SearchRequest& request, const ThinkSettings& settings = thinkSettings);

// nullptr when the search can run on the position, else a short reason: each side
// needs exactly one king, the side not to move must not be in check, no pawn may
// stand on the first or last rank, no side may have more than 16 pieces, and the
// game record must have room for a search path. Each protocol refuses such a
// position in its own words, and the caller then does no move work.
const char* unsearchableReason();

// The move a short search of at most limitMs finds for the side to move, looking for
// lines best lines, NO_MOVE when the position cannot be searched or has no legal
// move. It prints nothing, reads no input, and leaves what the game keeps as it was:
// the table, the killers, the history and the ponder line. Not while a search runs.
board::Move quietSearchMove(std::int64_t limitMs, int lines);

}  // namespace game
