// "help" and "d": plain text for a person, one printf per line.
#include "protocol/consoleCommands.h"

#include <cstdio>
#include <cstring>

#include "board/position.h"
#include "board/fen.h"

namespace protocol {

void printHelp() {
    std::fputs(
        "Moves: e2e4, e7e8q, o-o; at a terminal also Nf3, exd5, e8=Q, O-O, 0-0-0.\n"
        "Game:     new  go  force  white  black  undo  remove  hint  quit\n"
        "Position: d (or show, board)  fen FEN  edit  perft N  eval  bk\n"
        "Thinking: sd N  st SECONDS  level MOVES MIN[:SEC] INC  time N  otim N  hard  easy\n"
        "          post  nopost  analyze  exit  ponder MOVE  stat  nostat  fritz\n"
        "Analysis: option MultiPV=N  exclude MOVE|all  include MOVE|all\n"
        "Engine:   brain N (hash table, default 12 = 64 MiB)  clrbrain  reset\n"
        "          aggressive N|default  noise N  ics  noics  execute FILE  xboard\n",
        stdout);
}

void printBoard() {
    char fen[board::FEN_TEXT_SIZE];
    board::positionToFen(fen);
    std::fputs("   a b c d e f g h\n", stdout);
    for (int row = 0; row < 8; ++row) {
        char line[32];
        int n = std::snprintf(line, sizeof line, " %i", 8 - row);
        for (int file = 0; file < 8; ++file) {
            const std::uint32_t piece = board::board[row * 8 + file];
            const int kind = static_cast<int>(piece & board::KIND_MASK);
            char letter = '.';
            if (kind >= board::PAWN && kind <= board::KING) {
                letter = " PNBRQK"[kind];
                if ((piece & board::COLOUR_BLACK) != 0) letter = static_cast<char>(letter - 'A' + 'a');
            }
            line[n++] = ' ';
            line[n++] = letter;
        }
        std::snprintf(line + n, sizeof line - static_cast<std::size_t>(n), "  %i\n", 8 - row);
        std::fputs(line, stdout);
    }
    std::fputs("   a b c d e f g h\n", stdout);
    // The castling field is the FEN's third; the FEN is built by one writer only.
    const char* castling = std::strchr(fen, ' ');
    castling = castling != nullptr ? std::strchr(castling + 1, ' ') : nullptr;
    char rights[8] = "-";
    if (castling != nullptr) std::sscanf(castling + 1, "%7s", rights);
    std::printf("%s to move, castling %s\n", board::sideToMove == &board::blackSide ? "Black" : "White", rights);
    std::printf("FEN: %s\n", fen);
}

}  // namespace protocol
