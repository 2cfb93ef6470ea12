// The EPD runner. A line is "placement side castling en-passant", optionally the two
// FEN counters, and operations ending in ";": "bm" (best moves) and "am" (moves to
// avoid) in SAN, several allowed, "id", and "hmvc" and "fmvn" (the counters). Other
// operations are ignored; blank lines and lines starting with "#" are skipped.
#include "protocol/epd.h"


#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "board/makeMove.h"
#include "board/position.h"
#include "board/random.h"
#include "game/newGame.h"
#include "game/standardFen.h"
#include "game/think.h"
#include "movegen/san.h"
#include "platform/clock.h"
#include "platform/input.h"
#include "platform/process.h"
#include "protocol/startup.h"
#include "protocol/xboard/commandReader.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/root.h"
#include "search/searchHooks.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace protocol {

namespace {

using board::Move;
using board::NO_MOVE;

// drawProgress cuts its bar from a literal of 30 hash signs, so a larger width needs a longer
// literal or the bar would never look full.
constexpr int PROGRESS_BAR_WIDTH = 30;
// The limit for each of the two move lists, shared by repeated operations of the same code. A line
// with a seventeenth move is refused by readMoves, not cut short.
constexpr int MAX_EXPECTED = 16;

// A depth above 0 decides how setUpSearch limits the search, and moveTimeMs then goes unused.
struct EpdOptions {
    const char* file = nullptr;
    std::int32_t moveTimeMs = EPD_DEFAULT_MOVETIME_MS;
    std::int32_t depth = 0;  // 0: by time
    std::int32_t multiPv = 1;
    bool chess960 = false;  // castling letters and moves as in Chess960
};

// What readEpdLine extracts from one line. It appends to the lists and to expectedText, so each
// line needs a newly made object. Only the first bestCount and avoidCount entries hold moves.
struct EpdPosition {
    std::string fen;
    std::string id;
    std::string expectedText;  // "bm Qg6" / "am Nxe5" / both, as written
    Move best[MAX_EXPECTED] = {};
    int bestCount = 0;
    Move avoid[MAX_EXPECTED] = {};
    int avoidCount = 0;
};

void printEpdUsage(std::FILE* out) {
    std::fprintf(out, "usage: tamarind epd FILE [--movetime MS | --depth N] [--multipv N] [--chess960]\n"
                      "  searches every position of the EPD file (%d ms each unless told otherwise)\n",
                 EPD_DEFAULT_MOVETIME_MS);
}

// On entry i is at the option. On success it is moved to the value, so that the caller's loop
// steps past both. On failure out may already hold the refused number, so the caller has to give
// up the options.
bool readNumberArgument(int& i, int argc, char** argv, std::int32_t low, std::int32_t high, std::int32_t& out) {
    const char* end = nullptr;
    // The bounds test comes first because argv[i + 1] may not exist. Testing *end refuses "100x".
    // An oversized number such as 99999999999 saturates at 2147483647 in scanInteger and then
    // fails the range check, instead of wrapping into it.
    if (i + 1 >= argc || !scanInteger(argv[i + 1], out, &end) || *end != '\0' || out < low || out > high) {
        std::fprintf(stderr, "tamarind: %s needs a number from %d to %d\n", argv[i], low, high);
        return false;
    }
    ++i;
    return true;
}

bool parseOptions(int argc, char** argv, EpdOptions& options) {
    // moveTimeMs has a default, so its value cannot show whether the option was given. Depth needs
    // no such flag, since 0 is refused as an argument.
    bool timeGiven = false;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--movetime") == 0) {
            // The upper bound is 24 hours in milliseconds.
            if (!readNumberArgument(i, argc, argv, 1, 86400000, options.moveTimeMs)) return false;
            timeGiven = true;
        } else if (std::strcmp(argv[i], "--depth") == 0) {
            if (!readNumberArgument(i, argc, argv, 1, search::MAX_SEARCH_DEPTH, options.depth)) return false;
        } else if (std::strcmp(argv[i], "--multipv") == 0) {
            if (!readNumberArgument(i, argc, argv, 1, search::MAX_PV_LINES, options.multiPv)) return false;
        } else if (std::strcmp(argv[i], "--chess960") == 0) {
            options.chess960 = true;
        } else if (argv[i][0] == '-' || options.file != nullptr) {
            // Reached by an unknown flag, a lone "-" or a second file name. A file whose name
            // starts with "-" has to be given with a path, as in "./-suite".
            std::fprintf(stderr, "tamarind: epd: unexpected argument %s\n", argv[i]);
            return false;
        } else {
            options.file = argv[i];
        }
    }
    if (options.file == nullptr) {
        std::fputs("tamarind: epd needs a file\n", stderr);
        return false;
    }
    if (timeGiven && options.depth > 0) {
        std::fputs("tamarind: epd takes --movetime or --depth, not both\n", stderr);
        return false;
    }
    return true;
}

