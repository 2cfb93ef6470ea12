// The think cycle: what the protocols call whenever the engine has to find a move,
// for its own move as well as for pondering and analysis.
#include "game/think.h"

#include <cstdint>
#include <cstring>

#include "board/position.h"
#include "eval/prepare.h"
#include "game/book.h"
#include "game/playLevel.h"
#include "movegen/attacks.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/searchHooks.h"
#include "search/searchState.h"
#include "search/threads.h"
#include "search/timeControl.h"

namespace game {

ThinkSettings thinkSettings;
ThinkHooks thinkHooks;

namespace {

using board::Move;
using board::NO_MOVE;

// Pawns of both sides and both sides' piece units: 78 in the initial position.
int countMaterial() {
    const board::Bitboard pawns = board::whiteSide.pieceSet[board::PAWN] | board::blackSide.pieceSet[board::PAWN];
    return board::countSquares(pawns) + board::whiteSide.pieceUnits + board::blackSide.pieceUnits;
}

int isRootMove(Move m) {
    for (int i = 0; i < movegen::plyMoveCount[1]; ++i) {
        if (movegen::plyMoves[1][i] == m) return 1;
    }
    return 0;
}

// The first and last ranks as square sets (rows 0 and 7).
constexpr board::Bitboard EDGE_RANKS = 0xFF000000000000FFULL;

// The per-cycle state a new think cycle starts from: the clock, an empty
// principal variation, the root ply.
void startCycle() {
    search::timing.startMs = search::currentMs();
    search::currentPv.score = 0;
    search::currentPv.depth = 0;
    search::currentPv.moves[0] = NO_MOVE;
    search::info.ply = 1;
}

// The book's answer when the settings allow the book and the answer is legal here,
// which a set-up position that happens to repeat a book line need not make it; else
// NO_MOVE. Expects the root moves generated.
Move playableBookMove(const ThinkSettings& settings) {
    if (settings.analyzeMode != 0 || settings.bookDisabled != 0) return NO_MOVE;
    const Move m = bookMove();
    return m != NO_MOVE && isRootMove(m) != 0 ? m : NO_MOVE;
}

// A book move is the whole result of the cycle: a one-move line of score 0.
void playBookMove(Move m) {
    search::currentPv.score = 0;
    search::currentPv.depth = 1;
    search::currentPv.moves[0] = m;
    search::currentPv.moves[1] = NO_MOVE;
}

// Root preparation: the material count, the evaluation's tables, the root order.
void prepareRoot() {
    search::info.materialCount = countMaterial();
    eval::prepareEvaluation();
    search::orderRootMoves();
}

// The iterative deepening that fills currentPv, from fresh counters.
void runIterations() {
    search::info.pollInterval = 600;
    search::info.nodeCount = 1;
    search::info.abortSearch = 0;
    search::iterativeDeepening();
}

// Root preparation, the time budget, then the iterations.
void searchRoot() {
    prepareRoot();
    search::allocateTime();
    runIterations();
}

// After the search: the ponder credit and the clock charge. True when the clock was charged.
bool finishCycle(std::int64_t elapsedMs, bool analysing) {
    // A ponder result is credited to the next own search only if the opponent plays
    // its first move; an own search or an analysis leaves nothing to credit.
    if (search::limits.ponderSearch != 0 && !analysing) {
        search::keepPonderLine(elapsedMs);
    } else {
        search::clearPonderLine();
    }
    if (search::limits.ponderSearch != 0) return false;
    search::chargeClock(elapsedMs);
    return true;
}

bool filterKeeps(const RootMoveFilter& filter, Move m) {
    bool listed = false;
    for (int i = 0; i < filter.count && !listed; ++i) listed = board::sameMoveText(m, filter.moves[i]);
    return listed == filter.onlyListed;
}

}  // namespace

bool applyRootMoveFilter(const RootMoveFilter& filter) {
    if (filter.count == 0) return false;
    int* count = &movegen::plyMoveCount[1];
    int kept = 0;
    for (int i = 0; i < *count; ++i) kept += filterKeeps(filter, movegen::plyMoves[1][i]) ? 1 : 0;
    if (kept == 0 || kept == *count) return false;
    kept = 0;
    for (int i = 0; i < *count; ++i) {
        const Move m = movegen::plyMoves[1][i];
        if (filterKeeps(filter, m)) movegen::plyMoves[1][kept++] = m;
    }
    *count = kept;
    return true;
}

const char* unsearchableReason() {
    using board::blackSide;
    using board::whiteSide;
    if (board::countSquares(whiteSide.pieceSet[board::KING]) != 1) return "white must have exactly one king";
    if (board::countSquares(blackSide.pieceSet[board::KING]) != 1) return "black must have exactly one king";
    if (board::countSquares(whiteSide.pieces) > 16) return "white has more than 16 pieces";
    if (board::countSquares(blackSide.pieces) > 16) return "black has more than 16 pieces";
    if (((whiteSide.pieceSet[board::PAWN] | blackSide.pieceSet[board::PAWN]) & EDGE_RANKS) != 0) {
        return "a pawn stands on the first or last rank";
    }
    // The king of the side not to move could be captured: no search can score that.
    if (movegen::isAttacked(board::sideToMove, board::opponent->kingSquare) != 0) {
        return "the side not to move is in check";
    }
    // The search writes the game record beyond the last game ply; it has room for one search path.
    if (board::ply > board::GAME_PLY_LIMIT) return "the game is too long";
    return nullptr;
}

GameEnd gameEndHere() {
    search::info.ply = 1;
    movegen::legalRootMoves(1);
    if (movegen::plyMoveCount[1] != 0) return GameEnd::NONE;
    if (movegen::isAttacked(board::opponent, board::sideToMove->kingSquare) == 0) return GameEnd::STALEMATE;
    return board::opponent == &board::whiteSide ? GameEnd::WHITE_MATES : GameEnd::BLACK_MATES;
}

DrawRule drawByRuleHere() {
    if (board::halfMoveClock[board::ply] >= board::FIFTY_MOVE_PLIES) return DrawRule::FIFTY_MOVES;
    if (board::neitherSideCanMate(&board::whiteSide, &board::blackSide)) return DrawRule::INSUFFICIENT_MATERIAL;
    return DrawRule::NONE;
}

ThinkResult think(const search::SearchRequest& request, const ThinkSettings& settings) {
    ThinkResult result;
    search::takeRequest(request);
    startCycle();
    result.refusal = unsearchableReason();
    if (result.refusal != nullptr) return result;

    search::frames[1].inCheck = movegen::isAttacked(board::opponent, board::sideToMove->kingSquare);
    result.gameEnd = gameEndHere();
    if (result.gameEnd != GameEnd::NONE) {
        result.end = ThinkEnd::GAME_OVER;
        return result;
    }
    search::info.partialRoot = applyRootMoveFilter(request.rootMoves);
    // A repetition is claimed, but the game goes on until the interface ends it.
    result.repetition = search::isRepetitionDraw() != 0;
    if (result.repetition && !settings.silent && thinkHooks.repetitionFound != nullptr) thinkHooks.repetitionFound();
    // So is a draw by rule: the interface, or the person, ends the game.
    result.drawRule = drawByRuleHere();
    if (result.drawRule != DrawRule::NONE && !result.repetition && !settings.silent && thinkHooks.drawByRuleFound != nullptr) {
        thinkHooks.drawByRuleFound(result.drawRule);
    }

    const Move fromBook = playableBookMove(settings);
    if (fromBook != NO_MOVE) {
        playBookMove(fromBook);
        result.end = ThinkEnd::BOOK;
        result.move = fromBook;
        return result;
    }

    const bool level = beginLevelSearch(settings.analyzeMode != 0);
    searchRoot();
    if (level) {
        playLevelChoice();
        paceLevelMove();
    }
    result.elapsedMs = search::elapsedMs();
    result.clockCharged = finishCycle(result.elapsedMs, settings.analyzeMode != 0);
    result.movesToGo = search::clockOf(board::sideToMove).movesToGo;
    result.nodes = search::searchNodes();
    result.selDepth = search::info.selDepth - 1;
    result.end = ThinkEnd::SEARCHED;
    result.move = search::currentPv.moves[0];
    return result;
}

namespace {

// The quiet search's own table, so that the game's table keeps every entry.
constexpr int QUIET_TABLE_SIZE_LOG = 12;
constexpr std::uint32_t QUIET_TABLE_ENTRIES = std::uint32_t{1} << QUIET_TABLE_SIZE_LOG;
// Ends the quiet search even on a clock that stands still.
constexpr int QUIET_DEPTH_LIMIT = 8;

// Everything a search writes that the game keeps, put back after the quiet search.
struct KeptSearchState {
    search::TranspositionTable table;
    search::GameMarks gameMarks;
    search::TimeBudget timing;
    search::SearchInfo info;
    search::PlyFrame frames[board::MAX_PLY + 1];
    search::PvRecord currentPv;
    Move pvTable[board::MAX_PLY][board::MAX_PLY];
    movegen::HistoryTables history;
};

KeptSearchState kept;
search::HashEntry quietEntries[2 * QUIET_TABLE_ENTRIES];

void keepSearchState() {
    kept.table = search::table;
    kept.gameMarks = search::gameMarks;
    kept.timing = search::timing;
    kept.info = search::info;
    std::memcpy(static_cast<void*>(kept.frames), search::frames, sizeof kept.frames);
    kept.currentPv = search::currentPv;
    std::memcpy(kept.pvTable, search::pvTable, sizeof kept.pvTable);
    kept.history = movegen::history;
}

void restoreSearchState() {
    search::table = kept.table;
    search::gameMarks = kept.gameMarks;
    search::timing = kept.timing;
    search::info = kept.info;
    std::memcpy(static_cast<void*>(search::frames), kept.frames, sizeof kept.frames);
    search::currentPv = kept.currentPv;
    std::memcpy(search::pvTable, kept.pvTable, sizeof kept.pvTable);
    movegen::history = kept.history;
}

// An empty table of the quiet search's own in place of the game's, with the game's
// positions marked in it for the repetition test.
void useQuietTable() {
    std::memset(static_cast<void*>(quietEntries), 0, sizeof quietEntries);
    search::table.white = quietEntries;
    search::table.black = quietEntries + QUIET_TABLE_ENTRIES;
    search::table.sizeLog = QUIET_TABLE_SIZE_LOG;
    search::table.mask = QUIET_TABLE_ENTRIES - 1;
    search::table.generation = 1;
    search::table.mappedBytes = 0;
    search::hashRemarkGamePositions();
}

}  // namespace

board::Move quietSearchMove(std::int64_t limitMs, int lines) {
    if (unsearchableReason() != nullptr) return NO_MOVE;
    keepSearchState();
    useQuietTable();
    search::SearchRequest request;
    request.limits.maxDepth = QUIET_DEPTH_LIMIT;
    request.limits.moveTimeMs = limitMs;
    request.limits.multiPv = lines;
    request.limits.readsInput = false;
    request.limits.reports = false;
    search::takeRequest(request);
    startCycle();
    search::clearPonderLine();
    search::timing.budgetMs = limitMs;
    search::timing.hardLimitMs = limitMs;

    search::frames[1].inCheck = movegen::isAttacked(board::opponent, board::sideToMove->kingSquare);
    movegen::legalRootMoves(1);
    Move m = NO_MOVE;
    if (movegen::plyMoveCount[1] != 0) {
        // The budget is the limit given, not an allocation from the clocks.
        prepareRoot();
        runIterations();
        m = search::currentPv.moves[0];
    }
    restoreSearchState();
    return m;
}

}  // namespace game
