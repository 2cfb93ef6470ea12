// Test entry: the core start-up sequence (board, movegen, eval, search: the same one
// the engine runs) once, from the attack files that the build wrote, with a fixed
// random seed so that hash keys repeat from run to run.
#include <gtest/gtest.h>

#include "board/attackTables.h"
#include "board/random.h"
#include "search/init.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    board::attackFileDirectory = ATTACK_DIR;
    board::seedRandomWith(20261215u);
    if (!search::init().ok()) return 1;
    return RUN_ALL_TESTS();
}
