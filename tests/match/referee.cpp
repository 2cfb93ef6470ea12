// The referee: one game between two engines, each in its own process.
//
// How claims are judged: an xboard engine of ours announces mate, stalemate,
// repetition and the other draws by rule at the start of every search, its own and the ponder search that follows
// its move. Between two of its moves it may therefore speak about the position after
// its last move (pondering) and then about the position after the opponent's reply, in
// that order. The referee keeps those positions in a queue per engine and matches each
// claim against the oldest one that it fits; a claim that fits none is false. From
// outside the process nobody can tell which of the two a claim was about, so one that
// holds for either passes. At the end of a game by mate, stalemate, repetition, the
// fifty-move rule or a lone minor piece the claim is required: a judged xboard engine is handed the final position whichever
// side moved last.
#include "referee.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <memory>
#include <regex>
#include <sstream>
#include <utility>

#include "platform/clock.h"
#include "protocol/pipeHarness.h"

namespace matchTest {

namespace {

using protocolTest::EngineProcess;

// CLOSE_DOWN_SECONDS bounds the wait for the pong after the result and, for a judged engine, the
// reading of what it still prints after quit. EXIT_SECONDS bounds the wait for the process itself,
// which begins once that reading is done.
constexpr double CLOSE_DOWN_SECONDS = 30;
constexpr double EXIT_SECONDS = 5;
constexpr std::size_t MOVE_LIST_WIDTH = 96;

const std::regex ANY_LINE("[\\s\\S]*");
const std::regex MOVE_TEXT("[a-h][1-8][a-h][1-8][nbrqNBRQ]?");
const std::regex XBOARD_MOVE("move ([a-h][1-8][a-h][1-8][nbrqNBRQ]?|O-O-O|O-O)\\s*");
// A move as an xboard engine is told it: coordinates, Chess960 castling as O-O / O-O-O.
std::string xboardText(const RefMove& m) {
    if (m.castle) return m.to > m.from ? "O-O" : "O-O-O";
    return coordinates(m);
}

const std::regex FEATURE_PAIR("([A-Za-z_0-9]+)=(\"[^\"]*\"|\\S+)");

enum class Claim { NONE, WHITE_MATES, BLACK_MATES, STALEMATE, REPETITION, FIFTY_MOVES, LONE_MINOR, UNKNOWN };

// TIMEOUT means the engine may still answer, so the caller can go on waiting with a later
// deadline; CLOSED means no further line will come. reportSilence turns the first into a stall and
// the second into a crash.
enum class Received { LINE, TIMEOUT, CLOSED };

// What one line of the mover meant to the game.
enum class Heard { NOTHING, MOVE, ENDED };

// Deadlines, stamps and move times are all taken from the monotonic clock, so setting the system
// time during a game cannot drop a flag or stretch a wait.
double now() { return static_cast<double>(platform::monotonicMilliseconds()) / 1000.0; }

// rfind with position 0 tries a match at the very start of the text and nowhere else, so a long
// line is not scanned. A text shorter than the prefix gives false.
bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

std::string lowerCase(std::string text) {
    // The parameter is unsigned char because std::tolower is undefined for negative values other
    // than EOF, and a plain char may be negative for bytes beyond ASCII in engine output.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

// The whole word has to match, so "e2e" and "e2e4x" are refused and "a7a8q" passes. This tests the
// form; whether the move is legal is for findMove to decide.
bool isMoveText(const std::string& word) { return std::regex_match(word, MOVE_TEXT); }

// strtoll-style, but the whole word must be the number.
bool readNumber(const std::string& word, std::int64_t& out) {
    // Without this test an empty word would pass as 0, because the end pointer would stand on the
    // terminating null at once.
    if (word.empty()) return false;
    char* end = nullptr;
    const long long value = std::strtoll(word.c_str(), &end, 10);
    // For "12x" the end pointer stops at the x, and for a lone "-" it stays at the start, so both
    // are refused; "-35" is read to its end and accepted. On failure the output is left as it was.
    if (*end != '\0') return false;
    out = value;
    return true;
}

Claim claimOf(const std::string& line) {
    if (line == "1-0 {white mates}") return Claim::WHITE_MATES;
    if (line == "0-1 {black mates}") return Claim::BLACK_MATES;
    if (line == "1/2-1/2 {stalemate}") return Claim::STALEMATE;
    if (line == "1/2-1/2 {repeated position}") return Claim::REPETITION;
    if (line == "1/2-1/2 {50 move rule}") return Claim::FIFTY_MOVES;
    if (line == "1/2-1/2 {insufficient material}") return Claim::LONE_MINOR;
    if (startsWith(line, "1-0") || startsWith(line, "0-1") || startsWith(line, "1/2-1/2")) return Claim::UNKNOWN;
    return Claim::NONE;
}

Claim claimFor(Verdict v) {
    switch (v) {
        case Verdict::WHITE_MATES: return Claim::WHITE_MATES;
        case Verdict::BLACK_MATES: return Claim::BLACK_MATES;
        case Verdict::STALEMATE: return Claim::STALEMATE;
        case Verdict::REPETITION: return Claim::REPETITION;
        case Verdict::FIFTY_MOVES: return Claim::FIFTY_MOVES;
        default: return Claim::NONE;
    }
}

const char* claimName(Claim c) {
    switch (c) {
        case Claim::WHITE_MATES: return "white mates";
        case Claim::BLACK_MATES: return "black mates";
        case Claim::STALEMATE: return "stalemate";
        case Claim::REPETITION: return "repeated position";
        case Claim::FIFTY_MOVES: return "50 move rule";
        case Claim::LONE_MINOR: return "insufficient material";
        default: return "nothing";
    }
}

// Whether the claim is true of positions[i], the game having passed through positions[0..i].
bool claimHolds(const std::vector<RefBoard>& positions, std::size_t i, Claim c) {
    const RefBoard& b = positions[i];
    switch (c) {
        case Claim::WHITE_MATES: return b.sideToMove == BLACK && inCheck(b) && legalMoves(b).empty();
        case Claim::BLACK_MATES: return b.sideToMove == WHITE && inCheck(b) && legalMoves(b).empty();
        case Claim::STALEMATE: return !inCheck(b) && legalMoves(b).empty();
        case Claim::REPETITION: return occurrences(positions, i) >= 3;
        // A mate on the hundredth ply is a mate.
        case Claim::FIFTY_MOVES: return b.halfmoveClock >= 100 && !legalMoves(b).empty();
        case Claim::LONE_MINOR: return loneMinorAtMost(b);
        default: return false;
    }
}

bool isErrorLine(const std::string& line) {
    // The line is lowered once so that "Error", "ERROR" and "Illegal move" are all recognised.
    // "error" counts anywhere in the line, but the two longer phrases about moves and commands
    // count at its start alone.
    const std::string lower = lowerCase(line);
    return lower.find("error") != std::string::npos || startsWith(lower, "illegal move") ||
           startsWith(lower, "unknown command") || lower.find("not enough memory") != std::string::npos;
}

// Plain pointers are enough here because terminationOf fills both texts with string literals,
// which live as long as the program; end copies them into the record.
struct Termination {
    Ending ending;
    const char* result;
    const char* words;
};

Termination terminationOf(Verdict v) {
    switch (v) {
        case Verdict::WHITE_MATES: return {Ending::MATE, "1-0", "White mates"};
        case Verdict::BLACK_MATES: return {Ending::MATE, "0-1", "Black mates"};
        case Verdict::STALEMATE: return {Ending::STALEMATE, "1/2-1/2", "Stalemate"};
        case Verdict::REPETITION: return {Ending::REPETITION, "1/2-1/2", "Draw by repetition"};
        case Verdict::FIFTY_MOVES: return {Ending::FIFTY_MOVES, "1/2-1/2", "Draw by fifty-move rule"};
        case Verdict::INSUFFICIENT: return {Ending::INSUFFICIENT_MATERIAL, "1/2-1/2", "Insufficient material"};
        case Verdict::PLY_LIMIT: return {Ending::PLY_LIMIT, "1/2-1/2", "Adjudicated at the ply limit"};
        // playMoves asks for a termination after testing that the verdict is not NONE, so this
        // result is no part of its normal course. The star is the usual sign for a game without a
        // result.
        default: return {Ending::NONE, "*", "Unfinished"};
    }
}

const char* protocolName(Protocol p) {
    switch (p) {
        case Protocol::XBOARD_V1: return "xboard v1";
        case Protocol::XBOARD_V2: return "xboard v2";
        default: return "UCI";
    }
}

// Takes the colour of the losing side, not of the winner: winnerAgainst(WHITE) is "0-1".
const char* winnerAgainst(int colour) { return colour == WHITE ? "0-1" : "1-0"; }

// "0.1" for 100 ms, "2" for 2000 ms: seconds as short as they can be written.
std::string seconds(std::int64_t ms) {
    char text[32];
    // %g drops trailing zeros and the point when nothing follows it, so 1500 ms gives "1.5" and 0
    // ms gives "0".
    std::snprintf(text, sizeof text, "%g", static_cast<double>(ms) / 1000);
    return text;
}

// What the referee knows about one side. The process belongs to this struct, while record points
// into the record_ of the Referee, so the Referee must stay where it is while a game runs.
struct Player {
    EngineConfig config;
    SideRecord* record = nullptr;
    int colour = WHITE;
    // Time left, in milliseconds. It can stand below zero by up to marginMs between turns, because
    // chargeClock forgives an overrun of that size without resetting the clock to zero.
    std::int64_t clockMs = 0;
    std::unique_ptr<EngineProcess> process;
    // True for both xboard versions. The flags below it keep their defaults for v1, which has no
    // feature handshake: no ping, no setboard, bare moves, and time and otim sent.
    bool xboard = true;
    bool ping = false;      // v2: answers "ping N"
    bool setboard = false;  // v2: takes "setboard FEN"
    bool usermove = false;  // v2: wants "usermove M"
    bool sendTime = true;   // v2: time=0 turns time and otim off
    bool needsGo = false;   // xboard: in force mode or White after new, so its turn starts with go
    // Number of the latest ping. Each ping gets a new number, so a late pong for an earlier one is
    // not taken for the answer to the current one.
    int pings = 0;
    // Holds indices into positions_ and must not become empty, because hearXboard and judgeClaim
    // read its last element. play starts it with position 0.
    std::deque<std::size_t> candidates;  // positions a judged engine may be speaking about, oldest first
    // Claims found true, each with the index of the position it was matched to. checkAnnouncement
    // searches them for the final position.
    std::vector<std::pair<std::size_t, Claim>> claims;
    std::string lastMove;  // its own last move, for messages
};

// Referees a single game. play sets up both engines, playMoves alternates between them, and
// closeDown hears the rest of their output before the announcements are checked; the state left
// behind by one game is not reset for another.
class Referee {
public:
    explicit Referee(const GameSettings& settings) : settings_(settings) {}
    GameRecord play();

private:
    void note(const std::string& text);
    void violation(const std::string& what);
    void end(Ending ending, const std::string& result, const std::string& words, int faultySide = -1);
    void send(Player& p, const std::string& line);
    Received receive(Player& p, std::string& line, double deadline);
    bool reportSilence(Player& p, Received r, const std::string& waitingFor);
    bool startPlayer(Player& p, const std::string& workDir);
    bool handshakeXboard(Player& p);
    bool newGame(Player& p);
    bool synchronise(Player& p, double seconds, bool silenceIsFault = true);
    void tellClocks(Player& p);
    void handTurn(Player& p, const std::string& lastMove);
    Heard hearXboard(Player& p, const std::string& line, RefMove& move);
    Heard hearUci(Player& p, const std::string& line, RefMove& move);
    Heard hear(Player& p, const std::string& line, RefMove& move);
    bool judgeClaim(Player& p, const std::string& line, Claim claim);
    void applyMove(Player& mover, const RefMove& move);
    bool chargeClock(Player& mover, std::int64_t elapsedMs);
    void playMoves();
    void closeDown(Player& p);
    void checkAnnouncement(const Player& p);
    std::string moveList() const;
    std::string fenOf(std::size_t i) const { return toFen(positions_[i]); }

    protocolTest::TempDir dir_;  // first member: removed only after both engines have ended
    GameSettings settings_;
    GameRecord record_;
    double gameStart_ = now();
    // Indexed by colour, so 1 - colour is the opponent throughout. Declared after record_, which
    // the record pointers inside refer to.
    Player players_[2];
    std::vector<RefBoard> positions_;  // the game from the start; a judged engine's extra moves after it
    // Set when play has stopped, before closeDown. Moves that a judged engine makes in the final
    // position lengthen positions_ but not this value, so gameLength_ - 1 remains the final
    // position.
    std::size_t gameLength_ = 0;       // positions that belong to the game itself
    std::vector<std::string> sanMoves_;
    bool playing_ = false;  // the moves have begun: a side that fails from now on loses
    // Set by end. From then on further faults are still noted as violations, but the result
    // stands.
    bool over_ = false;
    // Stays NONE when the game ends by resignation, time, claim or fault, and then no announcement
    // is demanded.
    Verdict verdict_ = Verdict::NONE;
};

void Referee::note(const std::string& text) {
    // The stamp is in seconds since the Referee was built, with milliseconds, so that the lines of
    // both engines share one time scale.
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.3f ", now() - gameStart_);
    record_.transcript += stamp + text + "\n";
}

void Referee::violation(const std::string& what) {
    // Recording a violation does not end the game. Where both are wanted the callers record it
    // first and then call end, so the transcript shows the cause ahead of the result.
    record_.violations.push_back(what);
    note("VIOLATION: " + what);
}

void Referee::end(Ending ending, const std::string& result, const std::string& words, int faultySide) {
    // The first ending wins. A judged engine that prints a false claim after mate therefore gets a
    // violation, yet the mate stays on record.
    if (over_) return;
    over_ = true;
    record_.ending = ending;
    record_.result = result;
    record_.termination = words;
    record_.faultySide = faultySide;
    note("game over: " + result + " {" + words + "}");
}

void Referee::send(Player& p, const std::string& line) {
    // Noted before it is sent, so the transcript has the command even if the engine answers at
    // once or dies from it.
    note(std::string(p.colour == WHITE ? "W " : "B ") + p.record->name + " > " + line);
    p.process->send(line);
}

// The harness reads one line per call and ends its own transcript with it; it gives up
// early only when the engine's output has ended.
Received Referee::receive(Player& p, std::string& line, double deadline) {
    std::string unused;
    // A deadline in the past becomes a wait of zero seconds; expect must not be given a negative
    // time.
    if (!p.process->expect(ANY_LINE, std::max(0.0, deadline - now()), {}, unused)) {
        // With 10 ms of tolerance, a failure well before the deadline means the output has ended.
        // One at or near the deadline counts as a timeout, and the next receive with a later
        // deadline then tells the two apart.
        return now() < deadline - 0.01 ? Received::CLOSED : Received::TIMEOUT;
    }
    const std::string& t = p.process->transcript();
    // The transcript ends in a newline at size - 1, so the search for the one before it starts at
    // size - 2. The line lies between the two.
    const std::size_t start = t.rfind('\n', t.size() - 2);
    // Each transcript line carries a two-character mark ahead of its text. The text therefore
    // starts 3 after the previous newline, or at 2 when this is the first line.
    line = t.substr(start == std::string::npos ? 2 : start + 3);
    // Drops the closing newline, so that exact comparisons such as with "uciok" work.
    line.pop_back();
    note(std::string(p.colour == WHITE ? "W " : "B ") + p.record->name + " < " + line);
    return Received::LINE;
}

// Ends the game for a side that went silent or whose output ended; always returns false.
bool Referee::reportSilence(Player& p, Received r, const std::string& waitingFor) {
    // The result depends on playing_: before the first turn nobody has won and it is "*", while
    // later the opponent gets the point. The false return lets callers report and leave in one
    // statement.
    const std::string words = p.record->name + (r == Received::CLOSED ? " closed its output" : " went silent") +
                              " while the referee waited for " + waitingFor;
    violation(words);
    end(r == Received::CLOSED ? Ending::CRASH : Ending::STALL, playing_ ? winnerAgainst(p.colour) : "*", words,
        p.colour);
    return false;
}

bool Referee::startPlayer(Player& p, const std::string& workDir) {
    p.process = std::make_unique<EngineProcess>(p.config.binary, workDir, p.config.args);
    if (!p.process->running()) {
        violation("could not start " + p.config.binary);
        end(Ending::SETUP_FAILED, "*", "could not start " + p.config.binary, p.colour);
        return false;
    }
    if (p.xboard) {
        send(p, "xboard");
        return p.config.protocol == Protocol::XBOARD_V1 || handshakeXboard(p);
    }
    send(p, "uci");
    const double deadline = now() + settings_.handshakeSeconds;
    std::string line;
    for (;;) {
        const Received r = receive(p, line, deadline);
        if (r != Received::LINE) return reportSilence(p, r, "uciok");
        if (startsWith(line, "id name ")) p.record->engineId = line.substr(8);
        if (line == "uciok") break;
    }
    if (settings_.chess960) send(p, "setoption name UCI_Chess960 value true");
    for (const std::string& command : p.config.setupCommands) send(p, command);
    return true;
}

// Answers each feature and waits for done=1; done=0 gives the engine up to hangSeconds.
bool Referee::handshakeXboard(Player& p) {
    send(p, "protover 2");
    double deadline = now() + settings_.handshakeSeconds;
    std::string line;
    for (;;) {
        const Received r = receive(p, line, deadline);
        if (r != Received::LINE) return reportSilence(p, r, "feature done=1");
        if (!startsWith(line, "feature ")) continue;
        bool done = false;
        for (const auto& [name, value] : parseFeatures(line)) {
            // "done" steers the handshake and is neither stored nor answered. The line is read to
            // its end before the loop stops, so features that follow done=1 on the same line still
            // count.
            if (name == "done") {
                if (value == "0") deadline = now() + settings_.hangSeconds;
                done = done || value == "1";
                continue;
            }
            // A later value for the same name replaces the earlier one. A rejected feature is
            // stored too, since the map records what the engine declared.
            p.record->features[name] = value;
            // Moves in algebraic notation would need a second move reader: refuse them.
            send(p, (name == "san" && value == "1" ? "rejected " : "accepted ") + name);
        }
        if (done) break;
    }
    const auto& f = p.record->features;
    // A feature counts as declared when its value is exactly "1"; a missing one is looked up with
    // count first, because at would throw.
    auto declared = [&](const char* name) { return f.count(name) != 0 && f.at(name) == "1"; };
    p.ping = declared("ping");
    p.setboard = declared("setboard");
    p.usermove = declared("usermove");
    // The reverse of the others: time and otim are sent unless the engine has said time=0.
    p.sendTime = !(f.count("time") != 0 && f.at("time") == "0");
    if (f.count("myname") != 0) p.record->engineId = f.at("myname");
    return true;
}

// xboard: a fresh game in the start position with the time control; UCI: ucinewgame.
// Both end by waiting until the engine has taken it all in, where the protocol allows.
bool Referee::newGame(Player& p) {
    if (!p.xboard) {
        send(p, "ucinewgame");
        return synchronise(p, settings_.handshakeSeconds);
    }
    send(p, "new");
    if (settings_.chess960) {
        if (p.config.protocol == Protocol::XBOARD_V1) {
            violation(p.record->name + " speaks xboard v1, which has no Chess960");
            end(Ending::SETUP_FAILED, "*", "Chess960 needs protocol 2 or UCI", -1);
            return false;
        }
        send(p, "variant fischerandom");
    }
    const RefBoard& start = positions_[0];
    const bool initial = settings_.startFen.empty() && !settings_.chess960;
    p.needsGo = !initial || p.colour == WHITE;
    if (!initial) {
        send(p, "force");
        std::vector<std::string> commands;
        std::string why;
        if (p.setboard) {
            commands.push_back("setboard " + toFen(start));
        } else if (!editCommands(start, commands, why)) {
            violation("the start position cannot be given to " + p.record->name + " in edit mode: " + why);
            end(Ending::SETUP_FAILED, "*", "start position not expressible in edit mode", -1);
            return false;
        }
        for (const std::string& c : commands) send(p, c);
    }
    send(p, levelCommand(settings_.timeControl));
    for (const std::string& command : p.config.setupCommands) send(p, command);
    return synchronise(p, settings_.handshakeSeconds);
}

// Waits for pong or readyok, hearing every line on the way; a v1 engine has no ping,
// so nothing is waited for. False when the game had to end or no answer came.
bool Referee::synchronise(Player& p, double seconds, bool silenceIsFault) {
    std::string expected;
    if (!p.xboard) {
        send(p, "isready");
        expected = "readyok";
    } else if (p.ping) {
        // The number is raised here and read again in the next line, so the ping and the pong
        // waited for carry the same number.
        expected = "pong " + std::to_string(++p.pings);
        send(p, "ping " + std::to_string(p.pings));
    } else {
        return true;
    }
    // One deadline covers the whole wait; lines heard on the way do not extend it.
    const double deadline = now() + seconds;
    std::string line;
    for (;;) {
        const Received r = receive(p, line, deadline);
        if (r != Received::LINE) {
            if (silenceIsFault) return reportSilence(p, r, expected);
            note(p.record->name + " gave no " + expected);
            return false;
        }
        if (line == expected) return true;
        RefMove move;
        // hear can end the game itself, so the state before it must be kept: it separates a game
        // that ended on this very line from one that was over already.
        const bool wasOver = over_;
        if (hear(p, line, move) == Heard::MOVE) {
            // After the game a judged engine may still move in the final position; before
            // it, nobody asked.
            if (wasOver) {
                // Without this step, later claims and moves of the engine would be judged in the
                // final position, although it has gone on from there. applyMove leaves the
                // recorded game alone once it is over.
                applyMove(p, move);
            } else {
                violation(p.record->name + " moved before it was asked: \"" + line + "\"");
                end(Ending::PROTOCOL_ERROR, "*", p.record->name + " moved unasked", p.colour);
            }
        }
        // A fault heard before or during the game stops the wait. When the game was over already,
        // the wait goes on until the answer comes, so that the rest of the output is heard too.
        if (over_ && !wasOver) return false;
    }
}

void Referee::tellClocks(Player& p) {
    if (!p.sendTime) return;
    // Both commands take centiseconds: 12345 ms is sent as 1234. A clock that is below zero within
    // the margin is sent as 0.
    auto centiseconds = [](std::int64_t ms) { return std::to_string(std::max<std::int64_t>(ms, 0) / 10); };
    send(p, "time " + centiseconds(p.clockMs));
    send(p, "otim " + centiseconds(players_[1 - p.colour].clockMs));
}

// Everything that starts the mover's turn: the clocks, the opponent's last move (if
// any) and the command to think.
void Referee::handTurn(Player& p, const std::string& lastMove) {
    if (p.xboard) {
        tellClocks(p);
        // The clocks go ahead of the move, since an engine that is playing starts to think when
        // the move arrives. lastMove is empty at the first turn of the game.
        if (!lastMove.empty()) send(p, (p.usermove ? "usermove " : "") + lastMove);
        if (p.needsGo) send(p, "go");
        // After one "go" the engine answers the opponent's moves by itself, so later turns consist
        // of the clocks and the move.
        p.needsGo = false;
        return;
    }
    std::string position = settings_.startFen.empty() ? "position startpos" : "position fen " + toFen(positions_[0]);
    // UCI engines are given the complete game each time, so lastMove is not used: with e2e4 and
    // e7e5 played the line is "position startpos moves e2e4 e7e5". The earlier moves also let the
    // engine see repetitions.
    if (!record_.moves.empty()) position += " moves";
    for (const std::string& m : record_.moves) position += " " + m;
    send(p, position);
    const int mps = settings_.timeControl.movesPerSession;
    // Counts down to the next time control: with 40 moves per session it is 40 at the first move,
    // 1 after 39 moves and 40 again after 40. Zero means no session, and movestogo is then left
    // out.
    const int movesToGo = mps > 0 ? mps - p.record->moves % mps : 0;
    send(p, uciGoCommand(settings_.timeControl, players_[WHITE].clockMs, players_[BLACK].clockMs, movesToGo));
}

// Records a claim of a judged engine; false (and a violation) when it is false.
bool Referee::judgeClaim(Player& p, const std::string& line, Claim claim) {
    // Kept before the queue is emptied, to restore it after a false claim and to name the position
    // in the message.
    const std::size_t newest = p.candidates.back();
    while (!p.candidates.empty() && !claimHolds(positions_, p.candidates.front(), claim)) p.candidates.pop_front();
    // Example: an engine whose move led to position 2 and which was answered with position 3 has
    // the queue {2, 3}. A claim true of 3 alone removes 2 and is stored with 3; after that, a
    // claim about 2 no longer counts, since the engine speaks about them in order.
    if (p.candidates.empty()) {
        // The queue gets its newest position back, because closeDown goes on hearing the engine
        // and hearXboard reads the last element.
        p.candidates.push_back(newest);
        const std::string words = p.record->name + " claimed \"" + line + "\", which is false; position " +
                                  fenOf(newest) + " occurred " + std::to_string(occurrences(positions_, newest)) +
                                  " time(s)";
        violation(words);
        end(Ending::FALSE_CLAIM, winnerAgainst(p.colour), words, p.colour);
        return false;
    }
    p.claims.emplace_back(p.candidates.front(), claim);
    return true;
}

Heard Referee::hearXboard(Player& p, const std::string& line, RefMove& move) {
    // The newest candidate is the position a move has to be played in: the one after the
    // opponent's reply on the engine's turn, and the one after its own move when nothing has
    // followed.
    const RefBoard& here = positions_[p.candidates.back()];
    // Tested for judged and other engines alike, and ahead of isErrorLine, which would match it as
    // well: here the message can name the refused move. That move had passed findMove before it
    // was sent.
    if (startsWith(line, "Illegal move")) {
        const std::string words = p.record->name + " refused the legal move " +
                                  players_[1 - p.colour].lastMove + ": \"" + line + "\"";
        violation(words);
        end(Ending::PROTOCOL_ERROR, "*", words, p.colour);
        return Heard::ENDED;
    }
    if (p.config.judged && isErrorLine(line)) {
        const std::string words = p.record->name + " printed an error line: \"" + line + "\" in " + toFen(here);
        violation(words);
        end(Ending::PROTOCOL_ERROR, "*", words, p.colour);
        return Heard::ENDED;
    }
    // A resignation is a proper end and no violation, so no faulty side is given.
    if (line == "resign") {
        end(Ending::RESIGNATION, winnerAgainst(p.colour), p.record->name + " resigns");
        return Heard::ENDED;
    }
    const Claim claim = claimOf(line);
    if (claim != Claim::NONE) {
        if (!p.config.judged) {
            // An engine that is not judged is believed: the text up to the first blank, such as
            // "1-0", becomes the result. Without a blank the whole line is taken.
            end(Ending::ENGINE_CLAIM, line.substr(0, line.find(' ')), p.record->name + " claims: " + line);
            return Heard::ENDED;
        }
        if (claim == Claim::UNKNOWN) {
            const std::string words = p.record->name + " printed an unknown result line: \"" + line + "\"";
            violation(words);
            end(Ending::FALSE_CLAIM, winnerAgainst(p.colour), words, p.colour);
            return Heard::ENDED;
        }
        // A true claim does not end the game. The engine may still owe a move, as after announcing
        // a repetition that came up while it pondered, so the caller goes on listening.
        return judgeClaim(p, line, claim) ? Heard::NOTHING : Heard::ENDED;
    }
    if (!startsWith(line, "move")) return Heard::NOTHING;
    std::smatch m;
    if (!std::regex_match(line, m, XBOARD_MOVE)) {
        // Other engines may print remarks that begin with "move"; these are passed over, and if no
        // real move follows the clock decides.
        if (!p.config.judged) return Heard::NOTHING;
        const std::string words = p.record->name + " printed a malformed move line: \"" + line + "\"";
        violation(words);
        end(Ending::PROTOCOL_ERROR, "*", words, p.colour);
        return Heard::ENDED;
    }
    // Tested for each engine, judged or not, since the move would otherwise reach the opponent and
    // the positions list.
    if (!findMove(here, m[1].str(), move)) {
        const std::string words = p.record->name + " played the illegal move " + m[1].str() + " in " + toFen(here);
        violation(words);
        end(Ending::ILLEGAL_MOVE, winnerAgainst(p.colour), words, p.colour);
        return Heard::ENDED;
    }
    return Heard::MOVE;
}

Heard Referee::hearUci(Player& p, const std::string& line, RefMove& move) {
    const RefBoard& here = positions_.back();
    // Illegal moves cost the game, while protocol errors leave it without a result. The lambda
    // returns ENDED so that each test can report and leave in one statement.
    auto fault = [&](Ending ending, const std::string& words) {
        violation(words);
        end(ending, ending == Ending::PROTOCOL_ERROR ? "*" : winnerAgainst(p.colour), words, p.colour);
        return Heard::ENDED;
    };
    if (startsWith(line, "bestmove")) {
        BestMove best;
        if (!parseBestMove(line, best)) return fault(Ending::ILLEGAL_MOVE, p.record->name + " gave \"" + line + "\"");
        // On success this fills move, the caller's output, which is then also used to reach the
        // position for the ponder move.
        if (!findMove(here, best.move, move)) {
            return fault(Ending::ILLEGAL_MOVE,
                         p.record->name + " played the illegal move " + best.move + " in " + toFen(here));
        }
        RefMove reply;
        // The ponder move answers the best move, so it has to be legal one move later and not in
        // the current position. reply is needed for the call alone.
        if (p.config.judged && !best.ponder.empty() && !findMove(afterMove(here, move), best.ponder, reply)) {
            return fault(Ending::PROTOCOL_ERROR, p.record->name + " named the illegal ponder move " + best.ponder +
                                                     " after " + best.move + " in " + toFen(here));
        }
        return Heard::MOVE;
    }
    if (!p.config.judged) return Heard::NOTHING;
    // Handled before the error test, so the free text of an "info string" may contain the word
    // "error" without being held against the engine.
    if (startsWith(line, "info")) {
        UciInfo info;
        if (!parseInfo(line, info)) return fault(Ending::PROTOCOL_ERROR, p.record->name + " printed \"" + line + "\"");
        // The variation is played out on a copy, each move from the position after the one before.
        // A line of three moves is thus checked in three positions, and an illegal second move is
        // found although its text is well formed.
        RefBoard b = here;
        for (const std::string& text : info.pv) {
            RefMove m;
            if (!findMove(b, text, m)) {
                return fault(Ending::PROTOCOL_ERROR, p.record->name + "'s principal variation has the illegal move " +
                                                         text + ": \"" + line + "\" from " + toFen(here));
            }
            b = afterMove(b, m);
        }
        return Heard::NOTHING;
    }
    if (isErrorLine(line)) {
        return fault(Ending::PROTOCOL_ERROR, p.record->name + " printed an error line: \"" + line + "\"");
    }
    return Heard::NOTHING;
}

Heard Referee::hear(Player& p, const std::string& line, RefMove& move) {
    return p.xboard ? hearXboard(p, line, move) : hearUci(p, line, move);
}

// Every move that is played reaches the other engine, so its position joins the ones
// that engine may speak about; the mover's own move leaves only its result.
void Referee::applyMove(Player& mover, const RefMove& move) {
    if (!over_) {
        sanMoves_.push_back(san(positions_.back(), move));
        record_.moves.push_back(coordinates(move));
    }
    positions_.push_back(afterMove(positions_.back(), move));
    mover.lastMove = xboardText(move);
    mover.candidates.assign(1, positions_.size() - 1);
    players_[1 - mover.colour].candidates.push_back(positions_.size() - 1);
}

// Takes the move's time off the mover's clock and adds what the time control gives
// back; false when the flag has fallen.
bool Referee::chargeClock(Player& mover, std::int64_t elapsedMs) {
    const TimeControl& tc = settings_.timeControl;
    SideRecord& r = *mover.record;
    // Counted ahead of the session test below, and read by handTurn for movestogo, so the number
    // must include the move just made.
    r.moves += 1;
    r.usedMs += elapsedMs;
    r.longestMoveMs = std::max(r.longestMoveMs, elapsedMs);
    mover.clockMs -= elapsedMs;
    r.largestOverrunMs = std::max(r.largestOverrunMs, -mover.clockMs);
    r.clockMs = mover.clockMs;
    // With 1000 ms left and a margin of 50, a move of 1030 ms leaves -30 and passes; one of 1060
    // ms leaves -60 and fails. On failure nothing is credited, so the record shows the clock as it
    // fell.
    if (mover.clockMs < -settings_.marginMs) return false;
    // With a fixed time per move nothing carries over: the clock is set anew and unused time is
    // lost. Otherwise the increment is added, and with 40 moves per session the base comes on top
    // after moves 40, 80 and so on.
    if (tc.moveTimeMs > 0) {
        mover.clockMs = tc.moveTimeMs;
    } else {
        mover.clockMs += tc.incrementMs;
        if (tc.movesPerSession > 0 && r.moves % tc.movesPerSession == 0) mover.clockMs += tc.baseMs;
    }
    r.clockMs = mover.clockMs;
    return true;
}

void Referee::playMoves() {
    const int startPly = positions_[0].ply;
    int toMove = positions_[0].sideToMove;
    std::string lastMove;
    playing_ = true;
    while (!over_) {
        Player& mover = players_[toMove];
        Player& other = players_[1 - toMove];
        handTurn(mover, lastMove);
        const double sentAt = now();
        // The clock never stands below -marginMs here, so the flag is never in the past.
        const double flag = sentAt + static_cast<double>(mover.clockMs + settings_.marginMs) / 1000;
        RefMove move;
        Heard heard = Heard::NOTHING;
        std::string line;
        // the move, or silence until the flag falls and then hangSeconds longer
        bool flagFell = false;
        for (double deadline = flag; heard == Heard::NOTHING;) {
            const Received r = receive(mover, line, deadline);
            if (r == Received::LINE) {
                heard = hear(mover, line, move);
            } else if (r == Received::TIMEOUT && !flagFell) {
                note("flag fell for " + mover.record->name);
                flagFell = true;
                deadline = flag + settings_.hangSeconds;
            } else {
                reportSilence(mover, r, "a move in " + toFen(positions_.back()));
                return;
            }
        }
        if (heard == Heard::ENDED) return;
        const auto elapsedMs = static_cast<std::int64_t>(std::llround((now() - sentAt) * 1000));
        if (!chargeClock(mover, elapsedMs)) {
            const std::string words = std::string(toMove == WHITE ? "White" : "Black") + " (" + mover.record->name +
                                      ") loses on time, " + std::to_string(-mover.clockMs) + " ms over";
            if (mover.config.judged) violation(words);
            end(Ending::TIME_FORFEIT, winnerAgainst(toMove), words, toMove);
            return;
        }
        applyMove(mover, move);
        verdict_ = verdictOf(positions_, startPly + settings_.plyLimit);
        if (verdict_ != Verdict::NONE) {
            const Termination t = terminationOf(verdict_);
            end(t.ending, t.result, t.words);
            // A judged xboard engine gets the final move to announce the end; others
            // only have to accept it, so they are told not to think.
            if (other.xboard) {
                if (!other.config.judged) send(other, "force");
                send(other, (other.usermove ? "usermove " : "") + xboardText(move));
            }
            return;
        }
        lastMove = xboardText(move);
        toMove = 1 - toMove;
    }
}

// Ends one engine's part: the result, a last synchronisation, quit and its exit.
// A judged engine may still search the final position and even move in it; all that it
// prints up to its exit is heard like its play.
void Referee::closeDown(Player& p) {
    // The pointer is null when the set-up failed before this engine was started. An engine that
    // has already ended is left alone, and its exit status is not read here.
    if (!p.process || !p.process->running()) return;
    std::string line;
    if (p.xboard) {
        // (Fairymax does not know "result" and says so; a GUI sends it all the same.)
        send(p, "result " + record_.result + " {" + record_.termination + "}");
        // Waiting for the pong lets a judged engine finish announcing before it is told to quit.
        // For other engines a missing pong is noted and is no violation.
        if (p.ping) synchronise(p, CLOSE_DOWN_SECONDS, p.config.judged);
    } else if (p.config.judged) {
        synchronise(p, settings_.handshakeSeconds);
    }
    send(p, "quit");
    if (p.config.judged) {
        const double deadline = now() + CLOSE_DOWN_SECONDS;
        RefMove move;
        // Runs until the output ends or the deadline passes. ENDED does not stop it, so several
        // faults in the last lines are each recorded. A UCI move is not applied here.
        while (receive(p, line, deadline) == Received::LINE) {
            if (hear(p, line, move) == Heard::MOVE && p.xboard) applyMove(p, move);
        }
    }
    // Reading to the end comes first for a judged engine, so that it is not held up by a full pipe
    // while it tries to exit.
    p.record->exitStatus = p.process->waitForExit(EXIT_SECONDS);
    if (p.config.judged && p.record->exitStatus != 0) {
        violation(p.record->name + " ended with status " + std::to_string(p.record->exitStatus) + " after quit");
    }
}

// mate, stalemate, repetition and the draws by rule that our engine knows must have
// been announced in the final position
void Referee::checkAnnouncement(const Player& p) {
    Claim expected = claimFor(verdict_);
    // Of the dead positions only king against king with at most one minor piece is claimed.
    if (verdict_ == Verdict::INSUFFICIENT && loneMinorAtMost(positions_[gameLength_ - 1])) expected = Claim::LONE_MINOR;
    // Version 1 keeps the replies it always had: the draws by rule are claimed from
    // protocol 2 on only (a claim that does come is still checked).
    const bool byRule = expected == Claim::FIFTY_MOVES || expected == Claim::LONE_MINOR;
    if (byRule && p.config.protocol == Protocol::XBOARD_V1) return;
    if (!p.config.judged || !p.xboard || expected == Claim::NONE) return;
    const bool announced = std::any_of(p.claims.begin(), p.claims.end(), [&](const auto& c) {
        return c.first == gameLength_ - 1 && c.second == expected;
    });
    if (!announced) {
        violation(p.record->name + " did not announce " + claimName(expected) + " in " + fenOf(gameLength_ - 1));
    }
}

std::string Referee::moveList() const {
    std::string text, row;
    const RefBoard& start = positions_[0];
    for (std::size_t i = 0; i < sanMoves_.size(); ++i) {
        const int ply = start.ply + static_cast<int>(i);
        std::string word;
        // Even plies are White's and carry the number. A game that starts with Black to move at
        // ply 11 opens with "6... " and goes on with "7. " at ply 12.
        if (ply % 2 == 0) word = std::to_string(ply / 2 + 1) + ". ";
        if (i == 0 && ply % 2 == 1) word = std::to_string(ply / 2 + 1) + "... ";
        word += sanMoves_[i];
        // The added 1 is the blank before the word. A number and its move form one word and are
        // not split over two rows.
        if (row.size() + word.size() + 1 > MOVE_LIST_WIDTH) {
            text += row + "\n";
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
    }
    // The result closes the last row; without a move it stands alone.
    return text + row + (row.empty() ? "" : " ") + record_.result + "\n";
}

GameRecord Referee::play() {
    dir_.copyAttackFiles();
    for (int colour : {WHITE, BLACK}) {
        Player& p = players_[colour];
        p.config = settings_.players[colour];
        p.colour = colour;
        p.record = &record_.sides[colour];
        p.xboard = p.config.protocol != Protocol::UCI;
        p.clockMs = settings_.timeControl.moveTimeMs > 0 ? settings_.timeControl.moveTimeMs
                                                          : settings_.timeControl.baseMs;
        p.record->name = p.config.name.empty() ? std::filesystem::path(p.config.binary).filename().string() : p.config.name;
        p.record->protocol = p.config.protocol;
        p.record->clockMs = p.clockMs;
    }
    RefBoard start = initialBoard();
    if (settings_.chess960) readFen(toFen(start), start, true);  // the standard start as a Chess960 position
    if (!settings_.startFen.empty() && !readFen(settings_.startFen, start, settings_.chess960)) {
        violation("the start position is not a FEN position: " + settings_.startFen);
        end(Ending::SETUP_FAILED, "*", "bad start position");
    }
    record_.startFen = toFen(start);
    positions_.assign(1, start);
    for (Player& p : players_) p.candidates.assign(1, 0);
    if (!over_ && legalMoves(start).empty()) {
        violation("the start position has no legal move: " + record_.startFen);
        end(Ending::SETUP_FAILED, "*", "no legal move in the start position");
    }

    for (Player& p : players_) {
        if (!over_) startPlayer(p, dir_.path());
    }
    for (Player& p : players_) {
        if (!over_) newGame(p);
    }
    if (!over_) playMoves();
    gameLength_ = positions_.size();
    for (Player& p : players_) closeDown(p);
    for (const Player& p : players_) checkAnnouncement(p);

    record_.moveList = moveList();
    record_.plies = static_cast<int>(sanMoves_.size());
    record_.seconds = now() - gameStart_;
    return record_;
}

}  // namespace

const char* endingName(Ending e) {
    switch (e) {
        case Ending::NONE: return "none";
        case Ending::MATE: return "mate";
        case Ending::STALEMATE: return "stalemate";
        case Ending::REPETITION: return "repetition";
        case Ending::FIFTY_MOVES: return "fifty moves";
        case Ending::INSUFFICIENT_MATERIAL: return "insufficient material";
        case Ending::PLY_LIMIT: return "ply limit";
        case Ending::RESIGNATION: return "resignation";
        case Ending::ENGINE_CLAIM: return "engine claim";
        case Ending::TIME_FORFEIT: return "time forfeit";
        case Ending::ILLEGAL_MOVE: return "illegal move";
        case Ending::FALSE_CLAIM: return "false claim";
        case Ending::PROTOCOL_ERROR: return "protocol error";
        case Ending::STALL: return "stall";
        case Ending::CRASH: return "crash";
        case Ending::SETUP_FAILED: return "set-up failed";
    }
    // The switch has no default, so a compiler can warn when an Ending is added without a name; a
    // value outside the enumeration ends here.
    return "?";
}

EngineConfig tamarindEngine(Protocol protocol) {
    EngineConfig e;
    e.name = "tamarind";
    e.binary = TAMARIND_BINARY;
    e.protocol = protocol;
    // Turns on the strict rules: claims are checked and demanded, error lines and malformed output
    // are faults, and the exit status must be 0.
    e.judged = true;
    return e;
}

EngineConfig fairymaxEngine() {
    EngineConfig e;
    e.name = "fairymax";
    e.binary = "/usr/games/fairymax";
    e.protocol = Protocol::XBOARD_V2;
    // "easy" switches pondering off in the xboard protocol, so this engine does not use processor
    // time on its opponent's turn.
    e.setupCommands = {"easy"};
    return e;
}

EngineConfig stockfishEngine(int skill) {
    EngineConfig e;
    e.name = "stockfish";
    e.binary = "/usr/games/stockfish";
    e.protocol = Protocol::UCI;
    // One thread and a small hash table keep the load on the machine low. The skill is put into
    // the command as given, without a range check.
    e.setupCommands = {"setoption name Threads value 1", "setoption name Hash value 16",
                       "setoption name Skill Level value " + std::to_string(skill)};
    return e;
}

GameRecord playGame(const GameSettings& settings) {
    Referee referee(settings);
    return referee.play();
}

std::string summary(const GameRecord& g) {
    std::string text = "[White \"" + g.sides[WHITE].name + "\"] [Black \"" + g.sides[BLACK].name + "\"] [Result \"" +
                       g.result + "\"] {" + g.termination + "} (" + endingName(g.ending) + ")\n";
    // The FEN is shown when the game did not begin from the usual start, comparing the normalised
    // text that play recorded.
    if (g.startFen != toFen(initialBoard())) text += "[FEN \"" + g.startFen + "\"]\n";
    text += g.moveList;
    char line[256];
    std::snprintf(line, sizeof line, "%d plies in %.1f s\n", g.plies, g.seconds);
    text += line;
    for (int colour : {WHITE, BLACK}) {
        const SideRecord& s = g.sides[colour];
        // The casts to long long are needed because std::int64_t may be another type on some
        // platforms, and %lld takes exactly long long.
        std::snprintf(line, sizeof line,
                      "%s %s (%s%s%s): %d moves, %lld ms used, longest %lld ms, %lld ms left, largest overrun %lld ms, "
                      "exit %d\n",
                      colour == WHITE ? "White" : "Black", s.name.c_str(), protocolName(s.protocol),
                      s.engineId.empty() ? "" : ", ", s.engineId.c_str(), s.moves, static_cast<long long>(s.usedMs),
                      static_cast<long long>(s.longestMoveMs), static_cast<long long>(s.clockMs),
                      static_cast<long long>(s.largestOverrunMs), s.exitStatus);
        text += line;
    }
    for (const std::string& v : g.violations) text += "violation: " + v + "\n";
    return text;
}

std::vector<std::pair<std::string, std::string>> parseFeatures(const std::string& line) {
    std::vector<std::pair<std::string, std::string>> pairs;
    if (!startsWith(line, "feature ")) return pairs;
    for (std::sregex_iterator it(line.begin(), line.end(), FEATURE_PAIR), last; it != last; ++it) {
        std::string value = (*it)[2].str();
        // Removes the quotes, so myname="X 1" gives X 1. The size test keeps a single quote
        // character from making the length wrap around.
        if (value.size() >= 2 && value.front() == '"') value = value.substr(1, value.size() - 2);
        pairs.emplace_back((*it)[1].str(), value);
    }
    return pairs;
}

bool parseBestMove(const std::string& line, BestMove& out) {
    std::istringstream in(line);
    std::string word, move, ponderWord, ponder, extra;
    // An engine without a move, as in "bestmove (none)", is refused here because the word is no
    // move text.
    if (!(in >> word >> move) || word != "bestmove" || !isMoveText(move)) return false;
    if (in >> ponderWord) {
        // Accepts "bestmove e2e4 ponder e7e5" but not a "ponder" without a move, another word in
        // its place, or anything after the ponder move.
        if (ponderWord != "ponder" || !(in >> ponder) || !isMoveText(ponder) || (in >> extra)) return false;
    }
    out = {move, ponder};
    return true;
}

bool parseInfo(const std::string& line, UciInfo& out) {
    std::istringstream in(line);
    std::string word;
    if (!(in >> word) || word != "info") return false;
    UciInfo info;
    std::vector<std::string> words;
    while (in >> word) words.push_back(word);
    // keywords that take one number; those with moves or the rest of the line below
    const char* const numbered[] = {"depth",  "seldepth", "time",   "nodes",   "multipv", "currmovenumber",
                                    "hashfull", "nps",    "tbhits", "sbhits",  "cpuload"};
    for (std::size_t i = 0; i < words.size();) {
        const std::string& key = words[i++];
        // The rest of the line is free text, so it is not examined, and what was read before it is
        // kept.
        if (key == "string") break;
        std::int64_t value = 0;
        if (std::find(std::begin(numbered), std::end(numbered), key) != std::end(numbered)) {
            if (i >= words.size() || !readNumber(words[i++], value)) return false;
            if (key == "depth") info.depth = static_cast<int>(value);
            if (key == "nodes") info.nodes = value;
            if (key == "time") info.timeMs = value;
        } else if (key == "score") {
            // Two words are needed, the kind and the number, hence i + 1. A score such as "cp 35
            // upperbound" may carry a bound, which is skipped.
            if (i + 1 >= words.size() || (words[i] != "cp" && words[i] != "mate")) return false;
            info.mateScore = words[i++] == "mate";
            if (!readNumber(words[i++], value)) return false;
            info.hasScore = true;
            info.score = static_cast<int>(value);
            if (i < words.size() && (words[i] == "lowerbound" || words[i] == "upperbound")) ++i;
        } else if (key == "wdl") {
            // The three numbers must be present and readable but are not kept.
            for (int n = 0; n < 3; ++n) {
                if (i >= words.size() || !readNumber(words[i++], value)) return false;
            }
        } else if (key == "currmove") {
            if (i >= words.size() || !isMoveText(words[i++])) return false;
        } else if (key == "pv" || key == "refutation" || key == "currline") {
            if (key == "currline" && i < words.size() && readNumber(words[i], value)) ++i;  // the cpu number
            std::vector<std::string> moves;
            while (i < words.size() && isMoveText(words[i])) moves.push_back(words[i++]);
            // A list stops at the first word without the form of a move, which is then read as the
            // next keyword. A misspelt move in the middle therefore makes the line fail as an
            // unknown keyword, and an empty list fails here.
            if (moves.empty()) return false;
            if (key == "pv") info.pv = moves;
        } else {
            return false;
        }
    }
    // Assigned at the end, so a line that fails leaves the caller's value untouched.
    out = info;
    return true;
}

std::string levelCommand(const TimeControl& tc) {
    if (tc.moveTimeMs > 0) return "st " + seconds(tc.moveTimeMs);
    // The base has whole seconds in this command, and at least one: engines read a zero
    // base as no time control or refuse it. time and otim carry the exact clock.
    const std::int64_t wholeSeconds = std::max<std::int64_t>(tc.baseMs / 1000, 1);
    std::string base = std::to_string(wholeSeconds / 60);
    // The seconds appear when there are any: 300000 ms gives "5", 90500 ms gives "1:30" and 500 ms
    // gives "0:01". With 40 moves and an increment of 100 ms the second case becomes "level 40
    // 1:30 0.1".
    if (wholeSeconds % 60 != 0) {
        char secs[8];
        std::snprintf(secs, sizeof secs, ":%02d", static_cast<int>(wholeSeconds % 60));
        base += secs;
    }
    return "level " + std::to_string(tc.movesPerSession) + " " + base + " " + seconds(tc.incrementMs);
}

std::string uciGoCommand(const TimeControl& tc, std::int64_t whiteMs, std::int64_t blackMs, int movesToGo) {
    if (tc.moveTimeMs > 0) return "go movetime " + std::to_string(tc.moveTimeMs);
    // Clocks within the margin can be negative, and are sent as 0.
    auto ms = [](std::int64_t v) { return std::to_string(std::max<std::int64_t>(v, 0)); };
    std::string go = "go wtime " + ms(whiteMs) + " btime " + ms(blackMs) + " winc " + ms(tc.incrementMs) + " binc " +
                     ms(tc.incrementMs);
    if (movesToGo > 0) go += " movestogo " + std::to_string(movesToGo);
    return go;
}

bool editCommands(const RefBoard& b, std::vector<std::string>& out, std::string& why) {
    // Edit mode gives castling to a king and rook on their home squares and never en passant.
    for (int colour : {WHITE, BLACK}) {
        // Squares run from a1 = 0 to h8 = 63, eight to a rank, so home is the a-file corner of the
        // side, home + 4 the king's square and home + 7 the other corner. Wing 0 is the king's
        // side and wing 1 the queen's.
        const int home = colour == WHITE ? 0 : 56;
        const char king = colour == WHITE ? 'K' : 'k', rook = colour == WHITE ? 'R' : 'r';
        const bool kingHome = b.squares[home + 4] == king;
        const bool implied[2] = {kingHome && b.squares[home + 7] == rook, kingHome && b.squares[home] == rook};
        for (int wing : {0, 1}) {
            // A difference in either direction is refused. With king on e1 and rook on h1 but the
            // right already lost, the engine would believe it could castle.
            if (implied[wing] != b.castling[colour][wing]) {
                why = std::string("castling rights differ from those implied by king and rooks on ") +
                      (colour == WHITE ? "White's" : "Black's") + " home squares";
                return false;
            }
        }
    }
    // An en passant square alone is no obstacle: if no pawn can legally capture there, leaving it
    // out changes no move, and the position can still be given.
    if (b.epSquare >= 0) {
        for (const RefMove& m : legalMoves(b)) {
            if (m.to == b.epSquare && (b.squares[m.from] == 'P' || b.squares[m.from] == 'p')) {
                why = "an en passant capture is possible";
                return false;
            }
        }
    }
    std::vector<std::string> commands;
    // Edit mode has no command for the side to move. A White move made in force mode first passes
    // the turn to Black, and "#" then clears the board, so the moved pawn leaves no trace.
    if (b.sideToMove == BLACK) commands.push_back("a2a3");
    commands.push_back("edit");
    commands.push_back("#");
    for (int colour : {WHITE, BLACK}) {
        // Editing starts with White's pieces and "c" switches to the other colour, so White has to
        // be listed first.
        if (colour == BLACK) commands.push_back("c");
        for (int s = 0; s < 64; ++s) {
            const char piece = b.squares[s];
            if (piece == '.' || (std::isupper(static_cast<unsigned char>(piece)) ? WHITE : BLACK) != colour) continue;
            // Piece letters are capital for both colours, as the colour comes from the mode: a
            // king on square 60 gives "Ke8", from file 60 % 8 = 4 and rank 60 / 8 = 7.
            commands.push_back(std::string(1, static_cast<char>(std::toupper(static_cast<unsigned char>(piece)))) +
                               static_cast<char>('a' + s % 8) + static_cast<char>('1' + s / 8));
        }
    }
    commands.push_back(".");
    // The output is filled on success alone; a refusal leaves it as it was and sets why.
    out = commands;
    return true;
}

}  // namespace matchTest
