// What the engine's search threads need of the system: a thread that runs a body and
// is waited for, and a waiting point that threads sleep on until a condition holds.
#pragma once

#include <condition_variable>
#include <mutex>
#include <thread>

namespace platform {

// Processors the engine may use, 1 when the system does not say.
int processorCount();

// One thread of the engine's own, started by start and waited for by join.
class Thread {
public:
    Thread() = default;
    Thread(const Thread&) = delete;
    Thread& operator=(const Thread&) = delete;
    ~Thread() { join(); }
    void start(void (*body)(void*), void* argument);
    void join();

private:
    std::thread thread_;
};

// A lock with a condition that threads wait on: change the guarded state inside
// update, then every waiter looks at it again.
class WaitPoint {
public:
    template <typename Change>
    void update(Change change) {
        {
            std::lock_guard<std::mutex> hold(mutex_);
            change();
        }
        condition_.notify_all();
    }
    // Returns once holds() is true; holds is tested under the lock.
    template <typename Condition>
    void waitUntil(Condition holds) {
        std::unique_lock<std::mutex> hold(mutex_);
        condition_.wait(hold, holds);
    }

private:
    std::mutex mutex_;
    std::condition_variable condition_;
};

}  // namespace platform
