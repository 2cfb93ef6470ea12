// The UCI conversation: its own line reader (position lines outgrow the command
// reader's), the handshake and options, position set-up, "go" with the lines that
// arrive while it searches, and the info and bestmove lines.
#include "protocol/uci/uci.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/makeMove.h"
#include "board/position.h"
#include "board/squareText.h"
#include "eval/evaluate.h"
#include "game/bench.h"
#include "game/newGame.h"
#include "game/playLevel.h"
#include "game/session.h"
#include "game/standardFen.h"
#include "game/think.h"
#include "movegen/attacks.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "movegen/perft.h"
#include "platform/clock.h"
#include "protocol/common/benchReport.h"
#include "protocol/common/boardDiagram.h"
#include "protocol/common/console.h"
#include "protocol/common/evaluationReport.h"
#include "protocol/common/perftReport.h"
#include "protocol/common/textScan.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/searchHooks.h"
#include "search/searchState.h"
#include "search/threads.h"
#include "search/timeControl.h"

namespace protocol {

namespace {

using board::Move;
using board::NO_MOVE;

// A whole game's move list fits with room to spare (1000 plies of 6 characters).
constexpr int UCI_LINE_LENGTH = 8191;
constexpr int HELD_LINE_COUNT = 16;
constexpr int HASH_DEFAULT_MB = search::DEFAULT_HASH_MIB;
constexpr int HASH_MIN_MB = 1;
constexpr int HASH_MAX_MB = 4096;  // the table's largest size, 2^18 brain units
constexpr int HASH_BRAIN_OF_ONE_MB = search::HASH_BRAIN_OF_ONE_MIB;
constexpr int AGGRESSIVENESS_MIN = eval::AGGRESSIVENESS_MIN;
constexpr int AGGRESSIVENESS_MAX = eval::DEFAULT_AGGRESSIVENESS;  // the range reaches the default
constexpr int HASHFULL_SAMPLE = 1000;
constexpr int MULTI_PV_DEFAULT = 1;
constexpr std::int64_t PROGRESS_PERIOD_MS = 1000;  // the progress line, about once a second
constexpr std::int64_t CURRENT_MOVE_AFTER_MS = 1000;  // root moves are named after the first second
// Several lines: a depth that takes longer shows the lines it has so far about this often.
constexpr std::int64_t LINES_PERIOD_MS = 3000;
// Without other limits a mate search ends this many plies beyond the mate's own length.
constexpr int MATE_SEARCH_MARGIN = 4;
constexpr const char* START_FEN = "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1";

// The position the last "position" line left: its base text and the moves played
// from it, so that the next line that only adds moves plays just those and the
// search keeps what it learnt about the game.
struct AppliedPosition {
    bool known = false;
    char base[UCI_LINE_LENGTH + 1] = {};
    Move moves[board::GAME_PLY_LIMIT] = {};
    int moveCount = 0;
};

// The "go" in progress, as the lines arriving during it see it.
struct RunningGo {
    bool searching = false;
    bool holdsBestMove = false;  // infinite or ponder: bestmove waits for stop or ponderhit
    bool released = false;       // stop or ponderhit has come
    bool timedAfterPonderHit = false;  // a timed "go ponder" that no ponderhit has turned into the own search yet
    bool stopRequested = false;
    int deepest = 0;  // the deepest iteration an info line has named
    std::int64_t startMs = 0;  // search::currentMs at the "go"
    std::int64_t nextProgressMs = 0;
    std::int64_t nextLinesMs = 0;  // several lines: when the depth in progress shows its lines
};

// Lines that came during a search and are not for it; carried out after its bestmove.
struct HeldLines {
    char text[HELD_LINE_COUNT][UCI_LINE_LENGTH + 1] = {};
    int first = 0;
    int count = 0;
};

struct Session {
    bool debug = false;
    bool analyseMode = false;  // UCI_AnalyseMode: the interface analyses, the book stays shut
    bool quitRequested = false;
    bool inputEnded = false;
};

AppliedPosition applied;
RunningGo running;
HeldLines held;
Session session;
char inputLine[UCI_LINE_LENGTH + 1];

void infoString(const char* text) { std::printf("info string %s\n", text); }

// Reads the next line of input into out; false at the end of input. A line longer
// than UCI_LINE_LENGTH is emptied and reported, since half of it would mean something
// else. Control characters become blanks.
bool readUciLine(char* out) {
    int length = 0;
    bool tooLong = false;
    int c = readInputChar();
    if (c < 0) return false;
    while (c >= 0 && c != '\n') {
        if (length < UCI_LINE_LENGTH)
            out[length++] = c < ' ' ? ' ' : static_cast<char>(c);
        else
            tooLong = true;
        c = readInputChar();
    }
    out[length] = '\0';
    if (tooLong) {
        infoString("line too long, ignored");
        out[0] = '\0';
    }
    return true;
}

bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a != '\0' && *b != '\0'; ++a, ++b) {
        char x = *a >= 'A' && *a <= 'Z' ? static_cast<char>(*a - 'A' + 'a') : *a;
        char y = *b >= 'A' && *b <= 'Z' ? static_cast<char>(*b - 'A' + 'a') : *b;
        if (x != y) return false;
    }
    return *a == *b;
}

std::int64_t millisecondsSinceGo() { return std::max<std::int64_t>(0, search::currentMs() - running.startMs); }

