// The Windows side of the seam. Standard input is a console or a pipe (decided once
// at start-up); every path crosses the system as UTF-16 and the engine as UTF-8.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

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

enum class InputKind { CONSOLE, PIPE, FILE, OTHER };

InputKind inputKind = InputKind::OTHER;
HANDLE inputHandle = INVALID_HANDLE_VALUE;

// Copies the real standard input into a pipe of our own, for an input that is a pipe
// but cannot be peeked (Wine gives a Unix pipe this way): our pipe can. The end of the
// input or a failed read closes our pipe, which the reader then sees as the end.
HANDLE relaySource = INVALID_HANDLE_VALUE;
HANDLE relaySink = INVALID_HANDLE_VALUE;

DWORD WINAPI relayInput(LPVOID) {
    char buffer[4096];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(relaySource, buffer, sizeof buffer, &got, nullptr) || got == 0) break;
        DWORD written = 0;
        if (!WriteFile(relaySink, buffer, got, &written, nullptr) || written != got) break;
    }
    CloseHandle(relaySink);
    return 0;
}

// True when the input now comes through the relay.
bool startRelay() {
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    if (!CreatePipe(&readEnd, &writeEnd, nullptr, 1 << 16)) return false;
    relaySource = inputHandle;
    relaySink = writeEnd;
    HANDLE thread = CreateThread(nullptr, 0, relayInput, nullptr, 0, nullptr);
    if (thread == nullptr) {
        CloseHandle(readEnd);
        CloseHandle(writeEnd);
        return false;
    }
    CloseHandle(thread);
    inputHandle = readEnd;
    return true;
}

// The longest path the wide functions take, in UTF-16 units, with its terminator.
constexpr int WIDE_PATH_SIZE = 32768;

// UTF-8 to UTF-16 into out; false when it does not fit.
bool toWide(const char* text, wchar_t* out, int size) {
    const int written = MultiByteToWideChar(CP_UTF8, 0, text, -1, out, size);
    if (written <= 0) {
        out[0] = L'\0';
        return false;
    }
    return true;
}

// UTF-16 to UTF-8 into out; false (out "") when it does not fit.
bool toUtf8(const wchar_t* text, char* out, std::size_t size) {
    const int room = size > static_cast<std::size_t>(INT32_MAX) ? INT32_MAX : static_cast<int>(size);
    const int written = WideCharToMultiByte(CP_UTF8, 0, text, -1, out, room, nullptr, nullptr);
    if (written <= 0) {
        if (size > 0) out[0] = '\0';
        return false;
    }
    return true;
}

}  // namespace

std::int64_t monotonicMilliseconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    const std::int64_t ticks = counter.QuadPart;
    const std::int64_t perSecond = frequency.QuadPart;
    // In two parts, so that the multiplication cannot overflow however long the machine runs.
    return ticks / perSecond * 1000 + ticks % perSecond * 1000 / perSecond;
}

namespace {

// Large pages need the right to lock pages in memory, which only an administrator
// grants to a user; the process switches it on once, and without it the blocks take
// normal pages.
bool largePagesAllowed() {
    static const bool allowed = [] {
        HANDLE token = nullptr;
        if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return false;
        TOKEN_PRIVILEGES privileges{};
        privileges.PrivilegeCount = 1;
        privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
        const bool enabled = LookupPrivilegeValueW(nullptr, L"SeLockMemoryPrivilege", &privileges.Privileges[0].Luid) &&
                             AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr) &&
                             GetLastError() == ERROR_SUCCESS;
        CloseHandle(token);
        return enabled && GetLargePageMinimum() > 0;
    }();
    return allowed;
}

// The blocks that live on large pages: those are never decommitted, so the caller
// writes their zeros itself. Blocks past the last slot take normal pages.
constexpr int LARGE_BLOCK_SLOTS = 4;
void* largeBlocks[LARGE_BLOCK_SLOTS] = {};

bool onLargePages(const void* block) {
    for (const void* large : largeBlocks)
        if (large != nullptr && large == block) return true;
    return false;
}

// A block on large pages (its size rounded up to whole ones), or nullptr.
void* reserveLargePages(std::uint64_t bytes) {
    const std::uint64_t page = GetLargePageMinimum();
    if (bytes < page || !largePagesAllowed()) return nullptr;
    int slot = 0;
    while (slot < LARGE_BLOCK_SLOTS && largeBlocks[slot] != nullptr) ++slot;
    if (slot == LARGE_BLOCK_SLOTS) return nullptr;
    const std::uint64_t rounded = (bytes + page - 1) / page * page;
    if constexpr (sizeof(SIZE_T) < sizeof(std::uint64_t)) {
        if (rounded > SIZE_MAX) return nullptr;
    }
    void* block = VirtualAlloc(nullptr, static_cast<SIZE_T>(rounded), MEM_RESERVE | MEM_COMMIT | MEM_LARGE_PAGES,
                               PAGE_READWRITE);
    largeBlocks[slot] = block;
    return block;
}

}  // namespace

