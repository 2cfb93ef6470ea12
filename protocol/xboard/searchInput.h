// Input while a search runs. In protocol 2, and for a person at a terminal, the
// search's poll takes the lines waiting on standard input one at a time and carries
// out those that may run during a search (protocol 2: the rows that say so; at a
// terminal: d, show, board, help, hint, post and nopost); the first other line is
// held for the loop and stops the search. Owns the
// pongs held back until the engine's move is out; what search runs is
// game::searchRun.
#pragma once


namespace protocol {

// search::hooks.inputIsWaiting in the engine. Version 1 over a pipe: any waiting
// input stops the search. Version 2 and at a terminal: as described above; true when
// a line is held (or input or the reader of our output is gone).
bool searchInputWaiting();

// True while the engine searches its own move: pongs wait for the move.
bool ownSearchHoldsPongs();
// "ping" during the engine's own search: its pong must follow the move. False when
// no more pongs can be held (the ping then stops the search like any other line).
bool holdPong(const char* text);
// Prints the held pongs in the order their pings came; called once the move is out.
void releaseHeldPongs();

}  // namespace protocol
