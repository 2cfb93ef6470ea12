// The command loop: reads one command at a time through the I/O hooks and carries
// it out by the command table, plays the opponent's moves and the engine's own,
// takes moves back and runs edit mode. Owns the hook table and the command table;
// writes the settings of settings.h.
#pragma once

#include "board/bitboard.h"

namespace protocol {

// The seven input and output operations of the loop, filled once at start-up; the
// loop reaches them only through this table.
struct IoHooks {
    int (*readCommand)() = nullptr;
    board::Move (*parseMove)() = nullptr;
    int (*readTime)() = nullptr;
    void (*readLevel)() = nullptr;
    void (*printMove)(board::Move move) = nullptr;
    void (*printIllegalMove)(board::Move move) = nullptr;
    void (*printUnknownCommand)() = nullptr;
};

extern IoHooks ioHooks;

// Where a command runs with regard to edit mode; elsewhere it is ignored without a word.
enum class EditRule : int { ANYWHERE, OUTSIDE_EDIT, EDIT_ONLY };

// One row per command: a new command is a new row, with a new CommandCode at the end.
struct CommandRow {
    const char* word = nullptr;   // the line's first word, letter case counting; nullptr: no word names it
    int code = 0;                 // its CommandCode, which is also its place in the table (index code - 1)
    void (*handler)() = nullptr;  // carries it out, reading its arguments from lineBuffer; nullptr: nothing
    EditRule editRule = EditRule::ANYWHERE;
    bool endsLoop = false;  // the loop ends at once, without the analysis step ("quit")
    // Protocol 2: carried out while a search goes on, without stopping it (searchInput.h).
    bool duringSearch = false;
};

// Every command, in CommandCode order; the reader's words and the loop's handlers.
extern const CommandRow* const commandTable;
extern const int commandTableSize;

// The row of a CommandCode, nullptr for a code outside the table.
const CommandRow* commandRowOfCode(int code);
// The code of the row whose word is exactly word; CMD_OTHER when there is none.
int commandCodeOfWord(const char* word);

// Forgets what the loop keeps from command to command (the last own search's reply
// and score, the reported clocks), as at start-up.
void resetLoopMemory();

// Puts the default reader, parsers and printers into ioHooks.
void fillIoHooks();

// The engine searches, plays and announces its move, then ponders if enabled. In
// protocol 2 a line that ended the search and takes the engine off move (force,
// result, new, setboard, edit, undo, remove, quit) drops the move instead.
void engineTurn();

// The handler of the code's row, when its edit rule allows it; nothing else.
void runCommandHandler(int code);

// Carries out one command of the given code by its row (lineBuffer holds its line),
// then the analysis step. Returns false for a row that ends the loop ("quit").
bool executeCommand(int code);

// Carries out the open command file's commands until it ends (true) or one of them
// ends the loop ("quit": false).
bool runCommandFile();

// Reads and carries out commands until "quit" or the end of the input; closes an
// open command file and returns the exit status 0.
int commandLoop();

}  // namespace protocol
