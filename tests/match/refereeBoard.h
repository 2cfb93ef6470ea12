// The referee's own chess board: a plain 64-square array with a copy-make legal move
// generator, written apart from the engine's bitboards so that the arbiter of a match
// shares none of the engine's faults. Owned by the match tests; nothing else uses it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace matchTest {

constexpr int WHITE = 0;
constexpr int BLACK = 1;

// Squares 0..63 with a1 = 0, h1 = 7, a8 = 56: the referee's numbering, not the engine's.
struct RefMove {
    int from = 0;
    int to = 0;          // Chess960 castling: the castling rook's square
    char promotion = 0;  // 'q', 'r', 'b', 'n' or 0
    bool castle = false;  // Chess960 castling, the king onto its own rook
};

struct RefBoard {
    char squares[64] = {};  // FEN letters, upper case White, '.' empty
    int sideToMove = WHITE;
    bool castling[2][2] = {};  // [colour][0 king-side, 1 queen-side]: king and rook unmoved
    // Chess960: the castling rooks' files per [colour][wing] and the kings' start files;
    // castling puts king and rook on g and f (c and d) from wherever they stand.
    bool chess960 = false;
    int rookFile[2][2] = {{7, 0}, {7, 0}};
    int kingFile[2] = {4, 4};
    int epSquare = -1;         // the square a double step just passed, or -1
    int halfmoveClock = 0;     // plies since the last capture or pawn move
    int ply = 0;               // plies since the initial position
};

// How a game stands after a move, in the order the referee tests them.
enum class Verdict { NONE, WHITE_MATES, BLACK_MATES, STALEMATE, REPETITION, FIFTY_MOVES, INSUFFICIENT, PLY_LIMIT };

RefBoard initialBoard();
// False on text that is not a well-formed FEN position. With chess960, castling letters
// K/Q (k/q) name the outermost rook of the wing and file letters (HAha) the rook on
// that file; a right whose king or rook is not on the first rank is dropped.
bool readFen(const std::string& fen, RefBoard& out, bool chess960 = false);
std::string toFen(const RefBoard& b);

bool inCheck(const RefBoard& b);
std::vector<RefMove> legalMoves(const RefBoard& b);
RefBoard afterMove(const RefBoard& b, const RefMove& m);
std::uint64_t perft(const RefBoard& b, int depth);

// Coordinate text, promotion in lower case: e2e4, e7e8q, e1g1 for castling (Chess960:
// the king onto its rook, e1h1).
std::string coordinates(const RefMove& m);
// The legal move with this coordinate text; letter case and trailing blanks do not matter.
// In Chess960 also O-O and O-O-O, as xboard engines write castling there.
bool findMove(const RefBoard& b, const std::string& text, RefMove& out);
// Standard algebraic notation with check and mate marks: Nbd2, exd6, e8=Q+, O-O-O#.
std::string san(const RefBoard& b, const RefMove& m);

// Equal for positions that count as the same for a repetition: placement, side to move,
// castling rights, and the en passant square only when a legal capture there exists.
std::string repetitionKey(const RefBoard& b);
// Neither side can ever mate: kings with at most one minor piece, or bishops that all
// stand on squares of one colour.
bool insufficientMaterial(const RefBoard& b);
// Kings alone, or with one knight or bishop on the whole board.
bool loneMinorAtMost(const RefBoard& b);

// Verdict on the last position of a game given as all its positions from the start.
Verdict verdictOf(const std::vector<RefBoard>& positions, int plyLimit);
// Times the position at index i occurred in positions[0..i].
int occurrences(const std::vector<RefBoard>& positions, std::size_t i);

}  // namespace matchTest
