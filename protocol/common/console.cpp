// Standard input through one buffer of our own, and the state of standard output.
#include "protocol/common/console.h"

#include <cstdio>
#include <cstring>

#include "platform/input.h"
#include "search/searchHooks.h"

namespace protocol {

namespace {

constexpr int INPUT_BUFFER_SIZE = 4096;

char inputBuffer[INPUT_BUFFER_SIZE];
int inputStart = 0;  // first unread byte
int inputEnd = 0;    // one past the last buffered byte
bool inputEnded = false;
bool inputTerminal = false;

// Set by readInputFromMemory: the bytes not yet moved into inputBuffer.
bool inputInMemory = false;
const char* memoryInput = nullptr;
int memoryInputLeft = 0;

// The memory counterpart of one read(2): up to a buffer of the remaining bytes.
int readFromMemory() {
    int got = memoryInputLeft < INPUT_BUFFER_SIZE ? memoryInputLeft : INPUT_BUFFER_SIZE;
    if (got > 0) std::memcpy(inputBuffer, memoryInput, static_cast<std::size_t>(got));
    memoryInput += got;
    memoryInputLeft -= got;
    return got;
}

// Refills the empty buffer with one read(2); false when the input has ended.
bool fillInputBuffer() {
    if (inputStart < inputEnd) return true;
    if (inputEnded) return false;
    inputStart = 0;
    inputEnd = 0;
    if (inputInMemory) {
        inputEnd = readFromMemory();
        inputEnded = inputEnd == 0;
        return !inputEnded;
    }
    for (;;) {
        int got = platform::readStandardInput(inputBuffer, INPUT_BUFFER_SIZE);
        if (got > 0) {
            inputEnd = got;
            return true;
        }
        if (got < 0) continue;
        // End of file, or an error that no retry mends: both mean no more input.
        inputEnded = true;
        return false;
    }
}

bool bufferHoldsLine() {
    return inputStart < inputEnd &&
           std::memchr(inputBuffer + inputStart, '\n', static_cast<std::size_t>(inputEnd - inputStart)) != nullptr;
}

// Appends what is available now to the buffer without waiting; false when nothing
// came (or there is no room, which the caller takes as a line: the reader splits
// long lines anyway).
bool pullAvailableInput() {
    if (inputStart > 0) {
        std::memmove(inputBuffer, inputBuffer + inputStart, static_cast<std::size_t>(inputEnd - inputStart));
        inputEnd -= inputStart;
        inputStart = 0;
    }
    const int room = INPUT_BUFFER_SIZE - inputEnd;
    if (room == 0) return false;
    if (inputInMemory) {
        int got = memoryInputLeft < room ? memoryInputLeft : room;
        if (got == 0) {
            inputEnded = true;
            return true;
        }
        std::memcpy(inputBuffer + inputEnd, memoryInput, static_cast<std::size_t>(got));
        memoryInput += got;
        memoryInputLeft -= got;
        inputEnd += got;
        return true;
    }
    if (platform::checkStandardInput() != platform::InputCheck::WAITING) return false;
    int got = platform::readStandardInput(inputBuffer + inputEnd, room);
    if (got > 0) {
        inputEnd += got;
        return true;
    }
    if (got < 0) return false;
    inputEnded = true;
    return true;
}

}  // namespace

bool consoleLineReady() {
    for (;;) {
        if (bufferHoldsLine() || inputEnded) return true;
        if (inputEnd - inputStart == INPUT_BUFFER_SIZE) return true;
        if (!pullAvailableInput()) return inputEnd - inputStart == INPUT_BUFFER_SIZE;
    }
}

void setUpConsole() {
    // Keys pressed before the engine was ready are not meant as commands.
    platform::setUpStandardInput();
    inputTerminal = platform::standardInputIsTerminal();
}

bool inputIsTerminal() { return inputTerminal && !inputInMemory; }

int readInputChar() {
    if (!fillInputBuffer()) return -1;
    return static_cast<unsigned char>(inputBuffer[inputStart++]);
}

int peekInputChar() {
    if (!fillInputBuffer()) return -1;
    return static_cast<unsigned char>(inputBuffer[inputStart]);
}

bool inputLineWaiting() {
    if (inputEnded) return true;
    if (bufferHoldsLine()) return true;
    if (inputInMemory) return inputStart < inputEnd || memoryInputLeft > 0;
    // A failing check is taken as input, so that a search never runs on blind.
    return platform::checkStandardInput() != platform::InputCheck::NOTHING;
}

bool outputIsGone() { return std::ferror(stdout) != 0; }

void readInputFromMemory(const char* bytes, int size) {
    inputInMemory = true;
    memoryInput = bytes;
    memoryInputLeft = size < 0 ? 0 : size;
    inputStart = 0;
    inputEnd = 0;
    inputEnded = false;
}

}  // namespace protocol

// A line waiting in our buffer or at the operating system, the end of the input,
// or a vanished reader of our output all end the search: the loop reads next.
bool protocol::inputIsWaiting() { return protocol::inputLineWaiting() || protocol::outputIsGone(); }
