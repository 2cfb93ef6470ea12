// The "option", "exclude" and "include" commands of protocol 2.
#include "protocol/xboard/analysis.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "game/session.h"
#include "game/think.h"
#include "movegen/legalMoves.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/output.h"
#include "protocol/xboard/strength.h"
#include "search/hashTable.h"
#include "search/timeControl.h"

namespace protocol {

namespace {

using board::Move;

// Either the moves left out, or (after "exclude all") the only moves put back in.
struct Exclusions {
    std::uint64_t positionKey = 0;
    bool allExcluded = false;
    int count = 0;
    Move moves[256] = {};
};

Exclusions exclusions;

// A list made for another position starts empty.
void forgetOtherPosition() {
    const std::uint64_t key = search::positionKey();
    if (exclusions.positionKey == key) return;
    exclusions = {};
    exclusions.positionKey = key;
}

void addMove(Move m) {
    for (int i = 0; i < exclusions.count; ++i)
        if (board::sameMoveText(exclusions.moves[i], m)) return;
    if (exclusions.count < static_cast<int>(sizeof exclusions.moves / sizeof exclusions.moves[0]))
        exclusions.moves[exclusions.count++] = m;
}

void removeMove(Move m) {
    for (int i = 0; i < exclusions.count; ++i) {
        if (!board::sameMoveText(exclusions.moves[i], m)) continue;
        exclusions.moves[i] = exclusions.moves[--exclusions.count];
        return;
    }
}

// The argument: "all", or a legal move of the position.
void changeExclusions(bool exclude) {
    // Only a position the search can handle has legal moves to name.
    if (refuseUnsearchable()) return;
    forgetOtherPosition();
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    if (std::strcmp(text, "all") == 0) {
        exclusions.allExcluded = exclude;
        exclusions.count = 0;
        return;
    }
    Move m = parsePonderMove();
    if (m == board::NO_MOVE || movegen::findLegalMove(m) == 0) {
        std::printf("Error (illegal move): %s\n", lineBuffer);
        return;
    }
    // The list holds the exceptions to the default: excluded moves, or included ones.
    if (exclude != exclusions.allExcluded)
        addMove(m);
    else
        removeMove(m);
}

}  // namespace

void setEngineOption() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    const char* equals = std::strchr(text, '=');
    std::int32_t value = 0;
    if (equals != nullptr && scanInteger(equals + 1, value, nullptr)) {
        const std::string_view name(text, static_cast<std::size_t>(equals - text));
        if (name == "MultiPV") {
            game::sessionSettings.limits.multiPv = value < 1 ? 1 : (value > search::MAX_PV_LINES ? search::MAX_PV_LINES : value);
            return;
        }
        if (name == "Move Overhead") {
            game::sessionSettings.limits.moveOverheadMs = std::clamp<std::int64_t>(value, 0, search::MAX_MOVE_OVERHEAD_MS);
            return;
        }
    }
    if (setStrengthOption(text)) return;
    std::printf("Error (bad option): %s\n", lineBuffer);
}

void excludeRootMoves() { changeExclusions(true); }
void includeRootMoves() { changeExclusions(false); }

search::RootMoveFilter exclusionFilter() {
    forgetOtherPosition();
    search::RootMoveFilter filter;
    filter.onlyListed = exclusions.allExcluded;
    filter.count = exclusions.count;
    for (int i = 0; i < exclusions.count; ++i) filter.moves[i] = exclusions.moves[i];
    return filter;
}

}  // namespace protocol
