// Squares named in text ("e4"): a file letter a..h and a rank 1..8. The one reading
// of square names for the FEN reader, the book's lines and the protocol's parsers.
#pragma once

#include "board/bitboard.h"

namespace board {

// The square of a file letter ('a'..'h', lower case only) and a rank number (1..8);
// NO_SQUARE when either is off the board.
constexpr Square squareAt(char file, int rank) {
    if (file < 'a' || file > 'h' || rank < 1 || rank > 8) return NO_SQUARE;
    return (file - 'a') + 8 * (8 - rank);
}

// The square named by the first two characters of text; NO_SQUARE when they name none.
constexpr Square squareFromText(const char* text) {
    return text[0] == '\0' ? NO_SQUARE : squareAt(text[0], text[1] - '0');
}

}  // namespace board
