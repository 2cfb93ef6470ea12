// A referee that plays one whole game between two chess engines, each in its own process
// over pipes, each speaking xboard protocol version 1, version 2 or UCI: it relays the
// moves, keeps both clocks in milliseconds, arbitrates with its own board (refereeBoard.h)
// and records how the game ended. Owned by the match tests; nothing else uses it.
//
// How to call it:
//
//     matchTest::GameSettings s;
//     s.players[matchTest::WHITE] = matchTest::tamarindEngine(matchTest::Protocol::UCI);
//     s.players[matchTest::BLACK] = matchTest::fairymaxEngine();
//     s.timeControl = {.baseMs = 10000, .incrementMs = 100};  // 10 s + 0.1 s a move
//     s.startFen = "r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1";        // empty: the initial position
//     const matchTest::GameRecord g = matchTest::playGame(s);
//     EXPECT_TRUE(g.violations.empty()) << matchTest::summary(g) << g.transcript;
//     EXPECT_NE(g.ending, matchTest::Ending::TIME_FORFEIT);
//
// Judged engines. An engine whose EngineConfig says judged (ours) is held to every rule:
// any error line, a false result claim, an illegal move, ponder move or principal
// variation move, a missing pong or readyok, a loss on time, and an exit status other
// than 0 after quit are violations. In xboard it must also announce mate, stalemate
// and repetition in the final position, which it is always handed. An engine that is
// not judged (an opponent) may print errors and claim results (its claim ends the game);
// only its illegal moves, refusals of legal moves, stalls and crashes are violations.
// Every violation ends the game at once.
//
// Per protocol the referee sends:
//   xboard v1  xboard, new, [force + edit set-up], level|st, its setupCommands, then
//              time, otim and the move (go on the first turn, or after set-up).
//   xboard v2  as v1 after "protover 2", answering each feature with accepted or
//              rejected (san=1 is rejected) and waiting for done=1 (done=0 extends the
//              wait to hangSeconds); "ping N" after the set-up and at the end (if ping=1);
//              setboard instead of edit (if setboard=1); "usermove M" (if usermove=1);
//              time/otim only if time was not declared 0.
//   UCI        uci (waits for uciok), its setupCommands, ucinewgame, isready/readyok;
//              each turn "position startpos|fen F [moves ...]" with the whole game and
//              "go wtime W btime B winc I binc I [movestogo N]" or "go movetime T"; reads
//              bestmove. isready/readyok again before quit.
//
// Clocks: each move is timed on the monotonic clock from the last line sent to the mover
// to its move. A side whose clock falls more than marginMs below zero loses on time (its
// late move is still awaited for up to hangSeconds, so the overrun can be reported);
// silence beyond that is a stall. xboard engines get the base as "level MPS M[:SS] INC"
// with a decimal increment, and time/otim in centiseconds; UCI engines milliseconds.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "refereeBoard.h"

