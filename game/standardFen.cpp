// Standard FEN set-up in two steps: the whole text is read into a scratch record and
// judged there (placement, fields, piece counts, the check of the side not to move),
// and only a valid record is placed on the board. The engine models castling per
// side through "has the king or this rook moved", so per-wing rights become moved
// flags on the rook of each wing that may not castle.
#include "game/standardFen.h"

#include <climits>
#include <cstdint>

#include "board/placement.h"
#include "board/position.h"
#include "game/newGame.h"

namespace game {

namespace {

using board::COLOUR_BLACK;
using board::COLOUR_WHITE;
using board::NO_SQUARE;
using board::Square;

// Indices of the four castling rights in FenPosition::rights.
constexpr int WHITE_SHORT = 0;
constexpr int WHITE_LONG = 1;
constexpr int BLACK_SHORT = 2;
constexpr int BLACK_LONG = 3;

constexpr Square WHITE_KING_HOME = 60;  // e1
constexpr Square BLACK_KING_HOME = 4;   // e8
// Home squares of the castling rooks, by right index: h1, a1, h8, a8.
constexpr Square ROOK_HOME[4] = {63, 56, 7, 0};

// Fields: placement, side, castling, en passant, half-move clock, move number.
constexpr int MAX_FIELDS = 6;
constexpr int MIN_FIELDS = 4;

// Everything the text says, before any of it reaches the board.
struct FenPosition {
    std::uint32_t cells[64] = {};  // PieceKind | owner's colourBit, as board::board
    bool blackToMove = false;
    bool rights[4] = {};  // WHITE_SHORT .. BLACK_LONG
    Square rookSquares[4] = {NO_SQUARE, NO_SQUARE, NO_SQUARE, NO_SQUARE};  // Chess960: the castling rooks
    Square enPassant = NO_SQUARE;
    FenCounters counters = {};
};

struct Field {
    const char* begin = nullptr;
    int length = 0;
};

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }

int kindOfLetter(char c) {
    switch (c) {
        case 'p': case 'P': return board::PAWN;
        case 'n': case 'N': return board::KNIGHT;
        case 'b': case 'B': return board::BISHOP;
        case 'r': case 'R': return board::ROOK;
        case 'q': case 'Q': return board::QUEEN;
        case 'k': case 'K': return board::KING;
        default: return board::NO_PIECE;
    }
}

std::uint32_t colourOfLetter(char c) { return c >= 'a' && c <= 'z' ? COLOUR_BLACK : COLOUR_WHITE; }

// Length of text, or MAX_STANDARD_FEN_LENGTH + 1 when it is longer: an endless text
// is never scanned to its end.
int boundedLength(const char* text) {
    int n = 0;
    while (n <= MAX_STANDARD_FEN_LENGTH && text[n] != '\0') ++n;
    return n;
}

// Splits text into blank-separated fields; false when there are more than fits.
bool splitFields(const char* text, int length, Field (&fields)[MAX_FIELDS], int& count) {
    count = 0;
    int i = 0;
    for (;;) {
        while (i < length && isBlank(text[i])) ++i;
        if (i == length) return true;
        if (count == MAX_FIELDS) return false;
        const int start = i;
        while (i < length && !isBlank(text[i])) ++i;
        fields[count++] = {text + start, i - start};
    }
}

const char* readPlacement(const Field& f, FenPosition& out) {
    int row = 0;
    int file = 0;
    for (int i = 0; i < f.length; ++i) {
        const char c = f.begin[i];
        if (c == '/') {
            if (file != 8) return "a row does not hold 8 squares";
            if (++row > 7) return "the placement has more than 8 rows";
            file = 0;
        } else if (c >= '1' && c <= '8') {
            file += c - '0';
            if (file > 8) return "a row does not hold 8 squares";
        } else if (kindOfLetter(c) != board::NO_PIECE) {
            if (file >= 8) return "a row does not hold 8 squares";
            out.cells[row * 8 + file] = static_cast<std::uint32_t>(kindOfLetter(c)) | colourOfLetter(c);
            ++file;
        } else {
            return "unknown letter in the placement";
        }
    }
    if (row != 7) return "the placement does not have 8 rows";
    if (file != 8) return "a row does not hold 8 squares";
    return nullptr;
}

const char* readSide(const Field& f, FenPosition& out) {
    if (f.length != 1 || (f.begin[0] != 'w' && f.begin[0] != 'b')) return "the side to move must be w or b";
    out.blackToMove = f.begin[0] == 'b';
    return nullptr;
}

int rightOfLetter(char c) {
    switch (c) {
        case 'K': case 'H': return WHITE_SHORT;
        case 'Q': case 'A': return WHITE_LONG;
        case 'k': case 'h': return BLACK_SHORT;
        case 'q': case 'a': return BLACK_LONG;
        default: return -1;
    }
}

Square kingOf(const FenPosition& p, std::uint32_t colour) {
    for (Square s = 0; s < 64; ++s) {
        if (p.cells[s] == (board::KING | colour)) return s;
    }
    return NO_SQUARE;
}

// Chess960: K, Q, k, q name the outermost rook of the wing, file letters (Shredder's
// A..H, a..h) the rook on that file; the wing is the side of the king the rook is on.
// A letter that names no rook is a stale right and dropped; two letters for one wing
// are refused.
const char* readChess960Castling(const Field& f, FenPosition& out) {
    for (int i = 0; i < f.length; ++i) {
        const char c = f.begin[i];
        const bool upper = c >= 'A' && c <= 'Z';
        const char letter = upper ? c : static_cast<char>(c - 'a' + 'A');
        if (letter != 'K' && letter != 'Q' && (letter < 'A' || letter > 'H')) return "malformed castling field";
        const std::uint32_t colour = upper ? COLOUR_WHITE : COLOUR_BLACK;
        const Square king = kingOf(out, colour);
        const Square rook = king == NO_SQUARE ? NO_SQUARE : board::castlingRookOfLetter(out.cells, colour, king, c);
        if (rook == NO_SQUARE) continue;
        const bool isShort = board::fileOf(rook) > board::fileOf(king);
        const int right = upper ? (isShort ? WHITE_SHORT : WHITE_LONG) : (isShort ? BLACK_SHORT : BLACK_LONG);
        if (out.rights[right]) return "malformed castling field";
        out.rights[right] = true;
        out.rookSquares[right] = rook;
    }
    return nullptr;
}

const char* readCastling(const Field& f, FenPosition& out) {
    if (f.length == 1 && f.begin[0] == '-') return nullptr;
    if (f.length > 4) return "malformed castling field";
    if (board::chess960) return readChess960Castling(f, out);
    for (int i = 0; i < f.length; ++i) {
        const int right = rightOfLetter(f.begin[i]);
        if (right < 0 || out.rights[right]) return "malformed castling field";
        out.rights[right] = true;
    }
    return nullptr;
}

const char* readEnPassant(const Field& f, FenPosition& out) {
    if (f.length == 1 && f.begin[0] == '-') return nullptr;
    if (f.length != 2 || f.begin[0] < 'a' || f.begin[0] > 'h' || f.begin[1] < '1' || f.begin[1] > '8') {
        return "malformed en passant field";
    }
    out.enPassant = (f.begin[0] - 'a') + 8 * ('8' - f.begin[1]);
    return nullptr;
}

// Decimal digits only, saturating at INT_MAX; false for anything else.
bool readCount(const Field& f, int& value) {
    if (f.length == 0) return false;
    long long v = 0;
    for (int i = 0; i < f.length; ++i) {
        const char c = f.begin[i];
        if (c < '0' || c > '9') return false;
        v = v * 10 + (c - '0');
        if (v > INT_MAX) v = INT_MAX;
    }
    value = static_cast<int>(v);
    return true;
}

std::uint32_t pieceAt(const FenPosition& p, int row, int file) {
    if (row < 0 || row > 7 || file < 0 || file > 7) return 0;
    return p.cells[row * 8 + file];
}

bool holds(const FenPosition& p, int row, int file, std::uint32_t colour, int kind) {
    return pieceAt(p, row, file) == (static_cast<std::uint32_t>(kind) | colour);
}

// Whether a piece of colour attacks s, by walking the scratch board: the engine's
// attack tables read the live occupancy, which must not change before the text is valid.
bool isAttackedBy(const FenPosition& p, Square s, std::uint32_t colour) {
    const int row = board::rowOf(s);
    const int file = board::fileOf(s);
    // A pawn attacks towards the far side: White's from the row below s (row + 1).
    const int pawnRow = colour == COLOUR_WHITE ? row + 1 : row - 1;
    if (holds(p, pawnRow, file - 1, colour, board::PAWN) || holds(p, pawnRow, file + 1, colour, board::PAWN)) {
        return true;
    }
    constexpr int KNIGHT_STEPS[8][2] = {{-2, -1}, {-2, 1}, {-1, -2}, {-1, 2}, {1, -2}, {1, 2}, {2, -1}, {2, 1}};
    for (const auto& d : KNIGHT_STEPS) {
        if (holds(p, row + d[0], file + d[1], colour, board::KNIGHT)) return true;
    }
    constexpr int LINE_STEPS[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {-1, 1}, {1, -1}, {1, 1}};
    for (int i = 0; i < 8; ++i) {
        const int dr = LINE_STEPS[i][0];
        const int df = LINE_STEPS[i][1];
        const int slider = i < 4 ? board::ROOK : board::BISHOP;
        if (holds(p, row + dr, file + df, colour, board::KING)) return true;
        for (int r = row + dr, f = file + df; r >= 0 && r <= 7 && f >= 0 && f <= 7; r += dr, f += df) {
            const std::uint32_t piece = pieceAt(p, r, f);
            if (piece == 0) continue;
            if (piece == (static_cast<std::uint32_t>(slider) | colour) ||
                piece == (static_cast<std::uint32_t>(board::QUEEN) | colour)) {
                return true;
            }
            break;
        }
    }
    return false;
}

// The rules a position must meet before the search may see it.
const char* judgePlacement(const FenPosition& p) {
    int kings[2] = {0, 0};
    int pieces[2] = {0, 0};
    Square kingSquare[2] = {NO_SQUARE, NO_SQUARE};
    for (Square s = 0; s < 64; ++s) {
        const std::uint32_t cell = p.cells[s];
        if (cell == 0) continue;
        const int side = (cell & COLOUR_BLACK) != 0 ? 1 : 0;
        const int kind = static_cast<int>(cell & board::KIND_MASK);
        ++pieces[side];
        if (kind == board::KING) {
            ++kings[side];
            kingSquare[side] = s;
        }
        if (kind == board::PAWN && (board::rowOf(s) == 0 || board::rowOf(s) == 7)) {
            return "a pawn stands on the first or last rank";
        }
    }
    if (kings[0] != 1) return "white must have exactly one king";
    if (kings[1] != 1) return "black must have exactly one king";
    if (pieces[0] > 16) return "white has more than 16 pieces";
    if (pieces[1] > 16) return "black has more than 16 pieces";
    // The king of the side not to move could be taken: no legal game reaches that.
    const int notToMove = p.blackToMove ? 0 : 1;
    const std::uint32_t mover = p.blackToMove ? COLOUR_BLACK : COLOUR_WHITE;
    if (isAttackedBy(p, kingSquare[notToMove], mover)) return "the side not to move is in check";
    return nullptr;
}

// A right needs its king and its rook at home; the text may say otherwise.
void dropHomelessRights(FenPosition& p) {
    for (int right = 0; right < 4; ++right) {
        const bool white = right == WHITE_SHORT || right == WHITE_LONG;
        const std::uint32_t colour = white ? COLOUR_WHITE : COLOUR_BLACK;
        const Square kingHome = white ? WHITE_KING_HOME : BLACK_KING_HOME;
        if (p.cells[kingHome] != (board::KING | colour) || p.cells[ROOK_HOME[right]] != (board::ROOK | colour)) {
            p.rights[right] = false;
        }
    }
}

// Keeps the target only when the pawn that passed over it is there and a pawn of the
// side to move stands beside it, as make move records it after a double step.
void dropImplausibleEnPassant(FenPosition& p) {
    const Square ep = p.enPassant;
    if (ep == NO_SQUARE) return;
    const std::uint32_t mover = p.blackToMove ? COLOUR_BLACK : COLOUR_WHITE;
    const std::uint32_t stepper = p.blackToMove ? COLOUR_WHITE : COLOUR_BLACK;
    const int targetRow = p.blackToMove ? 5 : 2;   // rank 3 or rank 6
    const int forward = p.blackToMove ? -1 : 1;     // rows from the target to the pawn
    const int row = board::rowOf(ep);
    const int file = board::fileOf(ep);
    const int pawnRow = row + forward;
    const bool plausible = row == targetRow && pieceAt(p, row, file) == 0 && pieceAt(p, row - forward, file) == 0 &&
                           holds(p, pawnRow, file, stepper, board::PAWN) &&
                           (holds(p, pawnRow, file - 1, mover, board::PAWN) ||
                            holds(p, pawnRow, file + 1, mover, board::PAWN));
    if (!plausible) p.enPassant = NO_SQUARE;
}

const char* readStandardFen(const char* text, FenPosition& out) {
    if (text == nullptr) return "no position given";
    const int length = boundedLength(text);
    if (length > MAX_STANDARD_FEN_LENGTH) return "the text is too long";
    Field fields[MAX_FIELDS];
    int count = 0;
    if (!splitFields(text, length, fields, count)) return "unexpected text after the move number";
    if (count < MIN_FIELDS) return "placement, side, castling and en passant fields are needed";
    if (const char* why = readPlacement(fields[0], out)) return why;
    if (const char* why = readSide(fields[1], out)) return why;
    if (const char* why = readCastling(fields[2], out)) return why;
    if (const char* why = readEnPassant(fields[3], out)) return why;
    if (count > 4 && !readCount(fields[4], out.counters.halfMoveClock)) return "malformed half-move clock";
    if (count > 5) {
        if (!readCount(fields[5], out.counters.fullMoveNumber)) return "malformed move number";
        if (out.counters.fullMoveNumber == 0) out.counters.fullMoveNumber = 1;
    }
    if (const char* why = judgePlacement(out)) return why;
    if (!board::chess960) dropHomelessRights(out);
    dropImplausibleEnPassant(out);
    return nullptr;
}

// One side's rights as moved flags: the rook of a closed wing counts as moved; with
// both wings closed the king does, and the side counts as having castled, as "fen" has it.
void applyRights(board::SideState& side, bool shortRight, bool longRight) {
    const Square shortRook = side.shortRookFrom;
    const Square longRook = side.longRookFrom;
    if (!shortRight && !longRight) {
        board::moveCount[side.kingSquare] = 1;
        side.hasCastled = 1;
        return;
    }
    side.hasCastled = 0;
    const std::uint32_t rook = board::ROOK | side.colourBit;
    if (!shortRight && board::board[shortRook] == rook) board::moveCount[shortRook] = 1;
    if (!longRight && board::board[longRook] == rook) board::moveCount[longRook] = 1;
}

void placePosition(const FenPosition& p) {
    board::clearPosition();
    for (Square s = 0; s < 64; ++s) {
        const std::uint32_t cell = p.cells[s];
        if (cell == 0) continue;
        board::SideState* owner = (cell & COLOUR_BLACK) != 0 ? &board::blackSide : &board::whiteSide;
        board::putPiece(owner, s, static_cast<int>(cell & board::KIND_MASK));
    }
    board::sideToMove = p.blackToMove ? &board::blackSide : &board::whiteSide;
    board::opponent = p.blackToMove ? &board::whiteSide : &board::blackSide;
    board::recomputeMovedFlags();
    if (board::chess960) {
        board::grantCastling(&board::whiteSide, p.rookSquares[WHITE_SHORT], p.rookSquares[WHITE_LONG]);
        board::grantCastling(&board::blackSide, p.rookSquares[BLACK_SHORT], p.rookSquares[BLACK_LONG]);
    } else {
        applyRights(board::whiteSide, p.rights[WHITE_SHORT], p.rights[WHITE_LONG]);
        applyRights(board::blackSide, p.rights[BLACK_SHORT], p.rights[BLACK_LONG]);
    }
    board::epSquare[board::ply] = p.enPassant;
    board::setGameCounters(p.counters.halfMoveClock, p.counters.fullMoveNumber);
}

}  // namespace

StandardFenResult setUpStandardFen(const char* text) {
    FenPosition scratch;
    if (const char* why = readStandardFen(text, scratch)) return {false, why, {}};
    resetForNewPosition([&scratch] { placePosition(scratch); });
    return {true, nullptr, scratch.counters};
}

}  // namespace game
