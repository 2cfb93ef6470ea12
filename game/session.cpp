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

SessionSettings sessionSettings;
SearchRun searchRun;

namespace {

constexpr int GAME_MARK_DEPTH = 127;  // game positions are marked deeper than any search reaches

}  // namespace

void storeSessionDefaults() {
    thinkSettings = {};
    sessionSettings = {};
    // The whole record, so that no limit (MultiPV included) outlives a reset.
    search::limits = {};
    playLevel = {};
    search::clockOf(board::whiteSide).controlMoves = 61;
    search::clockOf(board::blackSide).controlMoves = 60;
    for (board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        search::clockOf(side).controlTimeMs = 300000;
        search::clockOf(side).incrementMs = 0;
    }
    eval::aggressiveness = eval::DEFAULT_AGGRESSIVENESS;
}

ThinkResult runThink(int ponderSearch) {
    search::limits.ponderSearch = ponderSearch;
    searchRun = {.running = true, .ownMove = ponderSearch == 0, .rootSide = board::sideToMove};
    board::positionToFen(searchRun.rootFen);
    const ThinkResult result = think();
    searchRun = {};
    search::hashDropSearchSaves();
    return result;
}

void countMoveForClock() {
    search::Clock& clock = search::clockOf(board::sideToMove);
    const int before = clock.movesToGo;
    clock.movesToGo = before - 1;
    if (before != 1) return;
    clock.movesToGo = clock.controlMoves;
    if (sessionSettings.interfaceKeepsClocks) return;  // the interface sends the time
    // Many refills of a long control must not overflow the clock: a year is plenty.
    constexpr std::int64_t CLOCK_LIMIT_MS = std::int64_t{366} * 24 * 3600 * 1000;
    clock.timeLeftMs = std::min(clock.timeLeftMs + clock.controlTimeMs, CLOCK_LIMIT_MS);
}

void playGameMove(board::Move m) {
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
