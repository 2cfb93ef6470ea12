// The start-up of the core layers, lowest first: board::init, movegen::init,
// eval::init, search::init each build their layer's once-computed tables after
// calling the init of the layer below, so the top one a program links is the
// whole sequence. Seed the random generator first (the hash keys are drawn here).
// No init prints or exits: the caller reads the report, prints and decides.
#pragma once

#include "board/attackTables.h"

namespace board {

struct InitReport {
    // Anything but loaded: the attack file named badAttackFile is missing, short,
    // over-long or damaged, and start-up cannot go on.
    AttackFileLoad attackFileLoad = AttackFileLoad::loaded;
    const char* badAttackFile = nullptr;
    bool outOfMemory = false;  // the transposition table could not be allocated
    bool ok() const { return attackFileLoad == AttackFileLoad::loaded && !outOfMemory; }
};

// Square masks, side records at their start-up values, the attack-table files,
// every computed table and the hash keys. Stops at the first attack file that is
// not exactly right.
InitReport init();

}  // namespace board
