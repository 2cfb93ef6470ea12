// Standard input as the engine reads it: raw bytes, a check for waiting input that
// consumes nothing, and whether a person types at an interactive terminal.
#pragma once

namespace platform {

// Start-up, once: decides whether standard input is an interactive terminal (a
// console) or a pipe or file, and drops the keys pressed at a terminal before the
// engine was ready.
void setUpStandardInput();

// What setUpStandardInput found: a person typing at a terminal or console.
bool standardInputIsTerminal();

// Whether standard error is shown on a terminal or console (where a progress display
// may redraw itself) rather than going to a file or a pipe.
bool standardErrorIsTerminal();

enum class InputCheck {
    NOTHING,  // no byte is waiting (or the system cannot tell, and the clock decides)
    WAITING,  // bytes are waiting, or the input has ended: a read will not wait
    FAILED,   // the check itself failed: whether a read would wait is unknown
};

// Asks the system whether standard input holds bytes, without reading any.
InputCheck checkStandardInput();

// Reads up to size bytes, waiting for at least one: the count, 0 once the input has
// ended (or cannot be read any more), -1 when a signal interrupted the wait.
int readStandardInput(char* buffer, int size);

}  // namespace platform
