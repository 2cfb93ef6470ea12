/*
 * Puts the global search state into a known condition so that a test can run one step or a whole
 * search without the protocol loop. setUpFen comes first: it installs the hooks, takes a default
 * request and reads the position. prepareRoot works on that position, and searchToDepth runs it
 * before the depth loop. Reported thinking lines collect in thinkingLines until the next setUpFen.
 */
#include "searchSupport.h"

#include <cstring>

#include "board/makeMove.h"
#include "eval/prepare.h"
#include "board/fen.h"
#include "movegen/attacks.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "search/hashTable.h"
#include "search/init.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/searchHooks.h"
#include "search/searchRequest.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace searchTest {

bool inputWaiting = false;
std::vector<ThinkingLine> thinkingLines;

namespace {

// The hooks that protocol/ fills in the engine, scripted for the tests.
bool scriptedInputIsWaiting() { return inputWaiting; }

void capturedThinking(const search::LineReport& report) {
    if (report.kind != search::LineKind::thinking) return;
    ThinkingLine printed{report.score, report.depth, {}, report.elapsedCentiseconds, report.nodes, report.lineIndex,
                         report.lineCount};
    // The index is tested before the read, so a line without a closing NO_MOVE still ends after
    // MAX_PLY + 1 moves.
    for (int i = 0; i <= board::MAX_PLY && report.moves[i] != board::NO_MOVE; ++i) printed.line.push_back(report.moves[i]);
    thinkingLines.push_back(printed);
}

}  // namespace

board::Move listedMove(int p, const char* from, const char* to) {
    for (int i = 0; i < movegen::plyMoveCount[p]; ++i) {
        board::Move m = movegen::plyMoves[p][i];
        // Promotions share both squares, so the caller gets whichever was listed first.
        if (board::moveFrom(m) == sq(from) && board::moveTo(m) == sq(to)) return m;
    }
    return board::NO_MOVE;
}

void setUpFen(const char* fen) {
    // The start-up tables come from the test main's search::init.
    search::hooks.inputIsWaiting = scriptedInputIsWaiting;
    search::hooks.reportLine = capturedThinking;
    // A failed assertion returns from this function only: the position stays unread while the
    // caller goes on.
    ASSERT_TRUE(search::setHashSize(1));
    // A default request, without polling so that no clock decides.
    search::SearchRequest request;
    request.limits.pollingEnabled = false;
    search::takeRequest(request);
    // Drops a test's own clock, which must therefore be set again after each setUpFen.
    search::timing.now = nullptr;
    search::frames[0].threatCount = 0;
    search::frames[1].threatCount = 0;
    inputWaiting = false;
    thinkingLines.clear();
    board::sideToMove = &board::whiteSide;
    board::opponent = &board::blackSide;
    board::readFen(fen);
    board::whiteSide.rootMaterial = board::whiteSide.material;
    board::blackSide.rootMaterial = board::blackSide.material;
    search::enterNewPosition();  // history, killers, game key, ponder line
}

void prepareRoot() {
    search::timing.startMs = search::currentMs();
    search::currentPv = search::PvRecord{};
    search::info.ply = 1;
    search::frames[1].inCheck = movegen::isAttacked(board::opponent, board::sideToMove->kingSquare);
    movegen::legalRootMoves(1);
    const board::Bitboard pawns = board::whiteSide.pieceSet[board::PAWN] | board::blackSide.pieceSet[board::PAWN];
    // Pawns count one each: with 8 pawns and 12 piece units a side, 16 + 12 + 12 = 40.
    search::info.materialCount = board::countSquares(pawns) + board::whiteSide.pieceUnits + board::blackSide.pieceUnits;
    eval::prepareEvaluation();
    search::orderRootMoves();
    search::allocateTime();
    search::info.pollInterval = 600;
    search::info.nodeCount = 1;
    search::info.abortSearch = 0;
}

// A repeated call starts with an empty line and fresh counters, but nothing here clears the hash
// table.
void searchToDepth(int depth) {
    search::limits.maxDepth = depth;
    prepareRoot();
    search::iterativeDeepening();
}

// The order matters: the mark belongs to the position before the move, the recorded key to the one
// after.
void playGameMove(board::Move m) {
    search::hashMarkInProgress(127);
    board::playMove(m);
    search::recordGameKey();
}

void SearchTest::SetUp() { setUpFen("4k3/8/8/8/8/8/8/4K3 w - - 0 1"); }

}  // namespace searchTest
