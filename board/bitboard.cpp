// Single-square masks. squareClear is filled with the other start-up tables.
#include "board/bitboard.h"

namespace board {

Bitboard squareMask[64];
Bitboard squareClear[64];

void initSquareMasks() {
    // Starts at h1 with the lowest bit and shifts left for each lower square.
    Bitboard b = 1;
    for (Square s = 63; s >= 0; --s) {
        squareMask[s] = b;
        b <<= 1;
    }
}

}  // namespace board