// Taking "\r" as blank lets files with CRLF line ends read like others. Text of blanks alone gives
// "", which callers use as their test for an empty line.
std::string trimmed(const std::string& text) {
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return "";
    const std::size_t last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

// A fresh game on the line's position (a FEN with its counters); nullptr on success,
// else why the line is malformed.
const char* setUpFreshPosition(const std::string& fen) {
    // The table, killers and history are emptied for every line, so that what one position taught
    // the search does not carry over into the next and results do not hang on the order of the
    // file.
    game::newGame();
    search::hashClear();
    search::clearKillers();
    search::clearHistory();
    const game::StandardFenResult result = game::setUpStandardFen(fen.c_str());
    if (!result.valid) return result.reason;
    search::hashRemarkGamePositions();
    return game::unsearchableReason();
}

// The SAN moves of a "bm" or "am" operation; false when one is no legal move here.
bool readMoves(const std::string& words, Move* out, int& count) {
    // The position must already be set up, because parseSan is given the word alone. The count
    // goes on from its present value, so a second "bm" adds to the first. After a failure some
    // moves may already be stored, and the caller drops the line.
    std::size_t at = 0;
    while (at < words.size()) {
        const std::size_t start = words.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        std::size_t end = words.find(' ', start);
        // The last word has no blank after it; ending it at the size of the text also ends the
        // loop.
        if (end == std::string::npos) end = words.size();
        const Move m = movegen::parseSan(words.substr(start, end - start).c_str());
        if (m == NO_MOVE || count == MAX_EXPECTED) return false;
        out[count++] = m;
        at = end;
    }
    return count > 0;
}

// Digits only: a sign or an empty word is refused. The size of the number is not checked here.
bool isCount(const std::string& word) {
    return !word.empty() && word.find_first_not_of("0123456789") == std::string::npos;
}

struct EpdOperation {
    std::string code;
    std::string operand;
};

// Reads one EPD line and sets up its position; nullptr when it is usable, else the reason.
// The half-move clock and the move number come from two numbers after the four
// fields, as in FEN, or from the operations "hmvc" and "fmvn"; else they are 0 and 1.
const char* readEpdLine(const std::string& line, EpdPosition& out) {
    // The position in the line, carried from the four fields through the counters to the
    // operations. Only ' ' separates words here, which works because runEpdCommand has turned tabs
    // into blanks.
    std::size_t at = 0;
    std::string fields[4];
    for (std::string& field : fields) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) return "fewer than four position fields";
        at = line.find(' ', start);
        if (at == std::string::npos) at = line.size();
        field = line.substr(start, at - start);
    }
    std::string counters[2] = {"0", "1"};
    for (std::string& counter : counters) {
        const std::size_t start = line.find_first_not_of(' ', at);
        if (start == std::string::npos) break;
        std::size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        // The break leaves at before the word, so that it is read again as an operation. After the
        // fields, "3 20 bm Qg6;" gives counters 3 and 20, "3 bm Qg6;" gives 3 and 1, and "bm Qg6;"
        // keeps 0 and 1.
        if (!isCount(line.substr(start, end - start))) break;
        counter = line.substr(start, end - start);
        at = end;
    }
    std::vector<EpdOperation> operations;
    for (std::string rest = line.substr(at); !trimmed(rest).empty();) {
        const std::size_t end = rest.find(';');
        if (end == std::string::npos) return "an operation without its \";\"";
        const std::string operation = trimmed(rest.substr(0, end));
        rest = rest.substr(end + 1);
        // Without a blank the find gives npos: the whole text becomes the code and the operand
        // stays empty. An empty operation, as between two semicolons, gets an empty code that
        // matches nothing later.
        const std::size_t blank = operation.find(' ');
        const std::string operand = blank == std::string::npos ? "" : trimmed(operation.substr(blank + 1));
        operations.push_back({operation.substr(0, blank), operand});
    }
    // The counters need a pass of their own, since they belong in the FEN and the moves can be
    // read only once that FEN is set up. An operation overrides a number after the fields, and the
    // last of several wins.
    for (const EpdOperation& operation : operations) {
        const bool clock = operation.code == "hmvc";
        if (!clock && operation.code != "fmvn") continue;
        if (!isCount(operation.operand)) return clock ? "a malformed hmvc operation" : "a malformed fmvn operation";
        counters[clock ? 0 : 1] = operation.operand;
    }
    out.fen = fields[0] + " " + fields[1] + " " + fields[2] + " " + fields[3] + " " + counters[0] + " " + counters[1];
    if (const char* reason = setUpFreshPosition(out.fen)) return reason;
    for (const EpdOperation& operation : operations) {
        const std::string& code = operation.code;
        const std::string& operand = operation.operand;
        if (code == "bm" || code == "am") {
            const bool best = code == "bm";
            if (!readMoves(operand, best ? out.best : out.avoid, best ? out.bestCount : out.avoidCount))
                return best ? "a bm move that is not legal here" : "an am move that is not legal here";
            if (!out.expectedText.empty()) out.expectedText += " ";
            out.expectedText += code + " " + operand;
        } else if (code == "id") {
            // The length test keeps a lone quotation mark, which is both front and back, from
            // being stripped as a pair.
            out.id = operand.size() >= 2 && operand.front() == '"' && operand.back() == '"'
                         ? operand.substr(1, operand.size() - 2)
                         : operand;
        }
    }
    // Without an expected move there is nothing to judge the search by.
    if (out.bestCount == 0 && out.avoidCount == 0) return "no bm or am operation";
    return nullptr;
}

