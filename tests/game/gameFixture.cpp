#include "gameFixture.h"

#include <cstdint>
#include <cstring>

#include "board/makeMove.h"
#include "board/position.h"
#include "eval/prepare.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/session.h"
#include "board/squareText.h"
#include "game/think.h"
#include "movegen/legalMoves.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/searchHooks.h"
#include "search/timeControl.h"

namespace gametest {

namespace {

void startUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    // The core tables come from the test main's search::init.
    // The hooks the protocol folder fills in the engine: no input ever waits and
    // thinking lines are dropped.
    search::hooks.inputIsWaiting = [] { return false; };
    search::hooks.reportLine = [](const search::LineReport&) {};
    ASSERT_TRUE(game::buildBook());
}

int promotionKind(char c) {
    switch (c) {
        case 'q': return board::QUEEN;
        case 'r': return board::ROOK;
        case 'b': return board::BISHOP;
        case 'n': return board::KNIGHT;
        default: return board::NO_PIECE;
    }
}

}  // namespace

board::Move legalMove(const char* text) {
    eval::prepareEvaluation();  // the generator scores with the prepared tables
    board::Move m = board::makeMoveWord(board::squareFromText(text), board::squareFromText(text + 2), 0, 0,
                                        promotionKind(text[4]), 0);
    return movegen::findLegalMove(m) == 1 ? m : board::NO_MOVE;
}

void playMoves(const char* moves) {
    char text[6] = {};
    for (const char* p = moves; *p != '\0';) {
        while (*p == ' ') ++p;
        std::size_t n = std::strcspn(p, " ");
        if (n == 0) break;
        ASSERT_LE(n, 5u) << p;
        std::memset(text, 0, sizeof text);
        std::memcpy(text, p, n);
        p += n;
        const board::Move m = legalMove(text);
        ASSERT_NE(m, board::NO_MOVE) << "illegal " << text;
        game::playGameMove(m);
    }
}

void GameTest::SetUp() {
    startUpOnce();
    // A session's defaults, then a quick search that reads no input.
    game::storeSessionDefaults();
    game::sessionSettings.limits.maxDepth = 2;
    game::sessionSettings.limits.pollingEnabled = false;
    search::hashClear();
    game::newGame();
}

void GameTest::TearDown() {}

search::SearchRequest thinkRequest(int ponderSearch) { return game::sessionRequest(ponderSearch); }

}  // namespace gametest
