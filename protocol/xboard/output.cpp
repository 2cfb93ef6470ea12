// Move texts, protocol replies, thinking and result lines.
#include "protocol/xboard/output.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "board/squareText.h"
#include "game/session.h"
#include "game/think.h"
#include "protocol/common/console.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/settings.h"
#include "search/searchHooks.h"
#include "search/searchState.h"

namespace protocol {

namespace {

constexpr char PIECE_LETTERS[] = "  NBRQK";  // by PieceKind; blank for none and for the pawn
constexpr char FILE_LETTERS[] = "abcdefgh";
constexpr char RANK_DIGITS[] = "12345678";  // by 7 - row
constexpr int THINKING_TEXT_SIZE = 1024;    // 63 moves of 8 characters and the counters fit

char pieceLetter(int kind) { return kind >= 0 && kind <= board::KING ? PIECE_LETTERS[kind] : ' '; }

// In Chess960 the interface takes castling as "O-O" and "O-O-O": the king's squares
// alone may name a plain king move too. True when move is such a castling, written.
bool writeChess960Castling(board::Move move, char* out, const char* ending) {
    const int type = board::moveType(move);
    if (!board::chess960 || (type != board::MOVE_CASTLE_SHORT && type != board::MOVE_CASTLE_LONG)) return false;
    std::snprintf(out, MOVE_TEXT_SIZE, "%s%s", type == board::MOVE_CASTLE_SHORT ? "O-O" : "O-O-O", ending);
    return true;
}

char* appendSquare(char* out, board::Square s) {
    *out++ = FILE_LETTERS[board::fileOf(s)];
    *out++ = RANK_DIGITS[7 - board::rowOf(s)];
    return out;
}

// A move in coordinates for a line of moves: "c1f4 ", "e1g1 ", "e7e8q ", each ending
// in one blank as the long texts do.
void moveToLineCoordinates(board::Move move, char* out) {
    if (writeChess960Castling(move, out, " ")) return;
    char text[board::COORDINATE_TEXT_SIZE];
    board::writeCoordinates(move, text);
    std::snprintf(out, MOVE_TEXT_SIZE, "%s ", text);
}

// The texts of the line's moves, one after the other, into out (at least
// THINKING_TEXT_SIZE bytes from its current end): the long texts, or coordinates.
void appendMoves(char* out, std::size_t room, const board::Move* line, bool coordinates) {
    std::size_t used = std::strlen(out);
    char text[MOVE_TEXT_SIZE];
    for (int i = 0; line != nullptr && i < board::MAX_PLY && line[i] != board::NO_MOVE; ++i) {
        if (coordinates)
            moveToLineCoordinates(line[i], text);
        else
            moveToText(line[i], text);
        std::size_t length = std::strlen(text);
        if (used + length + 1 > room) break;
        std::memcpy(out + used, text, length + 1);
        used += length;
    }
}

// A thinking line's moves. Protocol 2 writes coordinates, which every interface
// parses ("Bc1-f4" would be split in two by some); version 1 the long texts.
void appendLine(char* out, std::size_t room, const board::Move* line) {
    appendMoves(out, room, line, settings.protocolVersion >= 2);
}

const char* linePrefix() { return settings.icsMode == 1 ? "whisper" : ""; }

constexpr int MATE_IN_MOVES = 100000;  // protocol 2: a mate in N moves is shown as 100000 + N

// The score of a thinking line, from a search score (1/256 pawn, the root's side to
// move). Protocol 1: centipawns of that side. Protocol 2: the engine's side, also
// while pondering (outside analysis), and mates as 100000 + N or -100000 - N moves.
int thinkingScore(int score) {
    int value = static_cast<int>(static_cast<std::int64_t>(score) * 100 / 256);
    if (settings.protocolVersion < 2) return value;
    // Mated at ply p scores p - MATE_SCORE (the root is ply 1): p - 1 plies away, p / 2 moves.
    if (score > search::MATE_BOUND && score <= search::MATE_SCORE)
        value = MATE_IN_MOVES + (search::MATE_SCORE - score) / 2;
    else if (score < -search::MATE_BOUND && score >= -search::MATE_SCORE)
        value = -MATE_IN_MOVES - (score + search::MATE_SCORE) / 2;
    const bool opponentToMove = game::searchRun.rootSide != nullptr && game::thinkSettings.analyzeMode == 0 &&
                                game::searchRun.rootSide->playerType != board::PLAYER_ENGINE;
    return opponentToMove ? -value : value;
}

}  // namespace

void moveToText(board::Move move, char* out) {
    if (board::moveType(move) == board::MOVE_CASTLE_SHORT) {
        std::strcpy(out, "0-0 ");
        return;
    }
    if (board::moveType(move) == board::MOVE_CASTLE_LONG) {
        std::strcpy(out, "0-0-0 ");
        return;
    }
    char* p = out;
    if (board::movePiece(move) != board::PAWN) *p++ = pieceLetter(board::movePiece(move));
    p = appendSquare(p, board::moveFrom(move));
    *p++ = board::moveCaptured(move) != 0 || board::moveType(move) == board::MOVE_EN_PASSANT ? 'x' : '-';
    p = appendSquare(p, board::moveTo(move));
    if (board::movePromotion(move) != 0) *p++ = pieceLetter(board::movePromotion(move));
    *p++ = ' ';
    *p = '\0';
}

void moveToCoordinates(board::Move move, char* out) {
    if (writeChess960Castling(move, out, "")) return;
    char* p = appendSquare(out, board::moveFrom(move));
    p = appendSquare(p, board::moveTo(move));
    if (board::movePromotion(move) != 0) {
        *p++ = pieceLetter(board::movePromotion(move));
        *p++ = ' ';
    }
    *p = '\0';
}

void printMove(board::Move move) {
    char text[MOVE_TEXT_SIZE];
    moveToCoordinates(move, text);
    std::printf("move %s\n", text);
}

void printIllegalMove(board::Move move) {
    char text[MOVE_TEXT_SIZE];
    moveToText(move, text);
    std::printf("Illegal move: %s\n", text);
}

void printIllegalMoveText(const char* text) { std::printf("Illegal move: %s\n", text); }

void printRefusal(const char* reason) { std::printf("error: cannot search this position: %s.\n", reason); }

bool refuseUnsearchable() {
    const char* reason = game::unsearchableReason();
    if (reason != nullptr) printRefusal(reason);
    return reason != nullptr;
}

void reportOutOfMemory() { std::fputs("not enough memory! reduce brain size.\n", stdout); }

void printUnknownCommand() { std::printf("Error (unknown command): %s\n", lineBuffer); }

}  // namespace protocol

