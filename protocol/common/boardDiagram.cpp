// The board as text, for "d" in both protocols.
#include "protocol/common/boardDiagram.h"

#include <cstdio>

#include "board/fen.h"
#include "game/session.h"

namespace protocol {

namespace {

// Draws the position that the FEN text names, as positionToFen writes it.
void printBoardOfFen(const char* fen) {
    std::fputs("   a b c d e f g h\n", stdout);
    const char* p = fen;
    for (int row = 0; row < 8; ++row) {
        char line[32];
        int n = std::snprintf(line, sizeof line, " %i", 8 - row);
        int file = 0;
        for (; *p != '\0' && *p != ' ' && *p != '/'; ++p) {
            const bool empties = *p >= '1' && *p <= '8';
            for (int k = empties ? *p - '0' : 1; k > 0 && file < 8; --k, ++file) {
                line[n++] = ' ';
                line[n++] = empties ? '.' : *p;
            }
        }
        if (*p == '/') ++p;
        for (; file < 8; ++file) {
            line[n++] = ' ';
            line[n++] = '.';
        }
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "  %i\n", 8 - row);
        std::fputs(line, stdout);
    }
    std::fputs("   a b c d e f g h\n", stdout);
    char side[8] = "w";
    char rights[8] = "-";
    std::sscanf(p, " %7s %7s", side, rights);
    std::printf("%s to move, castling %s\n", side[0] == 'b' ? "Black" : "White", rights);
    std::printf("FEN: %s\n", fen);
}

}  // namespace

void printBoard() {
    // During a search the board stands somewhere below the position it searches.
    if (game::searchRun.running) {
        printBoardOfFen(game::searchRun.rootFen);
        return;
    }
    char fen[board::FEN_TEXT_SIZE];
    board::positionToFen(fen);
    printBoardOfFen(fen);
}

}  // namespace protocol
