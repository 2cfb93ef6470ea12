// The bench: every position searched to the same depth from the same clean state,
// so that the node total changes only when the search or the evaluation does.
#include "game/bench.h"

#include "board/fen.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "game/newGame.h"
#include "game/think.h"
#include "platform/clock.h"
#include "search/threads.h"
#include "search/hashTable.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace game {

// Castling fields grant every wing whose king and rook stand at home, or nothing for
// that side: the FEN reader enables castling per side, not per wing.
const char* const benchPositions[] = {
    // openings
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq e3 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "rnbqkbnr/ppp2ppp/8/1B1pp3/4P3/8/PPPP1PPP/RNBQK1NR b KQkq - 1 3",
    "r1bqkb1r/pppp1ppp/2n2n2/4p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4",
    "rnbqkb1r/pp2pppp/3p1n2/8/3NP3/8/PPP2PPP/RNBQKB1R w KQkq - 1 5",
    "r1bqk2r/pppp1ppp/2n2n2/2b1p3/2B1P3/3P1N2/PPP2PPP/RNBQK2R b KQkq - 0 5",
    "rnbqk2r/ppp1ppbp/3p1np1/8/2PPP3/2N5/PP3PPP/R1BQKBNR w KQkq - 1 5",
    // middlegames
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/Pppp1ppp/1b3nbN/nP6/BBP1P3/q4N2/Pp1P2PP/R2Q1RK1 w kq - 0 1",
    "rnbq1k1r/pp1Pbppp/2p5/8/2B5/8/PPP1NnPP/RNBQK2R w KQ - 1 8",
    "r4rk1/1pp1qppp/p1np1n2/2b1p1B1/2B1P1b1/P1NP1N2/1PP1QPPP/R4RK1 w - - 0 10",
    "r1bq1rk1/ppp2ppp/2np1n2/2b1p3/2B1P3/2PP1N2/PP3PPP/RNBQ1RK1 w - - 0 7",
    "r2q1rk1/pp2bppp/2n1pn2/2pp4/3P4/2PBPN2/PP1N1PPP/R2QK2R w KQ - 0 9",
    "r3k2r/ppp2ppp/2n1bn2/2bpp1q1/4P3/2NP1N2/PPPBBPPP/R2QK2R w KQkq - 0 1",
    "2r3k1/1q3ppp/p3p3/1p1r4/3P4/P1Q1R3/1P3PPP/2R3K1 w - - 0 1",
    "r1b2rk1/2q1b1pp/p2ppn2/1p6/3QP3/1BN1B3/PPP3PP/R4RK1 w - - 0 1",
    "2kr3r/pp1q1ppp/5n2/1Nb5/2Pp1B2/7Q/P4PPP/1R3RK1 w - - 0 1",
    "r1bqr1k1/pp1nbppp/2p2n2/3p2B1/3P4/2NBP3/PPQ1NPPP/R3K2R b KQ - 0 10",
    // mates
    "6k1/5ppp/8/8/8/8/5PPP/3R2K1 w - - 0 1",
    "k7/8/1K6/8/8/8/8/7R w - - 0 1",
    "r2qkb1r/pp2nppp/3p4/2pNN1B1/2BnP3/3P4/PPP2PPP/R2bK2R w KQkq - 1 1",
    "7k/5Q2/6K1/8/8/8/8/8 w - - 0 1",
    // promotions
    "8/P7/8/8/8/8/7k/K7 w - - 0 1",
    "4k3/1P6/8/8/8/8/6p1/4K3 w - - 0 1",
    "8/1P6/8/8/8/8/6pk/K7 b - - 0 1",
    // endgames
    "8/2p5/3p4/KP5r/1R3p1k/8/4P1P1/8 w - - 0 1",
    "8/8/8/4k3/8/8/4P3/4K3 w - - 0 1",
    "8/5k2/8/8/8/8/1R6/4K3 w - - 0 1",
    "1K1k4/1P6/8/8/8/8/r7/2R5 w - - 0 1",
    "4k3/8/r7/4PK2/8/8/8/7R b - - 0 1",
    "8/8/8/8/8/2k5/8/KBN5 w - - 0 1",
    "8/k7/3p4/p2P1p2/P2P1P2/8/8/K7 w - - 0 1",
    "8/2k5/1p1r4/p1pP4/P1P1R3/1P3K2/8/8 w - - 0 1",
    "6k1/p4p1p/1p4p1/8/2P5/1P4P1/P4P1P/6K1 w - - 0 1",
    "8/8/3k4/8/8/3r4/8/3QK3 w - - 0 1",
};
const int benchPositionCount = static_cast<int>(sizeof(benchPositions) / sizeof(benchPositions[0]));