// "e2e4", "e7e8q" as a partial move (from, to, promotion); NO_MOVE when the text
// names no squares of the board or no promotion piece.
Move parseUciMove(const char* text) {
    const std::size_t length = std::strlen(text);
    if (length != 4 && length != 5) return NO_MOVE;
    const board::Square from = board::squareAt(text[0], text[1] - '0');
    const board::Square to = board::squareAt(text[2], text[3] - '0');
    if (from == board::NO_SQUARE || to == board::NO_SQUARE) return NO_MOVE;
    int promotion = 0;
    if (length == 5) {
        switch (text[4]) {
            case 'n': case 'N': promotion = board::KNIGHT; break;
            case 'b': case 'B': promotion = board::BISHOP; break;
            case 'r': case 'R': promotion = board::ROOK; break;
            case 'q': case 'Q': promotion = board::QUEEN; break;
            default: return NO_MOVE;
        }
    }
    return board::makeMoveWord(from, to, 0, 0, promotion, 0);
}

// Mate scores in moves (negative when the side to move is mated), else centipawns.
void appendScore(char* out, std::size_t room, int score) {
    if (score > search::MATE_BOUND) {
        const int matedPly = search::MATE_SCORE - score;
        std::snprintf(out, room, "score mate %d", matedPly / 2 > 0 ? matedPly / 2 : 1);
    } else if (score < -search::MATE_BOUND) {
        const int matedPly = score + search::MATE_SCORE;
        std::snprintf(out, room, "score mate %d", -(matedPly / 2));
    } else {
        std::snprintf(out, room, "score cp %d", static_cast<int>(static_cast<std::int64_t>(score) * 100 / 256));
    }
}

int hashFullPermille() { return search::hashFullPermille(HASHFULL_SAMPLE); }

// The deepest ply below the root that the iteration reached, at least its nominal depth.
int selectiveDepth(int depth, int reachedBelowRoot) {
    const int reached = running.deepest > 0 ? reachedBelowRoot : 0;
    return reached > depth ? reached : depth;
}

std::uint64_t nodesPerSecond(std::uint64_t nodes, std::int64_t ms) {
    return nodes * 1000u / static_cast<std::uint64_t>(ms > 0 ? ms : 1);
}

// One "info" line of the record, at the depth shown (the record's own, or its iteration's).
void printInfoLine(const search::LineReport& report, int depth, bool withHashFull) {
    const std::int64_t ms = millisecondsSinceGo();
    // Before any thinking line (a book move) no count of this search is known.
    const std::uint64_t nodes = running.deepest > 0 ? report.nodes : 0;
    const std::uint64_t nps = nodesPerSecond(nodes, ms);
    if (depth < 1) depth = 1;
    char scoreText[32];
    appendScore(scoreText, sizeof scoreText, report.score);
    std::printf("info depth %d seldepth %d", depth, selectiveDepth(depth, report.selDepth));
    // Several lines are numbered; a single line looks as it always did.
    if (report.lineCount > 1) std::printf(" multipv %d", report.lineIndex + 1);
    std::printf(" %s", scoreText);
    const search::LineBound bound = report.bound;
    if (bound != search::LineBound::exact) std::fputs(bound == search::LineBound::lower ? " lowerbound" : " upperbound", stdout);
    std::printf(" time %lld nodes %llu nps %llu", static_cast<long long>(ms), static_cast<unsigned long long>(nodes),
                static_cast<unsigned long long>(nps));
    if (withHashFull) std::printf(" hashfull %d", hashFullPermille());
    const Move* line = report.moves;
    if (line != nullptr && line[0] != NO_MOVE) {
        std::fputs(" pv", stdout);
        char text[UCI_MOVE_TEXT_SIZE];
        for (int i = 0; i < board::MAX_PLY && line[i] != NO_MOVE; ++i) {
            moveToUci(line[i], text);
            std::printf(" %s", text);
        }
    }
    std::fputs("\n", stdout);
}

// Several lines in a long depth: the lines it has found so far and the best yet of the
// one it searches, each with its number, so that an interface shows more than the
// last depth's lines for all that time. False when the depth has no line yet.
bool printLinesInProgress(const search::ProgressReport& progress) {
    int k = 0;
    search::LineReport report;
    report.selDepth = progress.selDepth;
    report.lineCount = progress.lineCount;
    report.nodes = progress.nodes;
    for (const search::PvRecord* line = search::lineOfDepthInProgress(0, report.bound); line != nullptr;
         line = search::lineOfDepthInProgress(++k, report.bound)) {
        report.score = line->score;
        report.depth = line->depth;
        report.lineIndex = k;
        report.moves = line->moves;
        printInfoLine(report, line->depth, false);
    }
    return k > 0;
}

// A failed-low iteration in UCI mode: its score is at most the record's.
void printUciFailLow(const search::LineReport& report) {
    if (game::thinkSettings.silent) return;
    if (report.depth > running.deepest) running.deepest = report.depth;
    printInfoLine(report, report.depth, false);
}

void printUciCurrentMove(const search::ProgressReport& progress) {
    if (game::thinkSettings.silent || millisecondsSinceGo() < CURRENT_MOVE_AFTER_MS) return;
    char text[UCI_MOVE_TEXT_SIZE];
    moveToUci(progress.rootMove, text);
    std::printf("info currmove %s currmovenumber %d\n", text, progress.rootMoveIndex + 1);
}

