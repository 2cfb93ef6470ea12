// Everything the engine tells the interface about moves: the two move texts, the
// "move" reply, the illegal-move and unknown-command replies. The thinking, result
// and draw-claim lines are defined here too; they follow the protocol settings and
// stay silent while game::thinkSettings.silent.
#pragma once

#include <cstdint>

#include "board/bitboard.h"
#include "game/think.h"
#include "search/searchReport.h"

namespace protocol {

constexpr int MOVE_TEXT_SIZE = 9;  // longest text "Qd1xh5Q " plus the terminating zero

// Long form with the piece letter, always ending in one blank: "Ng1-f3 ", "e4xd5 ",
// "e7-e8Q ", "0-0 ". out holds MOVE_TEXT_SIZE bytes.
void moveToText(board::Move move, char* out);
// Coordinate form: "e2e4", castling as the king's move, promotion "e7e8Q ".
void moveToCoordinates(board::Move move, char* out);

// "move e2e4": the engine's move.
void printMove(board::Move move);
// "Illegal move: " and the long form of the parsed move.
void printIllegalMove(board::Move move);
// "Illegal move: " and the move as it was typed, for text that names no legal move.
void printIllegalMoveText(const char* text);
// "error: cannot search this position: REASON."
void printRefusal(const char* reason);
// Positions the search cannot handle get that line, and true; the caller then does no
// move work.
bool refuseUnsearchable();
// "not enough memory! reduce brain size.": a table size the machine cannot give.
void reportOutOfMemory();
// "Error (unknown command): " and the whole command line.
void printUnknownCommand();
// A thinking line (only with "post"), in the form set by the noise level; nodes is
// the think cycle's whole count, which version 1 prints in 32 bits.
void printThinking(int score, int depth, const board::Move* line, unsigned elapsedCentiseconds, std::uint64_t nodes);
// search::hooks.reportLine in the engine: the thinking lines. Version 1 and the
// console show a depth the table knew as a line of no time and one node, before the
// depth's own line; protocol 2 shows only the depth's own line. A failed-low
// iteration shows nothing of its own.
void printSearchLine(const search::LineReport& report);
// The line announcing a search result or a book move (noise levels 1 and 2 only).
void printResultLine(int score, const board::Move* line);
// game::thinkHooks.repetitionFound in the engine: "1/2-1/2 {repeated position}".
void printRepetitionClaim();
// game::thinkHooks.drawByRuleFound in the engine, and the claim after a move of the
// game: "1/2-1/2 {50 move rule}" or "1/2-1/2 {insufficient material}".
void printDrawClaim(game::DrawRule rule);

}  // namespace protocol
