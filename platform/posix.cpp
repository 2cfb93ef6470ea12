// The POSIX side of the seam: Linux first, any POSIX system where Linux's extras are
// missing.
#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/clock.h"
#include "platform/input.h"
#include "platform/memory.h"
#include "platform/process.h"

namespace platform {

namespace {

// Written by setUpStandardInput alone; until that has run, standardInputIsTerminal answers false
// even at a terminal.
bool inputTerminal = false;

}  // namespace

std::int64_t monotonicMilliseconds() {
    auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::milliseconds>(sinceStart).count();
}

void sleepMilliseconds(int ms) {
    const int wait = ms < 1 ? 1 : ms;
    timespec span{};
    span.tv_sec = wait / 1000;
    span.tv_nsec = static_cast<long>(wait % 1000) * 1000000L;
    nanosleep(&span, nullptr);
}

// One private anonymous mapping: its pages read as zero and take no memory until
// written. (calloc would memset a block it reuses from the heap.) On Linux the block
// asks for huge pages: the table is read at random, and with 4 KiB pages nearly
// every probe of a large table misses the translation cache. Where the system
// offers none, or only on request elsewhere, the advice changes nothing.
void* reserveZeroedMemory(std::uint64_t bytes) {
    if constexpr (sizeof(std::size_t) < sizeof(std::uint64_t)) {
        if (bytes > SIZE_MAX) return nullptr;
    }
    void* block = mmap(nullptr, static_cast<std::size_t>(bytes), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS,
                       -1, 0);
    if (block == MAP_FAILED) return nullptr;
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    madvise(block, static_cast<std::size_t>(bytes), MADV_HUGEPAGE);
#endif
    return block;
}

void releaseZeroedMemory(void* block, std::uint64_t bytes) {
    // munmap needs the length, so bytes must be the size that was reserved.
    if (block != nullptr) munmap(block, static_cast<std::size_t>(bytes));
}

// Only Linux promises zeros after MADV_DONTNEED on a private anonymous mapping, and
// it never loses the block: the mapping stays, its pages come back on the next touch.
PageReturn returnPagesAsZero([[maybe_unused]] void* block, [[maybe_unused]] std::uint64_t bytes) {
#ifdef __linux__
    if (madvise(block, static_cast<std::size_t>(bytes), MADV_DONTNEED) == 0) return PageReturn::ZEROED;
#endif
    return PageReturn::UNCHANGED;
}

void setUpStandardInput() {
    inputTerminal = isatty(0) != 0;
    // Drops keys typed before start-up; input from a pipe or file is kept.
    if (inputTerminal) tcflush(0, TCIFLUSH);
}

bool standardInputIsTerminal() { return inputTerminal; }

bool standardErrorIsTerminal() { return isatty(2) != 0; }

InputCheck checkStandardInput() {
    pollfd request{};
    request.fd = 0;
    request.events = POLLIN;
    // A timeout of 0 makes poll return at once, so the check never waits for input.
    int ready = poll(&request, 1, 0);
    if (ready < 0) return errno == EINTR ? InputCheck::NOTHING : InputCheck::FAILED;
    // A hang-up or a closed descriptor: the next read ends the input without waiting.
    if (ready > 0 && (request.revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) != 0) return InputCheck::WAITING;
    return InputCheck::NOTHING;
}

// Returns the byte count, -1 when a signal cut the read short and it can be repeated, or 0 for the
// end of input and for any other error.
int readStandardInput(char* buffer, int size) {
    ssize_t got = read(0, buffer, static_cast<std::size_t>(size));
    if (got > 0) return static_cast<int>(got);
    if (got < 0 && errno == EINTR) return -1;
    return 0;
}

void ignoreInterruptAndBrokenPipe() {
    std::signal(SIGINT, SIG_IGN);
    // With the signal ignored, a write to a closed pipe fails with EPIPE instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
}

void restoreInterrupt() { std::signal(SIGINT, SIG_DFL); }

void setUpStandardOutput() { std::setvbuf(stdout, nullptr, _IONBF, 0); }

bool executableFolder(char* out, std::size_t size) {
    out[0] = '\0';
    char target[4096];
    // readlink adds no terminator, so one byte is held back for it. A result that fills the other
    // 4095 may have been cut short and is refused.
    const ssize_t length = readlink("/proc/self/exe", target, sizeof target - 1);
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof target - 1) return false;
    target[length] = '\0';
    // "/usr/bin/engine" becomes "/usr/bin", while "/engine" becomes "/".
    char* slash = std::strrchr(target, '/');
    if (slash == nullptr) return false;
    *(slash == target ? slash + 1 : slash) = '\0';
    // The terminator needs room too: "/usr/bin" has 8 characters and needs a size of at least 9.
    if (std::strlen(target) >= size) return false;
    std::snprintf(out, size, "%s", target);
    return true;
}

bool workingDirectory(char* out, std::size_t size) {
    if (getcwd(out, size) != nullptr) return true;
    // A failed getcwd leaves the contents of out undefined, so they are overwritten.
    std::snprintf(out, size, ".");
    return false;
}

bool environmentValue(const char* name, char* out, std::size_t size) {
    // Written before any check, so size must be at least 1.
    out[0] = '\0';
    const char* value = std::getenv(name);
    if (value == nullptr || value[0] == '\0' || std::strlen(value) >= size) return false;
    std::snprintf(out, size, "%s", value);
    return true;
}

std::FILE* openFile(const char* path, const char* mode) { return std::fopen(path, mode); }

bool fileReadable(const char* path) { return access(path, R_OK) == 0; }

RegularFileOpen openRegularFile(const char* path, std::FILE*& file, bool binary) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer that may never come.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return RegularFileOpen::MISSING;
    struct stat status{};
    if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        close(fd);
        return RegularFileOpen::NOT_REGULAR;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    std::FILE* opened = fdopen(fd, binary ? "rb" : "r");
    if (opened == nullptr) {
        close(fd);
        return RegularFileOpen::MISSING;
    }
    file = opened;
    return RegularFileOpen::OPENED;
}

}  // namespace platform
