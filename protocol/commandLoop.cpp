// The command loop and everything its commands do: moves of both sides, take-back,
// edit mode, the settings commands, and the few commands for engine authors.
#include "protocol/commandLoop.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/makeMove.h"
#include "board/placement.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "eval/prepare.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/think.h"
#include "movegen/attacks.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "movegen/perft.h"
#include "protocol/commandReader.h"
#include "protocol/console.h"
#include "protocol/output.h"
#include "protocol/settings.h"
#include "protocol/startup.h"
#include "search/hashTable.h"
#include "search/ordering.h"
#include "search/searchState.h"
#include "search/timeControl.h"

namespace protocol {

IoHooks ioHooks;

namespace {

using board::Move;
using board::NO_MOVE;

constexpr int GAME_MARK_DEPTH = 127;  // game positions are marked deeper than any search reaches
constexpr int PERFT_DEPTH_LIMIT = 20;
constexpr int BOOK_LISTING_LIMIT = 64;
constexpr int AGGRESSIVENESS_DEFAULT = 128;

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// Positions the search cannot handle (a missing or extra king, a capturable king,
// pawns on an edge rank, too many pieces) get one "error: " line and no move work.
bool refuseUnsearchable() {
    const char* reason = game::unsearchableReason();
    if (reason == nullptr) return false;
    std::printf("error: cannot search this position: %s.\n", reason);
    return true;
}

// The game record keeps room above the last game ply for a search path; a move
// that would eat into it is refused.
bool refuseFullRecord() {
    if (board::ply + 1 < board::GAME_PLY_LIMIT) return false;
    std::printf("error: the game is too long, no more moves can be played.\n");
    return true;
}

// think with the given search kind. The saved slots that the search's own nodes
// left above the game ply are dropped, so no later restore writes them back.
Move runThink(int ponderSearch) {
    search::limits.ponderSearch = ponderSearch;
    Move m = game::think();
    search::hashDropSearchSaves();
    return m;
}

// One move of the game, by either side: the position it leaves is marked in the
// table, the clock and killers move on, and the new position's key is recorded for
// the repetition test.
void playGameMove(Move m) {
    search::hashMarkInProgress(GAME_MARK_DEPTH);
    countMoveForClock();  // the mover's clock; making the move does not touch it
    board::playMove(m);
    search::shiftKillers();
    search::recordGameKey();
}

// One take-back step. The clock is not given back.
void takeBackOneMove() {
    if (board::ply <= 1) return;
    board::takeBackMove(board::moveHistory[board::ply - 1]);
    ++search::clockOf(board::sideToMove).movesToGo;
    search::hashRestoreSlot();
}

// Rebuilds the position from its own pieces as a set-up does, so that the game
// record starts again at ply 1 and moved flags follow where the pieces stand. Used
// when the record no longer leads to the board (edit mode, a side handed the move
// without a move being played), where a take-back would unmake a move of another
// position.
void restartGameRecord() {
    board::Bitboard pieceSets[2][7] = {};
    for (int kind = board::PAWN; kind <= board::KING; ++kind) {
        pieceSets[0][kind] = board::whiteSide.pieceSet[kind];
        pieceSets[1][kind] = board::blackSide.pieceSet[kind];
    }
    game::resetForNewPosition([&pieceSets] { board::setUpPieces(pieceSets[0], pieceSets[1]); });
}

// "white" and "black": the named side moves, the engine plays the other.
void giveMoveTo(board::SideState* mover) {
    bool flips = board::sideToMove != mover;
    board::sideToMove = mover;
    board::opponent = board::otherSide(mover);
    board::sideToMove->playerType = board::PLAYER_HUMAN;
    board::opponent->playerType = board::PLAYER_ENGINE;
    forceMode = 0;
    if (!flips || editMode == 1) return;
    // The other side now moves without having made a move: the record's moves no
    // longer alternate, and an en passant target would belong to the wrong side.
    if (board::ply > 1) {
        restartGameRecord();
        return;
    }
    // Without the en passant target the position has another key: the repetition
    // test must find this one.
    board::epSquare[board::ply] = board::NO_SQUARE;
    search::recordGameKey();
}

// A piece placement line of edit mode: replaces whatever stands on the square.
void placePiece() {
    int kind = board::NO_PIECE;
    board::Square s = board::NO_SQUARE;
    parsePlacement(kind, s);
    if (kind == board::NO_PIECE) return;
    if (board::board[s] != 0) {
        bool black = (board::board[s] & board::COLOUR_BLACK) != 0;
        board::removePiece(black ? &board::blackSide : &board::whiteSide, s);
    }
    board::putPiece(editColour == board::COLOUR_WHITE ? &board::whiteSide : &board::blackSide, s, kind);
}

// Announces the end of the game that the engine's own move brought about, when no
// ponder search follows to do it.
void announceGameEnd() {
    search::info.ply = 1;
    movegen::legalRootMoves(1);
    if (movegen::plyMoveCount[1] != 0) return;
    if (movegen::isAttacked(board::opponent, board::sideToMove->kingSquare) != 0)
        std::fputs(board::opponent == &board::whiteSide ? "1-0 {white mates}\n" : "0-1 {black mates}\n", stdout);
    else
        std::fputs("1/2-1/2 {stalemate}\n", stdout);
}

// Completes a parsed move from the legal list and plays it in the game; false (after
// the reply) when it is illegal or the record is full.
bool playParsedMove(Move parsed) {
    Move m = parsed;
    if (parsed == NO_MOVE || movegen::findLegalMove(m) == 0) {
        ioHooks.printIllegalMove(parsed);
        return false;
    }
    if (refuseFullRecord()) return false;
    playGameMove(m);
    return true;
}

// A line that is no command and not a placement: the opponent's move, or unknown.
void enterMove() {
    if (looksLikeMove() == 0) {
        ioHooks.printUnknownCommand();
        return;
    }
    if (refuseUnsearchable()) return;
    if (!playParsedMove(ioHooks.parseMove())) return;
    // In analysis mode the analysis step after the command restarts the search.
    if (game::analyzeMode == 1) return;
    if (forceMode == 0 && board::sideToMove->playerType == board::PLAYER_ENGINE) engineTurn();
}

// "ponder MOVE": think on the position after the opponent's expected move, then take it back.
void ponderOnMove() {
    if (refuseUnsearchable()) return;
    if (!playParsedMove(parsePonderMove())) return;
    runThink(1);
    takeBackOneMove();
}

// "bk": the book moves of the position in the interface's form, tab-indented lines
// closed by an empty line.
void listBookMoves() {
    if (refuseUnsearchable()) return;
    Move moves[BOOK_LISTING_LIMIT];
    int count = game::bookContinuations(moves, BOOK_LISTING_LIMIT);
    if (count == 0) std::fputs("\tTamarind: this position is not in the book\n", stdout);
    char text[MOVE_TEXT_SIZE];
    for (int i = 0; i < count; ++i) {
        moveToCoordinates(moves[i], text);
        std::printf("\t%s\n", text);
    }
    std::fputs("\n", stdout);
}

// "eval": the static evaluation as a search would start from it, term by term.
void printEvaluation() {
    if (refuseUnsearchable()) return;
    eval::prepareEvaluation();
    eval::evaluate();
    for (const board::SideState* side : {&board::whiteSide, &board::blackSide}) {
        std::printf("%s material %i pst %i bonus %i\n", side == &board::whiteSide ? "white" : "black", side->material,
                    side->pstSum, side->evalBonus);
    }
    std::printf("score %i\n", eval::staticScore());
}

// After a clearing or resizing of the table in mid-game the game positions lose their
// repetition marks; they are put back unless the board has been edited away from the record.
void remarkGamePositions() {
    if (editMode == 0) search::hashRemarkGamePositions();
}

void executeOneCommand(int code) {
    switch (code) {
        case CMD_NEW:
            game::newGame();
            forceMode = 0;
            break;
        case CMD_FORCE: forceMode = 1; break;
        case CMD_OTHER:
            if (editMode == 1)
                placePiece();
            else
                enterMove();
            break;
        case CMD_WHITE: giveMoveTo(&board::whiteSide); break;
        case CMD_BLACK: giveMoveTo(&board::blackSide); break;
        case CMD_GO:
            forceMode = 0;
            board::sideToMove->playerType = board::PLAYER_ENGINE;
            board::opponent->playerType = board::PLAYER_HUMAN;
            engineTurn();
            break;
        case CMD_TIME: {
            int centiseconds = ioHooks.readTime();
            board::SideState* engine =
                board::sideToMove->playerType == board::PLAYER_ENGINE ? board::sideToMove : board::opponent;
            search::clockOf(engine).timeLeft = centiseconds / 100;
            break;
        }
        case CMD_OTIM: {
            int centiseconds = ioHooks.readTime();
            board::SideState* human =
                board::sideToMove->playerType == board::PLAYER_HUMAN ? board::sideToMove : board::opponent;
            search::clockOf(human).timeLeft = centiseconds / 100;
            break;
        }
        case CMD_LEVEL: ioHooks.readLevel(); break;
        case CMD_HARD: ponderEnabled = 1; break;
        case CMD_EASY: ponderEnabled = 0; break;
        case CMD_POST: postMode = 1; break;
        case CMD_NOPOST: postMode = 0; break;
        case CMD_STAT: game::statMode = 1; break;
        case CMD_NOSTAT: game::statMode = 0; break;
        case CMD_UNDO:
            // An edited board is not the result of the record: nothing to unmake.
            if (editMode == 0) takeBackOneMove();
            break;
        case CMD_REMOVE:
            if (editMode == 0) {
                takeBackOneMove();
                takeBackOneMove();
            }
            break;
        case CMD_XBOARD: xboardMode = 1; break;
        case CMD_RANDOM:
        case CMD_QUESTION:  // any input has already ended a running search
        case CMD_DRAW:
        case CMD_RESULT:
        case CMD_HINT:
        case CMD_NOTHING: break;
        case CMD_EDIT:
            editMode = 1;
            editColour = board::COLOUR_WHITE;
            break;
        case CMD_END_EDIT:
            if (editMode == 1) {
                restartGameRecord();
                editMode = 0;
            }
            break;
        case CMD_BOOK: listBookMoves(); break;
        case CMD_ANALYZE:
            game::analyzeMode = 1;
            forceMode = 1;
            break;
        case CMD_COLOUR:
            if (editMode == 1)
                editColour = editColour == board::COLOUR_WHITE ? board::COLOUR_BLACK : board::COLOUR_WHITE;
            break;
        case CMD_CLEAR_BOARD:
            if (editMode == 1) {
                // The old game's marks are found through its record, which the clearing drops.
                game::clearBoard();
            }
            break;
        case CMD_EXIT:
            game::analyzeMode = 0;
            forceMode = 0;
            break;
        case CMD_NOISE: {
            int level = readIntArgument();
            noiseLevel = level <= 0 ? 1 : level;
            break;
        }
        case CMD_DEPTH: search::limits.maxDepth = clampInt(readIntArgument(), 1, 32); break;
        case CMD_MOVE_TIME: {
            int seconds = readIntArgument();
            if (seconds < 0) seconds = 0;
            for (board::SideState* side : {board::sideToMove, board::opponent}) {
                search::clockOf(side).movesToGo = 1;
                search::clockOf(side).controlMoves = 1;
                search::clockOf(side).timeLeft = 999999;
                search::clockOf(side).controlTime = 999999;
            }
            search::limits.moveTimeLimit = seconds;
            search::limits.suddenDeath = 0;
            break;
        }
        case CMD_EXECUTE: {
            // A command file cannot open another: "execute" inside one is ignored.
            if (commandFile != nullptr) break;
            char name[LINE_LENGTH + 1];
            readRestOfLine(name);
            commandFile = std::fopen(name, "r");
            if (commandFile == nullptr) std::printf("error: could not find file \"%s\"\n", name);
            break;
        }
        case CMD_BRAIN:
            if (!search::setHashSize(readIntArgument())) exitOutOfMemory();
            remarkGamePositions();
            break;
        case CMD_CLEAR_BRAIN:
            search::hashClear();
            remarkGamePositions();
            break;
        case CMD_FEN: {
            forceMode = 1;
            char text[LINE_LENGTH + 1];
            readRestOfLine(text);
            game::fenCommand(text);
            break;
        }
        case CMD_ICS: icsMode = 1; break;
        case CMD_NOICS: icsMode = 0; break;
        case CMD_FRITZ: game::bookDisabled = 1; break;
        case CMD_RESET:
            search::hashClear();
            search::clearKillers();
            search::clearHistory();
            remarkGamePositions();
            break;
        case CMD_PONDER: ponderOnMove(); break;
        case CMD_AGGRESSIVE: {
            char text[LINE_LENGTH + 1];
            readRestOfLine(text);
            eval::aggressiveness =
                std::strcmp(text, "default") == 0 ? AGGRESSIVENESS_DEFAULT : clampInt(readIntArgument(), -100, 100);
            break;
        }
        case CMD_EVAL: printEvaluation(); break;
        case CMD_PERFT: {
            int depth = readIntArgument();
            if (depth < 1 || depth > PERFT_DEPTH_LIMIT) {
                std::printf("error: perft needs a depth from 1 to %i.\n", PERFT_DEPTH_LIMIT);
                break;
            }
            if (!refuseUnsearchable()) movegen::perftDivide(depth);
            break;
        }
        default: break;
    }
}

}  // namespace

void fillIoHooks() {
    ioHooks.readCommand = readCommand;
    ioHooks.parseMove = parseMove;
    ioHooks.readTime = readTime;
    ioHooks.readLevel = readLevel;
    ioHooks.printMove = printMove;
    ioHooks.printIllegalMove = printIllegalMove;
    ioHooks.printUnknownCommand = printUnknownCommand;
}

void countMoveForClock() {
    board::SideState* side = board::sideToMove;
    int before = search::clockOf(side).movesToGo;
    search::clockOf(side).movesToGo = before - 1;
    if (before != 1) return;
    search::clockOf(side).movesToGo = search::clockOf(side).controlMoves;
    if (xboardMode == 1) return;  // the interface keeps the clock and sends "time"
    // Many refills of a long control must not overflow the clock.
    std::int64_t refilled = static_cast<std::int64_t>(search::clockOf(side).timeLeft) + search::clockOf(side).controlTime;
    search::clockOf(side).timeLeft = refilled > INT32_MAX ? INT32_MAX : static_cast<int>(refilled);
}

void engineTurn() {
    if (refuseUnsearchable() || refuseFullRecord()) return;
    Move m = runThink(0);
    if (m == NO_MOVE) return;  // think has announced the end of the game
    playGameMove(m);
    ioHooks.printMove(m);
    if (ponderEnabled == 1) {
        // Pondering announces a mate or stalemate itself, before it would search.
        runThink(1);
        return;
    }
    announceGameEnd();
}

bool executeCommand(int code) {
    if (code == CMD_QUIT) return false;
    executeOneCommand(code);
    // analysis step: the analysis restarts after every command
    if (game::analyzeMode == 1 && editMode == 0 && !refuseUnsearchable()) runThink(1);
    return true;
}

int commandLoop() {
    while (!outputIsGone() && executeCommand(ioHooks.readCommand())) {
    }
    if (commandFile != nullptr) {
        std::fclose(commandFile);
        commandFile = nullptr;
    }
    return 0;
}

}  // namespace protocol
