// The referee: one game between our engine and an opponent, each in its own process.
//
// How claims are judged: our engine announces mate, stalemate and repetition at the
// start of every search, its own and the ponder search that follows its move. Between
// two of its moves it may therefore speak about the position after its last move
// (pondering) and then about the position after the opponent's reply, in that order.
// The referee keeps those positions in a queue and matches each claim against the
// oldest one that it fits; a claim that fits none is false. From outside the process
// nobody can tell which of the two a claim was about, so one that holds for either
// passes. At the end of a game by mate, stalemate or repetition the claim is required:
// our engine is handed the final position whichever side moved last.
#include "referee.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <deque>
#include <filesystem>
#include <memory>
#include <regex>
#include <utility>

#include "protocol/pipeHarness.h"
#include "refereeBoard.h"

namespace matchTest {

namespace {

using protocolTest::EngineProcess;

constexpr double OPPONENT_HANDSHAKE_SECONDS = 10;
constexpr double CLOSE_DOWN_SECONDS = 30;
constexpr std::size_t MOVE_LIST_WIDTH = 96;

const std::regex ANY_LINE("[\\s\\S]*");
const std::regex OUR_MOVE("move ([a-h][1-8][a-h][1-8][NBRQnbrq]?) ?");
const std::regex OPPONENT_MOVE("move ([a-h][1-8][a-h][1-8][nbrqNBRQ]?)\\s*");
const std::regex FEATURE_PAIR("(\\w+)=(\"[^\"]*\"|\\S+)");

enum class Claim { NONE, WHITE_MATES, BLACK_MATES, STALEMATE, REPETITION, UNKNOWN };

enum class Outcome { MOVED, ENDED, SILENT };

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

bool startsWith(const std::string& text, const char* prefix) { return text.rfind(prefix, 0) == 0; }

Claim claimOf(const std::string& line) {
    if (line == "1-0 {white mates}") return Claim::WHITE_MATES;
    if (line == "0-1 {black mates}") return Claim::BLACK_MATES;
    if (line == "1/2-1/2 {stalemate}") return Claim::STALEMATE;
    if (line == "1/2-1/2 {repeated position}") return Claim::REPETITION;
    if (startsWith(line, "1-0") || startsWith(line, "0-1") || startsWith(line, "1/2-1/2")) return Claim::UNKNOWN;
    return Claim::NONE;
}

Claim claimFor(Verdict v) {
    switch (v) {
        case Verdict::WHITE_MATES: return Claim::WHITE_MATES;
        case Verdict::BLACK_MATES: return Claim::BLACK_MATES;
        case Verdict::STALEMATE: return Claim::STALEMATE;
        case Verdict::REPETITION: return Claim::REPETITION;
        default: return Claim::NONE;
    }
}

const char* claimName(Claim c) {
    switch (c) {
        case Claim::WHITE_MATES: return "white mates";
        case Claim::BLACK_MATES: return "black mates";
        case Claim::STALEMATE: return "stalemate";
        case Claim::REPETITION: return "repeated position";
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
        default: return false;
    }
}

bool isErrorLine(const std::string& line) {
    std::string lower = line;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.find("error") != std::string::npos || startsWith(lower, "illegal move") ||
           lower.find("not enough memory") != std::string::npos;
}

struct Termination {
    const char* result;
    const char* words;
};

Termination terminationOf(Verdict v) {
    switch (v) {
        case Verdict::WHITE_MATES: return {"1-0", "White mates"};
        case Verdict::BLACK_MATES: return {"0-1", "Black mates"};
        case Verdict::STALEMATE: return {"1/2-1/2", "Stalemate"};
        case Verdict::REPETITION: return {"1/2-1/2", "Draw by repetition"};
        case Verdict::FIFTY_MOVES: return {"1/2-1/2", "Draw by fifty-move rule"};
        case Verdict::INSUFFICIENT: return {"1/2-1/2", "Insufficient material"};
        case Verdict::PLY_LIMIT: return {"1/2-1/2", "Adjudicated at the ply limit"};
        default: return {"*", "Unfinished"};
    }
}

struct Player {
    std::string name;
    bool ours = false;
    int colour = WHITE;
    double clock = 0;  // seconds left
    std::unique_ptr<EngineProcess> process;
};

class Referee {
public:
    explicit Referee(const MatchSettings& settings) : settings_(settings) {}
    MatchReport play();

private:
    void note(const std::string& text);
    void fail(const std::string& what);
    void send(Player& p, const std::string& line);
    bool receive(Player& p, std::string& line, double deadline);
    bool startPlayers(const std::string& workDir);
    void tellClocks(Player& p);
    bool judgeOurLine(const std::string& line, RefMove& move);
    void applyMove(const Player& mover, const RefMove& move);
    Outcome waitForMove(Player& p, RefMove& move, double deadline);
    void end(const std::string& result, const std::string& words);
    void closeDown();
    std::string moveList() const;

