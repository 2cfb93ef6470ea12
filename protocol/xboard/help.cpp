// "help": plain text for a person, one line per group of commands.
#include "protocol/xboard/help.h"

#include <cstdio>

#include "game/playLevel.h"
#include "search/hashTable.h"

namespace protocol {

// Fixed text goes out through fputs and only the lines with limits or defaults through printf, so
// those numbers follow the engine's constants.
void printHelp() {
    // Adjacent literals join into one string; fputs adds no line end, so each row carries its own.
    std::fputs(
        "Moves: e2e4, e7e8q, o-o; at a terminal also Nf3, exd5, e8=Q, O-O, 0-0-0.\n"
        "Game:     new  go  force  white  black  undo  remove  hint  quit\n"
        "Position: d (or show, board)  fen FEN  edit  perft N  eval  bk\n"
        "Thinking: sd N  st SECONDS  level MOVES MIN[:SEC] INC  time N  otim N  hard  easy\n"
        "          post  nopost  analyze  exit  ponder MOVE  stat  nostat  fritz\n"
        "Analysis: option MultiPV=N  exclude MOVE|all  include MOVE|all\n",
        stdout);
    // Both constants must match %d: widening one beyond int means changing the format too.
    std::printf("Engine:   brain N (hash table, default %d = %d MiB)  clrbrain  reset\n", search::DEFAULT_HASH_BRAIN,
                search::DEFAULT_HASH_MIB);
    // Ten leading blanks continue the "Engine:" group in its column.
    std::fputs("          aggressive N|default  noise N  ics  noics  execute FILE  xboard\n", stdout);
    std::printf("Level:    elo N (a rating to play at, %d to %d)  elo off  elo\n", game::LEVEL_ELO_MIN,
                game::LEVEL_ELO_MAX);
}

}  // namespace protocol
