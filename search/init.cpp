// The whole core start-up, lowest layer first, and search's reset for a new position.
#include "search/init.h"

#include "eval/init.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/timeControl.h"

namespace search {

board::InitReport init() {
    board::InitReport report = eval::init();
    if (!report.ok()) return report;
    buildHistoryBonus();
    buildMoveWeight();
    report.outOfMemory = !initHashTable();
    return report;
}

void leaveGamePosition() { hashRestoreGameMarks(); }

void enterNewPosition() {
    clearHistory();
    clearKillers();
    recordGameKey();
    clearPonderLine();
}

}  // namespace search
