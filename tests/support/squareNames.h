// Squares and square sets written by name in tests ("e4", {"f1", "g1"}).
#pragma once

#include <initializer_list>

#include "board/bitboard.h"

namespace testSupport {

constexpr board::Square sq(const char* name) { return (name[0] - 'a') + 8 * ('8' - name[1]); }

inline board::Bitboard squares(std::initializer_list<const char*> names) {
    board::Bitboard b = 0;
    for (const char* n : names) b |= board::squareMask[sq(n)];
    return b;
}

}  // namespace testSupport
