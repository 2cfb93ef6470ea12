// Squares, bitboards, piece kinds and the packed move word: the vocabulary every
// other unit speaks. Owns squareMask/squareClear (filled at start-up, read-only
// afterwards) and the constant pieceValue table.
#pragma once

#include <bit>
#include <cstdint>

namespace board {

// 0 = a8, 7 = h8, 56 = a1, 63 = h1; file = s & 7, row = s >> 3 (row 0 is rank 8); -1 = none.
using Square = int;
// Square s is bit (63 - s): a8 is the most significant bit, h1 bit 0.
using Bitboard = std::uint64_t;
// from << 24 | to << 16 | piece << 12 | captured << 8 | promotion << 4 | type.
using Move = std::uint32_t;

constexpr Square NO_SQUARE = -1;
constexpr Move NO_MOVE = 0;
constexpr int MAX_PLY = 64;  // per-ply search tables have this many rows

enum PieceKind : int { NO_PIECE = 0, PAWN = 1, KNIGHT = 2, BISHOP = 3, ROOK = 4, QUEEN = 5, KING = 6 };

enum MoveType : int {
    MOVE_NORMAL = 0,
    MOVE_DOUBLE_STEP = 1,
    MOVE_EN_PASSANT = 2,
    MOVE_CASTLE_SHORT = 3,
    MOVE_CASTLE_LONG = 4,
};

// 1/256 pawn units, indexed by PieceKind.
constexpr int pieceValue[7] = {0, 256, 768, 768, 1280, 2304, 6144};

extern Bitboard squareMask[64];
extern Bitboard squareClear[64];

// Fills squareMask (squareClear is filled by buildTables).
void initSquareMasks();

// Highest-numbered square in b (its least significant set bit); 32 for an empty set,
// as the two-halves scan of the original bit trick gives.
inline Square firstSquare(Bitboard b) {
    if (b == 0) return 32;
    return 63 - std::countr_zero(b);
}

// firstSquare of a set known not to be empty, as an unsigned value (63 - n is 63 ^ n
// for n in 0..63): it indexes a table without the subtraction and the sign extension
// an int needs. The hot loops over a side's pieces walk their sets with it.
inline unsigned firstSquareOfNonEmpty(Bitboard b) { return 63u ^ static_cast<unsigned>(std::countr_zero(b)); }

inline int countSquares(Bitboard b) { return std::popcount(b); }

constexpr Move makeMoveWord(int from, int to, int piece, int captured, int promotion, int type) {
    return static_cast<Move>(from) << 24 | static_cast<Move>(to) << 16 | static_cast<Move>(piece) << 12 |
           static_cast<Move>(captured) << 8 | static_cast<Move>(promotion) << 4 | static_cast<Move>(type);
}
constexpr int moveFrom(Move m) { return static_cast<int>((m >> 24) & 63); }
constexpr int moveTo(Move m) { return static_cast<int>((m >> 16) & 63); }
constexpr int movePiece(Move m) { return static_cast<int>((m >> 12) & 15); }
constexpr int moveCaptured(Move m) { return static_cast<int>((m >> 8) & 15); }
constexpr int movePromotion(Move m) { return static_cast<int>((m >> 4) & 15); }
constexpr int moveType(Move m) { return static_cast<int>(m & 15); }
// The same move as a move text names it: the squares and the promotion piece.
constexpr bool sameMoveText(Move a, Move b) {
    return moveFrom(a) == moveFrom(b) && moveTo(a) == moveTo(b) && movePromotion(a) == movePromotion(b);
}

constexpr int fileOf(Square s) { return s & 7; }
constexpr int rowOf(Square s) { return s >> 3; }

}  // namespace board
