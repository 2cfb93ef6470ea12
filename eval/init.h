// eval's place in the start-up sequence (see board/init.h): movegen::init, then the
// evaluation's start-up setting (aggressiveness 128).
#pragma once

#include "board/init.h"

namespace eval {

board::InitReport init();

}  // namespace eval
