// The game session that both protocols drive: the one think call, the one way a move
// of the game is played and counted on the clocks, the record of the search that
// runs, and the side operations every front end offers (forgetting what was learnt,
// the evaluation's terms). Prints nothing: each protocol writes what it returns.
#pragma once

#include "board/bitboard.h"
#include "board/fen.h"
#include "board/position.h"
#include "game/think.h"
#include "search/searchRequest.h"
#include "search/timeControl.h"

namespace game {

// Settings of the session that no single protocol owns.
struct SessionSettings {
    // The interface keeps the clocks and tells the engine its time ("xboard", UCI):
    // the end of a time control does not refill the engine's own clock.
    bool interfaceKeepsClocks = false;
    // The standing limits every search of the session starts from, as the commands set
    // them: depth ("sd"), time per move ("st"), sudden death ("level"), lines, move
    // overhead, node rate, polling. Each search's request takes them with its own kind
    // (ponderSearch) and whatever its command adds.
    search::SearchLimits limits;
    // The threads of every search but the bench's and the hint's ("cores", UCI Threads).
    int threads = 1;
};

extern SessionSettings sessionSettings;

// The game's clocks, White's and Black's: the time controls the commands set, counted
// down by the moves played and charged with the own searches' time.
extern search::Clock clocks[2];
inline search::Clock& clockOf(const board::SideState* side) { return clocks[side == &board::blackSide ? 1 : 0]; }
inline search::Clock& clockOf(const board::SideState& side) { return clockOf(&side); }

// A request of the given kind (search::SearchLimits::ponderSearch) from the session's
// standing limits and the game's clocks, every root move allowed.
search::SearchRequest sessionRequest(int ponderSearch);

// What kind of search is running, written by runThink around each think cycle and
// read by the input handling during the search and by the output.
struct SearchRun {
    bool running = false;
    bool ownMove = false;  // the engine's own move (not pondering, "ponder" or analysis)
    const board::SideState* rootSide = nullptr;  // the side to move at the root
    char rootFen[board::FEN_TEXT_SIZE] = {};     // the root position, for a board drawn during the search
};

extern SearchRun searchRun;

// The defaults a session starts from, for every setting a command can change below
// the protocols: the think settings, the session settings, every search limit
// (depth, time, MultiPV, the node rate), both clocks' time control (5 minutes for 61
// moves for White and 60 for Black, no increment), the play level and the evaluation's
// aggressiveness.
void storeSessionDefaults();

// The think cycle for request, with searchRun set while it runs; an own search's
// time is charged to the game's clock of the side to move, and a sudden-death count
// of moves is kept there. The saved slots its nodes left above the game ply are
// dropped afterwards, so that no later restore writes them back.
ThinkResult runThink(const search::SearchRequest& request, const ThinkSettings& settings = thinkSettings);

// After a move played in the game, while sideToMove is still the side that moved:
// counts it against that side's time control and, unless the interface keeps the
// clocks, refills the clock at its end.
void countMoveForClock();

// One move of the game, by either side: the position it leaves is marked in the
// table, the mover's clock counts it, the move is played, the killers move on and
// the new position's key is recorded for the repetition test.
void playGameMove(board::Move m);

// Forgets what the searches learnt: the table, the killers and the history. With
// remarkGame the game's positions are marked again for the repetition test (not
// while the board has been edited away from the game record).
void forgetLearned(bool remarkGame);

// The static evaluation as a search would start from it, term by term.
struct EvaluationTerms {
    int material[2] = {};  // White's, Black's
    int pieceSquares[2] = {};
    int bonus[2] = {};
    int score = 0;  // for the side to move
};
EvaluationTerms evaluationTerms();

}  // namespace game
