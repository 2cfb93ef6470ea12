// FEN reading: one left-to-right pass with one character of look-ahead. Castling
// letters enable a side, not a wing; the wing follows from which rooks still
// stand on their home squares. Chess960 letters name their rook, and so their wing.
// Also the numbered Chess960 start positions.
#include "board/fen.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <initializer_list>

#include "board/placement.h"
#include "board/position.h"
#include "board/squareText.h"

namespace board {

namespace {


struct FenReader {
    const char* text;
    int position = 0;
    char current = 0;
    int faults = 0;  // wrong digits and side letters met so far

    void next() {
        current = text[position];
        if (current != '\0') ++position;
    }
    void skipBlanks() {
        while (current != '\0' && std::isspace(static_cast<unsigned char>(current))) next();
    }
};

int kindOfLetter(char c) {
    switch (std::tolower(static_cast<unsigned char>(c))) {
        case 'p': return PAWN;
        case 'n': return KNIGHT;
        case 'b': return BISHOP;
        case 'r': return ROOK;
        case 'q': return QUEEN;
        case 'k': return KING;
        default: return NO_PIECE;
    }
}

void readPlacement(FenReader& in) {
    int target = 0;
    for (int pass = 0; pass < 8; ++pass) {
        in.next();
        in.skipBlanks();
        for (;;) {
            const char c = in.current;
            const int kind = kindOfLetter(c);
            if (kind != NO_PIECE) {
                // Squares past h1 hold nothing: a piece counted off the board is dropped.
                if (target >= 0 && target < 64) {
                    putPiece(std::isupper(static_cast<unsigned char>(c)) ? &whiteSide : &blackSide, target, kind);
                }
                if (target < 64) ++target;
            } else if (c >= '0' && c <= '9') {
                if (c == '0' || c == '9') {
                    ++in.faults;
                    break;
                }
                if (target < 64) target += c - '0';
            } else {
                break;
            }
            in.next();
        }
    }
}

void readSide(FenReader& in) {
    in.skipBlanks();
    if (in.current == 'w') {
        sideToMove = &whiteSide;
        opponent = &blackSide;
        whiteSide.playerType = PLAYER_HUMAN;
        blackSide.playerType = PLAYER_ENGINE;
    } else if (in.current == 'b') {
        sideToMove = &blackSide;
        opponent = &whiteSide;
        blackSide.playerType = PLAYER_HUMAN;
        whiteSide.playerType = PLAYER_ENGINE;
    } else {
        ++in.faults;
    }
    in.next();
}

void enableCastling(SideState& side) {
    if (side.kingSquare == NO_SQUARE) return;
    moveCount[side.kingSquare] = 0;
    side.hasCastled = 0;
}

bool isCastlingLetter(char c) {
    const auto upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return upper == 'K' || upper == 'Q' || (upper >= 'A' && upper <= 'H');
}

// Chess960: each letter enables the wing of the rook it names (K, Q, k, q the outermost
// rook, a file letter the rook on that file); a letter naming no rook is passed over.
void readChess960Castling(FenReader& in) {
    Square rooks[2][2] = {{NO_SQUARE, NO_SQUARE}, {NO_SQUARE, NO_SQUARE}};  // per side: short, long
    for (; isCastlingLetter(in.current); in.next()) {
        const bool white = std::isupper(static_cast<unsigned char>(in.current)) != 0;
        const SideState& side = white ? whiteSide : blackSide;
        const Square rook = castlingRookOfLetter(board::board, side.colourBit, side.kingSquare, in.current);
        if (rook == NO_SQUARE) continue;
        rooks[white ? 0 : 1][fileOf(rook) > fileOf(side.kingSquare) ? 0 : 1] = rook;
    }
    grantCastling(&whiteSide, rooks[0][0], rooks[0][1]);
    grantCastling(&blackSide, rooks[1][0], rooks[1][1]);
}

void readCastling(FenReader& in) {
    in.skipBlanks();
    recomputeMovedFlags();
    // A side without a letter cannot castle and counts as having castled.
    for (SideState* side : {&whiteSide, &blackSide}) {
        if (side->kingSquare == NO_SQUARE) continue;
        moveCount[side->kingSquare] = 1;
        side->hasCastled = 1;
    }
    if (in.current == '-') {
        in.next();
        return;
    }
    if (chess960) {
        readChess960Castling(in);
        return;
    }
    while (in.current == 'K' || in.current == 'Q' || in.current == 'k' || in.current == 'q') {
        enableCastling(std::isupper(static_cast<unsigned char>(in.current)) ? whiteSide : blackSide);
        in.next();
    }
}

// A target is kept only when a capture onto it would find the double-stepped pawn
// behind it: an empty square on the third rank of the side not to move, with that
// side's pawn just beyond.
bool plausibleEnPassant(Square s) {
    if (s < 0 || s > 63 || board::board[s] != 0) return false;
    const SideState* mover = opponent;
    const bool moverIsWhite = mover->colourBit == COLOUR_WHITE;
    if (rowOf(s) != (moverIsWhite ? 5 : 2)) return false;
    const Square pawnSquare = s + mover->pawnStep;  // the pawn went on past the target
    return (board::board[pawnSquare] ^ mover->colourBit) == PAWN;
}

void readEnPassant(FenReader& in) {
    in.skipBlanks();
    Square square = NO_SQUARE;
    if (in.current != '-') {
        const auto file = static_cast<char>(std::tolower(static_cast<unsigned char>(in.current)));
        in.next();
        square = squareAt(file, in.current - '0');
        if (!plausibleEnPassant(square)) square = NO_SQUARE;
    }
    epSquare[ply] = square;
    in.next();
}

// A run of digits, held just above GAME_COUNTER_LIMIT; false, reading nothing, when
// the next field does not start with a digit.
bool readCounter(FenReader& in, int& value) {
    in.skipBlanks();
    if (in.current < '0' || in.current > '9') return false;
    value = 0;
    while (in.current >= '0' && in.current <= '9') {
        if (value <= GAME_COUNTER_LIMIT) value = value * 10 + (in.current - '0');
        in.next();
    }
    return true;
}

// The half-move clock and the move number where the text has them (0 and 1 where not).
void readCounters(FenReader& in) {
    int halfMoves = 0;
    int moveNumber = 1;
    if (readCounter(in, halfMoves)) readCounter(in, moveNumber);
    setGameCounters(halfMoves, moveNumber);
}

}  // namespace

int readFen(const char* text) {
    clearPosition();
    FenReader in{text};
    readPlacement(in);
    readSide(in);
    readCastling(in);
    readEnPassant(in);
    readCounters(in);  // anything after them is ignored
    return in.faults;
}

namespace {

// Unmoved king and rook of one colour on their home squares.
bool castlingRight(std::uint32_t colour, Square kingHome, Square rookHome) {
    return board::board[kingHome] == (KING | colour) && moveCount[kingHome] == 0 &&
           board::board[rookHome] == (ROOK | colour) && moveCount[rookHome] == 0;
}

// Chess960 castling letters, White's then Black's, each side short before long: K or Q
// when the castling rook is the outermost on its wing, as a reader takes those, else the
// rook's file letter. Returns how many letters were written.
int writeChess960Castling(char* out) {
    int n = 0;
    for (const SideState* side : {&whiteSide, &blackSide}) {
        const bool white = side == &whiteSide;
        for (const bool isShort : {true, false}) {
            const Square rook = isShort ? side->shortRookFrom : side->longRookFrom;
            if (!hasCastlingRight(side, rook)) continue;
            const char wingLetter = isShort ? 'K' : 'Q';
            char letter = castlingRookOfLetter(board::board, side->colourBit, side->kingHome, wingLetter) == rook
                              ? wingLetter
                              : static_cast<char>('A' + fileOf(rook));
            if (!white) letter = static_cast<char>(letter - 'A' + 'a');
            out[n++] = letter;
        }
    }
    return n;
}

}  // namespace

void positionToFen(char* out) {
    int n = 0;
    for (int row = 0; row < 8; ++row) {
        int empty = 0;
        for (int file = 0; file < 8; ++file) {
            const std::uint32_t piece = board::board[row * 8 + file];
            const int kind = static_cast<int>(piece & KIND_MASK);
            if (kind < PAWN || kind > KING) {
                ++empty;
                continue;
            }
            if (empty > 0) out[n++] = static_cast<char>('0' + empty);
            empty = 0;
            const char letter = " PNBRQK"[kind];
            out[n++] = (piece & COLOUR_BLACK) != 0 ? static_cast<char>(letter - 'A' + 'a') : letter;
        }
        if (empty > 0) out[n++] = static_cast<char>('0' + empty);
        if (row < 7) out[n++] = '/';
    }
    out[n++] = ' ';
    out[n++] = sideToMove == &blackSide ? 'b' : 'w';
    out[n++] = ' ';
    const int castlingStart = n;
    if (chess960) {
        n += writeChess960Castling(out + n);
    } else {
        if (castlingRight(COLOUR_WHITE, 60, 63)) out[n++] = 'K';
        if (castlingRight(COLOUR_WHITE, 60, 56)) out[n++] = 'Q';
        if (castlingRight(COLOUR_BLACK, 4, 7)) out[n++] = 'k';
        if (castlingRight(COLOUR_BLACK, 4, 0)) out[n++] = 'q';
    }
    if (n == castlingStart) out[n++] = '-';
    out[n++] = ' ';
    const Square ep = epSquare[ply];
    if (ep >= 0 && ep < 64) {
        out[n++] = static_cast<char>('a' + ep % 8);
        out[n++] = static_cast<char>('0' + 8 - ep / 8);
    } else {
        out[n++] = '-';
    }
    // The move number grows after each move of Black since the set-up's.
    const int plies = ply > 1 ? ply - 1 : 0;
    const bool blackStarted = (sideToMove == &blackSide) != (plies % 2 == 1);
    const int moveNumber = firstMoveNumber + (plies + (blackStarted ? 1 : 0)) / 2;
    std::snprintf(out + n, static_cast<std::size_t>(FEN_TEXT_SIZE - n), " %i %i", halfMoveClock[ply], moveNumber);
}

bool chess960StartFen(int number, char (&out)[FEN_TEXT_SIZE]) {
    if (number < 0 || number > 959) return false;
    // Light-squared bishop, dark-squared bishop, queen on the free squares, the knights'
    // pair among the ten pairs of the five squares left, then rook, king, rook.
    constexpr int KNIGHT_PAIRS[10][2] = {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    char row[8] = {};
    auto freeFile = [&row](int index) {
        for (int file = 0; file < 8; ++file) {
            if (row[file] == 0 && index-- == 0) return file;
        }
        return 0;
    };
    int n = number;
    row[(n % 4) * 2 + 1] = 'B';
    n /= 4;
    row[(n % 4) * 2] = 'B';
    n /= 4;
    row[freeFile(n % 6)] = 'Q';
    n /= 6;
    const int firstKnight = freeFile(KNIGHT_PAIRS[n][0]);
    const int secondKnight = freeFile(KNIGHT_PAIRS[n][1]);
    row[firstKnight] = row[secondKnight] = 'N';
    const int longRook = freeFile(0);
    row[longRook] = 'R';
    row[freeFile(0)] = 'K';
    const int shortRook = freeFile(0);
    row[shortRook] = 'R';
    char black[9] = {}, white[9] = {};
    for (int file = 0; file < 8; ++file) {
        white[file] = row[file];
        black[file] = static_cast<char>(row[file] - 'A' + 'a');
    }
    std::snprintf(out, FEN_TEXT_SIZE, "%s/pppppppp/8/8/8/8/PPPPPPPP/%s w %c%c%c%c - 0 1", black, white,
                  'A' + shortRook, 'A' + longRook, 'a' + shortRook, 'a' + longRook);
    return true;
}

}  // namespace board
