// refereeMain: games between two engines from the command line, for trials by hand.
// Not run by ctest. Colours alternate from game to game; the exit status is 0 when no
// game had a violation, 1 when one did and 2 for a usage error.
//
//   refereeMain --white stockfish --black fairymax --tc 10+0.1 --games 2
//   refereeMain --white tamarind --white-protocol uci --black fairymax --st 0.5 --verbose
//   refereeMain --white /usr/games/hoichess --black fairymax --fen "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1"
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "referee.h"

namespace {

// The defaults quoted here are set elsewhere: in Side, GameSettings and TimeControl and at the top
// of main. A change there needs the same change in this text.
constexpr const char* USAGE =
    "usage: refereeMain [options]\n"
    "  --white ENGINE, --black ENGINE   tamarind, fairymax, stockfish, a name in /usr/games or a path\n"
    "                                   (words after the path are its arguments)\n"
    "  --white-protocol P, --black-protocol P   v1, v2 or uci (defaults: tamarind v1, stockfish uci,\n"
    "                                   others v2)\n"
    "  --white-cmd LINE, --black-cmd LINE   sent once before the game (repeatable)\n"
    "  --white-judged, --black-judged   hold an engine to every rule (tamarind always is)\n"
    "  --skill N                        stockfish's skill level 0..20 (default 20)\n"
    "  --tc BASE[+INC]                  seconds, e.g. 10+0.1 (default 60)\n"
    "  --mps N                          moves per session: BASE again after every N moves\n"
    "  --st SECONDS                     a fixed time per move instead, e.g. 0.5\n"
    "  --margin-ms N                    a clock may fall this far below zero (default 100)\n"
    "  --fen FEN                        start position (default: the initial position)\n"
    "  --chess960                       Chess960: the FEN's castling letters name rooks (HAha, KQkq)\n"
    "  --plies N                        draw adjudicated after N plies (default 300)\n"
    "  --games N                        games to play, colours alternating (default 1)\n"
    "  --verbose                        print each game's transcript\n";

// One engine as the command line describes it, filled flag by flag. Nothing is checked until
// makeEngine turns it into an EngineConfig, so the flags of a side may come in any order.
struct Side {
    std::string engine = "fairymax";
    std::string protocol;  // empty: the engine's default
    std::vector<std::string> commands;
    bool judged = false;
};

// Matches the exact lower-case words only. On any other text it returns false and leaves out as it
// was.
bool parseProtocol(const std::string& text, matchTest::Protocol& out) {
    if (text == "v1") out = matchTest::Protocol::XBOARD_V1;
    else if (text == "v2") out = matchTest::Protocol::XBOARD_V2;
    else if (text == "uci") out = matchTest::Protocol::UCI;
    else return false;
    return true;
}

// Picks a default protocol from the engine's name, lets an explicit one replace it, then builds
// the configuration. An unknown protocol returns false before out is written; a missing binary
// also returns false, but with out already filled in, so callers must go by the result.
bool makeEngine(const Side& side, int skill, matchTest::EngineConfig& out) {
    matchTest::Protocol protocol = matchTest::Protocol::XBOARD_V2;
    if (side.engine == "tamarind") protocol = matchTest::Protocol::XBOARD_V1;
    if (side.engine == "stockfish") protocol = matchTest::Protocol::UCI;
    if (!side.protocol.empty() && !parseProtocol(side.protocol, protocol)) return false;
    matchTest::EngineConfig e;
    if (side.engine == "tamarind") {
        e = matchTest::tamarindEngine(protocol);
    } else if (side.engine == "fairymax") {
        e = matchTest::fairymaxEngine();
    } else if (side.engine == "stockfish") {
        e = matchTest::stockfishEngine(skill);
    } else {
        // The split is on white space alone and quotes have no special meaning, so neither the
        // path nor a single argument can contain a blank. The name stays empty here.
        std::istringstream words(side.engine);
        words >> e.binary;
        for (std::string arg; words >> arg;) e.args.push_back(arg);
        // Only a bare name gets the folder: "hoichess" becomes "/usr/games/hoichess", while
        // "./hoichess" has a slash and is kept.
        if (e.binary.find('/') == std::string::npos) e.binary = "/usr/games/" + e.binary;
    }
    // Set again for every engine because the fairymax and stockfish builders take no protocol
    // argument; without this line an explicit choice for them would be lost.
    e.protocol = protocol;
    // The flag can only add judging; it cannot lift it from an engine whose builder already asks
    // for it.
    e.judged = e.judged || side.judged;
    // Appended, so commands from the command line follow the builder's own.
    e.setupCommands.insert(e.setupCommands.end(), side.commands.begin(), side.commands.end());
    out = e;
    return std::filesystem::exists(e.binary);
}

// Reads BASE or BASE+INC in seconds: "10+0.1" stops first at the '+', then at the end of the text,
// and gives 10000 and 100 ms. Trailing text, a base of zero or less and a negative increment are
// refused before tc is touched. Only the base and increment are written, so --mps and --st may
// come before or after --tc.
bool parseTimeControl(const std::string& text, matchTest::TimeControl& tc) {
    char* end = nullptr;
    const double base = std::strtod(text.c_str(), &end);
    double increment = 0;
    if (*end == '+') increment = std::strtod(end + 1, &end);
    if (*end != '\0' || base <= 0 || increment < 0) return false;
    // Adding 0.5 before the cast rounds to the nearest millisecond, where the cast alone would cut
    // off: 0.0625 s is 62.5 ms and becomes 63.
    tc.baseMs = static_cast<std::int64_t>(base * 1000 + 0.5);
    tc.incrementMs = static_cast<std::int64_t>(increment * 1000 + 0.5);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Side sides[2];
    sides[matchTest::WHITE].engine = "tamarind";
    matchTest::GameSettings settings;
    int games = 1, skill = 20;
    bool verbose = false;
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        const bool hasValue = i + 1 < argc;
        // Advances i past the value it returns, so it may be called only once per flag and only
        // after hasValue has been tested.
        auto value = [&]() { return std::string(argv[++i]); };
        const int colour = flag.rfind("--black", 0) == 0 ? matchTest::BLACK : matchTest::WHITE;
        // Both prefixes are 7 characters long, so "--black-cmd" leaves "-cmd" and one branch
        // serves both colours. The bare "--white" and "--black" are not cut.
        const std::string rest = flag.size() > 7 && (flag.rfind("--white", 0) == 0 || flag.rfind("--black", 0) == 0)
                                     ? flag.substr(7)
                                     : flag;
        // Each branch for a flag with a value also tests hasValue, so such a flag given last falls
        // through to the usage message and exit status 2.
        if ((flag == "--white" || flag == "--black") && hasValue) {
            sides[colour].engine = value();
        } else if (rest == "-protocol" && hasValue) {
            sides[colour].protocol = value();
        } else if (rest == "-cmd" && hasValue) {
            sides[colour].commands.push_back(value());
        } else if (rest == "-judged") {
            sides[colour].judged = true;
        } else if (flag == "--skill" && hasValue) {
            skill = std::atoi(argv[++i]);
        } else if (flag == "--tc" && hasValue) {
            if (!parseTimeControl(value(), settings.timeControl)) {
                std::fprintf(stderr, "bad time control\n%s", USAGE);
                return 2;
            }
        } else if (flag == "--mps" && hasValue) {
            settings.timeControl.movesPerSession = std::atoi(argv[++i]);
        } else if (flag == "--st" && hasValue) {
            settings.timeControl.moveTimeMs = static_cast<std::int64_t>(std::strtod(argv[++i], nullptr) * 1000 + 0.5);
        } else if (flag == "--margin-ms" && hasValue) {
            settings.marginMs = std::atoll(argv[++i]);
        } else if (flag == "--fen" && hasValue) {
            settings.startFen = value();
        } else if (flag == "--plies" && hasValue) {
            settings.plyLimit = std::atoi(argv[++i]);
        } else if (flag == "--games" && hasValue) {
            games = std::atoi(argv[++i]);
        } else if (flag == "--chess960") {
            settings.chess960 = true;
        } else if (flag == "--verbose") {
            verbose = true;
        } else {
            std::fprintf(stderr, "%s", USAGE);
            return 2;
        }
    }
    // Built after all flags are read, since --skill or a protocol may follow the engine's name,
    // and before the first game, so an unusable engine stops the run at once.
    matchTest::EngineConfig engines[2];
    for (int colour : {matchTest::WHITE, matchTest::BLACK}) {
        if (!makeEngine(sides[colour], skill, engines[colour])) {
            std::fprintf(stderr, "cannot use engine \"%s\" (protocol \"%s\")\n", sides[colour].engine.c_str(),
                         sides[colour].protocol.c_str());
            return 2;
        }
    }

