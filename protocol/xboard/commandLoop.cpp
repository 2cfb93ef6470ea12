// The xboard command loop and everything its commands do: moves of both sides, take-back,
// edit mode, the settings commands, and the few commands for engine authors. Each
// command is a row of the table below, which names its handler.
#include "protocol/xboard/commandLoop.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "board/makeMove.h"
#include "board/placement.h"
#include "board/position.h"
#include "eval/evaluate.h"
#include "game/book.h"
#include "game/newGame.h"
#include "game/session.h"
#include "game/standardFen.h"
#include "game/think.h"
#include "movegen/legalMoves.h"
#include "movegen/moveList.h"
#include "movegen/perft.h"
#include "movegen/san.h"
#include "protocol/common/boardDiagram.h"
#include "protocol/common/console.h"
#include "protocol/common/evaluationReport.h"
#include "protocol/common/perftReport.h"
#include "protocol/xboard/analysis.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/xboard/help.h"
#include "protocol/xboard/output.h"
#include "protocol/xboard/searchInput.h"
#include "protocol/xboard/settings.h"
#include "protocol/xboard/strength.h"
#include "search/hashTable.h"
#include "search/searchReport.h"
#include "search/searchState.h"
#include "search/threads.h"
#include "search/timeControl.h"

namespace protocol {

IoHooks ioHooks;

namespace {

using board::Move;
using board::NO_MOVE;

constexpr int BOOK_LISTING_LIMIT = 64;
// A draw offer is accepted only late in a game that the engine's own search sees as
// clearly lost: at least this many plies since the set-up, at or below this score.
constexpr int DRAW_ACCEPT_PLIES = 60;
constexpr int DRAW_ACCEPT_SCORE = -2 * 256;  // 1/256 pawn, the engine's side
constexpr std::uint64_t MEGABYTE = std::uint64_t{1} << 20;
// A hint that nothing else gives comes from a search of a few milliseconds.
constexpr std::int64_t HINT_SEARCH_MS = 5;

// What the engine's last own search expected: the opponent's reply (for "hint") at
// the game ply it would be played at, and the score it saw (for a draw offer).
struct OwnSearchMemory {
    Move expectedReply = board::NO_MOVE;
    int replyPly = 0;
    int score = 0;  // 1/256 pawn, the engine's side
    bool scored = false;
};
OwnSearchMemory ownSearch;

// The last "time" and "otim": the engine's clock and its opponent's, whatever colour
// the engine plays when they come. They go to the colours whenever the engine takes a
// side, until its next own search has used them.
struct ClockReports {
    std::int64_t engineMs = 0;
    std::int64_t opponentMs = 0;
    bool engineGiven = false;
    bool opponentGiven = false;
};
ClockReports clockReports;

bool protocol2() { return settings.protocolVersion >= 2; }

int clampInt(int value, int low, int high) { return value < low ? low : (value > high ? high : value); }

// The game record keeps room above the last game ply for a search path; a move
// that would eat into it is refused.
bool refuseFullRecord() {
    if (board::ply + 1 < board::GAME_PLY_LIMIT) return false;
    std::printf("error: the game is too long, no more moves can be played.\n");
    return true;
}

void printGameEnd(game::GameEnd end) {
    switch (end) {
        case game::GameEnd::WHITE_MATES: std::fputs("1-0 {white mates}\n", stdout); break;
        case game::GameEnd::BLACK_MATES: std::fputs("0-1 {black mates}\n", stdout); break;
        case game::GameEnd::STALEMATE: std::fputs("1/2-1/2 {stalemate}\n", stdout); break;
        case game::GameEnd::NONE: break;
    }
}

// Mate or stalemate of the side to move is announced, else a draw by rule is claimed.
void announceGameEnd() {
    const game::GameEnd end = game::gameEndHere();
    printGameEnd(end);
    if (end == game::GameEnd::NONE) printDrawClaim(game::drawByRuleHere());
}

// The think cycle with the given search kind, from the session's limits and clocks
// and the root moves allowed, and the lines it calls for: the refusal or the end of
// the game, else the statistics of an own search and the result line. Returns the
// move found, NO_MOVE when there is none.
Move think(int ponderSearch, const search::RootMoveFilter& rootMoves = {}) {
    search::SearchRequest request = game::sessionRequest(ponderSearch);
    request.rootMoves = rootMoves;
    const game::ThinkResult result = game::runThink(request);
    switch (result.end) {
        case game::ThinkEnd::REFUSED: printRefusal(result.refusal); break;
        case game::ThinkEnd::GAME_OVER: printGameEnd(result.gameEnd); break;
        case game::ThinkEnd::SEARCHED:
            if (ponderSearch == 0 && game::thinkSettings.statMode == 1 && result.elapsedMs > 0) {
                // The 32-bit count of the statistics line.
                const unsigned long long nodes = static_cast<std::uint32_t>(result.nodes);
                std::printf("\nnodes searched = %llu, speed = %llunps\n", nodes,
                            nodes * 1000ULL / static_cast<unsigned long long>(result.elapsedMs));
            }
            [[fallthrough]];
        case game::ThinkEnd::BOOK: printResultLine(search::currentPv.score, search::currentPv.moves); break;
    }
    return result.move;
}

// After the engine's own search: the reply its line expects and the score it saw.
void rememberOwnSearch(Move m) {
    ownSearch.scored = true;
    ownSearch.score = search::currentPv.score;
    const bool lineStartsWithMove = search::currentPv.moves[0] == m;
    ownSearch.expectedReply = lineStartsWithMove ? search::currentPv.moves[1] : NO_MOVE;
    ownSearch.replyPly = board::ply + 1;
}

// One take-back step. The clock is not given back.
void takeBackOneMove() {
    if (board::ply <= 1) return;
    board::takeBackMove(board::moveHistory[board::ply - 1]);
    ++game::clockOf(board::sideToMove).movesToGo;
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

board::SideState* engineSide() {
    return board::sideToMove->playerType == board::PLAYER_ENGINE ? board::sideToMove : board::opponent;
}

// The reported clocks onto the colours of the side the engine now plays and the other.
void applyClockReports() {
    board::SideState* engine = engineSide();
    if (clockReports.engineGiven) game::clockOf(engine).timeLeftMs = clockReports.engineMs;
    if (clockReports.opponentGiven) game::clockOf(board::otherSide(engine)).timeLeftMs = clockReports.opponentMs;
}

// "white" and "black": the named side moves, the engine plays the other.
void giveMoveTo(board::SideState* mover) {
    bool flips = board::sideToMove != mover;
    board::sideToMove = mover;
    board::opponent = board::otherSide(mover);
    board::sideToMove->playerType = board::PLAYER_HUMAN;
    board::opponent->playerType = board::PLAYER_ENGINE;
    settings.forceMode = 0;
    applyClockReports();
    if (!flips || settings.editMode == 1) return;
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
    board::putPiece(settings.editColour == board::COLOUR_WHITE ? &board::whiteSide : &board::blackSide, s, kind);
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
    game::playGameMove(m);
    return true;
}

// Protocol 2: the line that ended the engine's own search takes the engine off move
// (the game is over, set up again or taken back), so the move found is not played.
// An interface that has moved on would take it for a move of the next game.
bool lineStopsOwnMove() {
    if (!protocol2()) return false;
    switch (heldLineCode()) {
        case CMD_FORCE:
        case CMD_RESULT:
        case CMD_NEW:
        case CMD_SETBOARD:
        case CMD_EDIT:
        case CMD_UNDO:
        case CMD_REMOVE:
        case CMD_QUIT: return true;
        default: return false;
    }
}

// A line typed by a person at a terminal (not read from a command file): the
// comforts of the console apply to it, and never to what an interface sends.
bool typedByPerson() { return commandFile == nullptr && inputIsTerminal(); }

// Drops the blanks around the line, so that "e2e4 " reads as the move it is.
void trimLineBuffer() {
    const char* start = lineBuffer;
    while (*start == ' ' || *start == '\t') ++start;
    std::size_t length = std::strlen(start);
    while (length > 0 && (start[length - 1] == ' ' || start[length - 1] == '\t' || start[length - 1] == '\r')) --length;
    std::memmove(lineBuffer, start, length);
    lineBuffer[length] = '\0';
}

// Text that a person meant as a move in standard algebraic notation: only the
// notation's characters, and a rank digit or castling. Anything else stays an
// unknown command.
bool looksLikeSan(const char* text) {
    if (std::strlen(text) > static_cast<std::size_t>(movegen::MAX_SAN_LENGTH)) return false;
    bool rank = false;
    for (const char* p = text; *p != '\0'; ++p) {
        if (std::strchr("abcdefgh12345678xNBRQKOo0-=+#!?.pe", *p) == nullptr) return false;
        if (*p >= '1' && *p <= '8') rank = true;
    }
    const bool castling = std::strncmp(text, "O-O", 3) == 0 || std::strncmp(text, "0-0", 3) == 0 ||
                          std::strncmp(text, "o-o", 3) == 0;
    return rank || castling;
}

// A line that is no command and not a placement: the opponent's move, or unknown.
void enterMove() {
    const bool person = typedByPerson();
    if (person) trimLineBuffer();
    const bool coordinates = looksLikeMove() != 0;
    if (!coordinates && !(person && looksLikeSan(lineBuffer))) {
        ioHooks.printUnknownCommand();
        return;
    }
    if (refuseUnsearchable()) return;
    if (coordinates) {
        if (!playParsedMove(ioHooks.parseMove())) return;
    } else {
        const Move m = movegen::parseSan(lineBuffer);
        if (m == NO_MOVE) {
            printIllegalMoveText(lineBuffer);
            return;
        }
        if (!playParsedMove(m)) return;
    }
    // In analysis mode the analysis step after the command restarts the search.
    if (game::thinkSettings.analyzeMode == 1) return;
    if (settings.forceMode == 0 && board::sideToMove->playerType == board::PLAYER_ENGINE) {
        engineTurn();
        return;
    }
    // No search follows to announce it: a person learns here that the game is over.
    if (person) announceGameEnd();
}

// "ponder MOVE": think on the position after the opponent's expected move, then take it back.
void ponderOnMove() {
    if (refuseUnsearchable()) return;
    Move parsed = parsePonderMove();
    if (parsed == NO_MOVE && typedByPerson()) {
        char text[LINE_LENGTH + 1];
        readRestOfLine(text);
        parsed = movegen::parseSan(text);
    }
    if (!playParsedMove(parsed)) return;
    think(1);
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
    if (!refuseUnsearchable()) printEvaluationTerms(game::evaluationTerms());
}

// After a clearing or resizing of the table in mid-game the game positions lose their
// repetition marks; they are put back unless the board has been edited away from the record.
void remarkGamePositions() {
    if (settings.editMode == 0) search::hashRemarkGamePositions();
}

// The command handlers: one per row of the command table, each reading its own
// arguments from lineBuffer.

// A new game is standard chess until "variant" says otherwise, as the interface sends
// it after "new".
void startNewGame() {
    board::chess960 = false;
    game::newGame();
    ownSearch = {};
    clockReports = {};
    settings.forceMode = 0;
    game::sessionSettings.limits.nodeRate = 0;  // a node rate holds for one game
}

void enterForceMode() { settings.forceMode = 1; }

// A line that names no command: a placement in edit mode, else a move or unknown.
void enterLine() {
    if (settings.editMode == 1)
        placePiece();
    else
        enterMove();
}

void giveMoveToWhite() { giveMoveTo(&board::whiteSide); }
void giveMoveToBlack() { giveMoveTo(&board::blackSide); }

// "go": the engine takes the side to move and moves at once.
void engineTakesSideToMove() {
    settings.forceMode = 0;
    board::sideToMove->playerType = board::PLAYER_ENGINE;
    board::opponent->playerType = board::PLAYER_HUMAN;
    engineTurn();
}

// "time": the engine's clock in centiseconds, kept in milliseconds. Outside force
// mode the engine's side is known and takes it at once.
void setEngineClock() {
    clockReports.engineMs = static_cast<std::int64_t>(ioHooks.readTime()) * 10;
    clockReports.engineGiven = true;
    if (settings.forceMode == 0) game::clockOf(engineSide()).timeLeftMs = clockReports.engineMs;
}

// "otim": the opponent's clock, as "time" sets the engine's.
void setOpponentClock() {
    clockReports.opponentMs = static_cast<std::int64_t>(ioHooks.readTime()) * 10;
    clockReports.opponentGiven = true;
    board::SideState* human =
        board::sideToMove->playerType == board::PLAYER_HUMAN ? board::sideToMove : board::opponent;
    if (settings.forceMode == 0) game::clockOf(human).timeLeftMs = clockReports.opponentMs;
}

// A new time control sets both clocks: reports from before it are forgotten.
void setLevel() {
    ioHooks.readLevel();
    clockReports = {};
}
void ponderOn() { settings.ponderEnabled = 1; }
void ponderOff() { settings.ponderEnabled = 0; }
void postOn() { settings.postMode = 1; }
void postOff() { settings.postMode = 0; }
void statOn() { game::thinkSettings.statMode = 1; }
void statOff() { game::thinkSettings.statMode = 0; }
void enterXboardMode() { game::sessionSettings.interfaceKeepsClocks = true; }

// An edited board is not the result of the record: the table lets the take-backs
// run only outside edit mode, so there is always a move to unmake.
void undoMove() { takeBackOneMove(); }
void removeMovePair() {
    takeBackOneMove();
    takeBackOneMove();
}

void enterEditMode() {
    settings.editMode = 1;
    settings.editColour = board::COLOUR_WHITE;
}

void leaveEditMode() {
    restartGameRecord();
    settings.editMode = 0;
}

void startAnalysis() {
    game::thinkSettings.analyzeMode = 1;
    settings.forceMode = 1;
}

void switchEditColour() {
    settings.editColour = settings.editColour == board::COLOUR_WHITE ? board::COLOUR_BLACK : board::COLOUR_WHITE;
}

void clearBoard() { game::clearBoard(); }

void leaveAnalysis() {
    game::thinkSettings.analyzeMode = 0;
    settings.forceMode = 0;
}

void setNoise() {
    int level = readIntArgument();
    settings.noiseLevel = level <= 0 ? 1 : level;
}

void setDepth() { game::sessionSettings.limits.maxDepth = clampInt(readIntArgument(), 1, search::MAX_SEARCH_DEPTH); }

// "cores N": the threads of the next searches, the engine's own included.
void setCores() { game::sessionSettings.threads = clampInt(readIntArgument(), 1, search::MAX_SEARCH_THREADS); }

// "st": a fixed time per move in seconds, decimals allowed, the clocks set so that
// only it limits the search. No number at all counts as 0.
void setMoveTime() {
    std::int64_t ms = 0;
    if (!readTimeArgument(1000, ms) || ms < 0) ms = 0;
    for (board::SideState* side : {board::sideToMove, board::opponent}) {
        game::clockOf(side).movesToGo = 1;
        game::clockOf(side).controlMoves = 1;
        game::clockOf(side).timeLeftMs = search::ENDLESS_CLOCK_MS;
        game::clockOf(side).controlTimeMs = search::ENDLESS_CLOCK_MS;
    }
    game::sessionSettings.limits.moveTimeMs = ms;
    game::sessionSettings.limits.suddenDeath = 0;
    clockReports = {};
}

void executeCommandFile() {
    // A command file cannot open another: "execute" inside one is ignored.
    if (commandFile != nullptr) return;
    char name[LINE_LENGTH + 1];
    readRestOfLine(name);
    openCommandFile(name, true);
}

// A size the machine cannot give leaves the table as it was, marks included: ending
// the program here would lose the game in progress.
void resizeTable() {
    if (!search::sizeHashTable(readIntArgument(), search::HashSizeRequest::askedFor)) {
        reportOutOfMemory();
        return;
    }
    remarkGamePositions();
}

void clearTable() {
    search::hashClear();
    remarkGamePositions();
}

void setUpFromFen() {
    settings.forceMode = 1;
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    const int faults = game::fenCommand(text);
    for (int i = 0; i < faults; ++i) std::printf("error: wrong FEN in %s\n", text);
}

void icsOff() { settings.icsMode = 0; }
void disableBook() { game::thinkSettings.bookDisabled = 1; }

void forgetLearnedOrder() { game::forgetLearned(settings.editMode == 0); }

void setAggressiveness() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    eval::aggressiveness =
        std::strcmp(text, "default") == 0
            ? eval::DEFAULT_AGGRESSIVENESS
            : clampInt(readIntArgument(), eval::AGGRESSIVENESS_MIN, eval::AGGRESSIVENESS_COMMAND_MAX);
}

void runPerft() {
    int depth = readIntArgument();
    if (depth < 1 || depth > movegen::PERFT_DEPTH_LIMIT) {
        std::printf("error: perft needs a depth from 1 to %i.\n", movegen::PERFT_DEPTH_LIMIT);
        return;
    }
    if (!refuseUnsearchable()) printPerftDivide(depth);
}

// "." ends edit mode; in protocol 2 during an analysis it asks for a status line.
void endEditOrReportStatus() {
    if (settings.editMode == 1) {
        leaveEditMode();
        return;
    }
    if (!protocol2() || game::thinkSettings.analyzeMode == 0) return;
    const search::ProgressReport progress = search::progressNow();
    const int total = progress.rootMoveCount;
    const int left = total - progress.rootMoveIndex - 1;
    char move[MOVE_TEXT_SIZE] = "";
    if (game::searchRun.running && progress.rootMove != NO_MOVE) moveToCoordinates(progress.rootMove, move);
    std::printf("stat01: %lld %llu %i %i %i %s\n", static_cast<long long>(progress.elapsedMs / 10),
                static_cast<unsigned long long>(progress.nodes), progress.depth, left < 0 ? 0 : left, total, move);
}

// The move the engine expects next in the game: a running search's first move, else
// the book's move for the side to move, the reply its last own search expected, the
// table's move for the position, or at last what a short quiet search finds.
Move expectedMove() {
    if (game::searchRun.running) {
        // The search's board is somewhere below the root; its line starts at the root.
        if (search::currentPv.moves[0] != NO_MOVE) return search::currentPv.moves[0];
        return NO_MOVE;
    }
    if (game::unsearchableReason() != nullptr) return NO_MOVE;
    Move m = NO_MOVE;
    if (game::thinkSettings.bookDisabled == 0 && game::bookContinuations(&m, 1) == 1) return m;
    m = ownSearch.replyPly == board::ply ? ownSearch.expectedReply : NO_MOVE;
    if (m != NO_MOVE && movegen::findLegalMove(m) != 0) return m;
    m = search::hashProbe().move;
    if (m != NO_MOVE && movegen::findLegalMove(m) != 0) return m;
    return game::quietSearchMove(HINT_SEARCH_MS, game::sessionSettings.limits.multiPv);
}

// Protocol 2 and a person at a terminal get a hint; version 1 over a pipe none.
void giveHint() {
    if (!(protocol2() || typedByPerson()) || settings.editMode == 1) return;
    Move m = expectedMove();
    if (m == NO_MOVE) return;
    char text[MOVE_TEXT_SIZE];
    moveToCoordinates(m, text);
    std::printf("Hint: %s\n", text);
}

// Accepted late in a game the engine sees as lost; otherwise the offer is ignored.
void considerDraw() {
    if (!protocol2() || !ownSearch.scored) return;
    if (board::ply >= DRAW_ACCEPT_PLIES && ownSearch.score <= DRAW_ACCEPT_SCORE) std::fputs("offer draw\n", stdout);
}

// In protocol 2 the game is over: no thinking until "new", "go", "setboard" or moves
// in a new game.
void endGame() {
    if (protocol2()) settings.forceMode = 1;
}

void announceFeatures() {
    const int version = readIntArgument();
    if (version < 2) return;
    settings.protocolVersion = version;
    std::printf("feature done=0\n");
    std::printf("feature myname=\"Tamarind %s\" variants=\"normal,fischerandom\"\n", TAMARIND_VERSION);
    std::printf("feature ping=1 setboard=1 usermove=1 san=0 time=1 draw=1 sigint=0 sigterm=0 reuse=1 analyze=1\n");
    std::printf("feature colors=0 name=1 ics=1 memory=1 smp=1 playother=1 pause=0 nps=1 debug=0 exclude=1\n");
    std::printf("feature setscore=0 highlight=0\n");
    std::printf("feature %s\n", MULTI_PV_FEATURE);
    std::printf("feature %s\n", MOVE_OVERHEAD_FEATURE);
    std::printf("feature %s\n", LIMIT_STRENGTH_FEATURE);
    std::printf("feature %s\n", eloFeature());
    std::printf("feature done=1\n");
}

// "ping N": every earlier command is done. During the engine's own search the pong
// waits for the move.
void answerPing() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    if (ownSearchHoldsPongs() && holdPong(text)) return;
    std::printf("pong %s\n", text);
}

// A FEN whose placement is eight empty ranks ("8/8/8/8/8/8/8/8 w - - 0 1"), whatever
// follows it.
bool namesEmptyBoard(const char* fen) {
    const char* p = fen;
    while (*p == ' ') ++p;
    for (int rank = 0; rank < 8; ++rank) {
        if (rank > 0 && *p++ != '/') return false;
        int squares = 0;
        while (*p >= '1' && *p <= '8' && squares < 8) squares += *p++ - '0';
        if (squares != 8) return false;
    }
    return *p == '\0' || *p == ' ';
}

void setUpBoard() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    // An interface that stops an analyser sends an empty board to park it (pychess):
    // in protocol 2 that is taken without a word, and the position stays.
    if (protocol2() && namesEmptyBoard(text)) return;
    const game::StandardFenResult result = game::setUpStandardFen(text);
    if (!result.valid) {
        std::fputs("tellusererror Illegal position\n", stdout);
        return;
    }
    settings.forceMode = 1;
    settings.editMode = 0;
    ownSearch = {};
}

