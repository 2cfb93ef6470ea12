// The transposition table: two tables of 16-byte entries, one per side to move, the
// in-progress marks of the search path and of the game, and the game keys.
#include "search/hashTable.h"

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <atomic>
#include <initializer_list>

#include "board/makeMove.h"
#include "movegen/attacks.h"
#include "movegen/validation.h"
#include "platform/memory.h"
#include "search/searchHooks.h"
#include "search/threads.h"

namespace search {

namespace {

constexpr std::uint64_t LOCK_MASK = (std::uint64_t{1} << 52) - 1;
constexpr int GENERATION_SHIFT = 52;
constexpr std::uint64_t GENERATION_MASK = std::uint64_t{0x3FF} << GENERATION_SHIFT;
constexpr int TYPE_SHIFT = 62;
constexpr int FLAG_SHIFT = 24;
constexpr int SNAPSHOT_SHIFT = 25;
constexpr int SCORE_SHIFT = 41;
constexpr int DEPTH_SHIFT = 57;
constexpr int GAME_MARK_DEPTH = 127;
// An in-progress mark carries this snapshot, which no probe reads back.
constexpr std::uint64_t MARK_SNAPSHOT = 0x8000;
// Below this a clearing pass costs less than the page faults that would follow a
// release (the bench clears its 32 KiB table before every position).
constexpr std::uint64_t CLEAR_BY_RELEASE_BYTES = std::uint64_t{1} << 20;

}  // namespace

TranspositionTable table;
thread_local constinit GameMarks gameMarks;

namespace {

HashEntry* tableOf(std::uint32_t colourBit) {
    return colourBit == board::COLOUR_WHITE ? table.white : table.black;
}

HashEntry* currentTable() { return tableOf(board::sideToMove->colourBit); }

[[maybe_unused]] bool plyHasRecordSlot() { return board::ply >= 0 && board::ply < board::GAME_RECORD_SIZE; }

// The move fields are repacked into 24 bits: every field it uses fits in 3 or 6 bits.
std::uint64_t packMove(board::Move m) {
    return static_cast<std::uint64_t>(board::moveType(m) & 7) |
           static_cast<std::uint64_t>(board::movePromotion(m) & 7) << 3 |
           static_cast<std::uint64_t>(board::moveTo(m)) << 6 | static_cast<std::uint64_t>(board::moveFrom(m)) << 12 |
           static_cast<std::uint64_t>(board::moveCaptured(m) & 7) << 18 |
           static_cast<std::uint64_t>(board::movePiece(m) & 7) << 21;
}

board::Move unpackMove(std::uint64_t b) {
    return board::makeMoveWord(static_cast<int>((b >> 12) & 63), static_cast<int>((b >> 6) & 63),
                               static_cast<int>((b >> 21) & 7), static_cast<int>((b >> 18) & 7),
                               static_cast<int>((b >> 3) & 7), static_cast<int>(b & 7));
}

// The entries and the generation are read and written by every thread of a threaded
// search at once: each word is read and written whole. An entry may still pair the
// words of two stores; its move is checked before use and its lock rarely fits both.
std::uint64_t loadWord(std::uint64_t& word) { return std::atomic_ref<std::uint64_t>(word).load(std::memory_order_relaxed); }
void storeWord(std::uint64_t& word, std::uint64_t value) {
    std::atomic_ref<std::uint64_t>(word).store(value, std::memory_order_relaxed);
}
int currentGeneration() { return std::atomic_ref<int>(table.generation).load(std::memory_order_relaxed); }

std::uint64_t stampedWithGeneration(std::uint64_t a) {
    return (a & ~GENERATION_MASK) | static_cast<std::uint64_t>(currentGeneration() & 0x3FF) << GENERATION_SHIFT;
}

// What a probe finds in the slot of a position marked in progress or played in the
// game: an exact draw, as the mark itself would read.
HashProbeResult repetitionResult() {
    HashProbeResult result;
    result.depth = GAME_MARK_DEPTH;
    result.score = 0;
    result.type = HASH_EXACT;
    return result;
}

// A threaded search's repetition test on the thread's own path and the game: the same
// position with the same side to move since the last capture or pawn move.
bool repeatsOnOwnPath(std::uint64_t key) {
    const int p = board::ply;
    gameMarks.pathKeys[p] = key;
    const int oldest = std::max(1, p - board::halfMoveClock[p]);
    for (int j = p - 2; j >= oldest; j -= 2) {
        if (gameMarks.pathKeys[j] == key) return true;
    }
    return false;
}

// Both tables in one block of zeroed memory from the system: its pages read as zero
// and take no memory until written, so a new table needs no clearing pass, and
// clearing can give them back.
HashEntry* mapTables(std::uint64_t bytes) { return static_cast<HashEntry*>(platform::reserveZeroedMemory(bytes)); }

void releaseTables() {
    platform::releaseZeroedMemory(table.white, table.mappedBytes);
    table.white = nullptr;
    table.black = nullptr;
    table.mappedBytes = 0;
}

// Fresh zero pages in place of written ones, where the system promises zeros; else,
// or if it is refused, the caller writes the zeros itself.
platform::PageReturn releasePages() {
    if (table.mappedBytes < CLEAR_BY_RELEASE_BYTES) return platform::PageReturn::UNCHANGED;
    return platform::returnPagesAsZero(table.white, table.mappedBytes);
}

void dropSavesFrom(int first) {
    for (int i = first < 0 ? 0 : first; i < board::GAME_RECORD_SIZE; ++i) gameMarks.saves[i] = HashSave{};
}

// What clearing leaves besides empty tables. The saved records go too: they may
// name slots of a table that no longer exists.
void restartEmpty() {
    table.generation = 1;
    dropSavesFrom(0);
}

}  // namespace

std::uint64_t positionKey() {
    std::uint64_t key = board::hashKey;
    int ep = board::epSquare[board::ply];
    if (ep >= 0 && ep < 64) key ^= board::sideToMove->squareKeys[0][ep];
    for (const board::SideState* side : {board::sideToMove, board::opponent}) {
        if (movegen::canCastleShort(side)) key ^= side->castleShortKey;
        if (movegen::canCastleLong(side)) key ^= side->castleLongKey;
    }
    return key;
}

std::uint32_t hashSlot(std::uint64_t key) {
    auto low = static_cast<std::uint32_t>(key);
    auto shifted = static_cast<std::uint32_t>(key >> table.sizeLog);
    return (low ^ shifted) & table.mask;
}

HashProbeResult hashProbe() { return hashProbe(positionKey()); }

HashProbeResult hashProbe(std::uint64_t key) {
    HashProbeResult result;
    if (threadedSearch && repeatsOnOwnPath(key)) return repetitionResult();
    HashEntry& entry = currentTable()[hashSlot(key)];
    const std::uint64_t a = loadWord(entry.a);
    const std::uint64_t b = loadWord(entry.b);
    board::Move move = unpackMove(b);
    if ((a & LOCK_MASK) != (key & LOCK_MASK)) return result;
    // A stored move that does not fit this position betrays a key collision.
    if (move != board::NO_MOVE && !movegen::isPseudoLegal(move)) return result;
    result.depth = static_cast<int>(b >> DEPTH_SHIFT);
    result.score = static_cast<std::int16_t>(static_cast<std::uint16_t>(b >> SCORE_SHIFT));
    result.type = static_cast<int>(a >> TYPE_SHIFT);
    result.move = move;
    result.flag = static_cast<int>((b >> FLAG_SHIFT) & 1);
    storeWord(entry.a, stampedWithGeneration(a));
    return result;
}

void hashStore(int depth, int score, int type, board::Move move, int snapshot, int flag) {
    hashStore(depth, score, type, move, snapshot, flag, positionKey());
}

void hashStore(int depth, int score, int type, board::Move move, int snapshot, int flag, std::uint64_t key) {
    HashEntry& entry = currentTable()[hashSlot(key)];
    const int generation = currentGeneration();
    int storedGeneration = static_cast<int>((loadWord(entry.a) & GENERATION_MASK) >> GENERATION_SHIFT);
    int storedDepth = static_cast<int>(loadWord(entry.b) >> DEPTH_SHIFT);
    if (storedGeneration == generation && storedDepth > depth) return;
    storeWord(entry.a, (key & LOCK_MASK) | static_cast<std::uint64_t>(generation & 0x3FF) << GENERATION_SHIFT |
                           static_cast<std::uint64_t>(type & 3) << TYPE_SHIFT);
    storeWord(entry.b, packMove(move) | static_cast<std::uint64_t>(flag & 1) << FLAG_SHIFT |
                           static_cast<std::uint64_t>(static_cast<std::uint16_t>(snapshot)) << SNAPSHOT_SHIFT |
                           static_cast<std::uint64_t>(static_cast<std::uint16_t>(score)) << SCORE_SHIFT |
                           static_cast<std::uint64_t>(depth & 127) << DEPTH_SHIFT);
}

void hashMarkInProgress(int depth) { hashMarkInProgress(depth, positionKey()); }

void hashMarkInProgress(int depth, std::uint64_t key) {
    assert(plyHasRecordSlot());
    // A threaded search keeps its path to itself (its probes and the game's recorded
    // keys fill pathKeys): no mark goes into the shared table.
    if (threadedSearch) {
        gameMarks.saves[board::ply] = HashSave{};
        return;
    }
    std::uint32_t slot = hashSlot(key);
    HashEntry& entry = currentTable()[slot];
    gameMarks.saves[board::ply] = HashSave{entry, board::sideToMove->colourBit, slot};
    entry.a = (key & LOCK_MASK) | static_cast<std::uint64_t>(table.generation & 0x3FF) << GENERATION_SHIFT |
              static_cast<std::uint64_t>(HASH_EXACT) << TYPE_SHIFT;
    entry.b = MARK_SNAPSHOT << SNAPSHOT_SHIFT | static_cast<std::uint64_t>(depth & 127) << DEPTH_SHIFT;
}

void hashRestoreSlot() {
    assert(plyHasRecordSlot());
    const HashSave& save = gameMarks.saves[board::ply];
    assert(table.white != nullptr);
    if (save.colourBit == HASH_SAVE_NONE) return;
    tableOf(save.colourBit)[save.slot & table.mask] = save.entry;
}

void hashRestoreGameMarks() {
    assert(table.white != nullptr);
    int top = board::ply < board::GAME_RECORD_SIZE ? board::ply : board::GAME_RECORD_SIZE - 1;
    // Downwards: when two game positions share a slot, the later save holds the
    // earlier mark, so the earlier save must be written last.
    for (int i = top; i >= 1; --i) {
        const HashSave& save = gameMarks.saves[i];
        if (save.colourBit == HASH_SAVE_NONE) continue;
        tableOf(save.colourBit)[save.slot & table.mask] = save.entry;
    }
}

void hashNewGeneration() {
    std::atomic_ref<int>(table.generation).store((table.generation + 1) % 1024, std::memory_order_relaxed);
    assert(table.white != nullptr);
    int top = board::ply < board::GAME_RECORD_SIZE ? board::ply : board::GAME_RECORD_SIZE - 1;
    // Keeps the game-history marks current, so that no store of the search replaces them.
    for (int i = 1; i <= top; ++i) {
        const HashSave& save = gameMarks.saves[i];
        if (save.colourBit == HASH_SAVE_NONE) continue;
        HashEntry& entry = tableOf(save.colourBit)[save.slot & table.mask];
        storeWord(entry.a, stampedWithGeneration(loadWord(entry.a)));
    }
}

void hashClear() {
    assert(table.white != nullptr && table.black != nullptr);
    // Writing zeros over a 4 GiB table took half a minute and made every page resident.
    switch (releasePages()) {
        case platform::PageReturn::ZEROED: break;
        case platform::PageReturn::UNCHANGED:
            std::memset(static_cast<void*>(table.white), 0, static_cast<std::size_t>(table.mappedBytes));
            break;
        case platform::PageReturn::LOST: {
            // An empty table of the same size, or the largest the machine still gives,
            // takes the place of the lost one; without any the engine cannot go on.
            const int brain = table.sizeLog - 9;
            releaseTables();
            if (!sizeHashTable(brain, HashSizeRequest::engineDefault)) {
                hooks.tableLost();
                std::abort();
            }
            break;
        }
    }
    restartEmpty();
}

int hashSizeLogFor(int brain) {
    if (brain < 1) brain = 1;
    if (brain > 18) brain = 18;
    return brain + 9;
}

bool setHashSize(int brain) {
    const int sizeLog = hashSizeLogFor(brain);
    const std::uint64_t entries = std::uint64_t{1} << sizeLog;
    const std::uint64_t bytes = 2 * entries * sizeof(HashEntry);
    if (table.white != nullptr && table.mappedBytes == bytes) {
        hashClear();
        return true;
    }
    // The old table goes only once the new one exists: a size the machine cannot give
    // must not cost the game in progress its table.
    HashEntry* fresh = mapTables(bytes);
    if (fresh == nullptr && table.white != nullptr && bytes < table.mappedBytes) {
        // A smaller table needs no room beside the old one: it takes part of the room the
        // old one gives back, as nothing else is allocated in between.
        releaseTables();
        fresh = mapTables(bytes);
        assert(fresh != nullptr);
    }
    if (fresh == nullptr) return false;
    releaseTables();
    table.white = fresh;
    table.black = fresh + entries;
    table.mappedBytes = bytes;
    table.sizeLog = sizeLog;
    table.mask = static_cast<std::uint32_t>(entries - 1);
    restartEmpty();
    return true;
}

bool initHashTable() {
    static bool releaseRegistered = false;
    if (!releaseRegistered) {
        std::atexit(releaseTables);
        releaseRegistered = true;
    }
    return sizeHashTable(DEFAULT_HASH_BRAIN, HashSizeRequest::engineDefault);
}

bool sizeHashTable(int brain, HashSizeRequest request) {
    if (setHashSize(brain)) return true;
    if (request == HashSizeRequest::askedFor) return false;
    // A small machine still gets an engine: the largest table it can give.
    const int clamped = hashSizeLogFor(brain) - 9;
    for (int smaller = clamped - 1; smaller >= 1; --smaller) {
        if (setHashSize(smaller)) return true;
    }
    return false;
}

void hashRemarkGamePositions() {
    static board::Move takenBack[board::GAME_RECORD_SIZE];
    dropSavesFrom(0);
    assert(table.white != nullptr);
    int count = 0;
    while (board::ply > 1 && board::ply < board::GAME_RECORD_SIZE &&
           board::moveHistory[board::ply - 1] != board::NO_MOVE) {
        board::Move m = board::moveHistory[board::ply - 1];
        takenBack[count++] = m;
        board::takeBackMove(m);
    }
    recordGameKey();
    while (count > 0) {
        board::Move m = takenBack[--count];
        hashMarkInProgress(GAME_MARK_DEPTH);
        board::playMove(m);
        recordGameKey();
    }
}

void hashDropSearchSaves() { dropSavesFrom(board::ply + 1); }

void recordGameKey() {
    assert(plyHasRecordSlot());
    const std::uint64_t key = positionKey();
    gameMarks.keys[board::ply] = static_cast<std::uint32_t>(key);
    gameMarks.pathKeys[board::ply] = key;
}

bool isRepetitionDraw() {
    assert(plyHasRecordSlot());
    recordGameKey();
    std::uint32_t key = gameMarks.keys[board::ply];
    int count = 0;
    for (int j = 1; j < board::ply; ++j) {
        if ((j & 1) == (board::ply & 1) && gameMarks.keys[j] == key) ++count;
    }
    return count >= 2;
}

int hashFullPermille(int sample) {
    if (table.white == nullptr) return 0;
    const std::uint32_t entries = table.mask + 1;
    if (entries < static_cast<std::uint32_t>(sample)) sample = static_cast<int>(entries);
    int used = 0;
    for (int i = 0; i < sample; ++i) {
        if ((loadWord(table.white[i].a) >> TYPE_SHIFT) != HASH_EMPTY) ++used;
    }
    return sample <= 0 ? 0 : used * 1000 / sample;
}

}  // namespace search