// A thinking line in UCI mode.
void printUciThinking(const search::LineReport& report) {
    if (game::thinkSettings.silent) return;
    // The line's own depth stays where it was when a deeper iteration keeps the move.
    const int depth = report.rootDepth > report.depth ? report.rootDepth : report.depth;
    if (depth > running.deepest) running.deepest = depth;
    printInfoLine(report, depth, false);
    running.nextLinesMs = search::currentMs() + LINES_PERIOD_MS;
}

void printHandshake() {
    std::printf("id name Tamarind %s\n", TAMARIND_VERSION);
    std::fputs("id author the Tamarind developers\n", stdout);
    std::printf("option name Hash type spin default %d min %d max %d\n", HASH_DEFAULT_MB, HASH_MIN_MB, HASH_MAX_MB);
    std::fputs("option name Clear Hash type button\n", stdout);
    std::fputs("option name Ponder type check default true\n", stdout);
    std::fputs("option name OwnBook type check default true\n", stdout);
    std::printf("option name Aggressiveness type spin default %d min %d max %d\n", eval::DEFAULT_AGGRESSIVENESS,
                AGGRESSIVENESS_MIN, AGGRESSIVENESS_MAX);
    std::printf("option name MultiPV type spin default %d min 1 max %d\n", MULTI_PV_DEFAULT, search::MAX_PV_LINES);
    std::fputs("option name UCI_Chess960 type check default false\n", stdout);
    std::fputs("option name UCI_AnalyseMode type check default false\n", stdout);
    std::printf("option name Move Overhead type spin default %lld min 0 max %lld\n",
                static_cast<long long>(search::DEFAULT_MOVE_OVERHEAD_MS),
                static_cast<long long>(search::MAX_MOVE_OVERHEAD_MS));
    std::fputs("option name UCI_LimitStrength type check default false\n", stdout);
    std::printf("option name UCI_Elo type spin default %d min %d max %d\n", game::LEVEL_ELO_MAX, game::LEVEL_ELO_MIN,
                game::LEVEL_ELO_MAX);
    std::printf("option name Skill Level type spin default %d min 0 max %d\n", game::SKILL_LEVEL_MAX,
                game::SKILL_LEVEL_MAX);
    // One search thread; match runners and testing farms set the option on every engine.
    std::printf("option name Threads type spin default 1 min 1 max %d\n", search::MAX_SEARCH_THREADS);
    std::fputs("uciok\n", stdout);
}

// The largest table that fits megabytes (both tables together). A size the machine
// cannot give keeps the table there was and says so: the session goes on with it.
void setHashMegabytes(int megabytes) {
    int brain = HASH_BRAIN_OF_ONE_MB;
    for (int mb = megabytes; mb > 1; mb /= 2) ++brain;
    if (!search::sizeHashTable(brain, search::HashSizeRequest::askedFor)) {
        const std::uint64_t kept = search::table.mappedBytes;
        char message[128];
        if (kept >= (std::uint64_t{1} << 20)) {
            std::snprintf(message, sizeof message, "not enough memory for Hash %d MB, the table keeps its %llu MB",
                          megabytes, static_cast<unsigned long long>(kept >> 20));
        } else {
            std::snprintf(message, sizeof message, "not enough memory for Hash %d MB, the table keeps its %llu KB",
                          megabytes, static_cast<unsigned long long>(kept >> 10));
        }
        infoString(message);
        return;
    }
    search::hashRemarkGamePositions();
}


// A spin value outside its option's range takes the nearer end, and the interface
// is told that it got something else than it asked for, in the words it sent
// (valueText, of which the first word is named).
int spinValueInRange(const char* name, const char* valueText, std::int32_t value, int low, int high) {
    if (value >= low && value <= high) return value;
    const int taken = value < low ? low : high;
    char asSent[WORD_LENGTH + 1] = "";
    nextWord(valueText, asSent);
    char message[WORD_LENGTH + 96];
    std::snprintf(message, sizeof message, "%s %s is outside %d..%d, it is set to %d", name, asSent, low, high, taken);
    infoString(message);
    return taken;
}

