// Threaded search: helper threads that search the same root as the engine's own
// thread, sharing only the transposition table, until that thread's search ends.
// The engine's own thread reads input, keeps time and reports; the helpers do none
// of it. At one thread none of this runs.
#pragma once

#include <cstdint>

#include "search/searchState.h"

namespace search {

// The most threads a search may use.
constexpr int MAX_SEARCH_THREADS = 256;

// True while helpers search beside the engine's own thread. Each thread then finds
// repetitions from its own path and the game's positions, not from marks in the
// shared table. Written only while no helper searches.
extern bool threadedSearch;

// True on a helper thread.
bool onHelperThread();

// Starts threads - 1 helpers on the calling thread's root: its position and game
// record, its evaluation tables and its ordered root list. Returns once every helper
// has copied what it needs, so that the caller may go on searching. Nothing happens
// for threads <= 1. Threads are made on first use and kept for later searches.
void startHelpers(int threads);
// Ends the helpers' search and waits until every helper has stopped.
void stopHelpers();
// Ends every helper thread (at exit, or to give back threads no longer wanted).
void endHelperThreads();

// The nodes the helpers of the running (or last) search have counted, as they last
// published them; 0 after a search on one thread.
std::uint64_t helperNodes();
// The nodes of the whole search: the own thread's and the helpers'.
inline std::uint64_t searchNodes() { return info.nodeCount + helperNodes(); }

// A helper's poll: publishes its node count and ends its search once stopHelpers asks.
void helperPoll();

}  // namespace search
