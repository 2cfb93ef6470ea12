// The report records, read from the running search.
#include "search/searchReport.h"

#include "movegen/moveList.h"
#include "search/searchHooks.h"
#include "search/threads.h"
#include "search/timeControl.h"

namespace search {

namespace {

// The root is ply 1: the plies below it that the iteration has reached.
int pliesBelowRoot() { return info.selDepth - 1; }

}  // namespace

void report(const LineReport& line) {
    if (limits.reports && !onHelperThread()) hooks.reportLine(line);
}

void report(const ProgressReport& progress) {
    if (limits.reports && !onHelperThread()) hooks.reportProgress(progress);
}

LineReport lineReport(LineKind kind, int score, int depth, const board::Move* moves, unsigned elapsedCentiseconds) {
    LineReport report;
    report.kind = kind;
    report.score = score;
    report.bound = kind == LineKind::failLow ? LineBound::upper : kind == LineKind::knownDepth ? LineBound::exact : info.lineBound;
    report.depth = depth;
    report.rootDepth = info.rootDepth;
    report.selDepth = pliesBelowRoot();
    report.lineIndex = info.pvIndex;
    report.lineCount = limits.multiPv;
    report.elapsedCentiseconds = elapsedCentiseconds;
    report.nodes = searchNodes();
    report.moves = moves;
    return report;
}

ProgressReport progressNow(ProgressKind kind) {
    ProgressReport report;
    report.kind = kind;
    report.depth = info.rootDepth;
    report.selDepth = pliesBelowRoot();
    report.lineCount = limits.multiPv;
    report.rootMove = info.rootMove;
    report.rootMoveIndex = info.rootMoveIndex;
    report.rootMoveCount = movegen::plyMoveCount[1];
    // A helper reports nothing and leaves the clock to the engine's own thread.
    if (onHelperThread()) return report;
    report.nodes = searchNodes();
    report.elapsedMs = elapsedMs();
    return report;
}

}  // namespace search
