// Test entry: the start-up sequence of the layer under test (the same one the engine
// runs), once, from the attack files that the build wrote, with a fixed random seed
// so that hash keys repeat from run to run.
#include <gtest/gtest.h>

#ifdef TEST_INIT_HEADER
#include "board/attackTables.h"
#include "board/random.h"
#include TEST_INIT_HEADER
#endif

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
#ifdef TEST_INIT_HEADER
    board::attackFileDirectory = ATTACK_DIR;
    board::seedRandomWith(board::FIXED_SEED);
    if (!TEST_INIT().ok()) return 1;
#endif
    return RUN_ALL_TESTS();
}
