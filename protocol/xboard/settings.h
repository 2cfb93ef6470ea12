// The protocol's own settings: what the user asked of the conversation through its
// commands, read by the command loop and the output. Only the command loop writes
// them. Settings that lower layers read live with those layers (search/timeControl.h,
// game/think.h, eval/evaluate.h).
#pragma once

#include <cstdint>

#include "board/position.h"

namespace protocol {

struct Settings {
    int forceMode = 0;                               // 1: the engine plays neither side
    int editMode = 0;                                // 1: lines place pieces ("edit" up to ".")
    std::uint32_t editColour = board::COLOUR_WHITE;  // colour of the pieces edit mode places
    int ponderEnabled = 1;                           // 1: the engine thinks on the opponent's time
    int postMode = 0;                                // 1: thinking lines are printed
    int noiseLevel = 4;                              // form of thinking and result lines, 1..
    int icsMode = 0;                                 // 1: thinking and result lines are whispered
    int protocolVersion = 1;                         // "protover N"; 2 and up switch on the version-2 replies
};

extern Settings settings;

// Every protocol setting back to its default.
void resetSettings();
// Stores every default of the start-up table: the protocol's own settings and the
// search, game and clock settings that live with the units reading them.
void storeDefaultSettings();

}  // namespace protocol
