// The protocol's own settings and the start-up defaults of every setting a command
// can change, wherever that setting lives.
#include "protocol/settings.h"

#include <initializer_list>

#include "game/session.h"
#include "game/think.h"
#include "search/timeControl.h"

namespace protocol {

Settings settings;

void resetSettings() {
    settings = {};
    game::sessionSettings = {};
}

void storeDefaultSettings() {
    resetSettings();
    game::thinkSettings = {};
    search::limits.maxDepth = search::MAX_SEARCH_DEPTH;
    search::limits.moveTimeMs = -1;
    search::limits.suddenDeath = 0;
    search::clockOf(board::whiteSide).controlMoves = 61;
    search::clockOf(board::blackSide).controlMoves = 60;
    for (board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        search::clockOf(side).controlTimeMs = 300000;
        search::clockOf(side).incrementMs = 0;
    }
}

}  // namespace protocol