    double points[2] = {0, 0};  // for the engines as given, whatever colour they had
    bool clean = true;
    for (int game = 0; game < games; ++game) {
        // Game 0 has first = 0 and game 1 has first = 1. A "1-0" in game 1 therefore goes to
        // points[1], the engine given as Black, which played White there.
        const int first = game % 2;  // the engine given as White plays Black in odd games
        settings.players[matchTest::WHITE] = engines[first];
        settings.players[matchTest::BLACK] = engines[1 - first];
        const matchTest::GameRecord g = matchTest::playGame(settings);
        std::printf("== game %d\n%s", game + 1, matchTest::summary(g).c_str());
        if (verbose) std::printf("%s", g.transcript.c_str());
        // Flushed after each game so that a long run shows its progress even when the output goes
        // to a file or pipe.
        std::fflush(stdout);
        // A result of "*" matches none of these tests and scores for neither engine, so the two
        // totals can add up to less than the number of games.
        if (g.result == "1-0") points[first] += 1;
        if (g.result == "0-1") points[1 - first] += 1;
        if (g.result == "1/2-1/2") {
            points[0] += 0.5;
            points[1] += 0.5;
        }
        // Once false it stays false, but the remaining games are still played.
        clean = clean && g.violations.empty();
    }
    std::printf("== score: %s %.1f, %s %.1f\n", sides[0].engine.c_str(), points[0], sides[1].engine.c_str(),
                points[1]);
    return clean ? 0 : 1;
}
