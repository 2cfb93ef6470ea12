// The protocol's own settings and the start-up defaults of every setting a command
// can change, wherever that setting lives.
#include "protocol/xboard/settings.h"

#include "game/session.h"

namespace protocol {

Settings settings;

void resetSettings() { settings = {}; }

void storeDefaultSettings() {
    resetSettings();
    game::storeSessionDefaults();
}

}  // namespace protocol