// "setoption name NAME [value VALUE]": names may hold blanks ("Clear Hash").
void setOption(const char* line) {
    const char* p = line;
    char word[WORD_LENGTH + 1];
    nextWord(p, word);  // "setoption"
    if (!nextWord(p, word) || std::strcmp(word, "name") != 0) {
        infoString("setoption needs: name NAME [value VALUE]");
        return;
    }
    char name[UCI_LINE_LENGTH + 1] = "";
    const char* value = nullptr;
    while (nextWord(p, word)) {
        if (std::strcmp(word, "value") == 0) {
            while (isBlank(*p)) ++p;
            value = p;
            break;
        }
        if (name[0] != '\0') std::strncat(name, " ", sizeof name - std::strlen(name) - 1);
        std::strncat(name, word, sizeof name - std::strlen(name) - 1);
    }
    std::int32_t number = 0;
    const bool hasNumber = value != nullptr && scanInteger(value, number, nullptr);
    const bool isTrue = value != nullptr && equalsIgnoringCase(value, "true");
    const bool isFalse = value != nullptr && equalsIgnoringCase(value, "false");
    char message[UCI_LINE_LENGTH + 64];
    if (equalsIgnoringCase(name, "Hash") && hasNumber) {
        setHashMegabytes(spinValueInRange("Hash", value, number, HASH_MIN_MB, HASH_MAX_MB));
    } else if (equalsIgnoringCase(name, "Clear Hash")) {
        game::forgetLearned(true);
    } else if (equalsIgnoringCase(name, "Ponder") && (isTrue || isFalse)) {
        // The interface decides when to send "go ponder"; nothing here changes.
    } else if (equalsIgnoringCase(name, "OwnBook") && (isTrue || isFalse)) {
        game::thinkSettings.bookDisabled = isTrue ? 0 : 1;
    } else if (equalsIgnoringCase(name, "UCI_Chess960") && (isTrue || isFalse)) {
        // Read by the next "position": castling text and castling letters change with it.
        board::chess960 = isTrue;
        applied.known = false;
    } else if (equalsIgnoringCase(name, "MultiPV") && hasNumber) {
        game::sessionSettings.limits.multiPv = spinValueInRange("MultiPV", value, number, 1, search::MAX_PV_LINES);
    } else if (equalsIgnoringCase(name, "UCI_AnalyseMode") && (isTrue || isFalse)) {
        session.analyseMode = isTrue;
    } else if (equalsIgnoringCase(name, "Move Overhead") && hasNumber) {
        game::sessionSettings.limits.moveOverheadMs =
            spinValueInRange("Move Overhead", value, number, 0, static_cast<int>(search::MAX_MOVE_OVERHEAD_MS));
    } else if (equalsIgnoringCase(name, "Aggressiveness") && hasNumber) {
        eval::aggressiveness = spinValueInRange("Aggressiveness", value, number, AGGRESSIVENESS_MIN, AGGRESSIVENESS_MAX);
    } else if (equalsIgnoringCase(name, "UCI_LimitStrength") && (isTrue || isFalse)) {
        game::playLevel.limitStrength = isTrue;
    } else if (equalsIgnoringCase(name, "UCI_Elo") && hasNumber) {
        game::playLevel.elo = spinValueInRange("UCI_Elo", value, number, game::LEVEL_ELO_MIN, game::LEVEL_ELO_MAX);
    } else if (equalsIgnoringCase(name, "Skill Level") && hasNumber) {
        game::playLevel.skill = spinValueInRange("Skill Level", value, number, 0, game::SKILL_LEVEL_MAX);
    } else if (equalsIgnoringCase(name, "Threads") && hasNumber) {
        game::sessionSettings.threads = spinValueInRange("Threads", value, number, 1, search::MAX_SEARCH_THREADS);
    } else if (equalsIgnoringCase(name, "Threads") || equalsIgnoringCase(name, "Hash") ||
               equalsIgnoringCase(name, "Ponder") ||
               equalsIgnoringCase(name, "OwnBook") || equalsIgnoringCase(name, "Aggressiveness") ||
               equalsIgnoringCase(name, "MultiPV") || equalsIgnoringCase(name, "UCI_AnalyseMode") ||
               equalsIgnoringCase(name, "Move Overhead") || equalsIgnoringCase(name, "UCI_Chess960") ||
               equalsIgnoringCase(name, "UCI_LimitStrength") || equalsIgnoringCase(name, "UCI_Elo") ||
               equalsIgnoringCase(name, "Skill Level")) {
        std::snprintf(message, sizeof message, "bad value for option %s", name);
        infoString(message);
    } else {
        std::snprintf(message, sizeof message, "unknown option: %s", name);
        infoString(message);
    }
}

// Positions the search refuses get an info line instead of the xboard error line.
bool refuseUnsearchableHere() {
    const char* reason = game::unsearchableReason();
    if (reason == nullptr) return false;
    char message[128];
    std::snprintf(message, sizeof message, "cannot search this position: %s", reason);
    infoString(message);
    return true;
}

// Plays the move words at p one after the other from the current position; the first
// that is no legal move here ends the list with an info line.
void playMoveWords(const char* p, int skip) {
    char word[WORD_LENGTH + 1];
    char message[WORD_LENGTH + 64];
    int index = 0;
    while (nextWord(p, word)) {
        if (index++ < skip) continue;
        Move m = parseUciMove(word);
        if (m == NO_MOVE || movegen::findLegalMove(m) == 0) {
            std::snprintf(message, sizeof message, "illegal move: %s", word);
            infoString(message);
            return;
        }
        if (board::ply + 1 >= board::GAME_PLY_LIMIT || applied.moveCount >= board::GAME_PLY_LIMIT) {
            infoString("the game is too long, no more moves can be played");
            return;
        }
        game::playGameMove(m);
        applied.moves[applied.moveCount++] = m;
    }
}

// How many of the move words at p repeat the moves already played from the same
// base; -1 when they part from them (or are fewer).
int playedPrefixLength(const char* p) {
    char word[WORD_LENGTH + 1];
    for (int i = 0; i < applied.moveCount; ++i) {
        if (!nextWord(p, word)) return -1;
        const Move m = parseUciMove(word);
        // Compared as text: Chess960 castling is written onto the rook, not the goal.
        const Move played = applied.moves[i];
        if (m == NO_MOVE || board::moveFrom(m) != board::moveFrom(played) || board::moveTo(m) != board::textTarget(played) ||
            board::movePromotion(m) != board::movePromotion(played)) {
            return -1;
        }
    }
    return applied.moveCount;
}

void forgetAppliedPosition() { applied.known = false; }

}  // namespace

void forgetUciPosition() { forgetAppliedPosition(); }