namespace matchTest {

enum class Protocol { XBOARD_V1, XBOARD_V2, UCI };

struct EngineConfig {
    std::string name;  // in the transcript and the record; empty: the binary's file name
    std::string binary;
    std::vector<std::string> args;
    Protocol protocol = Protocol::XBOARD_V1;
    bool judged = false;                      // held to every rule (see above)
    std::vector<std::string> setupCommands;  // sent once before the game: "easy", "setoption name Hash value 16"
};

// Our built engine, judged, run in a folder that holds its attack-table files.
EngineConfig tamarindEngine(Protocol protocol = Protocol::XBOARD_V1);
// Debian's fairymax in xboard v2, told not to ponder.
EngineConfig fairymaxEngine();
// Debian's stockfish in UCI on one thread; skill 0..20 (20 is full strength).
EngineConfig stockfishEngine(int skill = 20);

struct TimeControl {
    std::int64_t baseMs = 60000;  // each side's time for the game, or for each session
    std::int64_t incrementMs = 0;  // added to the mover's clock after each of its moves
    int movesPerSession = 0;       // > 0: baseMs is added again after every this many moves
    std::int64_t moveTimeMs = 0;   // > 0: a fixed time for each move instead (st, movetime)
};

struct GameSettings {
    EngineConfig players[2];  // [WHITE], [BLACK]
    TimeControl timeControl;
    std::string startFen;       // empty: the initial position
    // Chess960: the start position's castling letters are Chess960 letters, UCI engines
    // get UCI_Chess960, xboard v2 engines "variant fischerandom" after "new" (castling
    // as O-O / O-O-O); xboard v1 cannot play it.
    bool chess960 = false;
    int plyLimit = 300;         // plies played from the start position before a draw is adjudicated
    std::int64_t marginMs = 100;  // a clock may fall this far below zero (process scheduling on a busy machine)
    double handshakeSeconds = 10;  // for feature done=1, uciok, readyok and pong
    double hangSeconds = 30;       // silence this long past a fallen flag (or past done=0) is a stall
};

enum class Ending {
    NONE,
    MATE,
    STALEMATE,
    REPETITION,
    FIFTY_MOVES,
    INSUFFICIENT_MATERIAL,
    PLY_LIMIT,
    RESIGNATION,
    ENGINE_CLAIM,  // an engine that is not judged claimed a result the referee had not reached
    TIME_FORFEIT,
    ILLEGAL_MOVE,
    FALSE_CLAIM,
    PROTOCOL_ERROR,  // an error line, a refused legal move, a malformed line, a missing pong
    STALL,
    CRASH,
    SETUP_FAILED,  // an engine did not start or finish its handshake, or the position cannot be given
};

const char* endingName(Ending e);

struct SideRecord {
    std::string name;
    Protocol protocol = Protocol::XBOARD_V1;
    std::string engineId;                         // myname= or "id name", when given
    std::map<std::string, std::string> features;  // xboard v2 features as declared, quotes removed
    int moves = 0;                     // moves it made, a move past its flag included
    std::int64_t usedMs = 0;            // wall time of all its moves
    std::int64_t longestMoveMs = 0;
    std::int64_t clockMs = 0;           // left at the end; below zero within the margin, or lost on time
    std::int64_t largestOverrunMs = 0;  // how far its clock ever fell below zero, 0 if never
    int exitStatus = -2;                // after quit: 0 clean, 128 + signal, -1 killed, -2 never asked
};

struct GameRecord {
    std::string result;       // "1-0", "0-1", "1/2-1/2" or "*"
    Ending ending = Ending::NONE;
    int faultySide = -1;      // the colour that broke a rule (time, illegal move, stall ...), or -1
    std::string termination;  // how the game ended, in words
    std::string startFen;
    std::vector<std::string> moves;  // coordinate notation: e2e4, e7e8q, e1g1
    std::string moveList;            // numbered moves in algebraic notation
    int plies = 0;
    double seconds = 0;  // wall time of the whole game
    SideRecord sides[2];
    std::vector<std::string> violations;  // see "Judged engines" above; set-up failures too
    std::string transcript;               // both conversations, interleaved with time stamps
};

GameRecord playGame(const GameSettings& settings);

// A few lines for a log: players, result, ending, moves, clocks and violations.
std::string summary(const GameRecord& g);

// The protocol text the referee reads and writes, exposed for its own tests.

// The name=value pairs of an xboard "feature" line, quotes removed from quoted values.
std::vector<std::pair<std::string, std::string>> parseFeatures(const std::string& line);

struct BestMove {
    std::string move;
    std::string ponder;  // empty when not given
};
// False unless line is "bestmove M" or "bestmove M ponder P" with coordinate moves.
bool parseBestMove(const std::string& line, BestMove& out);

struct UciInfo {
    int depth = -1;
    bool hasScore = false;
    bool mateScore = false;  // score is in moves to mate (negative: being mated), else centipawns
    int score = 0;
    std::int64_t nodes = -1;
    std::int64_t timeMs = -1;
    std::vector<std::string> pv;
};
// False when an "info" line has an unknown keyword, a missing or malformed number, or a
// move that is not in coordinate notation; "info string ..." is always well formed.
bool parseInfo(const std::string& line, UciInfo& out);

std::string levelCommand(const TimeControl& tc);  // "level 0 0:10 0.1", or "st 0.5"
std::string uciGoCommand(const TimeControl& tc, std::int64_t whiteMs, std::int64_t blackMs, int movesToGo);
// What follows "new" and "force" to set up b in edit mode (with a dummy a2a3 first
// when Black is to move); false with the reason when edit mode cannot express b:
// castling rights other than those of king and rooks at home, or a possible en passant.
bool editCommands(const RefBoard& b, std::vector<std::string>& out, std::string& why);

}  // namespace matchTest
