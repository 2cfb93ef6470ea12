// The command reader on one line of any bytes: classification and every argument
// parser, with the integer scanner checked against the C library's strtoll, and
// each parsed move or placement checked to name real squares and pieces.
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "board/position.h"
#include "game/session.h"
#include "harness.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "search/timeControl.h"

namespace {

// strtoll with base 0 saturated to 32 bits: what scanInteger promises to match.
bool referenceScan(const char* text, std::int32_t& value, const char** end) {
    char* stop = nullptr;
    errno = 0;
    long long wide = std::strtoll(text, &stop, 0);
    // When no digits convert, strtoll leaves stop at the start of the text; value and end then
    // stay as the caller set them.
    if (stop == text) return false;
    // strtoll already saturates at the 64-bit limits, so clamping its result covers numbers of any
    // length: 99999999999 becomes 2147483647.
    if (wide > INT32_MAX) wide = INT32_MAX;
    if (wide < INT32_MIN) wide = INT32_MIN;
    value = static_cast<std::int32_t>(wide);
    *end = stop;
    return true;
}

void checkScanInteger(const char* text) {
    // Both results start from the same marker, so a scan that reports no number but still writes
    // is caught below.
    std::int32_t value = 12345, expected = 12345;
    const char* end = nullptr;
    const char* expectedEnd = nullptr;
    bool scanned = protocol::scanInteger(text, value, &end);
    bool referenceScanned = referenceScan(text, expected, &expectedEnd);
    if (scanned != referenceScanned) fuzz::fail("scanInteger and strtoll disagree on whether a number starts", text);
    if (!scanned && value != 12345) fuzz::fail("scanInteger changed the value without a number", text);
    // Comparing the end pointers catches a scan that gets the value right but stops elsewhere: in
    // "08" base 0 reads octal, giving 0 with the end at the 8.
    if (scanned && (value != expected || end != expectedEnd)) fuzz::fail("scanInteger and strtoll disagree", text);
}

bool isPromotionKind(int kind) {
    return kind == 0 || kind == board::KNIGHT || kind == board::BISHOP || kind == board::ROOK || kind == board::QUEEN;
}

void checkMove(board::Move m, const char* text) {
    if (m == board::NO_MOVE) return;
    // Bits 30 and 31 must be clear, and the eight-bit field at bit 16 must hold 0..63, so a 64
    // there fails.
    if ((m >> 30) != 0 || (((m >> 16) & 0xFF) >= 64)) fuzz::fail("a parsed move names a square off the board", text);
    if (!isPromotionKind(board::movePromotion(m))) fuzz::fail("a parsed move promotes to no piece", text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

// Runs every parser on the same line whatever command it classifies as, so each one also meets
// text meant for the others.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    char* line = protocol::lineBuffer;
    fuzz::textFromInput(data, size, line, protocol::LINE_LENGTH + 1);
    // The parsers read lineBuffer in place; none may write it.
    char before[protocol::LINE_LENGTH + 1];
    // Copies the whole buffer, not just the string, so the final memcmp also notices a write
    // behind the terminator.
    std::memcpy(before, line, sizeof before);

    int code = protocol::classifyLine();
    if (protocol::commandRowOfCode(code) == nullptr) fuzz::fail("classifyLine returned no command's code", before);
    checkScanInteger(line);

    // The results of these two calls are dropped: any value is accepted, and only a crash or a
    // changed buffer counts.
    protocol::readIntArgument();
    protocol::readTime();
    char rest[protocol::LINE_LENGTH + 1];
    protocol::readRestOfLine(rest);
    if (std::strlen(rest) > static_cast<std::size_t>(protocol::LINE_LENGTH)) fuzz::fail("readRestOfLine overran", before);

    protocol::readLevel();
    // Holds for lines without usable numbers too; zero moves to go and a zero increment pass, zero
    // time left does not.
    for (const board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        if (game::clockOf(side).timeLeftMs <= 0 || game::clockOf(side).movesToGo < 0 || game::clockOf(side).incrementMs < 0)
            fuzz::fail("level left a clock that cannot run", before);
    }

    protocol::looksLikeMove();
    checkMove(protocol::parseMove(), before);
    checkMove(protocol::parsePonderMove(), before);

    int kind = -1;
    // Starts off the board, so a parser that names a piece without setting its square fails the
    // range check.
    board::Square square = -2;
    protocol::parsePlacement(kind, square);
    if (kind < board::NO_PIECE || kind > board::KING) fuzz::fail("parsePlacement named no piece kind", before);
    if (kind != board::NO_PIECE && (square < 0 || square > 63)) fuzz::fail("parsePlacement named no square", before);

    if (std::memcmp(before, line, sizeof before) != 0) fuzz::fail("a parser wrote lineBuffer", before);
    return 0;
}
