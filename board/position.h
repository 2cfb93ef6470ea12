// The position and the game record: both side records, the side pointers, the
// piece-on-square array, the occupancy forms, the hash key and the per-ply record.
// board/ writes all of it (placement, make/unmake); set-up code in game/ and
// protocol/ goes through clearPosition, putPiece/removePiece and recomputeMovedFlags.
#pragma once

#include <array>
#include <cstdint>

#include "board/bitboard.h"

namespace board {

constexpr std::uint32_t COLOUR_WHITE = 0;
constexpr std::uint32_t COLOUR_BLACK = 0x80000000u;
constexpr std::uint32_t KIND_MASK = 0x7FFFFFFFu;

constexpr int PLAYER_HUMAN = 1;
constexpr int PLAYER_ENGINE = 2;

// The game record holds this many plies of play; the arrays have room for a full
// search path above the last game ply, so the search never needs its own check.
constexpr int GAME_PLY_LIMIT = 1000;
constexpr int GAME_RECORD_SIZE = GAME_PLY_LIMIT + 2 * MAX_PLY;

// Plies without a capture or a pawn move after which the game is drawn by rule.
constexpr int FIFTY_MOVE_PLIES = 100;
// The largest half-move clock or move number a set-up takes; a larger one is read as
// this, so that the counters never overflow and their text stays short.
constexpr int GAME_COUNTER_LIMIT = 999999;

struct SideState {
    std::uint32_t colourBit = COLOUR_WHITE;
    int playerType = PLAYER_HUMAN;
    int pawnStep = -8;  // square offset of a one-square advance
    Bitboard pieces = 0;
    Bitboard pieceSet[7] = {};  // per PieceKind 1..6
    Square kingSquare = NO_SQUARE;
    int material = 0;  // 1/256 pawn, king included
    int pstSum = 0;
    int evalBonus = 0;
    int developmentPenalty = 0;
    int hasCastled = 0;
    int castlingPlan = 0;
    int planRookSquare = 0;
    int shortRookFrom = 63, shortRookTo = 61;
    int longRookFrom = 56, longRookTo = 59;
    Square kingHome = 60;  // the square the king castles from: e1/e8, or its start square in Chess960
    // Per wing: the squares that must be empty (between king and goal and between rook
    // and goal, neither counting itself) and the squares the king crosses, goal included.
    Bitboard shortCastleEmpty = 0, longCastleEmpty = 0;
    Bitboard shortCastleCrossed = 0, longCastleCrossed = 0;
    int* pieceSquareTable[7] = {};  // per PieceKind 1..6, this side's working table
    int pawnsOnFile[8] = {};
    int pawnRows[8] = {};  // bit (row - 1) per own pawn on rows 1..6
    int development = 0;
    const int* knightDevelopment = nullptr;
    const int* bishopDevelopment = nullptr;
    int rootMaterial = 0;
    Bitboard kingZone = 0;
    int secondRankRow = 6;
    int neighbourPawns[8] = {};
    Bitboard doubledFiles = 0;
    Bitboard isolatedFiles = 0;
    Bitboard passedSquares = 0;
    int passedBonus[8] = {};
    const Bitboard* pawnStopTable = nullptr;
    const Bitboard* rearPawnTables[8] = {};  // per file, indexed by a pawnRows value 0..63
    int pieceUnits = 0;  // 3 per minor, 5 per rook, 9 per queen
    Bitboard pawnlessFiles = 0;
    Bitboard threatenedPieces = 0;
    int multipleThreats = 0;
    Bitboard allAttacks = 0;
    Bitboard pawnAttacksWest = 0, pawnAttacksEast = 0, pawnAttacks = 0;
    Bitboard knightAttacks = 0, bishopAttacks = 0, rookAttacks = 0, queenAttacks = 0;
    const Bitboard* pawnAttackTable = nullptr;
    std::uint64_t castleShortKey = 0, castleLongKey = 0;
    const std::uint64_t* squareKeys[7] = {};  // slot 0: en passant keys; 1..6 per kind
};

// The square the side's king starts on and castles from: e1 for White, e8 for Black,
// or wherever a Chess960 set-up put it.
inline Square kingHomeSquare(const SideState* side) { return side->kingHome; }
// Where castling puts the king, whatever its start: g1/c1 (g8/c8), beside the rook's f1/d1.
inline Square shortCastleKingTo(const SideState* side) { return side->shortRookTo + 1; }
inline Square longCastleKingTo(const SideState* side) { return side->longRookTo - 1; }

extern thread_local constinit SideState whiteSide;
extern thread_local constinit SideState blackSide;
extern thread_local constinit SideState* sideToMove;
extern thread_local constinit SideState* opponent;

extern thread_local constinit std::uint32_t board[64];  // PieceKind | owner's colourBit; 0 = empty
extern thread_local constinit Bitboard occupied;
extern thread_local constinit int rankLine[8];       // per row: bit (7 - file)
extern thread_local constinit int fileLine[8];       // per file: bit (7 - row)
extern thread_local constinit int diagLine[15];      // per row + file: bit (7 - file)
extern thread_local constinit int antiDiagLine[15];  // per file - row + 7: bit (7 - row)

// Per square: which of each of the four line occupancies it lies on and the bit it
// sets there (rankBit in rankLine and diagLine, fileBit in fileLine and antiDiagLine).
// Read from here rather than worked out of the square at every look-up; eight bytes a
// square, so that one base and a scaled index reach every field.
struct SquareLines {
    std::uint8_t row, file, diag, antiDiag;
    std::uint8_t rankBit, fileBit, unused0, unused1;
};
alignas(64) inline constexpr std::array<SquareLines, 64> SQUARE_LINES = [] {
    std::array<SquareLines, 64> table{};
    for (unsigned s = 0; s < 64; ++s) {
        const unsigned r = s >> 3, f = s & 7;
        table[s] = {static_cast<std::uint8_t>(r),          static_cast<std::uint8_t>(f),
                    static_cast<std::uint8_t>(r + f),      static_cast<std::uint8_t>(f + 7 - r),
                    static_cast<std::uint8_t>(0x80u >> f), static_cast<std::uint8_t>(0x80u >> r),
                    0,
                    0};
    }
    return table;
}();

extern thread_local constinit std::uint64_t hashKey;
// Positions are read and written as Chess960 positions (castling rooks on any files,
// castling text as the king taking its own rook); set by protocol/, read everywhere.
extern bool chess960;

extern thread_local constinit int ply;  // next free game-record slot; 1 after clearPosition
extern thread_local constinit Move moveHistory[GAME_RECORD_SIZE];
extern thread_local constinit int epSquare[GAME_RECORD_SIZE];
extern thread_local constinit int capturedMoveCount[GAME_RECORD_SIZE];
extern thread_local constinit int halfMoveClock[GAME_RECORD_SIZE];  // plies since the last capture or pawn move
extern thread_local constinit int firstMoveNumber;                  // the move number of the position at ply 1
extern thread_local constinit int moveCount[64];

inline int kindOn(Square s) { return static_cast<int>(board[s] & KIND_MASK); }
inline SideState* otherSide(const SideState* side) { return side == &whiteSide ? &blackSide : &whiteSide; }

// Too little material for any mate: no pawn on either side and at most one minor
// piece between them (3 units; a rook or a queen alone is 5 or 9).
inline bool neitherSideCanMate(const SideState* a, const SideState* b) {
    return a->pieceSet[PAWN] == 0 && b->pieceSet[PAWN] == 0 && a->pieceUnits + b->pieceUnits <= 3;
}

// The castling right of the wing whose rook starts on rookHome: the side's king and
// that rook unmoved on their start squares. A right once lost stays lost because the
// counts never drop back to 0.
inline bool hasCastlingRight(const SideState* side, Square rookHome) {
    const Square kingHome = side->kingHome;
    return (board[kingHome] ^ side->colourBit) == static_cast<std::uint32_t>(KING) &&
           (board[rookHome] ^ side->colourBit) == static_cast<std::uint32_t>(ROOK) && moveCount[kingHome] == 0 &&
           moveCount[rookHome] == 0;
}

// Exchanges sideToMove and opponent.
void swapSides();
// Empties the board and restarts the game record (half-move clock 0, move 1); side
// pointers, player types and clocks stay, the castling squares are the standard ones
// again.
void clearPosition();
// The counters of the position at ply 1, as a FEN text gives them; each is held to
// 0..GAME_COUNTER_LIMIT, and a move number below 1 counts as 1.
void setGameCounters(int halfMoves, int moveNumber);
// Sets the side's castling start squares (king, short rook, long rook, all on its first
// rank) and the square sets derived from them. The rights themselves are moved flags.
void setCastlingSquares(SideState* side, Square king, Square shortRook, Square longRook);
// The standard castling squares: e1, h1, a1 (e8, h8, a8).
void setStandardCastlingSquares(SideState* side);
// The start square of the rook a Chess960 castling letter names for the side of that
// colour whose king stands on kingSquare: K or Q (k, q) the outermost rook on the king's
// first rank towards h or a, a file letter (either case) the rook on that file. NO_SQUARE
// when the king is not on its first rank or no rook of the colour stands there.
Square castlingRookOfLetter(const std::uint32_t (&cells)[64], std::uint32_t colour, Square kingSquare, char letter);
// Chess960 rights of one side after its pieces are placed and recomputeMovedFlags ran:
// the start squares of the rooks that may castle, NO_SQUARE for a wing that may not.
// The king's square becomes its castling square; a wing without a right keeps the
// standard rook square, where a rook counts as moved. With neither right the king
// counts as moved and the side as having castled, as a standard set-up has it.
void grantCastling(SideState* side, Square shortRook, Square longRook);
// Marks every piece standing off its initial square as moved (moveCount 1), the rest 0.
void recomputeMovedFlags();

}  // namespace board
