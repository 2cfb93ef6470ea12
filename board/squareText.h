// Squares named in text ("e4"): a file letter a..h and a rank 1..8. The one reading
// of square names for the FEN reader, the book's lines and the protocol's parsers, and
// the one coordinate text of a move that perft and both protocols write.
#pragma once

#include "board/bitboard.h"
#include "board/position.h"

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

// Room for a move's coordinates: "e7e8q" and the terminating zero.
constexpr int COORDINATE_TEXT_SIZE = 6;

// The square a move's coordinate text names as its destination: the move's own, except
// that Chess960 writes castling as the king taking its own rook ("e1h1", "b8a8").
inline Square textTarget(Move move) {
    const int type = moveType(move);
    if (!chess960 || (type != MOVE_CASTLE_SHORT && type != MOVE_CASTLE_LONG)) return moveTo(move);
    const SideState* side = rowOf(moveFrom(move)) == 7 ? &whiteSide : &blackSide;
    return type == MOVE_CASTLE_SHORT ? side->shortRookFrom : side->longRookFrom;
}

// A move as lower-case coordinates without blanks: "e2e4", castling as the king's
// move "e1g1" (in Chess960 onto its rook, "e1h1"), a promotion with its piece letter "e7e8q".
inline void writeCoordinates(Move move, char (&out)[COORDINATE_TEXT_SIZE]) {
    constexpr char PROMOTION_LETTERS[] = "  nbrq";
    const Square from = moveFrom(move);
    const Square to = textTarget(move);
    out[0] = static_cast<char>('a' + fileOf(from));
    out[1] = static_cast<char>('8' - rowOf(from));
    out[2] = static_cast<char>('a' + fileOf(to));
    out[3] = static_cast<char>('8' - rowOf(to));
    const int promotion = movePromotion(move);
    out[4] = promotion >= KNIGHT && promotion <= QUEEN ? PROMOTION_LETTERS[promotion] : '\0';
    out[5] = '\0';
}

}  // namespace board
