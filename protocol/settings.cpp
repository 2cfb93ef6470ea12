// The protocol's own settings and the start-up defaults of every setting a command
// can change, wherever that setting lives.
#include "protocol/settings.h"

#include <initializer_list>

#include "game/think.h"
#include "search/timeControl.h"

namespace protocol {

Settings settings;

void resetSettings() { settings = {}; }

void storeDefaultSettings() {
    resetSettings();
    game::thinkSettings = {};
    search::maxDepth = 32;
    search::moveTimeLimit = -1;
    search::suddenDeath = 0;
    board::whiteSide.controlMoves = 61;
    board::blackSide.controlMoves = 60;
    for (board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        side->controlTime = 300;
        side->increment = 0;
    }
}

}  // namespace protocol
