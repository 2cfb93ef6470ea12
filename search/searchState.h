// State of the running search, grouped by role; owned by search/:
//   info    what a running search knows (distance from the root, node and poll
//           counters, abort flag, root depth, fail-low count ...);
//   frames  one PlyFrame per distance from the root (check, threats, hash move,
//           saved attack sets, killers, the picker's place);
//   pvTable the triangular principal-variation table, and currentPv its last answer.
// game/ resets the per-cycle fields at the start of a think cycle.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "board/makeMove.h"

namespace search {

using board::MAX_PLY;
using board::Move;

constexpr int INFINITY_SCORE = 2147483647;  // "no score yet" is -INFINITY_SCORE
constexpr int MATE_SCORE = 32768;           // mated at info.ply p scores p - MATE_SCORE
constexpr int MATE_BOUND = 32704;
constexpr int ASPIRATION = 116;

struct PvRecord {
    int score = 0;  // 1/256 pawn, side to move
    int depth = 0;
    Move moves[MAX_PLY + 1] = {};  // NO_MOVE-terminated
};

enum class LineBound : int { exact = 0, lower = 1, upper = 2 };

struct SearchInfo {
    int ply = 0;                 // root = 1, at most 63
    // The nodes of the think cycle, 64 bits wide so that an analysis of hours shows
    // true counts (at 3.4 M nodes a second 32 bits wrap after 21 minutes).
    std::uint64_t nodeCount = 0;
    // Counts every node that nodeCount counts; nobody but its reader resets it, so the
    // bench can sum long runs exactly.
    std::uint64_t totalNodes64 = 0;
    int abortSearch = 0;
    int pollCountdown = 0;
    std::uint32_t pollInterval = 600;
    int nullMoveDepthLimit = 3;
    int materialCount = 0;  // pawns of both sides plus both sides' pieceUnits, per think cycle
    int rootDepth = 0;
    int failLowCount = 0;
    // The root move now being searched and its place in the root list (status lines).
    int rootMoveIndex = 0;
    Move rootMove = board::NO_MOVE;
    // The deepest ply (root = 1) the current iteration has reached.
    int selDepth = 0;
    // The root list is not the position's whole legal list (moves left out by the user,
    // or lines already found): the root's own table entry is then neither used nor written.
    bool partialRoot = false;
    // Which of several best lines is being searched or printed (0: the best one).
    int pvIndex = 0;
    // What the score of the thinking line being printed is: exact, or a bound only.
    LineBound lineBound = LineBound::exact;
    // A search of several lines has completed the first line of its first iteration:
    // from then on it has a move to play, and the poll may end it at any depth.
    bool lineInHand = false;
};

struct Killer {
    Move move = board::NO_MOVE;
    int hits = 0;
};

// The picker's stages in the order they run: a node not in check goes from
// hashMove to quietMoves, a node in check from evasionHashMove to evasions.
enum class PickStage : int {
    done = 0,
    hashMove = 1,
    generateCaptures = 2,
    goodCaptures = 3,
    killerA = 4,
    killerB = 5,
    losingCaptures = 6,
    generateQuietMoves = 7,
    quietMoves = 8,
    evasionHashMove = 9,
    generateEvasions = 10,
    evasions = 11,
};

// Which of the opponent's attack sets a frame keeps while its moves are searched.
enum SavedAttackSet : int { SAVED_ALL, SAVED_PAWN, SAVED_KNIGHT, SAVED_BISHOP, SAVED_ROOK, SAVED_QUEEN, SAVED_SETS };

// Everything the search keeps per distance from the root.
struct PlyFrame {
    int inCheck = 0;
    int threatCount = 0;  // run of plies (this side's) with a check or a threatened piece
    Move hashMove = board::NO_MOVE;
    board::Bitboard savedAttacks[SAVED_SETS] = {};  // the opponent's, by SavedAttackSet
    int materialSwing = 0;
    PickStage pickStage = PickStage::done;
    int pickIndex = 0;
    // A futile node searches of its quiet moves only those that give a direct check.
    bool quietChecksOnly = false;
    Killer killerA;
    Killer killerB;
};

extern thread_local constinit SearchInfo info;
extern thread_local constinit PlyFrame frames[MAX_PLY + 1];
extern thread_local constinit Move pvTable[MAX_PLY][MAX_PLY];
extern thread_local constinit PvRecord currentPv;

// Plays m (board::playMove) and goes one ply deeper; unmakeAndReturn is its inverse.
inline void makeAndDescend(Move m) {
    board::playMove(m);
    ++info.ply;
    if (info.ply > info.selDepth) info.selDepth = info.ply;
}
inline void unmakeAndReturn(Move m) {
    --info.ply;
    board::takeBackMove(m);
}
// The same for a null move: nothing moves, the en passant target goes.
void makeNullAndDescend();
void unmakeNullAndReturn();

}  // namespace search
