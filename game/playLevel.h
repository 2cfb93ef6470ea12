// Play levels: a strength below the full one, set as a rating on the scale of
// computer rating lists, for people. A level gives every search of a game a node
// budget and several best lines, and chooses the move among those lines by their
// scores, more freely the lower the level; the engine's own moves then take a
// plausible share of their time. Analysis always searches at full strength.
#pragma once

#include <cstdint>

#include "board/bitboard.h"

namespace game {

constexpr int LEVEL_ELO_MIN = 800;
// The engine's full strength, measured on the same scale: a level of this rating or
// above is no limit at all.
constexpr int LEVEL_ELO_MAX = 2000;
// The skill scale of some interfaces: 0 .. 20, 20 the full strength, each step
// LEVEL_ELO_STEP rating points.
constexpr int SKILL_LEVEL_MAX = 20;
constexpr int LEVEL_ELO_STEP = (LEVEL_ELO_MAX - LEVEL_ELO_MIN) / SKILL_LEVEL_MAX;

// What the interfaces set: a rating to play at (on only while limitStrength), and a
// skill step. The weaker of the two is the level.
struct PlayLevel {
    bool limitStrength = false;
    int elo = LEVEL_ELO_MAX;  // LEVEL_ELO_MIN .. LEVEL_ELO_MAX
    int skill = SKILL_LEVEL_MAX;  // 0 .. SKILL_LEVEL_MAX
};

extern PlayLevel playLevel;

// The rating a skill step stands for.
constexpr int eloOfSkill(int skill) { return LEVEL_ELO_MIN + skill * LEVEL_ELO_STEP; }

// The rating the engine plays at: LEVEL_ELO_MAX at full strength.
int effectiveElo();
// True when a level below the full strength is set.
bool strengthLimited();

// How a level searches and chooses, for one rating.
struct LevelPlan {
    std::uint64_t nodes = 0;  // node budget of one search
    int lines = 1;            // best lines searched, the move is one of them
    int spread = 0;           // 1/256 pawn: a line this much worse is e times less likely
    int worstLoss = 0;        // 1/256 pawn: a line worse than the best by more is never played
};
LevelPlan levelPlan(int elo);

// Before one search of a game at a level, unless analysing: the plan's node budget
// and lines go into the running search's limits (search::limits, taken from the
// request). True when a level plays.
bool beginLevelSearch(bool analysing);

// After a level's search: one of its lines by the level's weighting, a draw in
// 0 .. 1 choosing. Mates, in either direction, and a single line are played as found.
// Returns the index into search::pvLines, or -1 when the search's own line stands.
int chooseLevelLine(double draw);
// The same with the level's own random draw; the chosen line becomes search::currentPv.
void playLevelChoice();

// The share of the move's time budget a level spends on an own move, whatever its
// node budget took: random between a fifth and three fifths of the budget, never past
// the hard limit. Ends at once when input waits.
void paceLevelMove();

}  // namespace game
