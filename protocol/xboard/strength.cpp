// The play level and the node rate under xboard.
#include "protocol/xboard/strength.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "game/playLevel.h"
#include "game/session.h"
#include "protocol/common/textScan.h"
#include "protocol/xboard/commandReader.h"
#include "search/timeControl.h"

namespace protocol {

namespace {

// A rating outside the levels' range moves to the nearer bound instead of being refused, so
// callers need no range check of their own.
int clampedElo(std::int32_t value) { return std::clamp<std::int32_t>(value, game::LEVEL_ELO_MIN, game::LEVEL_ELO_MAX); }

// The value after "NAME=" when text starts with it, else nullptr.
const char* valueOf(const char* text, const char* name) {
    const std::size_t length = std::strlen(name);
    // The prefix match comes first: it proves that text has at least length characters, so
    // text[length] is at worst the terminator. "Elo=1500" with the name "Elo" yields "1500";
    // "Elof=1500" yields nullptr.
    return std::strncmp(text, name, length) == 0 && text[length] == '=' ? text + length + 1 : nullptr;
}

}  // namespace

const char* eloFeature() {
    // Static, so the returned pointer stays valid after the call.
    static char text[64];
    std::snprintf(text, sizeof text, "option=\"Elo -spin %d %d %d\"", game::LEVEL_ELO_MAX, game::LEVEL_ELO_MIN,
                  game::LEVEL_ELO_MAX);
    return text;
}

bool setStrengthOption(const char* text) {
    std::int32_t value = 0;
    if (const char* limit = valueOf(text, "Limit strength")) {
        // Only 0 and 1 pass; "Limit strength=2" returns false and leaves the setting as it was.
        if (!scanInteger(limit, value, nullptr) || (value != 0 && value != 1)) return false;
        game::playLevel.limitStrength = value == 1;
        return true;
    }
    if (const char* elo = valueOf(text, "Elo")) {
        if (!scanInteger(elo, value, nullptr)) return false;
        // Stores the rating without touching limitStrength, unlike the "elo N" command, which
        // switches the limit on as well.
        game::playLevel.elo = clampedElo(value);
        return true;
    }
    return false;
}

void setEloLevel() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    std::int32_t value = 0;
    if (text[0] == '\0') {
        if (game::strengthLimited())
            std::printf("elo %d\n", game::effectiveElo());
        else
            std::fputs("elo off (full strength)\n", stdout);
    } else if (std::strcmp(text, "off") == 0) {
        game::playLevel = {};
    } else if (scanInteger(text, value, nullptr)) {
        game::playLevel.limitStrength = true;
        game::playLevel.elo = clampedElo(value);
        // Overwrites a skill set earlier, so no lower value stays beside the new rating.
        game::playLevel.skill = game::SKILL_LEVEL_MAX;
    } else {
        std::printf("error: elo needs a rating from %d to %d, or off.\n", game::LEVEL_ELO_MIN, game::LEVEL_ELO_MAX);
    }
}

void setNodeRate() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    std::int32_t value = 0;
    // Negative values must stop here: the unsigned cast below would turn -1 into 2^64 - 1.
    if (!scanInteger(text, value, nullptr) || value < 0) {
        std::printf("Error (bad node rate): %s\n", lineBuffer);
        return;
    }
    game::sessionSettings.limits.nodeRate = static_cast<std::uint64_t>(value);
}

}  // namespace protocol