bool contains(const Move* moves, int count, Move m) {
    for (int i = 0; i < count; ++i)
        if (moves[i] == m) return true;
    return false;
}

// moveToSan gets no position, so the move is spelt for the one the engine holds at the time of the
// call.
std::string sanOf(Move m) {
    if (m == NO_MOVE) return "-";
    char text[movegen::SAN_TEXT_SIZE];
    movegen::moveToSan(m, text);
    return text;
}

// A fixed time per move, as "st" sets it: clocks that never run short.
void setUntimedClocks(search::SearchRequest& request) {
    for (search::Clock& clock : request.clocks) {
        clock = {};
        clock.timeLeftMs = clock.controlTimeMs = search::ENDLESS_CLOCK_MS;
        clock.movesToGo = clock.controlMoves = 1;
    }
}

// The search settings of the run and the request of every position, each then
// searched as its own think cycle.
search::SearchRequest setUpSearch(const EpdOptions& options) {
    // Must run after initialiseEngine, which stores default think settings and installs the
    // session's hooks, and would overwrite what is set here.
    game::thinkSettings = {};
    game::thinkSettings.analyzeMode = 1;  // never from the book
    game::thinkSettings.silent = true;
    game::thinkHooks = {};  // nobody claims a repetition
    // The run takes its positions from the file, so nothing waiting on standard input may disturb
    // a search.
    search::hooks.inputIsWaiting = [] { return false; };
    search::SearchRequest request;
    request.limits.reports = false;
    request.limits.multiPv = options.multiPv;
    if (options.depth > 0) {
        request.limits.maxDepth = options.depth;
        request.limits.pollingEnabled = false;
    } else {
        request.limits.moveTimeMs = options.moveTimeMs;
    }
    setUntimedClocks(request);
    return request;
}

void drawProgress(bool shown, int done, int total) {
    if (!shown) return;
    // Rounded down: 5 of 12 fills 150 / 12 = 12 of the 30 places. The test for 0 avoids a division
    // by zero when the file has no positions.
    const int filled = total > 0 ? done * PROGRESS_BAR_WIDTH / total : 0;
    std::fprintf(stderr, "\r[%-*.*s] %d/%d ", PROGRESS_BAR_WIDTH, filled,
                 "##############################", done, total);
    std::fflush(stderr);
}

void clearProgress(bool shown) {
    // The 24 extra columns cover the brackets, the slash and the two blanks, 5 in all, and leave
    // 19 for the digits of both numbers.
    if (shown) std::fprintf(stderr, "\r%*s\r", PROGRESS_BAR_WIDTH + 24, "");
}

}  // namespace

