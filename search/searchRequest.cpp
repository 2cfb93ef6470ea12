// The running search's copy of its request.
#include "search/searchRequest.h"

namespace search {

namespace {

int threadCount = 1;

}  // namespace

void takeRequest(const SearchRequest& request) {
    limits = request.limits;
    clocks[0] = request.clocks[0];
    clocks[1] = request.clocks[1];
    threadCount = request.threads;
}

int requestedThreads() { return threadCount; }

}  // namespace search
