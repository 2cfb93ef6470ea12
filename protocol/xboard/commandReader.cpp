// Line reading, command classification and the argument parsers. Every parser reads
// lineBuffer with the same small scanning steps that the command syntax is made of:
// a word, a run of blanks and apostrophes, one character, one digit, an integer.
#include "protocol/xboard/commandReader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/position.h"
#include "board/squareText.h"
#include "game/session.h"
#include "platform/process.h"
#include "protocol/common/console.h"
#include "protocol/common/textScan.h"
#include "protocol/xboard/commandLoop.h"
#include "search/timeControl.h"

namespace protocol {

char lineBuffer[LINE_LENGTH + 1] = "";
std::FILE* commandFile = nullptr;

namespace {

// A line taken from standard input during a search that the search could not carry
// out itself; it is the next line of standard input for the loop.
char heldLine[LINE_LENGTH + 1] = "";
bool lineHeld = false;

constexpr int LEVEL_MOVES_LIMIT = 500;
constexpr std::int64_t LEVEL_TIME_LIMIT = 100000;  // minutes, seconds or increment seconds
constexpr std::int64_t MS_PER_SECOND = 1000;
constexpr std::int64_t MS_PER_MINUTE = 60 * MS_PER_SECOND;


char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char upperAscii(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

// "%*s": skips blanks and one word; false when the text holds no word.
bool skipWord(const char*& p) {
    skipBlanks(p);
    if (*p == '\0') return false;
    while (*p != '\0' && !isBlank(static_cast<unsigned char>(*p))) ++p;
    return true;
}

// "%*[' ']": one or more blanks or apostrophes (apostrophes so that quoted text
// such as a FEN loses its opening quote).
bool skipSeparatorRun(const char*& p) {
    const char* start = p;
    while (*p == ' ' || *p == '\'') ++p;
    return p != start;
}

// "%1i": skips blanks, then takes exactly one character, which must be a digit.
bool scanOneDigit(const char*& p, int& value) {
    skipBlanks(p);
    if (!isDigit(static_cast<unsigned char>(*p))) return false;
    value = *p - '0';
    ++p;
    return true;
}

// "%c%1i%c%1i%c": how many of file, rank, file, rank, promotion letter were read.
struct CoordinateScan {
    int count = 0;
    char fromFile = 0, toFile = 0, promotion = 0;
    int fromRank = 0, toRank = 0;
};

CoordinateScan scanCoordinates(const char* p) {
    CoordinateScan s;
    if (*p == '\0') return s;
    s.fromFile = *p++;
    s.count = 1;
    if (!scanOneDigit(p, s.fromRank)) return s;
    s.count = 2;
    if (*p == '\0') return s;
    s.toFile = *p++;
    s.count = 3;
    if (!scanOneDigit(p, s.toRank)) return s;
    s.count = 4;
    if (*p == '\0') return s;
    s.promotion = *p;
    s.count = 5;
    return s;
}

// The squares of a coordinate scan, file letters in either case.
board::Square fromSquare(const CoordinateScan& s) { return board::squareAt(lowerAscii(s.fromFile), s.fromRank); }
board::Square toSquare(const CoordinateScan& s) { return board::squareAt(lowerAscii(s.toFile), s.toRank); }

// Both squares named by a coordinate scan are on the board.
bool namesRealSquares(const CoordinateScan& s) {
    return fromSquare(s) != board::NO_SQUARE && toSquare(s) != board::NO_SQUARE;
}

// A lone "o" or one followed by "-" is castling; "o-o-o" is the queen's wing. In
// Chess960 capitals too: the interface sends castling as "O-O" and "O-O-O" there.
bool isCastlingText(const char* p) {
    return (p[0] == 'o' || (board::chess960 && p[0] == 'O')) && (p[1] == '\0' || p[1] == '-');
}

// Standard chess: the king's two-square move. Chess960: the king onto its castling
// rook, which the legal look-up reads as that castling; without the rook there is none.
board::Move castlingMove(const char* p) {
    bool longCastle = p[1] == '-' && lowerAscii(p[2]) == 'o' && p[3] == '-' && lowerAscii(p[4]) == 'o';
    const board::SideState* us = board::sideToMove;
    board::Square from = board::kingHomeSquare(us);
    if (board::chess960) {
        const board::Square rook = longCastle ? us->longRookFrom : us->shortRookFrom;
        if ((board::board[rook] ^ us->colourBit) != board::ROOK) return board::NO_MOVE;
        return board::makeMoveWord(from, rook, 0, 0, 0, 0);
    }
    return board::makeMoveWord(from, longCastle ? from - 2 : from + 2, 0, 0, 0, 0);
}

board::Move coordinateMove(const CoordinateScan& s, int promotion) {
    return board::makeMoveWord(fromSquare(s), toSquare(s), 0, 0, promotion, 0);
}

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

enum class LineEnd { NEWLINE, SPLIT, END_OF_INPUT };

// Fills lineBuffer with up to LINE_LENGTH characters before the line end; a longer
// line loses its next character and continues as the following line. A carriage
// return right before the newline is part of the line end. A NUL byte is read as a
// blank: kept as it is, it would end the line's text where it stands.
template <class GetChar, class PeekChar>
LineEnd readLineInto(GetChar getChar, PeekChar peekChar) {
    int length = 0;
    for (;;) {
        int c = getChar();
        if (c < 0) {
            lineBuffer[length] = '\0';
            return LineEnd::END_OF_INPUT;
        }
        if (c == '\r' && peekChar() == '\n') c = getChar();
        if (c == '\n') {
            lineBuffer[length] = '\0';
            return LineEnd::NEWLINE;
        }
        if (length == LINE_LENGTH) {
            lineBuffer[length] = '\0';
            return LineEnd::SPLIT;
        }
        lineBuffer[length++] = c == '\0' ? ' ' : static_cast<char>(c);
    }
}

int fileGetChar() { return std::getc(commandFile); }
int filePeekChar() {
    int c = std::getc(commandFile);
    if (c != EOF) std::ungetc(c, commandFile);
    return c;
}

}  // namespace

void openCommandFile(const char* name, bool reportMissing) {
    std::FILE* file = nullptr;
    switch (platform::openRegularFile(name, file)) {
        case platform::RegularFileOpen::OPENED: commandFile = file; break;
        case platform::RegularFileOpen::NOT_REGULAR: std::printf("error: %s is not a regular file\n", name); break;
        case platform::RegularFileOpen::MISSING:
            if (reportMissing) std::printf("error: could not find file \"%s\"\n", name);
            break;
    }
}

int readCommand() {
    lineBuffer[0] = '\0';
    if (commandFile != nullptr) {
        // A command file's last line counts only when a line end closes it.
        if (readLineInto(fileGetChar, filePeekChar) == LineEnd::END_OF_INPUT) {
            std::fclose(commandFile);
            commandFile = nullptr;
            std::strcpy(lineBuffer, ";");
        }
        return classifyLine();
    }
    return readConsoleCommand();
}

bool holdLine() {
    if (lineHeld) return false;
    std::memcpy(heldLine, lineBuffer, sizeof heldLine);
    lineHeld = true;
    return true;
}

bool lineIsHeld() { return lineHeld; }

int heldLineCode() { return lineHeld ? classifyText(heldLine) : CMD_NOTHING; }

int readConsoleCommand() {
    if (lineHeld) {
        std::memcpy(lineBuffer, heldLine, sizeof heldLine);
        lineHeld = false;
        return classifyLine();
    }
    // Nobody reads our answers any more: end as "quit" does.
    if (outputIsGone()) {
        std::strcpy(lineBuffer, "quit");
        return CMD_QUIT;
    }
    // The last line of standard input is taken even without its line end; once the
    // input is spent every further read is "quit", never the previous command again.
    if (readLineInto(readInputChar, peekInputChar) == LineEnd::END_OF_INPUT && lineBuffer[0] == '\0') {
        std::strcpy(lineBuffer, "quit");
        return CMD_QUIT;
    }
    return classifyLine();
}

int classifyLine() { return classifyText(lineBuffer); }

int classifyText(const char* text) {
    const char* p = text;
    skipBlanks(p);
    if (*p == '\0') return CMD_NOTHING;
    char word[LINE_LENGTH + 1];
    int length = 0;
    while (p[length] != '\0' && !isBlank(static_cast<unsigned char>(p[length]))) {
        word[length] = p[length];
        ++length;
    }
    word[length] = '\0';
    // No command word starts with ";", so a comment never hides a command.
    int code = commandCodeOfWord(word);
    if (code == CMD_OTHER && word[0] == ';') return CMD_NOTHING;
    return code;
}

bool readTimeArgument(std::int64_t unitMs, std::int64_t& ms) {
    const char* p = lineBuffer;
    return skipWord(p) && scanTime(p, unitMs, ms, nullptr);
}

std::int32_t readIntArgument() {
    const char* p = lineBuffer;
    std::int32_t value = MISSING_INTEGER;
    if (skipWord(p)) scanInteger(p, value, nullptr);
    return value;
}

void readRestOfLine(char* out) {
    out[0] = '\0';
    const char* p = lineBuffer;
    if (!skipWord(p) || !skipSeparatorRun(p)) return;
    std::strncpy(out, p, LINE_LENGTH);
    out[LINE_LENGTH] = '\0';
}

int readTime() {
    const char* p = lineBuffer;
    std::int32_t value = MISSING_TIME;
    if (skipWord(p)) scanInteger(p, value, nullptr);
    return value;
}

void readLevel() {
    std::int32_t moves = 0;
    std::int64_t minutesMs = 0, secondsMs = 0, incrementMs = 0;
    int count = 0;
    // "MOVES MINUTES:SECONDS INCREMENT"
    const char* p = lineBuffer;
    if (skipWord(p) && scanInteger(p, moves, &p)) {
        count = 1;
        if (scanTime(p, MS_PER_MINUTE, minutesMs, &p)) {
            count = 2;
            if (*p == ':' && scanDecimal(p + 1, MS_PER_SECOND, secondsMs, &p)) {
                count = 3;
                if (scanTime(p, MS_PER_SECOND, incrementMs, &p)) count = 4;
            }
        }
    }
    // "MOVES MINUTES INCREMENT"
    if (count < 3) {
        count = 0;
        secondsMs = 0;
        p = lineBuffer;
        if (skipWord(p) && scanInteger(p, moves, &p)) {
            count = 1;
            if (scanTime(p, MS_PER_MINUTE, minutesMs, &p)) {
                count = 2;
                if (scanTime(p, MS_PER_SECOND, incrementMs, &p)) count = 3;
            }
        }
    }
    if (count <= 1) {
        std::fputs("error: missing argument.\n", stdout);
        return;
    }
    moves = clampInt(moves, 0, LEVEL_MOVES_LIMIT);
    minutesMs = std::clamp<std::int64_t>(minutesMs, 0, LEVEL_TIME_LIMIT * MS_PER_MINUTE);
    secondsMs = std::clamp<std::int64_t>(secondsMs, 0, LEVEL_TIME_LIMIT * MS_PER_SECOND);
    incrementMs = std::clamp<std::int64_t>(incrementMs, 0, LEVEL_TIME_LIMIT * MS_PER_SECOND);
    game::sessionSettings.limits.suddenDeath = moves <= 0 ? 1 : 0;
    std::int64_t baseMs = minutesMs + secondsMs;
    if (baseMs <= 0) baseMs = 10 * MS_PER_SECOND;
    for (board::SideState* side : {board::sideToMove, board::opponent}) {
        game::clockOf(side).movesToGo = moves;
        game::clockOf(side).controlMoves = moves;
        game::clockOf(side).timeLeftMs = baseMs;
        game::clockOf(side).controlTimeMs = baseMs;
        game::clockOf(side).incrementMs = incrementMs;
    }
}

int looksLikeMove() {
    if (isCastlingText(lineBuffer)) return 1;
    CoordinateScan s = scanCoordinates(lineBuffer);
    if (s.count == 4) return namesRealSquares(s) ? 1 : 0;
    if (s.count == 5) {
        char promotion = upperAscii(s.promotion);
        bool knownPiece = promotion == 'N' || promotion == 'B' || promotion == 'R' || promotion == 'Q';
        return namesRealSquares(s) && knownPiece ? 1 : 0;
    }
    return 0;
}

namespace {

// Castling text or coordinates with an optional promotion letter. A typed move knows
// only N, B, R and Q (another letter promotes to nothing); the ponder argument reads
// every other letter as the queen.
board::Move parseMoveText(const char* text, bool otherLetterIsQueen) {
    if (isCastlingText(text)) return castlingMove(text);
    CoordinateScan s = scanCoordinates(text);
    // Unchecked letters such as "i9" would name another square: such text names none.
    if ((s.count != 4 && s.count != 5) || !namesRealSquares(s)) return board::NO_MOVE;
    int promotion = 0;
    if (s.count == 5) {
        switch (upperAscii(s.promotion)) {
            case 'N': promotion = board::KNIGHT; break;
            case 'B': promotion = board::BISHOP; break;
            case 'R': promotion = board::ROOK; break;
            case 'Q': promotion = board::QUEEN; break;
            default: promotion = otherLetterIsQueen ? board::QUEEN : 0; break;
        }
    }
    return coordinateMove(s, promotion);
}

}  // namespace

board::Move parseMove() { return parseMoveText(lineBuffer, false); }

board::Move parsePonderMove() {
    const char* p = lineBuffer;
    if (!skipWord(p) || !skipSeparatorRun(p)) return board::NO_MOVE;
    return parseMoveText(p, true);
}

void parsePlacement(int& kind, board::Square& square) {
    kind = board::NO_PIECE;
    square = board::NO_SQUARE;
    const char* p = lineBuffer;
    if (p[0] == '\0' || p[1] == '\0') return;
    char letter = p[0];
    char file = p[1];
    p += 2;
    int rank = 0;
    if (!scanOneDigit(p, rank)) return;
    // Off-board text places nothing and so removes nothing either.
    const board::Square named = board::squareAt(file, rank);
    if (named == board::NO_SQUARE) return;
    const char* letters = "PNBRQK";
    const char* found = std::strchr(letters, letter);
    if (letter == '\0' || found == nullptr) return;
    kind = static_cast<int>(found - letters) + 1;
    square = named;
}

}  // namespace protocol
