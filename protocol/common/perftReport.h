// The "perft" command's report, the same in every protocol: one line per root move
// as its count is known, then the total.
#pragma once

namespace protocol {

// Prints "e2e4: N" for every legal root move in generation order, each as soon as
// it is counted, then "Nodes searched: N". The caller has checked depth and position.
void printPerftDivide(int depth);

}  // namespace protocol