int runEpdCommand(int argc, char** argv) {
    EpdOptions options;
    // Options and file are dealt with before the engine starts, so a usage mistake ends with
    // status 2 without the cost of start-up.
    if (!parseOptions(argc, argv, options)) {
        printEpdUsage(stderr);
        return 2;
    }
    // Only a regular file: a device or a FIFO would be a suite without end.
    std::FILE* file = nullptr;
    // Cleared so that an error left by an earlier call is not reported as the reason for this one.
    errno = 0;
    const platform::RegularFileOpen opened = platform::openRegularFile(options.file, file);
    if (opened != platform::RegularFileOpen::OPENED) {
        std::fprintf(stderr, "tamarind: cannot open %s: %s\n", options.file,
                     opened == platform::RegularFileOpen::NOT_REGULAR ? "not a regular file"
                     : errno != 0                                      ? std::strerror(errno)
                                                                       : "no such file");
        return 2;
    }
    std::vector<std::string> lines;
    for (std::string line; ;) {
        const int c = std::fgetc(file);
        if (c == EOF || c == '\n') {
            // Blank lines are kept, so that an index plus one is the line number in the file. A
            // last line without a newline counts; the nothing after a final newline does not.
            if (c != EOF || !line.empty()) lines.push_back(line);
            line.clear();
            if (c == EOF) break;
        } else {
            line += c == '\t' ? ' ' : static_cast<char>(c);
        }
    }
    std::fclose(file);

    // The fixed seed gives every run the same random numbers.
    initialiseEngine(true, board::FIXED_SEED);
    board::chess960 = options.chess960;
    const search::SearchRequest request = setUpSearch(options);
    const bool progressShown = platform::standardErrorIsTerminal();
    int positionLines = 0;
    for (const std::string& line : lines) {
        const std::string text = trimmed(line);
        // The same test as in the main loop below, so that seen ends equal to positionLines.
        if (!text.empty() && text[0] != '#') ++positionLines;
    }

    std::printf("%-12s %-24s %-10s %-4s %8s %5s\n", "id", "expected", "found", "ok", "time", "depth");
    int solved = 0, searched = 0, seen = 0;
    const std::int64_t runStartMs = platform::monotonicMilliseconds();
    for (std::size_t number = 1; number <= lines.size(); ++number) {
        const std::string text = trimmed(lines[number - 1]);
        if (text.empty() || text[0] == '#') continue;
        drawProgress(progressShown, seen, positionLines);
        // Malformed lines count here, for the progress bar, but not in searched, so the final
        // score covers searched positions only.
        ++seen;
        EpdPosition position;
        if (const char* reason = readEpdLine(text, position)) {
            clearProgress(progressShown);
            std::printf("line %zu skipped: %s\n", number, reason);
            continue;
        }
        if (position.id.empty()) position.id = "line " + std::to_string(number);
        const std::int64_t startMs = platform::monotonicMilliseconds();
        const Move found = game::think(request).move;
        const double seconds = static_cast<double>(platform::monotonicMilliseconds() - startMs) / 1000.0;
        // With only "am Nxe5" any other move solves the position. With both operations the move
        // must be among the best and not among those to avoid. Finding no move never counts as
        // solved.
        const bool ok = found != NO_MOVE && (position.bestCount == 0 || contains(position.best, position.bestCount, found)) &&
                        !contains(position.avoid, position.avoidCount, found);
        ++searched;
        if (ok) ++solved;
        std::string foundText = sanOf(found);
        // The other lines' first moves follow the best one.
        for (int k = 1; k < search::pvLineCount; ++k) {
            // Three lines give "Qg6 (Nf3 Rd1)"; a single line gets no brackets.
            foundText += k == 1 ? " (" : " ";
            foundText += sanOf(search::pvLines[k].moves[0]);
        }
        if (search::pvLineCount > 1) foundText += ")";
        // The bar goes before the result is printed, as both streams may share one terminal.
        clearProgress(progressShown);
        std::printf("%-12s %-24s %-10s %-4s %7.2fs %5d\n", position.id.c_str(), position.expectedText.c_str(),
                    foundText.c_str(), ok ? "ok" : "--", seconds, search::currentPv.depth);
        // Shows each result at once even when the output goes to a pipe or a file.
        std::fflush(stdout);
    }
    drawProgress(progressShown, seen, positionLines);
    clearProgress(progressShown);
    const double total = static_cast<double>(platform::monotonicMilliseconds() - runStartMs) / 1000.0;
    std::printf("solved %d/%d in %.1f s\n", solved, searched, total);
    return 0;
}

}  // namespace protocol
