// Test entry: the start-up tables are built once, from the attack files that the
// build wrote, with a fixed random seed so that hash keys repeat from run to run.
#include <gtest/gtest.h>

#include "board/attackTables.h"
#include "board/bitboard.h"
#include "board/random.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    board::attackFileDirectory = ATTACK_DIR;
    board::initSquareMasks();
    board::seedRandomWith(20261215u);
    board::buildTables();
    board::buildPawnTables();
    return RUN_ALL_TESTS();
}
