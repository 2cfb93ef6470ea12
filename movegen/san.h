// Moves written in standard algebraic notation, as a person types them at the
// console ("Nf3", "exd5", "e8=Q", "O-O"), matched against the legal moves of the
// current position. Owns no state; changes no part of the position.
#pragma once

#include "board/bitboard.h"

namespace movegen {

// Longest text looked at, blanks included; a longer one is no move.
constexpr int MAX_SAN_LENGTH = 32;

// The complete legal move the text names, or NO_MOVE when it names none, several, or
// is not move text. Accepted: a piece letter NBRQK (upper case only: "bxc3" is a pawn
// capture from the b-file), a file, a rank or both to tell pieces apart, an optional
// "x" (a move that does capture may leave it out; one that does not must not have
// it), the target square, and for a pawn reaching the last rank the promotion as
// "=Q" or "Q", in either case ("e8=q", "e8q"); a promotion must be named. A pawn move
// names the pawn's file when it leaves its file ("exd5", also "ed5"). Castling is
// "O-O" / "O-O-O" written with O, o or 0, never as a two-square king move. Trailing
// "+", "#", "!", "?", an "e.p." after an en passant capture and blanks around the
// text are ignored.
// Rebuilds the list of ply 0 and leaves searchPly at 0, as findLegalMove does.
board::Move parseSan(const char* text);

// Longest text moveToSan writes ("Qd1xh5+", "exd8=Q#", "O-O-O+") and its terminating zero.
constexpr int SAN_TEXT_SIZE = 10;

// A legal move of the current position in standard algebraic notation: the piece
// letter, the origin's file, rank or square where another piece of the kind could go
// there too, "x" for a capture, the target, "=Q" for a promotion, "+" or "#" for check
// or mate. Castling is "O-O" / "O-O-O". Rebuilds the list of ply 0, as parseSan does.
void moveToSan(board::Move move, char* out);

}  // namespace movegen