    protocolTest::TempDir dir_;  // first member: removed only after both engines have ended
    MatchSettings settings_;
    MatchReport report_;
    double gameStart_ = now();
    Player players_[2];
    Player* ours_ = nullptr;
    Player* opponent_ = nullptr;
    std::vector<RefBoard> positions_;  // the game from the initial position; our engine's extra moves after it
    std::size_t gameLength_ = 0;       // positions that belong to the game itself
    std::vector<std::string> sanMoves_;
    std::deque<std::size_t> ourCandidates_;  // positions our engine may be speaking about, oldest first
    std::vector<std::pair<std::size_t, Claim>> ourClaims_;
    std::string lastOurMove_;
    bool over_ = false;
    Verdict verdict_ = Verdict::NONE;
};

void Referee::note(const std::string& text) {
    char stamp[32];
    std::snprintf(stamp, sizeof stamp, "%8.2f ", now() - gameStart_);
    report_.transcript += stamp + text + "\n";
}

void Referee::fail(const std::string& what) {
    report_.violations.push_back(what);
    note("VIOLATION: " + what);
}

void Referee::send(Player& p, const std::string& line) {
    note(p.name + " > " + line);
    p.process->send(line);
}

// The harness reads one line per call; its own transcript ends with that line.
bool Referee::receive(Player& p, std::string& line, double deadline) {
    std::string unused;
    if (!p.process->expect(ANY_LINE, std::max(0.0, deadline - now()), {}, unused)) return false;
    const std::string& t = p.process->transcript();
    const std::size_t start = t.rfind('\n', t.size() - 2);
    line = t.substr(start == std::string::npos ? 2 : start + 3);
    line.pop_back();
    note(p.name + " < " + line);
    return true;
}

bool Referee::startPlayers(const std::string& workDir) {
    const int ourColour = settings_.tamarindWhite ? WHITE : BLACK;
    ours_ = &players_[ourColour];
    opponent_ = &players_[1 - ourColour];
    ours_->name = "tamarind";
    ours_->ours = true;
    opponent_->name = std::filesystem::path(settings_.opponentBinary).filename().string();
    for (int colour : {WHITE, BLACK}) {
        players_[colour].colour = colour;
        players_[colour].clock = settings_.baseSeconds;
    }
    ours_->process = std::make_unique<EngineProcess>(settings_.engineBinary, workDir);
    opponent_->process = std::make_unique<EngineProcess>(settings_.opponentBinary, workDir);
    if (!ours_->process->running() || !opponent_->process->running()) {
        fail("could not start both engines");
        return false;
    }

    // The opponent speaks the second version of the protocol: answer each feature it
    // offers and wait for its list to end.
    send(*opponent_, "xboard");
    send(*opponent_, "protover 2");
    const double deadline = now() + OPPONENT_HANDSHAKE_SECONDS;
    bool done = false;
    std::string line;
    while (!done && receive(*opponent_, line, deadline)) {
        if (!startsWith(line, "feature ")) continue;
        for (std::sregex_iterator it(line.begin(), line.end(), FEATURE_PAIR), last; it != last; ++it) {
            if ((*it)[1] == "done") {
                done = done || (*it)[2] == "1";
            } else {
                send(*opponent_, "accepted " + (*it)[1].str());
            }
        }
    }
    if (!done) {
        fail("the opponent never ended its feature list");
        return false;
    }
    send(*opponent_, "new");
    send(*opponent_, "level " + settings_.level);
    send(*opponent_, "easy");

    // Our engine speaks the first version: no feature negotiation, so no "protover".
    // It ponders by default; every line sent to it ends the ponder search.
    send(*ours_, "xboard");
    send(*ours_, "new");
    send(*ours_, "level " + settings_.level);
    return true;
}

void Referee::tellClocks(Player& p) {
    auto centiseconds = [](double seconds) { return std::to_string(static_cast<long>(std::floor(seconds * 100))); };
    send(p, "time " + centiseconds(p.clock));
    send(p, "otim " + centiseconds(players_[1 - p.colour].clock));
}

// Judges one line of our engine; returns true when it is a legal move, given in move.
bool Referee::judgeOurLine(const std::string& line, RefMove& move) {
    if (isErrorLine(line)) {
        fail("our engine printed an error line: \"" + line + "\" after " + lastOurMove_ +
             " in " + toFen(positions_[ourCandidates_.back()]));
        return false;
    }
    const Claim claim = claimOf(line);
    if (claim == Claim::UNKNOWN) {
        fail("our engine printed an unknown result line: \"" + line + "\"");
        return false;
    }
    if (claim != Claim::NONE) {
        const std::size_t newest = ourCandidates_.back();
        while (!ourCandidates_.empty() && !claimHolds(positions_, ourCandidates_.front(), claim)) {
            ourCandidates_.pop_front();
        }
        if (ourCandidates_.empty()) {
            ourCandidates_.push_back(newest);
            fail("our engine claimed \"" + line + "\", which is false; position " + toFen(positions_[newest]) +
                 " occurred " + std::to_string(occurrences(positions_, newest)) + " time(s)");
            return false;
        }
        ourClaims_.emplace_back(ourCandidates_.front(), claim);
        return false;
    }
    if (!startsWith(line, "move")) return false;
    std::smatch m;
    const RefBoard& here = positions_[ourCandidates_.back()];
    if (!std::regex_match(line, m, OUR_MOVE)) {
        fail("our engine printed a malformed move line: \"" + line + "\"");
        return false;
    }
    if (!findMove(here, m[1].str(), move)) {
        fail("our engine played the illegal move " + m[1].str() + " in " + toFen(here));
        return false;
    }
    return true;
}

// Every move of the opponent that is played reaches our engine, so its position
// joins the ones our engine may speak about; our own move leaves only its result.
void Referee::applyMove(const Player& mover, const RefMove& move) {
    if (!over_) sanMoves_.push_back(san(positions_.back(), move));
    positions_.push_back(afterMove(positions_.back(), move));
    if (mover.ours) {
        lastOurMove_ = coordinates(move);
        ourCandidates_.assign(1, positions_.size() - 1);
    } else {
        ourCandidates_.push_back(positions_.size() - 1);
    }
}

Outcome Referee::waitForMove(Player& p, RefMove& move, double deadline) {
    std::string line;
    while (receive(p, line, deadline)) {
        if (p.ours) {
            const std::size_t before = report_.violations.size();
            if (judgeOurLine(line, move)) return Outcome::MOVED;
            if (report_.violations.size() > before) return Outcome::ENDED;
            continue;
        }
        std::smatch m;
        if (std::regex_match(line, m, OPPONENT_MOVE)) {
            if (findMove(positions_.back(), m[1].str(), move)) return Outcome::MOVED;
            fail("the opponent's move " + m[1].str() + " is illegal on the referee's board " +
                 toFen(positions_.back()));
            return Outcome::ENDED;
        }
        if (startsWith(line, "Illegal move")) {
            fail("the opponent rejected our move " + lastOurMove_ + ": \"" + line + "\"");
            return Outcome::ENDED;
        }
        if (startsWith(line, "Error")) {
            fail("the opponent did not understand the referee: \"" + line + "\"");
            return Outcome::ENDED;
        }
        if (line == "resign") {
            end(p.colour == WHITE ? "0-1" : "1-0", "The opponent resigns");
            return Outcome::ENDED;
        }
        if (claimOf(line) != Claim::NONE) {
            const std::size_t space = line.find(' ');
            end(line.substr(0, space), "The opponent claims: " + line);
            return Outcome::ENDED;
        }
    }
    return Outcome::SILENT;
}

void Referee::end(const std::string& result, const std::string& words) {
    over_ = true;
    report_.result = result;
    report_.termination = words;
    note("game over: " + result + " {" + words + "}");
}

void Referee::closeDown() {
    gameLength_ = positions_.size();
    const std::string resultLine = "result " + report_.result + " {" + report_.termination + "}";
    std::string line;

    // The opponent answers a ping only after every earlier line, our last move included.
    // (Fairymax does not know "result" and says so; a GUI sends it all the same.)
    send(*opponent_, resultLine);
    send(*opponent_, "ping 1");
    double deadline = now() + CLOSE_DOWN_SECONDS;
    while (receive(*opponent_, line, deadline) && line != "pong 1") {
        if (startsWith(line, "Illegal move")) fail("the opponent rejected our move " + lastOurMove_ + ": \"" + line + "\"");
    }
    send(*opponent_, "quit");
    opponent_->process->waitForExit(5);

    // Our engine may still search the final position and even move in it; all that it
    // prints up to its exit is judged like its play.
    send(*ours_, resultLine);
    send(*ours_, "quit");
    deadline = now() + CLOSE_DOWN_SECONDS;
    while (receive(*ours_, line, deadline)) {
        RefMove move;
        if (judgeOurLine(line, move)) applyMove(*ours_, move);
    }
    const int status = ours_->process->waitForExit(5);
    if (status != 0) fail("our engine ended with status " + std::to_string(status) + " after quit");

    // mate, stalemate and repetition must have been announced in the final position
    const Claim expected = claimFor(verdict_);
    if (expected != Claim::NONE) {
        const bool announced = std::any_of(ourClaims_.begin(), ourClaims_.end(), [&](const auto& c) {
            return c.first == gameLength_ - 1 && c.second == expected;
        });
        if (!announced) {
            fail(std::string("our engine did not announce ") + claimName(expected) + " in " +
                 toFen(positions_[gameLength_ - 1]));
        }
    }
}

std::string Referee::moveList() const {
    std::string text, row;
    for (std::size_t i = 0; i < sanMoves_.size(); ++i) {
        std::string word = (i % 2 == 0 ? std::to_string(i / 2 + 1) + ". " : std::string()) + sanMoves_[i];
        if (row.size() + word.size() + 1 > MOVE_LIST_WIDTH) {
            text += row + "\n";
            row.clear();
        }
        row += (row.empty() ? "" : " ") + word;
    }
    return text + row + (row.empty() ? "" : " ") + report_.result + "\n";
}

MatchReport Referee::play() {
    dir_.copyAttackFiles();
    positions_.assign(1, initialBoard());
    ourCandidates_.assign(1, 0);
    const bool started = startPlayers(dir_.path());
    report_.players[WHITE] = players_[WHITE].name;
    report_.players[BLACK] = players_[BLACK].name;
    if (!started) {
        report_.result = "*";
        return report_;
    }

    int toMove = WHITE;
    tellClocks(players_[WHITE]);
    send(players_[WHITE], "go");
    double sentAt = now();
    while (!over_) {
        Player& mover = players_[toMove];
        Player& other = players_[1 - toMove];
        RefMove move;
        const Outcome outcome = waitForMove(mover, move, now() + std::max(mover.clock, 0.0) + settings_.hangSeconds);
        if (outcome == Outcome::SILENT) {
            fail(mover.name + " made no move within " + std::to_string(static_cast<int>(settings_.hangSeconds)) +
                 " s past its clock in " + toFen(positions_.back()));
        }
        if (outcome != Outcome::MOVED || !report_.violations.empty()) {
            if (!over_) end("*", "Stopped by the referee");
            break;
        }
        mover.clock -= now() - sentAt;
        if (mover.clock < 0) {
            end(toMove == WHITE ? "0-1" : "1-0", std::string(toMove == WHITE ? "White" : "Black") + " loses on time");
            if (mover.ours) fail("our engine overstepped its clock");
            break;
        }
        applyMove(mover, move);
        verdict_ = verdictOf(positions_, settings_.plyLimit);
        if (verdict_ != Verdict::NONE) {
            const Termination t = terminationOf(verdict_);
            end(t.result, t.words);
            // Our engine gets the final move to announce the end; the opponent only has
            // to accept it, so it is told not to think.
            if (!other.ours) send(other, "force");
            send(other, coordinates(move));
            break;
        }
        tellClocks(other);
        send(other, coordinates(move));
        sentAt = now();
        toMove = 1 - toMove;
    }
    closeDown();

    report_.moveList = moveList();
    report_.plies = static_cast<int>(sanMoves_.size());
    report_.seconds = now() - gameStart_;
    report_.clocks[WHITE] = players_[WHITE].clock;
    report_.clocks[BLACK] = players_[BLACK].clock;
    return report_;
}

}  // namespace

MatchReport playMatchGame(const MatchSettings& settings) {
    Referee referee(settings);
    return referee.play();
}

}  // namespace matchTest
