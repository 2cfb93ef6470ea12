// Move text of both kinds on lines of any bytes: each line is read as a SAN move and
// as a coordinate move on the current position, and the move it names is played, so
// the lines make a game. The first byte picks the starting position. A move a reader
// returns must be a legal move of the position, every move leaves the board whole,
// and taking the game back restores the starting position.
#include <cstdint>
#include <cstring>

#include "board/makeMove.h"
#include "board/position.h"
#include "game/standardFen.h"
#include "harness.h"
#include "movegen/legalMoves.h"
#include "movegen/san.h"
#include "protocol/xboard/commandReader.h"

namespace {

constexpr int LINES_PER_INPUT = 64;

// Castling both ways, en passant both ways, promotions with and without capture,
// pieces that need a file or rank to tell them apart, a side in check.
constexpr const char* START_POSITIONS[] = {
    "rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w KQkq - 0 1",
    "r3k2r/p1ppqpb1/bn2pnp1/3PN3/Pp2P3/2N2Q1p/1PPBBPPP/R3K2R b KQkq a3 0 1",
    "rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3",
    "n1n5/PPPk4/8/8/8/8/4Kppp/5N1N b - - 0 1",
    "1k6/1P6/8/8/8/8/6p1/K6R w - - 0 1",
    "R6R/3Q4/1Q4Q1/4Q3/2Q4Q/Q4Q2/pp1Q4/kBNN1KB1 w - - 0 1",
    "4k3/8/8/8/8/8/8/R3K2R w KQ - 0 1",
    "r3k2r/8/8/8/8/8/8/4K3 b kq - 0 1",
    "8/8/8/2k5/2pP4/8/B7/4K3 b - d3 0 3",
    "4k3/4r3/8/8/8/8/3PPP2/4K3 w - - 0 1",
};
constexpr int START_POSITION_COUNT = static_cast<int>(sizeof(START_POSITIONS) / sizeof(START_POSITIONS[0]));

int playedMoves = 0;

// The legal move with the same from, to and promotion, or NO_MOVE.
board::Move legalMoveLike(board::Move m) {
    board::Move found = board::makeMoveWord(board::moveFrom(m), board::moveTo(m), 0, 0, board::movePromotion(m), 0);
    return movegen::findLegalMove(found) == 1 ? found : board::NO_MOVE;
}

void play(board::Move m, const char* text) {
    board::makeMove(m);
    board::swapSides();
    ++playedMoves;
    fuzz::requireBoardOk(text);
}

void readLine(const char* text) {
    if (board::ply + 1 >= board::GAME_PLY_LIMIT) return;
    const fuzz::PositionSnapshot before = fuzz::takeSnapshot();
    board::Move san = movegen::parseSan(text);
    if (!fuzz::sameSnapshot(before, fuzz::takeSnapshot())) fuzz::fail("parseSan changed the position", text);
    if (san != board::NO_MOVE) {
        if (legalMoveLike(san) != san) fuzz::fail("parseSan returned a move that is not legal here", text);
        play(san, text);
        return;
    }
    std::strncpy(protocol::lineBuffer, text, protocol::LINE_LENGTH);
    protocol::lineBuffer[protocol::LINE_LENGTH] = '\0';
    if (protocol::looksLikeMove() == 0) return;
    board::Move parsed = protocol::parseMove();
    if (parsed == board::NO_MOVE) return;
    board::Move legal = legalMoveLike(parsed);
    if (legal != board::NO_MOVE) play(legal, text);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    if (size == 0) return 0;
    const char* fen = START_POSITIONS[data[0] % START_POSITION_COUNT];
    if (!game::setUpStandardFen(fen).valid) fuzz::fail("a start position of the harness is refused", fen);
    const fuzz::PositionSnapshot start = fuzz::takeSnapshot();
    playedMoves = 0;
    fuzz::forEachLine(data + 1, size - 1, LINES_PER_INPUT, readLine);
    for (; playedMoves > 0; --playedMoves) {
        board::swapSides();
        board::unmakeMove(board::moveHistory[board::ply - 1]);
    }
    fuzz::requireBoardOk(fen);
    if (!fuzz::sameSnapshot(start, fuzz::takeSnapshot())) fuzz::fail("taking the game back did not restore it", fen);
    return 0;
}
