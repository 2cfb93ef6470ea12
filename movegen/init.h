// movegen's place in the start-up sequence (see board/init.h): it has no tables of
// its own, so it is board::init.
#pragma once

#include "board/init.h"

namespace movegen {

board::InitReport init();

}  // namespace movegen