void sleepMilliseconds(int ms) { Sleep(static_cast<DWORD>(ms < 1 ? 1 : ms)); }

// Reserved and committed at once: committed pages read as zero and take memory
// only when written. Large pages, where the user may have them, spare the table's
// random reads most misses of the translation cache; they are taken at once.
void* reserveZeroedMemory(std::uint64_t bytes) {
    if constexpr (sizeof(SIZE_T) < sizeof(std::uint64_t)) {
        if (bytes > SIZE_MAX) return nullptr;
    }
    if (void* large = reserveLargePages(bytes)) return large;
    return VirtualAlloc(nullptr, static_cast<SIZE_T>(bytes), MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
}

void releaseZeroedMemory(void* block, std::uint64_t) {
    if (block == nullptr) return;
    for (void*& large : largeBlocks)
        if (large == block) large = nullptr;
    VirtualFree(block, 0, MEM_RELEASE);
}

// Decommitted pages go back to the system; committed again they read as zero.
PageReturn returnPagesAsZero(void* block, std::uint64_t bytes) {
    if (onLargePages(block)) return PageReturn::UNCHANGED;
    const auto size = static_cast<SIZE_T>(bytes);
    if (!VirtualFree(block, size, MEM_DECOMMIT)) return PageReturn::UNCHANGED;
    // The address range stays reserved, so only the commit charge can be refused, and
    // it was ours a moment ago: try a few times before calling the block lost.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (VirtualAlloc(block, size, MEM_COMMIT, PAGE_READWRITE) != nullptr) return PageReturn::ZEROED;
        Sleep(10);
    }
    return PageReturn::LOST;
}

void setUpStandardInput() {
    inputHandle = GetStdHandle(STD_INPUT_HANDLE);
    DWORD mode = 0;
    if (inputHandle != nullptr && inputHandle != INVALID_HANDLE_VALUE && GetConsoleMode(inputHandle, &mode)) {
        inputKind = InputKind::CONSOLE;
        // Window and mouse events would count as waiting input; keys pressed before
        // the engine was ready are not meant as commands.
        SetConsoleMode(inputHandle, mode & ~static_cast<DWORD>(ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT));
        FlushConsoleInputBuffer(inputHandle);
        return;
    }
    switch (GetFileType(inputHandle)) {
        case FILE_TYPE_PIPE: inputKind = InputKind::PIPE; break;
        case FILE_TYPE_DISK: inputKind = InputKind::FILE; break;
        default: inputKind = InputKind::OTHER; break;
    }
    if (inputKind != InputKind::PIPE) return;
    DWORD available = 0;
    if (PeekNamedPipe(inputHandle, nullptr, 0, nullptr, &available, nullptr) || GetLastError() == ERROR_BROKEN_PIPE)
        return;
    // Without a peek a search could not see "?", a ping, the opponent's move while
    // pondering or "stop"; through the relay it can.
    startRelay();
}

bool standardInputIsTerminal() { return inputKind == InputKind::CONSOLE; }

bool standardErrorIsTerminal() {
    DWORD mode = 0;
    return GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode) != 0;
}

InputCheck checkStandardInput() {
    switch (inputKind) {
        case InputKind::CONSOLE: {
            // A key press comes as two events, down and up: one event alone is not a key.
            DWORD events = 0;
            if (!GetNumberOfConsoleInputEvents(inputHandle, &events)) return InputCheck::NOTHING;
            return events >= 2 ? InputCheck::WAITING : InputCheck::NOTHING;
        }
        case InputKind::PIPE: {
            DWORD available = 0;
            if (PeekNamedPipe(inputHandle, nullptr, 0, nullptr, &available, nullptr))
                return available > 0 ? InputCheck::WAITING : InputCheck::NOTHING;
            // The writer has gone: the next read sees the end of the input at once.
            if (GetLastError() == ERROR_BROKEN_PIPE) return InputCheck::WAITING;
            // Any other failure must not end every search at once: the clock alone
            // decides. (A pipe that cannot be peeked at all went through the relay at
            // start-up.)
            return InputCheck::NOTHING;
        }
        case InputKind::FILE:
        case InputKind::OTHER: break;
    }
    // A file or a device never makes a read wait.
    return InputCheck::WAITING;
}