void startUciProgress() {
    running.startMs = search::currentMs();
    running.nextProgressMs = running.startMs + PROGRESS_PERIOD_MS;
    running.nextLinesMs = running.startMs + LINES_PERIOD_MS;
}

void printUciProgress(const search::ProgressReport& progress) {
    if (progress.kind == search::ProgressKind::rootMove) {
        printUciCurrentMove(progress);
        return;
    }
    if (game::thinkSettings.silent) return;
    const std::int64_t now = search::currentMs();
    if (now < running.nextProgressMs) return;
    running.nextProgressMs = now + PROGRESS_PERIOD_MS;
    const std::int64_t ms = millisecondsSinceGo();
    const std::uint64_t nodes = progress.nodes;
    const int depth = progress.depth < 1 ? 1 : progress.depth;
    const int reached = progress.selDepth;
    std::printf("info depth %d seldepth %d nodes %llu nps %llu hashfull %d time %lld\n", depth,
                reached > depth ? reached : depth, static_cast<unsigned long long>(nodes),
                static_cast<unsigned long long>(nodesPerSecond(nodes, ms)), hashFullPermille(), static_cast<long long>(ms));
    // Until the depth has a line to show, it shows it at the next chance.
    if (progress.lineCount > 1 && now >= running.nextLinesMs && printLinesInProgress(progress))
        running.nextLinesMs = now + LINES_PERIOD_MS;
}

void printUciLine(const search::LineReport& report) {
    switch (report.kind) {
        case search::LineKind::thinking: printUciThinking(report); break;
        case search::LineKind::failLow: printUciFailLow(report); break;
        // Each depth's line once, with this search's figures.
        case search::LineKind::knownDepth: break;
    }
}

void moveToUci(Move move, char* out) {
    char text[board::COORDINATE_TEXT_SIZE];
    board::writeCoordinates(move, text);
    std::memcpy(out, text, sizeof text);
}

void setUpPositionLine(const char* line) {
    const char* p = line;
    char word[WORD_LENGTH + 1];
    nextWord(p, word);  // "position"
    while (isBlank(*p)) ++p;
    // The base: everything up to the word "moves".
    const char* movesWord = nullptr;
    for (const char* q = p; *q != '\0'; ++q) {
        if ((q == p || isBlank(q[-1])) && std::strncmp(q, "moves", 5) == 0 && (q[5] == '\0' || isBlank(q[5]))) {
            movesWord = q;
            break;
        }
    }
    char base[UCI_LINE_LENGTH + 1];
    std::size_t baseLength = movesWord != nullptr ? static_cast<std::size_t>(movesWord - p) : std::strlen(p);
    std::memcpy(base, p, baseLength);
    while (baseLength > 0 && isBlank(base[baseLength - 1])) --baseLength;
    base[baseLength] = '\0';
    const char* moveWords = movesWord != nullptr ? movesWord + 5 : "";

    const char* fen = nullptr;
    if (std::strcmp(base, "startpos") == 0) {
        fen = START_FEN;
    } else if (std::strncmp(base, "fen", 3) == 0 && (base[3] == '\0' || isBlank(base[3]))) {
        fen = base + 3;
        while (isBlank(*fen)) ++fen;
    } else {
        infoString("position needs: startpos | fen FEN, then [moves M1 M2 ...]");
        return;
    }

    // Only moves added to the last position: play just those.
    if (applied.known && std::strcmp(base, applied.base) == 0) {
        const int played = playedPrefixLength(moveWords);
        if (played >= 0) {
            // Words beyond the moves played: only then is there anything to check and play.
            const char* rest = moveWords;
            int words = 0;
            while (words <= played && nextWord(rest, word)) ++words;
            if (words > played && !refuseUnsearchableHere()) playMoveWords(moveWords, played);
            return;
        }
    }
    const game::StandardFenResult result = game::setUpStandardFen(fen);
    if (!result.valid) {
        char message[128];
        std::snprintf(message, sizeof message, "invalid FEN, position unchanged: %s", result.reason);
        infoString(message);
        return;
    }
    applied.known = true;
    std::memcpy(applied.base, base, baseLength + 1);
    applied.moveCount = 0;
    // Moves from a position the search refuses could not be checked.
    if (*moveWords != '\0' && refuseUnsearchableHere()) return;
    playMoveWords(moveWords, 0);
}

namespace {

bool isGoKeyword(const char* word) {
    static constexpr const char* KEYWORDS[] = {"wtime", "btime",  "winc",     "binc", "movestogo", "movetime", "depth",
                                               "nodes", "perft",  "infinite", "ponder", "mate",    "searchmoves"};
    for (const char* keyword : KEYWORDS)
        if (std::strcmp(word, keyword) == 0) return true;
    return false;
}

// The words after "searchmoves" up to the next keyword of "go".
void readSearchMoves(const char*& p, GoRequest& out) {
    char word[WORD_LENGTH + 1];
    for (const char* before = p; nextWord(p, word); before = p) {
        if (isGoKeyword(word)) {
            p = before;
            return;
        }
        const Move m = parseUciMove(word);
        if (m == NO_MOVE) {
            char message[WORD_LENGTH + 64];
            std::snprintf(message, sizeof message, "searchmoves: %s is no move, ignored", word);
            infoString(message);
        } else if (out.searchMoveCount < MAX_SEARCH_MOVES) {
            out.searchMoves[out.searchMoveCount++] = m;
        }
    }
}

}  // namespace

