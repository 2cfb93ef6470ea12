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

// Stores every default of the start-up table.
void storeDefaultSettings();

}  // namespace protocol