int readStandardInput(char* buffer, int size) {
    DWORD got = 0;
    if (ReadFile(inputHandle, buffer, static_cast<DWORD>(size), &got, nullptr)) return static_cast<int>(got);
    // Ctrl+C at a console cuts a read short without ending the input.
    if (GetLastError() == ERROR_OPERATION_ABORTED) return -1;
    return 0;
}

void ignoreInterruptAndBrokenPipe() {
    // Writes to a vanished reader fail without a signal here; only Ctrl+C needs care.
    SetConsoleCtrlHandler(nullptr, TRUE);
    std::signal(SIGINT, SIG_IGN);
}

void restoreInterrupt() {
    SetConsoleCtrlHandler(nullptr, FALSE);
    std::signal(SIGINT, SIG_DFL);
}

void setUpStandardOutput() {
    // "\n" stays "\n": every interface reads it, and a pipe carries exactly what we print.
    _setmode(_fileno(stdout), _O_BINARY);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
}

bool executableFolder(char* out, std::size_t size) {
    static wchar_t path[WIDE_PATH_SIZE];
    out[0] = '\0';
    const DWORD length = GetModuleFileNameW(nullptr, path, WIDE_PATH_SIZE);
    if (length == 0 || length >= static_cast<DWORD>(WIDE_PATH_SIZE)) return false;
    wchar_t* separator = nullptr;
    for (wchar_t* c = path; *c != L'\0'; ++c) {
        if (*c == L'\\' || *c == L'/') separator = c;
    }
    if (separator == nullptr) return false;
    // "C:\" keeps its separator: "C:" alone names the drive's working directory.
    if (separator == path || separator[-1] == L':') ++separator;
    *separator = L'\0';
    return toUtf8(path, out, size);
}

bool workingDirectory(char* out, std::size_t size) {
    static wchar_t path[WIDE_PATH_SIZE];
    const DWORD length = GetCurrentDirectoryW(WIDE_PATH_SIZE, path);
    if (length > 0 && length < static_cast<DWORD>(WIDE_PATH_SIZE) && toUtf8(path, out, size)) return true;
    std::snprintf(out, size, ".");
    return false;
}

bool environmentValue(const char* name, char* out, std::size_t size) {
    static wchar_t wideName[256];
    static wchar_t value[WIDE_PATH_SIZE];
    out[0] = '\0';
    if (!toWide(name, wideName, 256)) return false;
    const DWORD length = GetEnvironmentVariableW(wideName, value, WIDE_PATH_SIZE);
    if (length == 0 || length >= static_cast<DWORD>(WIDE_PATH_SIZE)) return false;
    return toUtf8(value, out, size);
}

std::FILE* openFile(const char* path, const char* mode) {
    static wchar_t widePath[WIDE_PATH_SIZE];
    wchar_t wideMode[16];
    if (!toWide(path, widePath, WIDE_PATH_SIZE) || !toWide(mode, wideMode, 16)) return nullptr;
    return _wfopen(widePath, wideMode);
}

RegularFileOpen openRegularFile(const char* path, std::FILE*& file, bool binary) {
    static wchar_t widePath[WIDE_PATH_SIZE];
    if (!toWide(path, widePath, WIDE_PATH_SIZE)) return RegularFileOpen::MISSING;
    const DWORD attributes = GetFileAttributesW(widePath);
    if (attributes == INVALID_FILE_ATTRIBUTES) return RegularFileOpen::MISSING;
    if ((attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE)) != 0) return RegularFileOpen::NOT_REGULAR;
    HANDLE handle = CreateFileW(widePath, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return RegularFileOpen::MISSING;
    // A console, a pipe or a device (NUL, CON, what Wine maps /dev/zero to) is no file on disk.
    if (GetFileType(handle) != FILE_TYPE_DISK) {
        CloseHandle(handle);
        return RegularFileOpen::NOT_REGULAR;
    }
    const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(handle), _O_RDONLY | (binary ? _O_BINARY : _O_TEXT));
    if (fd < 0) {
        CloseHandle(handle);
        return RegularFileOpen::MISSING;
    }
    std::FILE* opened = _fdopen(fd, binary ? "rb" : "r");
    if (opened == nullptr) {
        _close(fd);
        return RegularFileOpen::MISSING;
    }
    file = opened;
    return RegularFileOpen::OPENED;
}

bool fileReadable(const char* path) {
    std::FILE* file = openFile(path, "rb");
    if (file == nullptr) return false;
    std::fclose(file);
    return true;
}

}  // namespace platform