void protocol::printThinking(int score, int depth, const board::Move* line, unsigned elapsedCentiseconds,
                             std::uint64_t nodes) {
    using namespace protocol;
    if (settings.postMode == 0 || game::thinkSettings.silent) return;
    char text[THINKING_TEXT_SIZE] = "";
    if (settings.noiseLevel > 3) {
        // Centipawns and centiseconds. Version 1 keeps its 32-bit node field; protocol 2
        // shows the whole count, which long analyses outgrow.
        const std::uint64_t shownNodes = settings.protocolVersion < 2 ? static_cast<std::uint32_t>(nodes) : nodes;
        std::snprintf(text, sizeof text, "%3i %7i %8u %12llu  ", depth, thinkingScore(score), elapsedCentiseconds,
                      static_cast<unsigned long long>(shownNodes));
        appendLine(text, sizeof text, line);
        std::printf("%s %s\n", linePrefix(), text);
    } else if (settings.noiseLevel == 3) {
        appendLine(text, sizeof text, line);
        std::printf("%s Tamarind: %s, score = %3.2f\n", linePrefix(), text, score / 256.0);
    }
}

void protocol::printSearchLine(const search::LineReport& report) {
    switch (report.kind) {
        case search::LineKind::thinking:
            printThinking(report.score, report.depth, report.moves, report.elapsedCentiseconds, report.nodes);
            break;
        case search::LineKind::knownDepth:
            if (settings.protocolVersion < 2) printThinking(report.score, report.depth, report.moves, 0, 1);
            break;
        case search::LineKind::failLow: break;
    }
}

void protocol::printRepetitionClaim() {
    if (!game::thinkSettings.silent) std::fputs("1/2-1/2 {repeated position}\n", stdout);
}

// Claims the original protocol never made: only protocol 2 and a person at the
// console get them, an interface of version 1 keeps the replies it always had.
void protocol::printDrawClaim(game::DrawRule rule) {
    if (game::thinkSettings.silent || (settings.protocolVersion < 2 && !inputIsTerminal())) return;
    if (rule == game::DrawRule::FIFTY_MOVES) std::fputs("1/2-1/2 {50 move rule}\n", stdout);
    if (rule == game::DrawRule::INSUFFICIENT_MATERIAL) std::fputs("1/2-1/2 {insufficient material}\n", stdout);
}

void protocol::printResultLine(int score, const board::Move* line) {
    using namespace protocol;
    if ((settings.noiseLevel != 1 && settings.noiseLevel != 2) || game::thinkSettings.silent) return;
    char text[THINKING_TEXT_SIZE] = "";
    if (settings.noiseLevel == 1) {
        if (line != nullptr && line[0] != board::NO_MOVE) moveToText(line[0], text);
    } else {
        appendMoves(text, sizeof text, line, false);
    }
    std::printf("%s Tamarind: %s, score = %3.2f\n", linePrefix(), text, score / 256.0);
}
