// The board drawn for a person: "d" (also "show" and "board") in both protocols. It
// prints nothing that an interface would take for a move or a result.
#pragma once

namespace protocol {

// The board with White at the bottom, the side to move, the castling rights and the
// position's FEN; during a search, the position searched.
void printBoard();

}  // namespace protocol
