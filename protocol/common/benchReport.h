// The bench's report, the same from the command line and from UCI's "bench".
#pragma once

namespace protocol {

// Runs the bench (game::runBench) and prints "k/N: nodes" for every position as its
// search ends, then "Nodes searched: ", "Nodes/second: " and "Total time (ms): ", and
// last the same figures as one line, "N nodes R nps".
void printBench(int depth, int threads = 1);

}  // namespace protocol
