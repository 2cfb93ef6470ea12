// The running search's copy of its request.
#include "search/searchRequest.h"

#include "search/searchState.h"

namespace search {

namespace {

int threadCount = 1;

}  // namespace

void takeRequest(const SearchRequest& request) {
    limits = request.limits;
    clocks[0] = request.clocks[0];
    clocks[1] = request.clocks[1];
    threadCount = request.threads;
    // Nothing of the search before: not its abort, not its ply, not its narrowed root.
    info.abortSearch = 0;
    info.ply = 1;
    info.partialRoot = false;
}

int requestedThreads() { return threadCount; }

}  // namespace search
