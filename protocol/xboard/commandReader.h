// The command reader: one line at a time from the open command file or standard
// input into lineBuffer, the command code of its first word, and the parsers that
// read a command's arguments back out of lineBuffer. Owns lineBuffer and
// commandFile; only this unit and the "execute" command write them.
#pragma once

#include <cstdint>
#include <cstdio>

#include "board/bitboard.h"
#include "protocol/common/textScan.h"

namespace protocol {

constexpr int LINE_LENGTH = 255;  // longer lines are split after this many characters

// What a line asks for. The words that name them are in the command table
// (commandLoop.h); a new command takes the next value and adds its row there.
enum CommandCode : int {
    CMD_QUIT = 1,
    CMD_NEW = 2,
    CMD_FORCE = 3,
    CMD_OTHER = 4,  // a move, a placement in edit mode, or an unknown command
    CMD_WHITE = 5,
    CMD_BLACK = 6,
    CMD_GO = 7,
    CMD_TIME = 8,
    CMD_OTIM = 9,
    CMD_LEVEL = 10,
    CMD_HARD = 11,
    CMD_EASY = 12,
    CMD_POST = 13,
    CMD_NOPOST = 14,
    CMD_STAT = 15,
    CMD_NOSTAT = 16,
    CMD_UNDO = 17,
    CMD_XBOARD = 18,
    CMD_RANDOM = 19,
    CMD_QUESTION = 20,
    CMD_DRAW = 21,
    CMD_RESULT = 22,
    CMD_EDIT = 23,
    CMD_END_EDIT = 24,
    CMD_HINT = 25,
    CMD_BOOK = 26,
    CMD_REMOVE = 27,
    CMD_ANALYZE = 28,
    CMD_COLOUR = 29,
    CMD_CLEAR_BOARD = 30,
    CMD_EXIT = 31,
    CMD_NOISE = 32,
    CMD_DEPTH = 33,
    CMD_MOVE_TIME = 34,
    CMD_NOTHING = 35,  // empty or blank line, or a comment starting with ";"
    CMD_EXECUTE = 36,
    CMD_BRAIN = 37,
    CMD_CLEAR_BRAIN = 38,
    CMD_FEN = 39,
    CMD_ICS = 40,
    CMD_NOICS = 41,
    CMD_FRITZ = 42,
    CMD_RESET = 43,
    CMD_PONDER = 44,
    CMD_AGGRESSIVE = 45,
    CMD_EVAL = 46,
    CMD_PERFT = 47,
    CMD_PROTOVER = 48,
    CMD_ACCEPTED = 49,
    CMD_REJECTED = 50,
    CMD_PING = 51,
    CMD_SETBOARD = 52,
    CMD_USERMOVE = 53,
    CMD_MEMORY = 54,
    CMD_PLAYOTHER = 55,
    CMD_CORES = 56,
    CMD_EGTPATH = 57,
    CMD_COMPUTER = 58,
    CMD_NAME = 59,
    CMD_RATING = 60,
    CMD_UCI = 61,  // the rest of the session speaks UCI
    CMD_HELP = 62,
    CMD_SHOW = 63,  // "d"
    CMD_SHOW_WORD = 64,  // "show"
    CMD_SHOW_BOARD = 65,  // "board"
    CMD_OPTION = 66,
    CMD_EXCLUDE = 67,
    CMD_INCLUDE = 68,
    CMD_VARIANT = 69,
    CMD_ELO = 70,
    CMD_NPS = 71,
};

constexpr std::int32_t MISSING_INTEGER = INT32_MIN;
constexpr int MISSING_TIME = 300;

// The current command line, without its line end, at most LINE_LENGTH characters.
extern char lineBuffer[LINE_LENGTH + 1];
// The open command file (start-up file or "execute"), or nullptr for standard input.
extern std::FILE* commandFile;

// Opens the regular file name as commandFile. Anything else leaves the input on
// standard input with a line: "error: NAME is not a regular file" for a folder, a
// device or a FIFO (which might never end or never let the engine read on), and
// "error: could not find file" when nothing can be opened there and reportMissing.
void openCommandFile(const char* name, bool reportMissing);

// Reads the next line into lineBuffer and returns its CommandCode. A command file
// that ends is closed (code CMD_NOTHING); the end of standard input reads as "quit".
int readCommand();
// The stdin half of readCommand: the held line (see holdLine) when there is one,
// else the next line of standard input; "quit" once that has ended. Leaves any open
// command file alone.
int readConsoleCommand();
// Keeps lineBuffer as the next line of standard input: the line that stopped a search
// is read again by the loop. One line only; a second one replaces nothing (false).
bool holdLine();
// True while a held line waits for the loop.
bool lineIsHeld();
// The CommandCode of the held line, which stays held; CMD_NOTHING when there is none.
int heldLineCode();
// Classifies the line held in lineBuffer (the second half of readCommand).
int classifyLine();
// The CommandCode of a line of text, as classifyLine finds it.
int classifyText(const char* text);

// The second word as a time in units of unitMs (see scanTime); false when there is none.
bool readTimeArgument(std::int64_t unitMs, std::int64_t& ms);

// The second word of the line as an integer, MISSING_INTEGER when there is none.
std::int32_t readIntArgument();
// The text after the first word and its run of blanks and apostrophes; empty when
// the word is followed by anything else or by nothing. out holds LINE_LENGTH + 1 bytes.
void readRestOfLine(char* out);
// The second word as an integer (centiseconds), MISSING_TIME when there is none.
int readTime();
// "level MOVES MINUTES[:SECONDS] INCREMENT", minutes, seconds and increment seconds
// possibly decimal: sets both sides' time controls, or
// prints "error: missing argument." and changes nothing.
void readLevel();

// 1 when the line has the shape of a move (coordinates or castling with "o").
int looksLikeMove();
// The line as a partial move (from, to, promotion); NO_MOVE when it is none.
board::Move parseMove();
// The argument of "ponder" as a partial move; NO_MOVE when it names no real squares.
board::Move parsePonderMove();
// An edit-mode placement such as "Pe4": kind 0 means nothing is placed.
void parsePlacement(int& kind, board::Square& square);

}  // namespace protocol
