// SAN reading: the text is taken apart from both ends (piece letter in front;
// annotations, promotion, target square, capture mark at the back; what remains is
// the disambiguation), then every piece of the named kind that fits the
// disambiguation is tried as a move to the target through the legal look-up.
// Exactly one legal match makes a move, so a pinned piece never makes text ambiguous.
#include "movegen/san.h"

#include "board/makeMove.h"
#include "board/position.h"
#include "movegen/attacks.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"

namespace movegen {

namespace {

using board::Move;
using board::NO_MOVE;
using board::Square;

// What the text names, before the legal look-up.
struct SanText {
    int kind = board::PAWN;
    int fromFile = -1;  // -1: not given
    int fromRow = -1;   // -1: not given
    Square to = board::NO_SQUARE;
    int promotion = board::NO_PIECE;
    bool capture = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isFile(char c) { return c >= 'a' && c <= 'h'; }
bool isRank(char c) { return c >= '1' && c <= '8'; }
bool isAnnotation(char c) { return c == '+' || c == '#' || c == '!' || c == '?'; }
bool isCastleLetter(char c) { return c == 'O' || c == 'o' || c == '0'; }

int pieceOfLetter(char c) {
    switch (c) {
        case 'N': return board::KNIGHT;
        case 'B': return board::BISHOP;
        case 'R': return board::ROOK;
        case 'Q': return board::QUEEN;
        case 'K': return board::KING;
        default: return board::NO_PIECE;
    }
}

int promotionOfLetter(char c) {
    switch (c) {
        case 'N': case 'n': return board::KNIGHT;
        case 'B': case 'b': return board::BISHOP;
        case 'R': case 'r': return board::ROOK;
        case 'Q': case 'q': return board::QUEEN;
        default: return board::NO_PIECE;
    }
}

// 1 for "O-O", 2 for "O-O-O", 0 for anything else.
int castlingWing(const char* s, int n) {
    if (n != 3 && n != 5) return 0;
    for (int i = 0; i < n; ++i) {
        if ((i % 2 == 0) != isCastleLetter(s[i])) return 0;
        if (i % 2 == 1 && s[i] != '-') return 0;
    }
    return n == 3 ? 1 : 2;
}

// Takes a non-castling move text apart; false when it is not SAN.
bool splitSan(const char* s, int n, SanText& out) {
    int begin = 0;
    int end = n;
    if (begin < end && pieceOfLetter(s[begin]) != board::NO_PIECE) out.kind = pieceOfLetter(s[begin++]);
    // promotion: only a pawn has one, and only after a square ("e8Q", "e8=Q")
    if (out.kind == board::PAWN && end - begin >= 3 && promotionOfLetter(s[end - 1]) != board::NO_PIECE) {
        out.promotion = promotionOfLetter(s[--end]);
        if (s[end - 1] == '=') --end;
    }
    if (end - begin < 2 || !isFile(s[end - 2]) || !isRank(s[end - 1])) return false;
    out.to = (s[end - 2] - 'a') + 8 * ('8' - s[end - 1]);
    end -= 2;
    if (end > begin && s[end - 1] == 'x') {
        out.capture = true;
        --end;
    }
    // disambiguation: nothing, a file, a rank, or a whole square
    const int left = end - begin;
    if (left > 2) return false;
    if (left == 2 && !(isFile(s[begin]) && isRank(s[begin + 1]))) return false;
    for (int i = begin; i < end; ++i) {
        if (isFile(s[i])) {
            out.fromFile = s[i] - 'a';
        } else if (isRank(s[i])) {
            out.fromRow = '8' - s[i];
        } else {
            return false;
        }
    }
    // A pawn without a file named stays on the target's file ("e4").
    if (out.kind == board::PAWN && out.fromFile < 0) out.fromFile = board::fileOf(out.to);
    return true;
}

Move castlingMove(int wing) {
    Move move = NO_MOVE;
    return findCastling(wing == 1 ? board::MOVE_CASTLE_SHORT : board::MOVE_CASTLE_LONG, move) != 0 ? move : NO_MOVE;
}

Move matchingMove(const SanText& san) {
    Move found = NO_MOVE;
    for (board::Bitboard set = board::sideToMove->pieceSet[san.kind]; set != 0; set &= set - 1) {
        const Square from = board::firstSquare(set);  // the lowest set bit, which set - 1 clears
        if (san.fromFile >= 0 && board::fileOf(from) != san.fromFile) continue;
        if (san.fromRow >= 0 && board::rowOf(from) != san.fromRow) continue;
        Move move = board::makeMoveWord(from, san.to, 0, 0, san.promotion, 0);
        if (findLegalMove(move) == 0) continue;
        const int type = board::moveType(move);
        // Castling has its own notation; "Kg1" from e1 is a one-square king move.
        if (type == board::MOVE_CASTLE_SHORT || type == board::MOVE_CASTLE_LONG) continue;
        if (san.capture && board::moveCaptured(move) == 0 && type != board::MOVE_EN_PASSANT) continue;
        if (found != NO_MOVE) return NO_MOVE;  // two pieces fit the text
        found = move;
    }
    return found;
}

}  // namespace

void moveToSan(Move move, char* out) {
    static constexpr char LETTERS[] = "  NBRQK";
    char* p = out;
    const int type = board::moveType(move);
    const int piece = board::movePiece(move);
    const Square from = board::moveFrom(move);
    const Square to = board::moveTo(move);
    const bool capture = board::moveCaptured(move) != board::NO_PIECE || type == board::MOVE_EN_PASSANT;
    if (type == board::MOVE_CASTLE_SHORT || type == board::MOVE_CASTLE_LONG) {
        for (const char* c = type == board::MOVE_CASTLE_SHORT ? "O-O" : "O-O-O"; *c != '\0'; ++c) *p++ = *c;
    } else {
        if (piece == board::PAWN) {
            if (capture) *p++ = static_cast<char>('a' + board::fileOf(from));
        } else {
            *p++ = LETTERS[piece];
            // Another piece of the kind that can go to the same square: the origin's
            // file tells them apart, else its rank, else both.
            legalRootMoves(0);
            bool rival = false, sameFile = false, sameRow = false;
            for (int i = 0; i < plyMoveCount[0]; ++i) {
                const Move other = plyMoves[0][i];
                const Square otherFrom = board::moveFrom(other);
                if (board::movePiece(other) != piece || board::moveTo(other) != to || otherFrom == from) continue;
                rival = true;
                sameFile = sameFile || board::fileOf(otherFrom) == board::fileOf(from);
                sameRow = sameRow || board::rowOf(otherFrom) == board::rowOf(from);
            }
            if (rival && (!sameFile || sameRow)) *p++ = static_cast<char>('a' + board::fileOf(from));
            if (rival && sameFile) *p++ = static_cast<char>('8' - board::rowOf(from));
        }
        if (capture) *p++ = 'x';
        *p++ = static_cast<char>('a' + board::fileOf(to));
        *p++ = static_cast<char>('8' - board::rowOf(to));
        if (board::movePromotion(move) != board::NO_PIECE) {
            *p++ = '=';
            *p++ = LETTERS[board::movePromotion(move)];
        }
    }
    board::playMove(move);
    if (isAttacked(board::opponent, board::sideToMove->kingSquare) != 0) {
        legalRootMoves(0);
        *p++ = plyMoveCount[0] == 0 ? '#' : '+';
    }
    board::takeBackMove(move);
    *p = '\0';
}

Move parseSan(const char* text) {
    if (text == nullptr) return NO_MOVE;
    int n = 0;
    while (n <= MAX_SAN_LENGTH && text[n] != '\0') ++n;
    if (n > MAX_SAN_LENGTH) return NO_MOVE;
    int begin = 0;
    while (begin < n && isBlank(text[begin])) ++begin;
    while (n > begin && isBlank(text[n - 1])) --n;
    while (n > begin && isAnnotation(text[n - 1])) --n;
    // "exd6 e.p." says what the squares already say.
    if (n - begin >= 4 && text[n - 4] == 'e' && text[n - 3] == '.' && text[n - 2] == 'p' && text[n - 1] == '.') {
        n -= 4;
        while (n > begin && isBlank(text[n - 1])) --n;
    }
    const char* s = text + begin;
    const int length = n - begin;
    if (const int wing = castlingWing(s, length)) return castlingMove(wing);
    SanText san;
    if (!splitSan(s, length, san)) return NO_MOVE;
    return matchingMove(san);
}

}  // namespace movegen
