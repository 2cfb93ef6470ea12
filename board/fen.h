// Position set-up from FEN text, and the FEN text of the current position.
#pragma once

namespace board {

// Room for the longest FEN positionToFen writes, terminating zero included.
constexpr int FEN_TEXT_SIZE = 100;

// The current position as FEN. Castling rights are those the move generator would
// grant (king and rook on their home squares, neither moved); the en passant field
// is the recorded target; the half-move clock is the game's, and the move number
// counts on from the set-up's. out holds FEN_TEXT_SIZE bytes.
void positionToFen(char* out);

// Sets the position from the text, reading on past what is wrong, with the half-move
// clock and the move number when the text has them (0 and 1 otherwise; bounded as
// setGameCounters says). Castling letters enable a side, the wings following from the
// rooks at home; with the Chess960 switch each letter enables the wing of the rook it
// names (K/Q the outermost, or a file letter). Returns how many faults it met (0 for a
// clean read): a digit 0 or 9 in the placement, each one, and a side letter other than
// w or b. The caller reports each as "error: wrong FEN in <text>"; the reader prints
// nothing.
int readFen(const char* text);

// The Chess960 start positions in their standard numbering, 0 to 959 (518 is the
// standard start): the FEN of number, castling with the rooks' file letters, so that
// it reads the same with and without the Chess960 switch where that is possible.
// False, out untouched, for a number outside 0..959.
bool chess960StartFen(int number, char (&out)[FEN_TEXT_SIZE]);

}  // namespace board
