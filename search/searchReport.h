// What the search reports while it runs, one record per report: a line (a thinking
// line, a depth the table already knows, a failed-low iteration) or its progress (at
// an input poll, at each root move). Each protocol prints its own text from them.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "search/searchState.h"

namespace search {

enum class LineKind {
    thinking,    // a line found at depth (also a fail high: bound lower)
    knownDepth,  // the table knows the depth exactly; its thinking line follows
    failLow,     // the iteration failed low: score is at most this (the last known best line)
};

struct LineReport {
    LineKind kind = LineKind::thinking;
    int score = 0;  // 1/256 pawn, side to move
    LineBound bound = LineBound::exact;
    int depth = 0;      // the line's own depth
    int rootDepth = 0;  // the iteration that reports it, at least depth while it runs
    int selDepth = 0;   // plies below the root the iteration has reached
    int lineIndex = 0;  // which of several best lines (0: the best)
    int lineCount = 1;  // how many lines the search looks for
    unsigned elapsedCentiseconds = 0;
    std::uint64_t nodes = 0;  // the think cycle's whole count
    const board::Move* moves = nullptr;  // NO_MOVE-terminated
};

enum class ProgressKind {
    poll,       // an input poll of a polling search
    rootMove,   // a root move is started
    status,     // asked for between reports (progressNow)
};

struct ProgressReport {
    ProgressKind kind = ProgressKind::poll;
    int depth = 0;     // the iteration running
    int selDepth = 0;  // plies below the root it has reached
    int lineCount = 1;
    board::Move rootMove = board::NO_MOVE;
    int rootMoveIndex = 0;  // from 0
    int rootMoveCount = 0;  // the root list's length
    std::uint64_t nodes = 0;
    std::int64_t elapsedMs = 0;
};

// Hands the record to its hook, unless the running search was asked for no reports.
void report(const LineReport& line);
void report(const ProgressReport& progress);

// The records as the running search stands now.
LineReport lineReport(LineKind kind, int score, int depth, const board::Move* moves, unsigned elapsedCentiseconds);
ProgressReport progressNow(ProgressKind kind = ProgressKind::status);

}  // namespace search
