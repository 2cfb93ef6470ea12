// The play level and the node rate under xboard: protocol 2's "Elo" and "Limit
// strength" options, the console's "elo" command and protocol 2's "nps".
#pragma once

namespace protocol {

// The feature lines of the two options, after MultiPV's.
constexpr const char* LIMIT_STRENGTH_FEATURE = "option=\"Limit strength -check 0\"";
// "Elo -spin DEFAULT MIN MAX" with the level's range.
const char* eloFeature();

// "option NAME=VALUE" for the level's options: true when text names one of them and
// its value is good (the setting is then made); false for anything else.
bool setStrengthOption(const char* text);
// "elo N" (a rating, clamped to the levels' range), "elo off", or "elo" alone, which
// tells the level; anything else is an error line.
void setEloLevel();
// "nps N": the clock counts N nodes a second (0: the real clock again) until "new".
void setNodeRate();

}  // namespace protocol
