// A referee that plays one whole game between our engine and an independent xboard
// engine over pipes: it relays the moves, keeps both clocks, arbitrates with its own
// board (refereeBoard.h) and checks every move and game-end claim of our engine.
#pragma once

#include <string>
#include <vector>

namespace matchTest {

struct MatchSettings {
    bool tamarindWhite = true;
    std::string engineBinary = TAMARIND_BINARY;
    std::string opponentBinary = "/usr/games/fairymax";
    std::string level = "0 1 0";  // sent to both engines: one minute each for the game
    double baseSeconds = 60;      // the referee's clocks, matching level
    int plyLimit = 300;
    double hangSeconds = 30;  // a side silent this long past its own clock is hung
};

struct MatchReport {
    std::string players[2];   // White's and Black's names
    std::string result;       // "1-0", "0-1", "1/2-1/2" or "*"
    std::string termination;  // why the game ended, in words
    std::string moveList;     // PGN-like: numbered moves in algebraic notation
    int plies = 0;
    double seconds = 0;          // wall time of the whole game
    double clocks[2] = {0, 0};   // seconds left to White and Black at the end
    std::vector<std::string> violations;  // faults of our engine (or of the match set-up)
    std::string transcript;      // both conversations, interleaved with time stamps
};

MatchReport playMatchGame(const MatchSettings& settings);

}  // namespace matchTest
