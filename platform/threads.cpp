// Threads through the C++ library's own, which both systems' compilers provide.
#include "platform/threads.h"

namespace platform {

int processorCount() {
    const unsigned count = std::thread::hardware_concurrency();
    return count == 0 ? 1 : static_cast<int>(count);
}

void Thread::start(void (*body)(void*), void* argument) {
    join();
    thread_ = std::thread(body, argument);
}

void Thread::join() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace platform