// "variant fischerandom": Chess960 from the position the interface chooses, so the
// engine waits in force mode for its "setboard" (or its moves and "go"). "variant
// normal" is standard chess again; any other variant is refused.
void chooseVariant() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    if (std::strcmp(text, "fischerandom") == 0) {
        board::chess960 = true;
        settings.forceMode = 1;
    } else if (std::strcmp(text, "normal") == 0) {
        board::chess960 = false;
    } else {
        std::printf("Error (unsupported variant): %s\n", text);
    }
}

// "usermove MOVE": the move alone becomes the line, as if it had been typed.
void enterUserMove() {
    char text[LINE_LENGTH + 1];
    readRestOfLine(text);
    std::memcpy(lineBuffer, text, sizeof text);
    if (looksLikeMove() == 0) {
        std::printf("Illegal move: %s\n", text);
        return;
    }
    enterMove();
}

// "memory N": both tables together in at most N megabytes, as large as that allows
// (the smallest size when even that does not fit). A size the machine cannot give
// keeps the table there was, as "brain" does.
void sizeTablesToMemory() {
    const std::int32_t megabytes = readIntArgument();
    const std::uint64_t budget = megabytes > 0 ? static_cast<std::uint64_t>(megabytes) * MEGABYTE : 0;
    int chosen = 1;
    for (int brain = 1; brain <= 18; ++brain) {
        const std::uint64_t bytes = 2 * (std::uint64_t{1} << search::hashSizeLogFor(brain)) * sizeof(search::HashEntry);
        if (bytes <= budget) chosen = brain;
    }
    if (!search::sizeHashTable(chosen, search::HashSizeRequest::askedFor)) {
        reportOutOfMemory();
        return;
    }
    remarkGamePositions();
}