namespace {

// The bench's own table size, whatever the user's: its node count depends on it.
constexpr int BENCH_BRAIN = 1;

// What the bench changes beyond its own searches, to be put back afterwards: the
// evaluation's aggressiveness and the table's size. What it asks of the think cycle
// is its own request and settings.
struct SavedSettings {
    int aggressiveness;
    int brain;
};

SavedSettings saveSettings() { return {eval::aggressiveness, search::table.sizeLog - 9}; }

void restoreSettings(const SavedSettings& s) {
    eval::aggressiveness = s.aggressiveness;
    // A fresh mapping: putting back even the largest size writes nothing. A size the
    // machine no longer gives leaves the bench's table in its place.
    if (s.brain != BENCH_BRAIN) search::setHashSize(s.brain);
}

// Clocks as after "st": one move to go on a clock that never runs short, so
// neither the budget nor the fail-low time test depends on the wall clock.
void setBenchClock(search::Clock& clock) {
    clock = {};
    clock.timeLeftMs = clock.controlTimeMs = search::ENDLESS_CLOCK_MS;  // the budget never ends an iteration
    clock.movesToGo = clock.controlMoves = 1;
}

// A position of the list as a fresh game: nothing of the previous one may remain,
// not even an entry of the table. The positions are read without fault.
void setUpBenchPosition(const char* fen) {
    resetForNewPosition([fen] {
        board::readFen(fen);
        search::hashClear();
    });
}

// Every search of the bench: to depth, without polling, one line, every root move.
search::SearchRequest benchRequest(int depth) {
    search::SearchRequest request;
    request.limits.maxDepth = depth;
    request.limits.pollingEnabled = false;
    request.limits.reports = false;
    setBenchClock(request.clocks[0]);
    setBenchClock(request.clocks[1]);
    return request;
}

}  // namespace

BenchResult runBench(int depth, BenchPositionCount report, void* context, int threads) {
    if (depth < 1) depth = 1;
    if (depth > search::MAX_SEARCH_DEPTH) depth = search::MAX_SEARCH_DEPTH;
    const SavedSettings saved = saveSettings();

    // Start-up settings, except that the think cycle prints nothing.
    ThinkSettings settings;
    settings.bookDisabled = 1;
    settings.silent = true;
    search::SearchRequest request = benchRequest(depth);
    request.threads = threads < 1 ? 1 : (threads > search::MAX_SEARCH_THREADS ? search::MAX_SEARCH_THREADS : threads);
    eval::aggressiveness = eval::DEFAULT_AGGRESSIVENESS;
    search::setHashSize(BENCH_BRAIN);

    BenchResult result;
    const std::int64_t start = platform::monotonicMilliseconds();
    for (int i = 0; i < benchPositionCount; ++i) {
        setUpBenchPosition(benchPositions[i]);
        const std::uint64_t before = search::info.totalNodes64;
        think(request, settings);
        const std::uint64_t nodes = search::info.totalNodes64 - before + search::helperNodes();
        result.nodes += nodes;
        report(context, i + 1, benchPositionCount, nodes);
    }
    const std::int64_t milliseconds = platform::monotonicMilliseconds() - start;
    if (milliseconds > 1) result.milliseconds = milliseconds;
    restoreSettings(saved);
    return result;
}

}  // namespace game
