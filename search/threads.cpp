// The helper threads of a threaded search: a pool made on first use, the copy of the
// root state each helper starts from, the shared stop and the published node counts.
#include "search/threads.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "board/attackTables.h"
#include "board/position.h"
#include "eval/prepare.h"
#include "movegen/moveList.h"
#include "platform/threads.h"
#include "search/hashTable.h"
#include "search/root.h"

namespace search {

// A search on N threads is run by the caller plus N - 1 pool threads. startHelpers publishes a
// view of the caller's root, wakes the helpers by raising serial and waits until each has copied
// it; each helper then runs helperDeepening on its own copy, publishing its node count and looking
// at the stop flag in helperPoll. stopHelpers raises that flag and waits for them all, after which
// helperNodes gives final counts. Starts and stops must alternate, since a helper takes a new root
// only once it is back at its wait.
bool threadedSearch = false;

namespace {

constexpr int ROOT = 1;

// Where one thread keeps the state a helper copies: taken on the engine's own
// thread, read by the helpers while that thread waits for them.
struct RootState {
    const board::SideState* white;
    const board::SideState* black;
    bool whiteToMove;
    const std::uint32_t* cells;
    board::Bitboard occupied;
    const int* lines[4];
    std::uint64_t hashKey;
    int ply;
    int firstMoveNumber;
    const board::Move* moveHistory;
    const int* epSquare;
    const int* capturedMoveCount;
    const int* halfMoveClock;
    const int* moveCount;
    const int (*whiteTables)[64];
    const int (*blackTables)[64];
    const board::Move* rootMoves;
    const int* rootScores;
    const int* rootTiebreaks;
    int rootMoveCount;
    const movegen::HistoryTables* history;
    int gamePhase;
    const SearchInfo* info;
    const PlyFrame* frames;
    const GameMarks* marks;
};

// Arrays are recorded as pointers into the calling thread's state and only single values are
// copied, so the record is cheap to take but holds only while that thread changes nothing.
RootState takeRootState() {
    RootState s{};
    s.white = &board::whiteSide;
    s.black = &board::blackSide;
    s.whiteToMove = board::sideToMove == &board::whiteSide;
    s.cells = board::board;
    s.occupied = board::occupied;
    s.lines[0] = board::rankLine;
    s.lines[1] = board::fileLine;
    s.lines[2] = board::diagLine;
    s.lines[3] = board::antiDiagLine;
    s.hashKey = board::hashKey;
    s.ply = board::ply;
    s.firstMoveNumber = board::firstMoveNumber;
    s.moveHistory = board::moveHistory;
    s.epSquare = board::epSquare;
    s.capturedMoveCount = board::capturedMoveCount;
    s.halfMoveClock = board::halfMoveClock;
    s.moveCount = board::moveCount;
    s.whiteTables = board::whitePieceSquareTables;
    s.blackTables = board::blackPieceSquareTables;
    s.rootMoves = movegen::plyMoves[ROOT];
    s.rootScores = movegen::plyScores[ROOT];
    s.rootTiebreaks = movegen::plyTiebreaks[ROOT];
    s.rootMoveCount = movegen::plyMoveCount[ROOT];
    s.history = &movegen::history;
    s.gamePhase = eval::gamePhase;
    s.info = &info;
    s.frames = frames;
    s.marks = &gameMarks;
    return s;
}

// The size comes from the destination, so from must point at no fewer than N elements, and T must
// be trivially copyable.
template <typename T, std::size_t N>
void copyArray(T (&to)[N], const T* from) {
    std::memcpy(to, from, sizeof to);
}

// Makes the calling helper's state that of the root: the side records point at the
// helper's own tables and at each other, as on the thread they came from.
void copyRootState(const RootState& s) {
    board::whiteSide = *s.white;
    board::blackSide = *s.black;
    // The record copies above brought along pointers to the other thread's tables, so this loop
    // has to come after them; before them its work would be overwritten.
    for (int k = 0; k < 7; ++k) {
        board::whiteSide.pieceSquareTable[k] = board::whitePieceSquareTables[k];
        board::blackSide.pieceSquareTable[k] = board::blackPieceSquareTables[k];
    }
    // The side to move travels as a flag because the source's pointer would name the other
    // thread's side record.
    board::sideToMove = s.whiteToMove ? &board::whiteSide : &board::blackSide;
    board::opponent = s.whiteToMove ? &board::blackSide : &board::whiteSide;
    copyArray(board::board, s.cells);
    board::occupied = s.occupied;
    copyArray(board::rankLine, s.lines[0]);
    copyArray(board::fileLine, s.lines[1]);
    copyArray(board::diagLine, s.lines[2]);
    copyArray(board::antiDiagLine, s.lines[3]);
    board::hashKey = s.hashKey;
    board::ply = s.ply;
    board::firstMoveNumber = s.firstMoveNumber;
    copyArray(board::moveHistory, s.moveHistory);
    copyArray(board::epSquare, s.epSquare);
    copyArray(board::capturedMoveCount, s.capturedMoveCount);
    copyArray(board::halfMoveClock, s.halfMoveClock);
    copyArray(board::moveCount, s.moveCount);
    std::memcpy(board::whitePieceSquareTables, s.whiteTables, sizeof board::whitePieceSquareTables);
    std::memcpy(board::blackPieceSquareTables, s.blackTables, sizeof board::blackPieceSquareTables);
    copyArray(movegen::plyMoves[ROOT], s.rootMoves);
    copyArray(movegen::plyScores[ROOT], s.rootScores);
    copyArray(movegen::plyTiebreaks[ROOT], s.rootTiebreaks);
    movegen::plyMoveCount[ROOT] = s.rootMoveCount;
    movegen::history = *s.history;
    eval::gamePhase = s.gamePhase;
    info = *s.info;
    std::copy(s.frames, s.frames + MAX_PLY + 1, frames);
    std::copy(std::begin(s.marks->keys), std::end(s.marks->keys), gameMarks.keys);
    std::copy(std::begin(s.marks->pathKeys), std::end(s.marks->pathKeys), gameMarks.pathKeys);
}

// The alignment gives each helper a cache line of its own on usual hardware, so that one helper's
// counter updates do not slow its neighbours.
struct alignas(64) Helper {
    platform::Thread thread;
    std::atomic<std::uint64_t> nodes{0};
    int index = 0;
};

// The pool. Everything below the wait point is guarded by its lock.
platform::WaitPoint pool;
std::unique_ptr<Helper[]> helpers;
int helperCount = 0;     // threads made
int searching = 0;       // helpers asked to search this time
// A helper compares this with the last value it saw, so one increment starts it exactly once.
std::uint64_t serial = 0;  // counts the searches started
int copied = 0;
int stopped = 0;
bool endAll = false;
const RootState* rootState = nullptr;
std::atomic<bool> stopRequested{false};
bool exitRegistered = false;

thread_local constinit bool helperThread = false;
thread_local constinit Helper* ownHelper = nullptr;

void helperMain(void* argument) {
    Helper& self = *static_cast<Helper*>(argument);
    helperThread = true;
    ownHelper = &self;
    std::uint64_t seen = 0;
    for (;;) {
        bool quit = false;
        // With a pool of three and searching at 1, only helper 1 wakes; the others sleep on with
        // an older seen and join when a later search wants them. endAll wakes every helper,
        // whatever its index.
        pool.waitUntil([&] { return endAll || (serial != seen && self.index <= searching); });
        pool.update([&] {
            quit = endAll;
            seen = serial;
        });
        if (quit) return;
        copyRootState(*rootState);
        // Once the last helper has counted itself here, startHelpers may return and its RootState
        // is gone, so nothing after this line may read rootState.
        pool.update([] { ++copied; });
        self.nodes.store(0, std::memory_order_relaxed);
        helperDeepening(self.index);
        // The final count is stored before stopped is raised, so whoever has waited for stopped
        // reads complete numbers.
        self.nodes.store(info.nodeCount, std::memory_order_relaxed);
        pool.update([] { ++stopped; });
    }
}

// The pool only grows: a smaller count leaves the surplus asleep. To grow, it is ended and built
// anew, because running threads hold pointers to their Helper and the array cannot move under
// them.
void makeHelpers(int count) {
    if (count <= helperCount) return;
    endHelperThreads();
    if (!exitRegistered) {
        std::atexit(endHelperThreads);
        exitRegistered = true;
    }
    helpers = std::make_unique<Helper[]>(static_cast<std::size_t>(count));
    pool.update([&] {
        endAll = false;
        // New threads begin with seen at 0; a serial left from earlier searches would send them
        // straight to an old root.
        serial = 0;
    });
    for (int i = 0; i < count; ++i) {
        helpers[i].index = i + 1;
        helpers[i].thread.start(helperMain, &helpers[i]);
    }
    helperCount = count;
}

}  // namespace

bool onHelperThread() { return helperThread; }

void startHelpers(int threads) {
    // The caller searches too: 4 threads mean 3 helpers, and 1 or less means none.
    const int wanted = std::clamp(threads, 1, MAX_SEARCH_THREADS) - 1;
    if (helperThread) return;
    if (wanted == 0) {
        // No helper searches now: none of the last search's counts stays in the sum.
        if (searching != 0) pool.update([] { searching = 0; });
        return;
    }
    makeHelpers(wanted);
    const RootState state = takeRootState();
    // Cleared before the wake-up, or a helper could take the last search's stop for its own and
    // give up at once.
    stopRequested.store(false, std::memory_order_relaxed);
    threadedSearch = true;
    for (int i = 0; i < wanted; ++i) helpers[i].nodes.store(0, std::memory_order_relaxed);
    pool.update([&] {
        rootState = &state;
        searching = wanted;
        copied = 0;
        stopped = 0;
        ++serial;
    });
    // Keeps both state and the arrays it points to unchanged until the last copy is made.
    pool.waitUntil([&] { return copied == wanted; });
}

void stopHelpers() {
    if (!threadedSearch || helperThread) return;
    stopRequested.store(true, std::memory_order_relaxed);
    pool.waitUntil([] { return stopped == searching; });
    threadedSearch = false;
}

void endHelperThreads() {
    if (helperCount == 0) return;
    // A searching helper looks at endAll only when back at its wait, so the search must be stopped
    // before the join.
    if (threadedSearch) stopHelpers();
    pool.update([] { endAll = true; });
    for (int i = 0; i < helperCount; ++i) helpers[i].thread.join();
    helpers.reset();
    // A second call, such as the one at exit, then finds nothing to do.
    helperCount = 0;
}

std::uint64_t helperNodes() {
    std::uint64_t sum = 0;
    // searching keeps its value after a search, so the sum stays readable; the bound by
    // helperCount covers a pool that has since been ended.
    for (int i = 0; i < searching && i < helperCount; ++i) sum += helpers[i].nodes.load(std::memory_order_relaxed);
    return sum;
}

// For helper threads only: ownHelper is null on any other. Relaxed order is enough, as the flag
// and the running count hand over no other data.
void helperPoll() {
    ownHelper->nodes.store(info.nodeCount, std::memory_order_relaxed);
    if (stopRequested.load(std::memory_order_relaxed)) info.abortSearch = 1;
}

}  // namespace search
