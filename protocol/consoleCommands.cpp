// "help" and "d": plain text for a person, one printf per line.
#include "protocol/consoleCommands.h"

#include <cstdio>

#include "board/fen.h"
#include "game/session.h"
#include "search/hashTable.h"

namespace protocol {

void printHelp() {
    std::fputs(
        "Moves: e2e4, e7e8q, o-o; at a terminal also Nf3, exd5, e8=Q, O-O, 0-0-0.\n"
        "Game:     new  go  force  white  black  undo  remove  hint  quit\n"
        "Position: d (or show, board)  fen FEN  edit  perft N  eval  bk\n"
        "Thinking: sd N  st SECONDS  level MOVES MIN[:SEC] INC  time N  otim N  hard  easy\n"
        "          post  nopost  analyze  exit  ponder MOVE  stat  nostat  fritz\n"
        "Analysis: option MultiPV=N  exclude MOVE|all  include MOVE|all\n",
        stdout);
    // The only line with values to fill in; the fixed text around it goes through fputs.
    std::printf("Engine:   brain N (hash table, default %d = %d MiB)  clrbrain  reset\n", search::DEFAULT_HASH_BRAIN,
                search::DEFAULT_HASH_MIB);
    std::fputs("          aggressive N|default  noise N  ics  noics  execute FILE  xboard\n", stdout);
}

namespace {

// Draws the position that the FEN text names, as positionToFen writes it.
void printBoardOfFen(const char* fen) {
    std::fputs("   a b c d e f g h\n", stdout);
    const char* p = fen;
    for (int row = 0; row < 8; ++row) {
        // A full row takes 2 characters for the rank, 16 for the squares and 5 for the closing
        // rank, newline and NUL: 23 of the 32.
        char line[32];
        int n = std::snprintf(line, sizeof line, " %i", 8 - row);
        int file = 0;
        for (; *p != '\0' && *p != ' ' && *p != '/'; ++p) {
            const bool empties = *p >= '1' && *p <= '8';
            // A digit stands for that many empty squares and a letter for one piece: "4P3" draws
            // four dots, P, three dots. The file < 8 test keeps an overlong row from running past
            // the line buffer.
            for (int k = empties ? *p - '0' : 1; k > 0 && file < 8; --k, ++file) {
                line[n++] = ' ';
                line[n++] = empties ? '.' : *p;
            }
        }
        if (*p == '/') ++p;
        // A row whose text ends early is filled up with empty squares, so the diagram keeps its
        // shape.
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
    // p now stands at the blank after the placement. The width 7 leaves room for the NUL in each
    // 8-byte array, and a missing field keeps its default, "w" or "-".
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
