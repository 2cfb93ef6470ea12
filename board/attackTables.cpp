// Start-up tables: the four sliding-attack tables come from files, everything
// else is computed here, and the side records get their start-up values.
#include "board/attackTables.h"

#include <cstdio>
#include <cstring>

#include "board/init.h"
#include "board/random.h"
#include "platform/process.h"

namespace board {

// Fills the engine's lookup tables, mostly by shifting single-square bitboards. init runs
// initSquareMasks first, because the leaper, ray and development loops start from squareMask.
// buildTables then resets the side records, takes in the four attack tables and builds leapers,
// rays, line tables and hash keys; the line tables are read off the finished rays. buildPawnTables
// comes last and needs the rays too. An attack file that fails stops the chain, leaving the
// computed tables unbuilt.
Bitboard lineAttacks[4][64][256];

Bitboard knightAttackTable[64];
Bitboard kingAttackTable[64];
Bitboard rayEast[64], rayWest[64], raySouth[64], rayNorth[64];
Bitboard raySouthEast[64], raySouthWest[64], rayNorthEast[64], rayNorthWest[64];
int lineStep[64][64];
Bitboard betweenSquares[64][64];
// Indexed by fileOf. a8 is bit 63, so file a is the top bit of each byte and entry 0 repeats 0x80.
const Bitboard fileMask[8] = {0x8080808080808080ULL, 0x4040404040404040ULL, 0x2020202020202020ULL,
                              0x1010101010101010ULL, 0x0808080808080808ULL, 0x0404040404040404ULL,
                              0x0202020202020202ULL, 0x0101010101010101ULL};

Bitboard whitePawnAttackTable[64], blackPawnAttackTable[64];
int whiteKnightDevelopment[64], blackKnightDevelopment[64];
int whiteBishopDevelopment[64], blackBishopDevelopment[64];
Bitboard developmentSquares = 0;
Bitboard whitePawnStopTable[64], blackPawnStopTable[64];
Bitboard whiteRearPawnTables[8][64], blackRearPawnTables[8][64];
std::uint64_t whiteSquareKeys[7][64], blackSquareKeys[7][64];
// Each thread has its own zero-initialised copy; the code here only stores the addresses in the
// side records.
thread_local constinit int whitePieceSquareTables[7][64];
thread_local constinit int blackPieceSquareTables[7][64];

const char* attackFileDirectory = "";
const std::uint64_t (*builtInAttackTables)[ATTACK_TABLE_RECORDS] = nullptr;

namespace {

// Entry for a knight or bishop on one of its standard home squares; the other entries are 0.
constexpr int DEVELOPMENT_VALUE = 3;

// Square s is bit 63 - s, so a left shift lowers the square number. Masking the edge file first
// stops wrap-around: unmasked, a4 (32) would step west onto h5 (31).
Bitboard westOf(Bitboard b) { return (b & NOT_FILE_A) << 1; }
Bitboard eastOf(Bitboard b) { return (b & NOT_FILE_H) >> 1; }
// Needs no mask: a bit pushed past the end of the word drops out, so a step off the board gives
// the empty set.
Bitboard northOf(Bitboard b) { return b << 8; }
Bitboard southOf(Bitboard b) { return b >> 8; }

// All squares reached by repeating one step from b until it leaves the board.
template <typename Step>
Bitboard ray(Bitboard b, Step step) {
    Bitboard result = 0;
    // Steps before the first OR, so the start square is not part of its own ray. From f1 (61),
    // eastOf gives 62, 63 and then 0, which ends the loop.
    for (b = step(b); b != 0; b = step(b)) result |= b;
    return result;
}

// The table pointers are set while the tables are still to be filled; later steps write into the
// same arrays, so the pointers stay valid.
void initSideRecords() {
    SideState& w = whiteSide;
    SideState& b = blackSide;
    sideToMove = &whiteSide;
    opponent = &blackSide;

    w.colourBit = COLOUR_WHITE;
    w.playerType = PLAYER_HUMAN;
    // Row 0 is rank 8, so White's pawns advance towards lower numbers: e2 (52) to e3 (44).
    w.pawnStep = -8;
    w.material = w.pstSum = w.developmentPenalty = 0;
    w.shortRookTo = 61, w.longRookTo = 59;
    setStandardCastlingSquares(&w);
    w.secondRankRow = 6;

    b.colourBit = COLOUR_BLACK;
    b.playerType = PLAYER_ENGINE;
    b.pawnStep = 8;
    b.material = b.pstSum = b.developmentPenalty = 0;
    b.shortRookTo = 5, b.longRookTo = 3;
    setStandardCastlingSquares(&b);
    b.secondRankRow = 1;

    w.pawnAttackTable = whitePawnAttackTable;
    b.pawnAttackTable = blackPawnAttackTable;
    w.knightDevelopment = whiteKnightDevelopment;
    b.knightDevelopment = blackKnightDevelopment;
    w.bishopDevelopment = whiteBishopDevelopment;
    b.bishopDevelopment = blackBishopDevelopment;
    w.pawnStopTable = whitePawnStopTable;
    b.pawnStopTable = blackPawnStopTable;
    for (int f = 0; f < 8; ++f) {
        w.rearPawnTables[f] = whiteRearPawnTables[f];
        b.rearPawnTables[f] = blackRearPawnTables[f];
    }
    for (int k = 0; k < 7; ++k) {
        w.squareKeys[k] = whiteSquareKeys[k];
        b.squareKeys[k] = blackSquareKeys[k];
        // These tables are thread_local, so the stored address is that of the copy belonging to
        // the thread running this function.
        w.pieceSquareTable[k] = whitePieceSquareTables[k];
        b.pieceSquareTable[k] = blackPieceSquareTables[k];
    }
}

void buildLeapersAndRays() {
    for (Square s = 0; s < 64; ++s) {
        const Bitboard m = squareMask[s];
        squareClear[s] = ~m;
        whitePawnAttackTable[s] = northOf(westOf(m)) | northOf(eastOf(m));
        blackPawnAttackTable[s] = southOf(westOf(m)) | southOf(eastOf(m));
        // Built from single steps so that each sideways step applies its own edge mask. From h1
        // (63) only g3 (46) and f2 (53) survive.
        knightAttackTable[s] = northOf(northOf(westOf(m))) | northOf(northOf(eastOf(m))) |
                               southOf(southOf(westOf(m))) | southOf(southOf(eastOf(m))) |
                               westOf(westOf(northOf(m))) | westOf(westOf(southOf(m))) |
                               eastOf(eastOf(northOf(m))) | eastOf(eastOf(southOf(m)));
        kingAttackTable[s] = northOf(m) | southOf(m) | westOf(m) | eastOf(m) | northOf(westOf(m)) |
                             northOf(eastOf(m)) | southOf(westOf(m)) | southOf(eastOf(m));
        rayEast[s] = ray(m, eastOf);
        rayWest[s] = ray(m, westOf);
        raySouth[s] = ray(m, southOf);
        rayNorth[s] = ray(m, northOf);
        raySouthEast[s] = ray(m, [](Bitboard b) { return southOf(eastOf(b)); });
        raySouthWest[s] = ray(m, [](Bitboard b) { return southOf(westOf(b)); });
        rayNorthEast[s] = ray(m, [](Bitboard b) { return northOf(eastOf(b)); });
        rayNorthWest[s] = ray(m, [](Bitboard b) { return northOf(westOf(b)); });
    }
}

void buildLineTables() {
    struct RayStep {
        Bitboard* rays;
        int step;
    };
    // Each step is the change in square number along its ray. Every direction appears with its
    // negative, which the between-sets rely on.
    const RayStep steps[8] = {{rayEast, 1},      {rayWest, -1},      {raySouth, 8},       {rayNorth, -8},
                              {raySouthEast, 9}, {raySouthWest, 7}, {rayNorthEast, -7}, {rayNorthWest, -9}};
    std::memset(lineStep, 0, sizeof lineStep);
    for (Square s = 0; s < 64; ++s) {
        for (const RayStep& r : steps) {
            // firstSquare reads the lowest set bit and set &= set - 1 clears that same bit, so
            // each ray square is visited once. Pairs sharing no line, and a square with itself,
            // keep step 0.
            for (Bitboard set = r.rays[s]; set != 0; set &= set - 1) lineStep[s][firstSquare(set)] = r.step;
        }
    }
    auto rayIn = [&](Square s, int step) -> Bitboard {
        for (const RayStep& r : steps)
            if (r.step == step) return r.rays[s];
        return 0;
    };
    for (Square s = 0; s < 64; ++s) {
        for (Square t = 0; t < 64; ++t) {
            const int d = lineStep[s][t];
            // The ray from s towards t meets the ray from t back towards s only strictly between
            // them. For a1 (56) and d1 (59), d is 1 and the result is 57 and 58. Neighbouring
            // squares also give 0, so an empty set does not mean unaligned; lineStep tells the two
            // apart.
            betweenSquares[s][t] = d == 0 ? 0 : (rayIn(s, d) & rayIn(t, -d));
        }
    }
}

// Each key depends on its place in the sequence of 900 draws, so reordering the calls or loops
// changes the hash keys.
void drawKeys() {
    whiteSide.castleShortKey = random64();
    whiteSide.castleLongKey = random64();
    blackSide.castleShortKey = random64();
    blackSide.castleLongKey = random64();
    for (int kind = 0; kind <= 6; ++kind) {
        for (Square s = 0; s < 64; ++s) {
            whiteSquareKeys[kind][s] = random64();
            blackSquareKeys[kind][s] = random64();
        }
    }
}

// The rays north (White) or south (Black) of a square, or nothing for a file off the board.
Bitboard forwardRay(bool white, int row, int file) {
    // Callers pass file - 1 and file + 1 unchecked. Without this test, file -1 would index the
    // last square of the row above.
    if (file < 0 || file > 7 || row < 0 || row > 7) return 0;
    const Square s = row * 8 + file;
    return white ? rayNorth[s] : raySouth[s];
}

}  // namespace

namespace {

constexpr int ATTACK_PATH_SIZE = 4096;

// 64-bit FNV-1a, the sum ATTACK_FILE_SUMS holds.
constexpr std::uint64_t FNV_OFFSET_BASIS = 0xcbf29ce484222325ULL;
constexpr std::uint64_t FNV_PRIME = 0x100000001b3ULL;

// The file's path in folder; false when it does not fit, so that a cut path never
// names another file.
bool attackFilePath(const char* folder, const char* name, char (&path)[ATTACK_PATH_SIZE]) {
    // An empty folder must not get the slash, or the path would point at the root directory.
    const int length = folder[0] != '\0' ? std::snprintf(path, sizeof path, "%s/%s", folder, name)
                                          : std::snprintf(path, sizeof path, "%s", name);
    // snprintf returns the full length wanted, without the terminator, so 4095 still fits and 4096
    // means the path was cut.
    return length >= 0 && length < ATTACK_PATH_SIZE;
}

}  // namespace

// Tests only that each file opens; size and sum are checked later by loadAttackFile, so a nullptr
// here does not promise a successful load.
const char* firstMissingAttackFile(const char* folder) {
    for (const char* name : ATTACK_FILE_NAMES) {
        char path[ATTACK_PATH_SIZE];
        if (!attackFilePath(folder, name, path)) return name;
        std::FILE* file = nullptr;
        if (platform::openRegularFile(path, file, true) != platform::RegularFileOpen::OPENED) return name;
        std::fclose(file);
    }
    return nullptr;
}

AttackFileLoad loadAttackFile(const char* name, Bitboard table[64][256], std::uint64_t expectedSum) {
    char path[ATTACK_PATH_SIZE];
    if (!attackFilePath(attackFileDirectory, name, path)) return AttackFileLoad::missing;
    std::FILE* file = nullptr;
    if (platform::openRegularFile(path, file, true) != platform::RegularFileOpen::OPENED) return AttackFileLoad::missing;
    // Records are little-endian on disk whatever the host order.
    unsigned char bytes[8];
    int records = 0;
    std::uint64_t sum = FNV_OFFSET_BASIS;
    // A trailing piece of fewer than 8 bytes ends the loop uncounted: a file of 131071 bytes
    // yields 16383 records and is reported as tooShort.
    while (records < ATTACK_TABLE_RECORDS && std::fread(bytes, 1, 8, file) == 8) {
        for (const unsigned char byte : bytes) sum = (sum ^ byte) * FNV_PRIME;
        Bitboard value = 0;
        // Starts with the last byte, which ends up most significant. Record 300 goes to
        // table[1][44].
        for (int i = 7; i >= 0; --i) value = (value << 8) | bytes[i];
        table[records / 256][records % 256] = value;
        ++records;
    }
    // Probes for one more byte only once the table is full; a file that is too long is thus
    // reported as such without comparing its sum.
    const bool moreBytes = records == ATTACK_TABLE_RECORDS && std::fgetc(file) != EOF;
    std::fclose(file);
    if (records < ATTACK_TABLE_RECORDS) return AttackFileLoad::tooShort;
    if (moreBytes) return AttackFileLoad::tooLong;
    return sum == expectedSum ? AttackFileLoad::loaded : AttackFileLoad::damaged;
}

AttackFileLoad buildTables(const char** badFile) {
    initSideRecords();
    // Clears what an earlier build left, so after a short file the unread records are 0 rather
    // than old values.
    std::memset(lineAttacks, 0, sizeof lineAttacks);
    struct FileTable {
        const char* name;
        Bitboard (*table)[256];
        std::uint64_t sum;
    };
    const FileTable files[ATTACK_FILE_COUNT] = {{ATTACK_FILE_NAMES[0], rankAttacks, ATTACK_FILE_SUMS[0]},
                                                {ATTACK_FILE_NAMES[1], fileAttacks, ATTACK_FILE_SUMS[1]},
                                                {ATTACK_FILE_NAMES[2], diagAttacks, ATTACK_FILE_SUMS[2]},
                                                {ATTACK_FILE_NAMES[3], antiDiagAttacks, ATTACK_FILE_SUMS[3]}};
    // A table with holes would let the engine play on with wrong moves: any file
    // that is not exactly right ends the build here.
    for (int i = 0; i < ATTACK_FILE_COUNT; ++i) {
        const FileTable& f = files[i];
        // Built-in tables are copied without a size or sum check, and attackFileDirectory plays no
        // part.
        if (builtInAttackTables != nullptr) {
            std::memcpy(f.table, builtInAttackTables[i], ATTACK_FILE_BYTES);
            continue;
        }
        const AttackFileLoad load = loadAttackFile(f.name, f.table, f.sum);
        if (load == AttackFileLoad::loaded) continue;
        // Written only on failure. It points at a string constant, so the caller must not free it.
        if (badFile != nullptr) *badFile = f.name;
        return load;
    }
    buildLeapersAndRays();
    buildLineTables();
    drawKeys();
    return AttackFileLoad::loaded;
}

InitReport init() {
    InitReport report;
    initSquareMasks();
    report.attackFileLoad = buildTables(&report.badAttackFile);
    // Returns before buildPawnTables, whose rays would not have been built.
    if (report.attackFileLoad != AttackFileLoad::loaded) return report;
    buildPawnTables();
    return report;
}

void buildPawnTables() {
    for (Square s = 0; s < 64; ++s) {
        whiteKnightDevelopment[s] = blackKnightDevelopment[s] = 0;
        whiteBishopDevelopment[s] = blackBishopDevelopment[s] = 0;
    }
    whiteKnightDevelopment[57] = whiteKnightDevelopment[62] = DEVELOPMENT_VALUE;
    blackKnightDevelopment[1] = blackKnightDevelopment[6] = DEVELOPMENT_VALUE;
    whiteBishopDevelopment[58] = whiteBishopDevelopment[61] = DEVELOPMENT_VALUE;
    blackBishopDevelopment[2] = blackBishopDevelopment[5] = DEVELOPMENT_VALUE;
    // The loop below only adds bits, so a repeated call must start from empty. Deriving the set
    // from the four tables keeps it in step with them.
    developmentSquares = 0;
    for (Square s = 0; s < 64; ++s) {
        if ((whiteKnightDevelopment[s] | blackKnightDevelopment[s] | whiteBishopDevelopment[s] |
             blackBishopDevelopment[s]) != 0)
            developmentSquares |= squareMask[s];
    }

    for (Square s = 0; s < 64; ++s) whitePawnStopTable[s] = blackPawnStopTable[s] = 0;
    // Rows 0 and 7 hold no pawns and keep empty sets; leaving them out also keeps r - 1 and r + 1
    // on the board.
    for (Square s = 8; s <= 55; ++s) {
        const int r = rowOf(s), f = fileOf(s);
        // Own file ahead, and the neighbour files from two rows ahead on.
        whitePawnStopTable[s] = rayNorth[s] | forwardRay(true, r - 1, f - 1) | forwardRay(true, r - 1, f + 1);
        blackPawnStopTable[s] = raySouth[s] | forwardRay(false, r + 1, f - 1) | forwardRay(false, r + 1, f + 1);
    }

    for (int f = 0; f < 8; ++f) {
        // Index 0 means no pawn on the file: the full board, so ANDing with it removes nothing.
        whiteRearPawnTables[f][0] = blackRearPawnTables[f][0] = FULL_BOARD;
        for (int m = 1; m < 64; ++m) {
            // White's rearmost pawn has the highest row; bit k stands for row k + 1.
            const int whiteRow = 1 + (31 - std::countl_zero(static_cast<std::uint32_t>(m)));
            // Black's rearmost pawn has the lowest row, hence the lowest set bit. For m = 36 (bits
            // 2 and 5) blackRow is 3 and whiteRow is 6.
            const int blackRow = 1 + std::countr_zero(static_cast<unsigned>(m));
            // Equals the complement of whitePawnStopTable for the rearmost pawn's square, so an
            // AND removes the squares in that pawn's stop set.
            whiteRearPawnTables[f][m] = ~(forwardRay(true, whiteRow, f) | forwardRay(true, whiteRow - 1, f - 1) |
                                          forwardRay(true, whiteRow - 1, f + 1));
            blackRearPawnTables[f][m] = ~(forwardRay(false, blackRow, f) | forwardRay(false, blackRow + 1, f - 1) |
                                          forwardRay(false, blackRow + 1, f + 1));
        }
    }
}

}  // namespace board
