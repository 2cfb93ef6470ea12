// The protocol's own settings and the start-up defaults of every setting a command
// can change, wherever that setting lives.
#include "protocol/settings.h"

#include <initializer_list>

#include "board/position.h"
#include "game/think.h"
#include "search/timeControl.h"

namespace protocol {

int forceMode = 0;
int editMode = 0;
std::uint32_t editColour = board::COLOUR_WHITE;
int xboardMode = 0;
int ponderEnabled = 1;
int postMode = 0;
int noiseLevel = 4;
int icsMode = 0;

void setOutputDefaults() {
    icsMode = 0;
    postMode = 0;
    noiseLevel = 4;
}

void storeDefaultSettings() {
    game::bookDisabled = 0;
    game::analyzeMode = 0;
    game::statMode = 0;
    forceMode = 0;
    editMode = 0;
    editColour = board::COLOUR_WHITE;
    xboardMode = 0;
    ponderEnabled = 1;
    search::limits.maxDepth = 32;
    search::limits.moveTimeLimit = -1;
    search::limits.suddenDeath = 0;
    search::clockOf(board::whiteSide).controlMoves = 61;
    search::clockOf(board::blackSide).controlMoves = 60;
    for (board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        search::clockOf(side).controlTime = 300;
        search::clockOf(side).increment = 0;
    }
}

}  // namespace protocol
