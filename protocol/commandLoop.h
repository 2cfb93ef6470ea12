// The command loop: reads one command at a time through the I/O hooks and carries
// it out, plays the opponent's moves and the engine's own, takes moves back and
// runs edit mode. Owns the hook table; writes the settings of settings.h.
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

// Puts the default reader, parsers and printers into ioHooks.
void fillIoHooks();

// After a move played in the game, while sideToMove is still the side that moved:
// counts it against that side's time control and refills the clock at its end.
void countMoveForClock();

// The engine searches, plays and announces its move, then ponders if enabled.
void engineTurn();

// Carries out one command of the given code (lineBuffer holds its line), then the
// analysis step. Returns false for "quit".
bool executeCommand(int code);

// Reads and carries out commands until "quit" or the end of the input; closes an
// open command file and returns the exit status 0.
int commandLoop();

}  // namespace protocol
