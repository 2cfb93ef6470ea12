// The start-up of the core layers, lowest first: board::init, movegen::init,
// eval::init, search::init each build their layer's once-computed tables after
// calling the init of the layer below, so the top one a program links is the
// whole sequence. Seed the random generator first (the hash keys are drawn here).
// No init prints or exits: the caller reads the report, prints and decides.
#pragma once

namespace board {

struct InitReport {
    int shortAttackFiles = 0;        // each one a "file error." line; start-up goes on
    bool missingAttackFile = false;  // a "file error." line; start-up cannot go on
    bool outOfMemory = false;        // the transposition table could not be allocated
    bool ok() const { return !missingAttackFile && !outOfMemory; }
};

// Square masks, side records at their start-up values, the attack-table files,
// every computed table and the hash keys. Stops at the first missing attack file.
InitReport init();

}  // namespace board