void parseGoLine(const char* line, GoRequest& out) {
    const char* p = line;
    char word[WORD_LENGTH + 1];
    nextWord(p, word);  // "go"
    while (nextWord(p, word)) {
        std::int32_t* target = nullptr;
        if (std::strcmp(word, "wtime") == 0) target = &out.timeMs[0];
        else if (std::strcmp(word, "btime") == 0) target = &out.timeMs[1];
        else if (std::strcmp(word, "winc") == 0) target = &out.incrementMs[0];
        else if (std::strcmp(word, "binc") == 0) target = &out.incrementMs[1];
        else if (std::strcmp(word, "movestogo") == 0) target = &out.movesToGo;
        else if (std::strcmp(word, "movetime") == 0) target = &out.moveTimeMs;
        else if (std::strcmp(word, "depth") == 0) target = &out.depth;
        else if (std::strcmp(word, "nodes") == 0) target = &out.nodes;
        else if (std::strcmp(word, "perft") == 0) target = &out.perftDepth;
        else if (std::strcmp(word, "infinite") == 0) out.infinite = true;
        else if (std::strcmp(word, "ponder") == 0) out.ponder = true;
        else if (std::strcmp(word, "mate") == 0) target = &out.mateMoves;
        else if (std::strcmp(word, "searchmoves") == 0) readSearchMoves(p, out);
        if (target == nullptr) continue;
        const char* before = p;
        std::int32_t value = 0;
        const char* end = nullptr;
        while (isBlank(*p)) ++p;
        // The number must be the whole next word.
        if (scanInteger(p, value, &end) && (*end == '\0' || isBlank(*end))) {
            p = end;
            // A clock below zero is an empty clock; the other counts have no negatives.
            *target = value < 0 ? 0 : value;
        } else {
            p = before;
            // "go perft" without its depth is still no search.
            if (target == &out.perftDepth) *target = 0;
            char message[WORD_LENGTH + 64];
            std::snprintf(message, sizeof message, "go: %s needs a number, ignored", word);
            infoString(message);
        }
    }
}