// "playother": the engine takes the side not to move and, pondering on, thinks on
// the opponent's time at once.
void playOtherSide() {
    settings.forceMode = 0;
    board::sideToMove->playerType = board::PLAYER_HUMAN;
    board::opponent->playerType = board::PLAYER_ENGINE;
    applyClockReports();
    if (settings.ponderEnabled == 1 && game::thinkSettings.analyzeMode == 0 && !refuseUnsearchable()) think(1);
}

// "uci" starts a UCI session only as the first command, which start-up reads; later
// it is a word like any other that names no command here.
void refuseLateUci() { ioHooks.printUnknownCommand(); }

// Protocol 2 names the server ("ics HOST") or says there is none ("ics -").
void setIcsMode() { settings.icsMode = protocol2() && std::strncmp(lineBuffer, "ics -", 5) == 0 ? 0 : 1; }

constexpr EditRule ANYWHERE = EditRule::ANYWHERE;
constexpr EditRule OUTSIDE_EDIT = EditRule::OUTSIDE_EDIT;
constexpr EditRule EDIT_ONLY = EditRule::EDIT_ONLY;

// In CommandCode order, so that a code finds its row by index. A row without a
// handler does nothing but end a running search, as every line does; "?" is one.
constexpr CommandRow COMMAND_ROWS[] = {
    {"quit", CMD_QUIT, nullptr, ANYWHERE, true},
    {"new", CMD_NEW, startNewGame},
    {"force", CMD_FORCE, enterForceMode},
    {nullptr, CMD_OTHER, enterLine},
    {"white", CMD_WHITE, giveMoveToWhite},
    {"black", CMD_BLACK, giveMoveToBlack},
    {"go", CMD_GO, engineTakesSideToMove},
    {"time", CMD_TIME, setEngineClock, ANYWHERE, false, true},
    {"otim", CMD_OTIM, setOpponentClock, ANYWHERE, false, true},
    {"level", CMD_LEVEL, setLevel},
    {"hard", CMD_HARD, ponderOn, ANYWHERE, false, true},
    {"easy", CMD_EASY, ponderOff, ANYWHERE, false, true},
    {"post", CMD_POST, postOn, ANYWHERE, false, true},
    {"nopost", CMD_NOPOST, postOff, ANYWHERE, false, true},
    {"stat", CMD_STAT, statOn},
    {"nostat", CMD_NOSTAT, statOff},
    {"undo", CMD_UNDO, undoMove, OUTSIDE_EDIT},
    {"xboard", CMD_XBOARD, enterXboardMode},
    {"random", CMD_RANDOM, nullptr},
    {"?", CMD_QUESTION, nullptr},
    {"draw", CMD_DRAW, considerDraw, ANYWHERE, false, true},
    {"result", CMD_RESULT, endGame},
    {"edit", CMD_EDIT, enterEditMode},
    {".", CMD_END_EDIT, endEditOrReportStatus, ANYWHERE, false, true},
    {"hint", CMD_HINT, giveHint, ANYWHERE, false, true},
    {"bk", CMD_BOOK, listBookMoves},
    {"remove", CMD_REMOVE, removeMovePair, OUTSIDE_EDIT},
    {"analyze", CMD_ANALYZE, startAnalysis},
    {"c", CMD_COLOUR, switchEditColour, EDIT_ONLY},
    {"#", CMD_CLEAR_BOARD, clearBoard, EDIT_ONLY},
    {"exit", CMD_EXIT, leaveAnalysis},
    {"noise", CMD_NOISE, setNoise},
    {"sd", CMD_DEPTH, setDepth},
    {"st", CMD_MOVE_TIME, setMoveTime},
    {nullptr, CMD_NOTHING, nullptr, ANYWHERE, false, true},
    {"execute", CMD_EXECUTE, executeCommandFile},
    {"brain", CMD_BRAIN, resizeTable},
    {"clrbrain", CMD_CLEAR_BRAIN, clearTable},
    {"fen", CMD_FEN, setUpFromFen},
    {"ics", CMD_ICS, setIcsMode},
    {"noics", CMD_NOICS, icsOff},
    {"fritz", CMD_FRITZ, disableBook},
    {"reset", CMD_RESET, forgetLearnedOrder},
    {"ponder", CMD_PONDER, ponderOnMove},
    {"aggressive", CMD_AGGRESSIVE, setAggressiveness},
    // Our own additions for engine authors.
    {"eval", CMD_EVAL, printEvaluation},
    {"perft", CMD_PERFT, runPerft},
    // Protocol version 2.
    {"protover", CMD_PROTOVER, announceFeatures, ANYWHERE, false, true},
    {"accepted", CMD_ACCEPTED, nullptr, ANYWHERE, false, true},
    {"rejected", CMD_REJECTED, nullptr, ANYWHERE, false, true},
    {"ping", CMD_PING, answerPing, ANYWHERE, false, true},
    {"setboard", CMD_SETBOARD, setUpBoard},
    {"usermove", CMD_USERMOVE, enterUserMove, OUTSIDE_EDIT},
    {"memory", CMD_MEMORY, sizeTablesToMemory},
    {"playother", CMD_PLAYOTHER, playOtherSide},
    {"cores", CMD_CORES, setCores},
    {"egtpath", CMD_EGTPATH, nullptr},  // no endgame tables
    {"computer", CMD_COMPUTER, nullptr, ANYWHERE, false, true},
    {"name", CMD_NAME, nullptr, ANYWHERE, false, true},
    {"rating", CMD_RATING, nullptr, ANYWHERE, false, true},
    {"uci", CMD_UCI, refuseLateUci},
    // For a person at the console, answered the same over a pipe.
    {"help", CMD_HELP, printHelp},
    {"d", CMD_SHOW, printBoard},
    {"show", CMD_SHOW_WORD, printBoard},
    {"board", CMD_SHOW_BOARD, printBoard},
    // Protocol 2's analysis options.
    {"option", CMD_OPTION, setEngineOption},
    {"exclude", CMD_EXCLUDE, excludeRootMoves, OUTSIDE_EDIT},
    {"include", CMD_INCLUDE, includeRootMoves, OUTSIDE_EDIT},
    {"variant", CMD_VARIANT, chooseVariant, OUTSIDE_EDIT},
    // The play level for a person, and protocol 2's node rate.
    {"elo", CMD_ELO, setEloLevel},
    {"nps", CMD_NPS, setNodeRate},
};
constexpr int COMMAND_ROW_COUNT = static_cast<int>(sizeof(COMMAND_ROWS) / sizeof(COMMAND_ROWS[0]));

