// Position set-up from a complete, checked FEN text: what "setboard" and UCI's
// "position fen" hand over. Owns no state: the position is written through board/
// only once the whole text has been read and found valid, so a refused text leaves
// the position, the game record and the hash marks exactly as they were.
#pragma once

namespace game {

// Longest text the reader looks at; a longer one is refused unread.
constexpr int MAX_STANDARD_FEN_LENGTH = 255;

// The last two FEN fields as the text gives them; the game keeps them from the set-up
// on (board::setGameCounters).
struct FenCounters {
    int halfMoveClock = 0;   // plies since the last capture or pawn move
    int fullMoveNumber = 1;  // starts at 1, grows after Black's move
};

struct StandardFenResult {
    bool valid = false;
    const char* reason = nullptr;  // why the text was refused; nullptr when valid
    FenCounters counters = {};     // the text's counters when valid, else the defaults
};

// Reads "placement side castling en-passant [half-move [full-move]]" (fields
// separated by blanks; the two counters default to 0 and 1). When valid: sets the
// position, the side to move, castling per wing, the en passant target and the
// counters, restarts the game record and resets what belonged to the old position,
// as "fen" does (game marks, history, killers, game key, ponder line); the player
// types stay.
// When invalid: changes nothing and returns the reason.
//
// Castling: a right whose king or rook is not on its home square is dropped, not
// refused (interfaces repeat stale rights). A side with one wing only has the other
// wing's home rook counted as moved; a side with none has its king counted as moved
// and, as with "fen", counts as having castled. The home rooks' file letters
// (H, A, h, a), which some interfaces write instead, mean the same as K, Q, k, q.
// En passant: the target is kept only when a pawn of the side not to move stands
// just beyond it with the target and the square behind it empty, and a pawn of the
// side to move stands beside that pawn (the same rule make move applies, so a
// position set up here and one reached by play get the same key); otherwise it is
// ignored. A full-move number of 0 is read as 1.
StandardFenResult setUpStandardFen(const char* text);

}  // namespace game