namespace {

// The clock adapter: every clock figure of a "go" into the game's clock of the side to
// move and the request's clocks and limits, in milliseconds, so that the budget comes
// from the same allocation as on the xboard side.
void applyGoClocks(const GoRequest& go, search::SearchRequest& request) {
    search::Clock& clock = game::clockOf(board::sideToMove);
    const int side = board::sideToMove == &board::blackSide ? 1 : 0;
    clock = {};
    request.limits.moveTimeMs = -1;
    request.limits.suddenDeath = 0;
    if (go.moveTimeMs != NOT_GIVEN) {
        // A fixed time per move, as "st" gives it: a clock that never runs short, and
        // the move time as the hard limit.
        clock.timeLeftMs = clock.controlTimeMs = search::ENDLESS_CLOCK_MS;
        clock.movesToGo = clock.controlMoves = 1;
        request.limits.moveTimeMs = go.moveTimeMs;
    } else if (go.timeMs[side] != NOT_GIVEN) {
        clock.timeLeftMs = clock.controlTimeMs = go.timeMs[side];
        clock.incrementMs = go.incrementMs[side];
        clock.movesToGo = clock.controlMoves = go.movesToGo;
        request.limits.suddenDeath = clock.movesToGo > 0 ? 0 : 1;
    } else {
        clock.timeLeftMs = clock.controlTimeMs = search::ENDLESS_CLOCK_MS;
        clock.movesToGo = clock.controlMoves = 1;
    }
    request.clockOf(board::sideToMove) = clock;
}

// Keeps a line for after the search; a full store drops it with a word.
void holdLine(const char* line) {
    if (held.count == HELD_LINE_COUNT) {
        infoString("too many commands during the search, one ignored");
        return;
    }
    const int slot = (held.first + held.count) % HELD_LINE_COUNT;
    std::snprintf(held.text[slot], sizeof held.text[slot], "%s", line);
    ++held.count;
}

// A line read while a "go" runs or holds its bestmove: what concerns the search is
// done at once, the rest waits for the bestmove.
void handleLineDuringGo(const char* line) {
    const char* p = line;
    char word[WORD_LENGTH + 1];
    if (!nextWord(p, word)) return;
    if (std::strcmp(word, "isready") == 0) {
        std::fputs("readyok\n", stdout);
    } else if (std::strcmp(word, "stop") == 0) {
        running.released = true;
        running.stopRequested = true;
    } else if (std::strcmp(word, "ponderhit") == 0) {
        running.released = true;
        if (running.timedAfterPonderHit && running.searching) {
            // The same search goes on against the clock it was given, shortened by the
            // time it has pondered on the right move; a second ponderhit changes nothing.
            search::continueAfterPonderHit();
            running.timedAfterPonderHit = false;
        }
    } else if (std::strcmp(word, "quit") == 0) {
        // The search ends now; the lines before "quit" are still carried out in order.
        running.stopRequested = true;
        running.released = true;
        if (held.count == HELD_LINE_COUNT)
            session.quitRequested = true;
        else
            holdLine(line);
    } else if (std::strcmp(word, "debug") == 0) {
        nextWord(p, word);
        session.debug = std::strcmp(word, "on") == 0;
    } else {
        holdLine(line);
    }
}

// search::hooks.inputIsWaiting in UCI mode: reads and answers the waiting lines, and
// says whether the search must end (stop, quit, end of input).
bool pollDuringSearch() {
    if (session.inputEnded) running.stopRequested = true;
    // A vanished reader of our output is seen at the last line we printed, with or
    // without input waiting: nothing waits for this search any more.
    if (outputIsGone()) {
        session.inputEnded = true;
        running.stopRequested = true;
        running.released = true;
    }
    while (!running.stopRequested && inputLineWaiting()) {
        if (!readUciLine(inputLine) || outputIsGone()) {
            // Nobody is left to wait for: the search ends, the held lines still run.
            session.inputEnded = true;
            running.stopRequested = true;
            running.released = true;
            break;
        }
        handleLineDuringGo(inputLine);
    }
    // A ponder or infinite search keeps its bestmove until it is released.
    return running.stopRequested;
}

// After an infinite or ponder search that ended by itself: lines are read until
// stop, ponderhit or quit release the bestmove.
void waitForRelease() {
    while (!running.released && !session.quitRequested && !session.inputEnded && !outputIsGone()) {
        if (!readUciLine(inputLine)) {
            session.inputEnded = true;
            break;
        }
        handleLineDuringGo(inputLine);
    }
}

void printBestMove(Move best) {
    if (best == NO_MOVE) {
        std::fputs("bestmove 0000\n", stdout);
        return;
    }
    char text[UCI_MOVE_TEXT_SIZE];
    moveToUci(best, text);
    Move reply = search::currentPv.moves[0] == best ? search::currentPv.moves[1] : NO_MOVE;
    // The line's second move is named only when it is legal after the first.
    if (reply != NO_MOVE && board::ply + 2 < board::GAME_PLY_LIMIT) {
        board::playMove(best);
        Move checked = reply;
        const bool legal = movegen::findLegalMove(checked) != 0 && checked == reply;
        board::takeBackMove(best);
        if (!legal) reply = NO_MOVE;
    } else {
        reply = NO_MOVE;
    }
    if (reply == NO_MOVE) {
        std::printf("bestmove %s\n", text);
        return;
    }
    char replyText[UCI_MOVE_TEXT_SIZE];
    moveToUci(reply, replyText);
    std::printf("bestmove %s ponder %s\n", text, replyText);
}

// True when the side to move has no legal move; the info line says mate or stalemate.
bool positionEndsGame() {
    const game::GameEnd end = game::gameEndHere();
    if (end == game::GameEnd::NONE) return false;
    const bool mated = end != game::GameEnd::STALEMATE;
    std::fputs(mated ? "info depth 0 seldepth 0 score mate 0\n" : "info depth 0 seldepth 0 score cp 0\n", stdout);
    return true;
}

void runPerft(int depth) {
    if (depth < 1 || depth > movegen::PERFT_DEPTH_LIMIT) {
        char message[64];
        std::snprintf(message, sizeof message, "perft needs a depth from 1 to %d", movegen::PERFT_DEPTH_LIMIT);
        infoString(message);
        return;
    }
    if (!refuseUnsearchableHere()) printPerftDivide(depth);
}

// "searchmoves": the named moves that are legal here become the only root moves, the
// others are reported; when none is legal, every move is searched.
void restrictRootMoves(const GoRequest& request, search::RootMoveFilter& filter) {
    filter.onlyListed = true;
    filter.count = 0;
    for (int i = 0; i < request.searchMoveCount; ++i) {
        Move m = request.searchMoves[i];
        if (movegen::findLegalMove(m) == 0) {
            char text[UCI_MOVE_TEXT_SIZE];
            moveToUci(request.searchMoves[i], text);
            char message[64];
            std::snprintf(message, sizeof message, "searchmoves: %s is not legal here, ignored", text);
            infoString(message);
            continue;
        }
        filter.moves[filter.count++] = m;
    }
    if (request.searchMoveCount > 0 && filter.count == 0) infoString("searchmoves: no legal move named, all are searched");
}

// "go mate N": a mate in N moves is a line of 2N - 1 plies; without a deeper limit of
// its own the search ends a few plies beyond that. A mate is never looked up in the book.
void limitToMateSearch(std::int32_t mateMoves, search::SearchLimits& limits, game::ThinkSettings& settings) {
    if (mateMoves <= 0) return;
    const int plies = mateMoves > search::MAX_SEARCH_DEPTH / 2 ? search::MAX_SEARCH_DEPTH
                                                               : 2 * mateMoves - 1 + MATE_SEARCH_MARGIN;
    limits.maxDepth = std::min(limits.maxDepth, plies);
    settings.analyzeMode = 1;
}

void go(const char* line) {
    GoRequest request;
    parseGoLine(line, request);
    if (request.perftDepth != NOT_GIVEN) {
        runPerft(request.perftDepth);
        return;
    }
    running = {};
    startUciProgress();
    running.holdsBestMove = request.infinite || request.ponder;
    const int side = board::sideToMove == &board::blackSide ? 1 : 0;
    const bool timed = !request.infinite && (request.moveTimeMs != NOT_GIVEN || request.timeMs[side] != NOT_GIVEN);
    running.timedAfterPonderHit = request.ponder && timed;

    Move best = NO_MOVE;
    if (!refuseUnsearchableHere() && !positionEndsGame()) {
        game::ThinkSettings settings = game::thinkSettings;
        // The book answers only a game on the engine's clock; a fixed time, a depth, a
        // node count, analysis or a go without limits asks for a search.
        const bool onClock = !request.infinite && request.moveTimeMs == NOT_GIVEN && request.timeMs[side] != NOT_GIVEN;
        if (!onClock || request.depth > 0 || request.nodes > 0 || session.analyseMode) {
            settings.bookDisabled = 1;
        }
        // Without a clock (or until ponderhit) the search runs until a limit or stop.
        search::SearchRequest search = game::sessionRequest(timed && !request.ponder ? 0 : 1);
        applyGoClocks(request, search);
        search.limits.nodeLimit = request.nodes > 0 ? static_cast<std::uint64_t>(request.nodes) : 0;
        search.limits.maxDepth = request.depth > 0 ? std::min(request.depth, search::MAX_SEARCH_DEPTH)
                                                   : search::MAX_SEARCH_DEPTH;
        search.limits.pollingEnabled = true;
        limitToMateSearch(request.mateMoves, search.limits, settings);
        restrictRootMoves(request, search.rootMoves);
        // Analysis never answers from the book.
        if (request.infinite) settings.analyzeMode = 1;
        search::clearPonderLine();
        running.searching = true;
        const game::ThinkResult result = game::runThink(search, settings);
        best = result.move;
        running.searching = false;
        // The root list of the think cycle is the position's legal list.
        if (best == NO_MOVE && movegen::plyMoveCount[1] > 0) best = movegen::plyMoves[1][0];
        const int depth = running.deepest > search::currentPv.depth ? running.deepest : search::currentPv.depth;
        search::LineReport final;
        final.score = search::currentPv.score;
        final.depth = depth;
        final.selDepth = result.selDepth;
        final.lineCount = search.limits.multiPv;
        final.nodes = result.nodes;
        final.moves = search::currentPv.moves;
        printInfoLine(final, depth, true);
    }
    if (running.holdsBestMove) waitForRelease();
    printBestMove(best);
}

// Enters UCI mode: the search's hooks print UCI lines and poll through the session,
// and the table takes the size the Hash option announces.
void enterUciMode() {
    search::hooks.inputIsWaiting = pollDuringSearch;
    search::hooks.reportLine = printUciLine;
    search::hooks.reportProgress = printUciProgress;
    game::thinkHooks.repetitionFound = nullptr;  // the interface judges repetitions
    game::thinkHooks.drawByRuleFound = nullptr;  // and the other draws
    game::sessionSettings.interfaceKeepsClocks = true;
    forgetAppliedPosition();
    printHandshake();
    // After uciok, so that a shortage of memory is told as an info line of the session.
    setHashMegabytes(HASH_DEFAULT_MB);
}

void startNewUciGame() {
    game::newGame();
    // Each game starts from an empty table, so that a game replays the same way.
    search::hashClear();
    search::hashRemarkGamePositions();
    forgetAppliedPosition();
}

// One line outside a search. Returns false when the session ends.
bool handleLine(const char* line) {
    const char* p = line;
    char word[WORD_LENGTH + 1];
    if (!nextWord(p, word)) return true;
    if (std::strcmp(word, "quit") == 0) return false;
    if (std::strcmp(word, "isready") == 0) {
        std::fputs("readyok\n", stdout);
    } else if (std::strcmp(word, "uci") == 0) {
        printHandshake();
    } else if (std::strcmp(word, "ucinewgame") == 0) {
        startNewUciGame();
    } else if (std::strcmp(word, "debug") == 0) {
        nextWord(p, word);
        session.debug = std::strcmp(word, "on") == 0;
    } else if (std::strcmp(word, "setoption") == 0) {
        setOption(line);
    } else if (std::strcmp(word, "position") == 0) {
        setUpPositionLine(line);
    } else if (std::strcmp(word, "go") == 0) {
        go(line);
    } else if (std::strcmp(word, "stop") == 0 || std::strcmp(word, "ponderhit") == 0) {
        // No search runs: nothing to stop (a late stop after a finished search).
    } else if (std::strcmp(word, "eval") == 0) {
        if (!refuseUnsearchableHere()) printEvaluationTerms(game::evaluationTerms());
    } else if (std::strcmp(word, "d") == 0) {
        printBoard();
    } else if (std::strcmp(word, "bench") == 0) {
        std::int32_t depth = game::BENCH_DEFAULT_DEPTH;
        if (nextWord(p, word) &&
            (!scanInteger(word, depth, nullptr) || depth < 1 || depth > search::MAX_SEARCH_DEPTH)) {
            char message[64];
            std::snprintf(message, sizeof message, "bench needs a depth from 1 to %d", search::MAX_SEARCH_DEPTH);
            infoString(message);
            return true;
        }
        printBench(depth);
        // The bench leaves its last position: the game starts again from the initial one.
        game::setUpStandardFen(START_FEN);
        forgetAppliedPosition();
    } else {
        char message[UCI_LINE_LENGTH + 32];
        std::snprintf(message, sizeof message, "unknown command: %s", line);
        infoString(message);
    }
    return !session.quitRequested;
}

}  // namespace

void runUciSession() {
    enterUciMode();
    for (;;) {
        if (outputIsGone()) break;
        if (held.count > 0) {
            char line[UCI_LINE_LENGTH + 1];
            std::memcpy(line, held.text[held.first], sizeof line);
            held.first = (held.first + 1) % HELD_LINE_COUNT;
            --held.count;
            if (!handleLine(line)) break;
            continue;
        }
        if (session.inputEnded || !readUciLine(inputLine)) break;
        if (!handleLine(inputLine)) break;
    }
}

}  // namespace protocol
