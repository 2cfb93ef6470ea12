// The game session shared by both protocols.
#include "game/session.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>

#include "board/makeMove.h"
#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "game/playLevel.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace game {

// Holds the state a game keeps between searches: standing settings, two clocks and a record of the
// running search. A search request is built from copies of the limits and clocks, and runThink
// carries its outcome back into the live clock. Moves go through playGameMove, which ties the
// clock count, the table's marks, the killers and the repetition record to one fixed order.
SessionSettings sessionSettings;
SearchRun searchRun;
search::Clock clocks[2];

namespace {

constexpr int GAME_MARK_DEPTH = 127;  // game positions are marked deeper than any search reaches

}  // namespace

void storeSessionDefaults() {
    thinkSettings = {};
    // The whole record, limits included, so that no limit (MultiPV included) outlives a reset.
    sessionSettings = {};
    playLevel = {};
    // Only the terms of the control are set here; movesToGo and timeLeftMs keep their values.
    clockOf(board::whiteSide).controlMoves = 61;
    clockOf(board::blackSide).controlMoves = 60;
    for (board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        clockOf(side).controlTimeMs = 300000;
        clockOf(side).incrementMs = 0;
    }
    eval::aggressiveness = eval::DEFAULT_AGGRESSIVENESS;
}

search::SearchRequest sessionRequest(int ponderSearch) {
    search::SearchRequest request;
    request.limits = sessionSettings.limits;
    request.limits.ponderSearch = ponderSearch;
    request.threads = sessionSettings.threads;
    request.clocks[0] = clocks[0];
    request.clocks[1] = clocks[1];
    return request;
}

ThinkResult runThink(const search::SearchRequest& request, const ThinkSettings& settings) {
    // Taken before thinking, so that the clock charged afterwards is that of the side which was to
    // move at the start.
    board::SideState* const rootSide = board::sideToMove;
    searchRun = {.running = true, .ownMove = request.limits.ponderSearch == 0, .rootSide = rootSide};
    // Must follow the assignment above, which replaces the whole record and so empties rootFen.
    board::positionToFen(searchRun.rootFen);
    const ThinkResult result = think(request, settings);
    // With another end the clock keeps both its time and its move count.
    if (result.end == ThinkEnd::SEARCHED) {
        search::Clock& clock = clockOf(rootSide);
        if (request.limits.suddenDeath) clock.movesToGo = result.movesToGo;
        if (result.clockCharged) search::chargeClock(clock, result.elapsedMs);
    }
    searchRun = {};
    search::hashDropSearchSaves();
    return result;
}

void countMoveForClock() {
    search::Clock& clock = clockOf(board::sideToMove);
    const int before = clock.movesToGo;
    clock.movesToGo = before - 1;
    // Only the step from 1 to 0 ends a control; a count already at 0 or below just goes on
    // falling, without a refill.
    if (before != 1) return;
    clock.movesToGo = clock.controlMoves;
    if (sessionSettings.interfaceKeepsClocks) return;  // the interface sends the time
    // Many refills of a long control must not overflow the clock: a year is plenty.
    constexpr std::int64_t CLOCK_LIMIT_MS = std::int64_t{366} * 24 * 3600 * 1000;
    // Unused time carries over: 20000 ms left plus a control of 300000 ms gives 320000 ms.
    clock.timeLeftMs = std::min(clock.timeLeftMs + clock.controlTimeMs, CLOCK_LIMIT_MS);
}

void playGameMove(board::Move m) {
    // Must come before playMove, as it marks the position still on the board; recordGameKey needs
    // the new one and comes last.
    search::hashMarkInProgress(GAME_MARK_DEPTH);
    countMoveForClock();  // the mover's clock; making the move does not touch it
    board::playMove(m);
    search::shiftKillers();
    search::recordGameKey();
}

void forgetLearned(bool remarkGame) {
    search::hashClear();
    search::clearKillers();
    search::clearHistory();
    // Must come after hashClear, which would wipe the fresh marks.
    if (remarkGame) search::hashRemarkGamePositions();
}

EvaluationTerms evaluationTerms() {
    eval::prepareEvaluation();
    eval::evaluate();
    EvaluationTerms terms;
    const board::SideState* sides[2] = {&board::whiteSide, &board::blackSide};
    for (int i = 0; i < 2; ++i) {
        terms.material[i] = sides[i]->material;
        terms.pieceSquares[i] = sides[i]->pstSum;
        terms.bonus[i] = sides[i]->evalBonus;
    }
    terms.score = eval::staticScore();
    return terms;
}

}  // namespace game
