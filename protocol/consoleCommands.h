// The commands for a person reading the console: "help" lists the commands, "d"
// (also "show", "board") draws the board. Both answer the same wherever the input
// comes from, and print nothing that an interface would take for a move or a result.
#pragma once

namespace protocol {

// The commands in a few lines.
void printHelp();
// The board with White at the bottom, the side to move, the castling rights and
// the position's FEN.
void printBoard();

}  // namespace protocol
