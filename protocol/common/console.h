// Under the command reader: standard input read through one buffer of our own (so
// the search's check for waiting input can see lines that
// were read ahead), the interactive-terminal test made once at start-up, and the
// test for a standard output that has gone away.
#pragma once

namespace protocol {

// Start-up: an interactive terminal as standard input has its pending input dropped.
void setUpConsole();

// True when standard input is an interactive terminal (tested once, at start-up):
// a person is typing, and the comforts meant for a person apply. Never true while
// the input comes from memory.
bool inputIsTerminal();

// The next byte of standard input, waiting for it when none is buffered; -1 once the
// input has ended (or cannot be read any more).
int readInputChar();
// The byte readInputChar would return next, without consuming it.
int peekInputChar();

// True when a complete line is held in the buffer, the operating system reports data
// (or a hang-up) on standard input, or the input has already ended. Consumes nothing.
bool inputLineWaiting();

// True when the next line can be read without waiting: a complete line is buffered,
// or the input has ended. Pulls in what the operating system already holds (never
// waits for it), so a search can take lines one at a time while it runs.
bool consoleLineReady();

// True once a write to standard output has failed (the reader has gone away).
bool outputIsGone();
// search::hooks.inputIsWaiting in the engine: a line waiting, or the input or the
// reader of our output gone.
bool inputIsWaiting();

// From now on the input is these bytes instead of descriptor 0, ending after the
// last one; whatever was buffered is dropped. The bytes must outlive their reading.
// Lets a test or fuzz harness drive the real reader without a pipe.
void readInputFromMemory(const char* bytes, int size);

}  // namespace protocol
