// Engine-wide settings switched by protocol commands and read by the command loop
// and the output. Settings read by lower layers live with those layers
// (search/timeControl.h, game/think.h, eval/evaluate.h).
#pragma once

#include <cstdint>

namespace protocol {

extern int forceMode;
extern int editMode;
extern std::uint32_t editColour;
extern int xboardMode;
extern int ponderEnabled;
extern int postMode;
extern int noiseLevel;
extern int icsMode;

// The output defaults set early at start-up: icsMode 0, postMode 0, noiseLevel 4.
void setOutputDefaults();
// Stores every default of the start-up table: the protocol's own modes and the
// search, game and clock settings that live with the units reading them.
void storeDefaultSettings();

}  // namespace protocol