constexpr bool rowsAreInCodeOrder() {
    for (int i = 0; i < COMMAND_ROW_COUNT; ++i)
        if (COMMAND_ROWS[i].code != i + 1) return false;
    return true;
}
static_assert(rowsAreInCodeOrder(), "a command's row must sit at index code - 1");

bool editRuleAllows(EditRule rule) {
    switch (rule) {
        case EditRule::OUTSIDE_EDIT: return settings.editMode == 0;
        case EditRule::EDIT_ONLY: return settings.editMode == 1;
        case EditRule::ANYWHERE: break;
    }
    return true;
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

void resetLoopMemory() {
    ownSearch = {};
    clockReports = {};
}

void engineTurn() {
    applyClockReports();
    if (refuseUnsearchable() || refuseFullRecord()) return;
    Move m = think(0);
    // The search has used the reported clocks: its charge stands from now on.
    clockReports = {};
    if (m == NO_MOVE || lineStopsOwnMove()) {
        releaseHeldPongs();
        return;  // think has announced the end of the game, or the move is not wanted
    }
    rememberOwnSearch(m);
    game::playGameMove(m);
    ioHooks.printMove(m);
    releaseHeldPongs();
    if (settings.ponderEnabled == 1) {
        // Pondering announces a mate or stalemate itself, before it would search.
        think(1);
        return;
    }
    // Without a ponder search the end of the game that our move brought about is
    // announced here.
    announceGameEnd();
}

const CommandRow* const commandTable = COMMAND_ROWS;
const int commandTableSize = COMMAND_ROW_COUNT;

const CommandRow* commandRowOfCode(int code) {
    if (code < 1 || code > COMMAND_ROW_COUNT) return nullptr;
    return &COMMAND_ROWS[code - 1];
}

int commandCodeOfWord(const char* word) {
    for (const CommandRow& row : COMMAND_ROWS)
        if (row.word != nullptr && std::strcmp(word, row.word) == 0) return row.code;
    return CMD_OTHER;
}

void runCommandHandler(int code) {
    const CommandRow* row = commandRowOfCode(code);
    if (row != nullptr && row->handler != nullptr && editRuleAllows(row->editRule)) row->handler();
}

bool executeCommand(int code) {
    const CommandRow* row = commandRowOfCode(code);
    if (row != nullptr && row->endsLoop) return false;
    runCommandHandler(code);
    // analysis step: the analysis restarts after every command
    if (game::thinkSettings.analyzeMode == 1 && settings.editMode == 0 && !refuseUnsearchable()) {
        think(1, exclusionFilter());
    }
    return true;
}

bool runCommandFile() {
    while (commandFile != nullptr && !outputIsGone()) {
        if (!executeCommand(ioHooks.readCommand())) return false;
    }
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
