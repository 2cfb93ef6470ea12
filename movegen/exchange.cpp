// Static exchange evaluation with the swap list. The board is never changed: the
// x-ray look-ups use the real occupancy, and a slider's line through a square that a
// capturer has left reaches the next piece behind it anyway.
#include "movegen/exchange.h"

#include "board/attackTables.h"
#include "movegen/attacks.h"

namespace movegen {

using namespace board;

namespace {

// Every capture removes one piece from attackers, so a sequence never holds more
// captures than there are pieces on the board.
constexpr int SWAP_LIST_SIZE = 34;

// Working state of the exchange being evaluated.
thread_local constinit Bitboard attackers = 0;        // pieces of both colours that still take part
thread_local constinit Bitboard diagonalSliders = 0;  // bishops and queens of both sides
thread_local constinit Bitboard straightSliders = 0;  // rooks and queens of both sides

bool onBoard(Square s) { return s >= 0 && s < 64; }

Square leastValuableAttacker(const SideState* side) {
    for (int kind = PAWN; kind <= KING; ++kind) {
        const Bitboard set = attackers & side->pieceSet[kind];
        if (set) return firstSquare(set);
    }
    return NO_SQUARE;
}

void setSliders() {
    diagonalSliders = whiteSide.pieceSet[BISHOP] | whiteSide.pieceSet[QUEEN] | blackSide.pieceSet[BISHOP] |
                      blackSide.pieceSet[QUEEN];
    straightSliders = whiteSide.pieceSet[ROOK] | whiteSide.pieceSet[QUEEN] | blackSide.pieceSet[ROOK] |
                      blackSide.pieceSet[QUEEN];
}

// What lies behind a vacated square, seen from the target, per step from the target
// (indexed step + 9): the attack table of the line, which of the four line
// occupancies indexes it, the ray onwards and which sliders move along it (0 none,
// 1 straight, 2 diagonal; steps that are no line step have none).
struct XrayLine {
    const Bitboard (*attacks)[256];
    int line;
    const Bitboard* ray;
    int sliders;
};
constexpr int BY_RANK = 0, BY_FILE = 1, BY_DIAG = 2, BY_ANTI_DIAG = 3;
constexpr XrayLine NO_LINE = {rankAttacks, BY_RANK, rayEast, 0};
constexpr XrayLine XRAY_LINES[19] = {
    {antiDiagAttacks, BY_ANTI_DIAG, rayNorthWest, 2},
    {fileAttacks, BY_FILE, rayNorth, 1},
    {diagAttacks, BY_DIAG, rayNorthEast, 2},
    NO_LINE, NO_LINE, NO_LINE, NO_LINE, NO_LINE,
    {rankAttacks, BY_RANK, rayWest, 1},
    NO_LINE,
    {rankAttacks, BY_RANK, rayEast, 1},
    NO_LINE, NO_LINE, NO_LINE, NO_LINE, NO_LINE,
    {diagAttacks, BY_DIAG, raySouthWest, 2},
    {fileAttacks, BY_FILE, raySouth, 1},
    {antiDiagAttacks, BY_ANTI_DIAG, raySouthEast, 2},
};

// addXrayAttacker, inline in the exchange loop that takes it once per capture.
[[gnu::always_inline]] inline void addXray(Square target, Square vacated) {
    if (!onBoard(target) || !onBoard(vacated)) return;
    // Looked up, not switched on: the step comes in no order a jump could predict.
    const XrayLine& line = XRAY_LINES[lineStep[target][vacated] + 9];
    const SquareLines& lines = SQUARE_LINES[static_cast<unsigned>(vacated)];
    const int occupancy[4] = {rankLine[lines.row], fileLine[lines.file], diagLine[lines.diag],
                              antiDiagLine[lines.antiDiag]};
    const Bitboard sliders[3] = {0, straightSliders, diagonalSliders};
    attackers |= line.attacks[vacated][occupancy[line.line]] & line.ray[vacated] & sliders[line.sliders];
}

// The captures that follow the first one, the two sides alternating from `next`,
// each with its least valuable attacker. Fills swap[1..] and returns the number of
// entries used; onSquare is the value of the piece standing on target.
int playCaptures(int swap[SWAP_LIST_SIZE], Square target, const SideState* next, const SideState* other,
                 int onSquare) {
    int sign = -1;
    int n = 1;
    while (n < SWAP_LIST_SIZE && (attackers & next->pieces)) {
        const Square g = leastValuableAttacker(next);
        swap[n] = swap[n - 1] + sign * onSquare;
        onSquare = pieceValue[kindOn(g)];
        attackers &= squareClear[g];
        addXray(target, g);
        sign = -sign;
        ++n;
        const SideState* swapped = next;
        next = other;
        other = swapped;
    }
    return n;
}

// Each capture j >= 1 may be declined: the side that made the odd-numbered captures
// keeps the smaller balance, the other the larger one.
int minimax(int swap[SWAP_LIST_SIZE], int n) {
    for (int j = n - 1; j >= 1; --j) {
        if (j % 2 == 1) {
            if (swap[j] < swap[j - 1]) swap[j - 1] = swap[j];
        } else if (swap[j] > swap[j - 1]) {
            swap[j - 1] = swap[j];
        }
    }
    return swap[0];
}

}  // namespace

void addXrayAttacker(Square target, Square vacated) { addXray(target, vacated); }

int exchangeGain(const SideState* us, const SideState* them, Square from, Square to) {
    if (!onBoard(from) || !onBoard(to)) return 0;
    attackers = attackersOf(to);
    // A pawn advance does not attack its destination, yet the pawn is the first capturer.
    if (kindOn(from) == PAWN) attackers |= squareMask[from];
    if (!(attackers & us->pieces)) return 0;
    setSliders();

    int swap[SWAP_LIST_SIZE];
    swap[0] = pieceValue[kindOn(to)];
    attackers &= squareClear[from];
    addXray(to, from);
    const int n = playCaptures(swap, to, them, us, pieceValue[kindOn(from)]);
    return minimax(swap, n);
}

int exchangeThreat(Square s) {
    if (!onBoard(s) || board::board[s] == 0) return 0;
    const SideState* owner = (board::board[s] & COLOUR_BLACK) == whiteSide.colourBit ? &whiteSide : &blackSide;
    const SideState* attacker = otherSide(owner);
    attackers = attackersOf(s);
    if (!(attackers & attacker->pieces)) return 0;
    setSliders();

    // Unlike a move under consideration, the first capture is optional too, so the
    // answer is never above 0.
    int swap[SWAP_LIST_SIZE];
    swap[0] = 0;
    const int n = playCaptures(swap, s, attacker, owner, pieceValue[kindOn(s)]);
    return minimax(swap, n);
}

}  // namespace movegen
