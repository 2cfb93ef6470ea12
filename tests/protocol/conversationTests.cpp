// Conversations with the real engine binary over pipes. Each case is a script:
//   > text     send the line (each \0 in it a NUL byte)
//   < regex    wait (up to 10 s) for a line matching the whole regex, skipping others
//   ~ regex    the same, but the line must come within one second (a prompt reply)
//   ! regex    no line matching it may appear before the next awaited line
//   |          close the engine's standard input
// "@deep" as a regex stands for a thinking line of depth 3 or more. A final probe
// whose known reply is awaited proves that every line before it was handled; then
// the engine is ended as the case says and its exit status is checked.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "pipeHarness.h"
#include "platform/clock.h"

namespace {

using protocolTest::EngineProcess;
using protocolTest::TempDir;

enum class AttackFiles { ALL, ONE_MISSING, ONE_FIFO, ONE_EMPTY, ONE_SHORT, ONE_LONG, ONE_RANDOM, ONE_ALTERED };
enum class Ending { QUIT, END_OF_INPUT, EXITS_ALONE };

struct WorkFile {
    const char* name;
    const char* text;
};

struct ConversationCase {
    const char* name;
    const char* script;
    Ending ending = Ending::QUIT;
    int exitStatus = 0;
    AttackFiles attackFiles = AttackFiles::ALL;
    std::vector<WorkFile> files = {};
};

const char* const DEEP_THINKING = R"(\s*([3-9]|[1-9][0-9])\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+.*)";
constexpr double WAIT_SECONDS = 10.0;
constexpr double PROMPT_SECONDS = 1.0;

// Positions off the book's lines, so that the engine searches.
#define ITALIAN_WHITE "r1bqkbnr/pppp1ppp/2n5/4p3/4P3/5N2/PPPP1PPP/RNBQKB1R w KQkq - 2 3"
#define SCOTCH_BLACK "r1bqkbnr/pppp1ppp/2n5/4p3/3PP3/5N2/PPP2PPP/RNBQKB1R b KQkq d3 0 3"
#define BACK_RANK_MATE "6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1"
// The rook takes the queen, or the king steps aside.
#define HANGING_QUEEN "4k3/8/8/3q4/8/8/3R4/4K3 w - - 0 1"

const ConversationCase CASES[] = {
    // What a person may type at a terminal keeps its old reply over a pipe.
    {"unknownCommandText", R"(
> Go
< Error \(unknown command\): Go
> e2e4 
< Error \(unknown command\): e2e4 
> O-O
< Error \(unknown command\): O-O
> Nf3
< Error \(unknown command\): Nf3
>  e2e4
< Error \(unknown command\):  e2e4
)"},
    {"pipedMateInForceModeIsNotAnnounced", R"(
> fen 6k1/5ppp/8/8/8/8/5PPP/R5K1 w - - 0 1
> a1a8
! 1-0.*
> perft 1
< Nodes searched: 0
)"},
    {"missingArgument", R"(
> level 40
< error: missing argument\.
)"},
    {"executeMissingFile", R"(
> execute nofile.txt
< error: could not find file "nofile\.txt"
)"},
    {"executeFile", R"(
> execute moves.txt
> perft 2
< Nodes searched: 600
)",
     Ending::QUIT, 0, AttackFiles::ALL, {{"moves.txt", "force\r\ne2e4\r\n"}}},
    // The start-up file runs first; "execute" inside it is ignored, and its last line
    // has no line end, so it is not run.
    {"startupFile", R"(
< Error \(unknown command\): bogus
! error: could not find file.*
< Nodes searched: 600
> perft 2
< Nodes searched: 600
)",
     Ending::QUIT, 0, AttackFiles::ALL,
     {{"Tamarind.rc", "force\r\nbogus\r\nexecute other.txt\r\ne2e4\nperft 2\nd2d4"}, {"other.txt", "new\n"}}},
    // A NUL byte is a blank: it never ends the line's text where it stands.
    {"nulByteIsABlank", R"(
> protover 2
< feature done=1
> \0ping 7
< pong 7
> force
> e2e4
> \0new
> perft 2
< Nodes searched: 400
> force
> e2\0e4
< Error \(unknown command\): e2 e4
)"},
    {"endOfInputQuits", R"(
> force
> perft 1
< Nodes searched: 20
)",
     Ending::END_OF_INPUT},
    // The engine runs from a copy in the work folder, so that its own folder lacks
    // the file too; every folder tried is named.
    {"missingAttackFile", R"(
< file error\.
< missing attack-table file AFRV; looked in: .* \(working directory\), .* \(the engine's folder\), .*
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_MISSING},
    // A FIFO in a table file's place is never opened: it would wait for a writer.
    {"attackFileIsAFifo", R"(
< file error\.
< missing attack-table file AFRV; looked in: .* \(working directory\), .* \(the engine's folder\), .*
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_FIFO},
    // A table file that is not exactly one table is as fatal as a missing one: the
    // engine would otherwise play on with wrong moves.
    {"emptyAttackFile", R"(
< file error\.
< attack-table file .*/AFRH is too short: it must hold 131072 bytes\.
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_EMPTY},
    {"shortAttackFile", R"(
< file error\.
< attack-table file .*/AFBRD is too short: it must hold 131072 bytes\.
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_SHORT},
    {"overlongAttackFile", R"(
< file error\.
< attack-table file .*/AFRV is too long: it must hold 131072 bytes\.
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_LONG},
    // The right size is not enough: random bytes would have every position refused,
    // and one changed byte would give a slider a wrong move.
    {"randomAttackFile", R"(
< file error\.
< attack-table file .*/AFBRU is damaged: .*
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_RANDOM},
    {"alteredAttackFile", R"(
< file error\.
< attack-table file .*/AFRH is damaged: .*
)",
     Ending::EXITS_ALONE, 255, AttackFiles::ONE_ALTERED},
    // The console's own commands answer over a pipe too.
    {"help", R"(
> help
< Moves: .*
< Game: .*new.*force.*
< Engine: .*brain N.*default 12 = 64 MiB.*
< Level: .*elo N.*800 to 2000.*elo off.*
)"},
    // The level at the console: a rating, clamped to the levels' range, or off.
    {"eloAtTheConsole", R"(
> elo
~ elo off \(full strength\)
> elo 1400
> elo
~ elo 1400
> elo 100
> elo
~ elo 800
> elo lots
~ error: elo needs a rating from 800 to 2000, or off\.
> elo off
> elo
~ elo off \(full strength\)
)"},
    {"showBoard", R"(
> force
> e2e4
> d
<    a b c d e f g h
<  8 r n b q k b n r  8
<  4 \. \. \. \. P \. \. \.  4
< Black to move, castling KQkq
< FEN: rnbqkbnr/pppppppp/8/8/4P3/8/PPPP1PPP/RNBQKBNR b KQkq - 0 1
> fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
> e1e2
> a8b8
> show
< FEN: 1r2k2r/8/8/8/8/8/4K3/R6R w k - 2 2
> board
< White to move, castling k
)"},
    // The counters of a set-up run on with the game and come back with a take-back.
    {"boardShowsTheCounters", R"(
> fen 8/8/8/4k3/8/8/8/R3K3 w - - 99 80
> d
< FEN: 8/8/8/4k3/8/8/8/R3K3 w - - 99 80
> a1a2
> d
< FEN: 8/8/8/4k3/8/8/R7/4K3 b - - 100 80
> undo
> d
< FEN: 8/8/8/4k3/8/8/8/R3K3 w - - 99 80
> protover 2
> setboard 8/8/8/4k3/8/8/P7/R3K3 b - - 7 80
> e5e4
> a2a4
> d
< FEN: 8/8/8/8/P3k3/8/8/R3K3 b - - 0 81
> remove
> d
< FEN: 8/8/8/4k3/8/8/P7/R3K3 b - - 7 80
)"},
    // Draws by rule are claimed as a repetition is: before the search when the
    // opponent's move drew, after the engine's own move when that one did (by the
    // ponder search, or without pondering at once); the engine moves on all the same.
    // Version 1 over a pipe keeps the replies it always had: no such claim.
    {"fiftyMovesClaimedBeforeTheSearch", R"(
> protover 2
> fen 8/8/8/4k3/8/8/8/R3K3 b - - 100 80
> go
< 1/2-1/2 \{50 move rule\}
< move .*
)"},
    {"noDrawClaimInVersionOne", R"(
> fen 8/8/8/4k3/8/8/8/R3K3 b - - 100 80
> go
! 1/2-1/2.*
< move .*
> fen 8/8/8/4k3/8/2N5/8/1r2K3 w - - 0 1
> go
< move c3b1
! 1/2-1/2.*
> perft 1
< Nodes searched: [0-9]+
)"},
    {"fiftyMovesClaimedAfterTheOwnMove", R"(
> protover 2
> easy
> setboard 8/8/8/4k3/8/8/8/R3K3 w - - 99 80
> go
! 1/2-1/2.*
< move .*
< 1/2-1/2 \{50 move rule\}
)"},
    {"insufficientMaterialAfterTheOwnCapture", R"(
> protover 2
> fen 8/8/8/4k3/8/2N5/8/1r2K3 w - - 0 1
> go
! 1/2-1/2.*
< move c3b1
< 1/2-1/2 \{insufficient material\}
)"},
    // Mate on the hundredth ply is a mate; a rook can still mate: nothing to claim.
    {"mateOnTheHundredthPlyIsNoDraw", R"(
> protover 2
> setboard 6k1/5ppp/8/8/8/8/8/R5K1 w - - 99 80
> go
! 1/2-1/2.*
< move a1a8
! 1/2-1/2.*
< 1-0 \{white mates\}
> setboard 8/8/8/4k3/8/8/8/4KR2 w - - 0 1
> go
! 1/2-1/2.*
< move .*
> ping 1
! 1/2-1/2.*
< pong 1
)"},
    {"forceModeMoves", R"(
> force
> e2e4
> e7e5
> e2e5
! move .*
< Illegal move:  e2-e5 
> perft 1
< Nodes searched: 29
)"},
    {"castlingAsKingMoves", R"(
> fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
> e1g1
> e8c8
! Illegal move.*
> perft 1
< Nodes searched: 24
)"},
    {"castlingWithLetterO", R"(
> fen r3k2r/8/8/8/8/8/8/R3K2R w KQkq - 0 1
> o-o-o
> o-o
! Illegal move.*
> perft 1
< Nodes searched: 24
)"},
    {"enPassant", R"(
> fen 4k3/8/8/8/4p3/8/3P4/4K3 w - - 0 1
> d2d4
> e4d3
! Illegal move.*
> perft 1
< Nodes searched: 4
)"},
    {"promotions", R"(
> fen 4k3/P7/8/8/8/8/8/4K3 w - - 0 1
> a7a8
< Illegal move:  a7-a8 
> a7a8n
> e8d7
> perft 1
< Nodes searched: 7
> undo
> undo
> a7a8Q
> e8d7
> perft 1
< Nodes searched: 26
)"},
    {"undoAndRemove", R"(
> force
> e2e4
> e7e5
> g1f3
> remove
> perft 2
< Nodes searched: 600
> undo
> perft 2
< Nodes searched: 400
> undo
> perft 1
< Nodes searched: 20
)"},
    {"moveIsAnswered", R"(
> fen )" SCOTCH_BLACK R"(
> black
> easy
> sd 3
> e5d4
< move [a-h][1-8][a-h][1-8]
)"},
    {"goIsInterrupted", R"(
> fen )" ITALIAN_WHITE R"(
> post
> go
< @deep
> ?
~ move [a-h][1-8][a-h][1-8]
)"},
    {"analysisRestartsAfterMove", R"(
> fen )" ITALIAN_WHITE R"(
> post
> analyze
< @deep
> f1c4
~ \s+1\s+.*
> exit
> perft 1
< Nodes searched: 31
> undo
> perft 1
< Nodes searched: 27
)"},
    {"ponderAndTakeBack", R"(
> fen )" ITALIAN_WHITE R"(
> post
> ponder f1c4
< @deep
> perft 1
~ Nodes searched: 27
> ponder e2e5
< Illegal move:  e2-e5 
> ponder i9a1
< Illegal move: .*
> perft 1
< Nodes searched: 27
)"},
    // "st 1" lets the search run a whole second, so the statistics line appears, and
    // before the move is announced.
    {"statisticsAfterOwnSearch", R"(
> fen )" ITALIAN_WHITE R"(
> stat
> st 1
> easy
> go
< nodes searched = [0-9]+, speed = [0-9]+nps
~ move [a-h][1-8][a-h][1-8]
)"},
    {"mateAnnouncedOnceWithoutPondering", R"(
> fen )" BACK_RANK_MATE R"(
> easy
> go
< move a1a8
< 1-0 \{white mates\}
! 1-0.*
> perft 1
< Nodes searched: 0
)"},
    {"mateAnnouncedOnceByPondering", R"(
> fen )" BACK_RANK_MATE R"(
> hard
> go
< move a1a8
< 1-0 \{white mates\}
! 1-0.*
> perft 1
< Nodes searched: 0
)"},
    {"endOfInputStopsAnalysis", R"(
> fen )" ITALIAN_WHITE R"(
> post
> analyze
< @deep
|
)",
     Ending::EXITS_ALONE},
    // Protocol 2, switched on by "protover 2".
    {"protocol2Handshake", R"(
> xboard
> protover 2
~ feature done=0
~ feature myname="Tamarind [0-9.]+" variants="normal,fischerandom"
~ feature (?=.*\bping=1)(?=.*\bsetboard=1)(?=.*\busermove=1)(?=.*\btime=1)(?=.*\bsigint=0)(?=.*\bsigterm=0)(?=.*\breuse=1)(?=.*\banalyze=1)(?=.*\bsan=0).*
~ feature (?=.*\bcolors=0)(?=.*\bname=1)(?=.*\bics=1)(?=.*\bmemory=1)(?=.*\bplayother=1)(?=.*\bsmp=1)(?=.*\bexclude=1)(?=.*\bnps=1).*
~ feature option="MultiPV -spin 1 1 64"
~ feature option="Move Overhead -spin 40 0 5000"
~ feature option="Limit strength -check 0"
~ feature option="Elo -spin 2000 800 2000"
~ feature done=1
! .+
> accepted ping
> rejected setscore
> computer
> name Some Opponent
> rating 2100 1900
> ics -
> cores 2
> egtpath syzygy /tmp
> memory 3
> draw
> ping 1
~ pong 1
)"},
    // Chess960 in protocol 2: "variant fischerandom" waits for the position, the
    // interface's castling comes as O-O or as the king onto its rook; "new" is standard
    // chess again, where O-O is no move.
    {"chess960Protocol2", R"(
> xboard
> protover 2
> new
> variant fischerandom
> setboard rkr5/ppp5/8/8/8/8/PPP5/RKR5 w CAca - 0 1
> usermove O-O
> usermove b8c8
~ Illegal move: .*
> usermove c7c6
> d
< FEN: rkr5/pp6/2p5/8/8/8/PPP5/R4RK1 w kq .*
> setboard 1r4kr/p6p/8/8/8/8/P6P/1R4KR b HBhb - 0 1
> usermove g8h8
> d
< FEN: 1r3rk1/p6p/8/8/8/8/P6P/1R4KR w KQ .*
> variant crazyhouse
< Error \(unsupported variant\): crazyhouse
> new
> usermove O-O
< Illegal move: .*
> ping 1
< pong 1
)"},
    // The level's options and the node rate refuse bad values the way the other
    // options do. At 5000 nodes a second "st 1" is 5000 nodes, and the thinking lines
    // count the nodes' time; "new" gives the real clock back. A level then moves on
    // its clock.
    {"playLevelAndNodeRate", R"(
> xboard
> protover 2
~ feature done=1
> option Elo=strong
~ Error \(bad option\): option Elo=strong
> option Limit strength=2
~ Error \(bad option\): option Limit strength=2
> nps -5
~ Error \(bad node rate\): nps -5
> nps
~ Error \(bad node rate\): nps
> nps 5000
> post
> st 1
> setboard )" ITALIAN_WHITE R"(
> go
! \s*[0-9]+\s+-?[0-9]+\s+([0-9]{4,}|1[1-9][0-9])\s+[0-9]+\s.*
! \s*[0-9]+\s+-?[0-9]+\s+[0-9]+\s+([6-9][0-9]{3}|[0-9]{5,})\s.*
< move [a-h][1-8][a-h][1-8][qrbn]?
> new
> option Limit strength=1
> option Elo=1200
> level 40 1 0
> setboard )" ITALIAN_WHITE R"(
> go
< move [a-h][1-8][a-h][1-8][qrbn]?
> ping 1
< pong 1
)"},
    // Two lines per depth; "exclude" and "include" narrow the analysis and widen it again,
    // and each restarts it (the pong after one proves the search that follows is new).
    {"analysisWithTwoLinesAndExclusions", R"(
> xboard
> protover 2
~ feature done=1
> option MultiPV=2
> post
> setboard )" HANGING_QUEEN R"(
> analyze
< \s+4\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+R?d2x?d5 .*
~ \s+4\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+\S.*
> exclude d2d5
> ping 1
< pong 1
! .*d2x?d5.*
< \s+[0-9]+\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+\S.*
~ \s+[0-9]+\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+\S.*
> exclude all
> include e1f1
> ping 2
< pong 2
! \s+[0-9]+\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+(?!K?e1-?f1 )\S.*
< \s+[0-9]+\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+K?e1-?f1 .*
> include all
> ping 3
< pong 3
< \s+[0-9]+\s+-?[0-9]+\s+[0-9]+\s+[0-9]+\s+R?d2x?d5 .*
> exclude z9z9
< Error \(illegal move\): exclude z9z9
> exit
> option MultiPV=0
> option Foo=3
~ Error \(bad option\): option Foo=3
> ping 4
~ pong 4
)"},
    // Version 1 keeps its answers: no hint, no draw reply, no features; new commands work.
    {"protocol1KeepsItsAnswers", R"(
> xboard
> protover 1
> fen )" ITALIAN_WHITE R"(
> hint
> draw
> result 1-0
! (feature|Hint|offer|tellusererror).*
> ping 3
~ pong 3
)"},
    {"protocol2MovesAndGameEnd", R"(
> protover 2
> easy
> setboard )" ITALIAN_WHITE R"(
> usermove f1c4
> usermove e2e5
~ Illegal move: .*
> usermove hello
~ Illegal move: hello
> playother
> sd 3
> usermove g8f6
< move [a-h][1-8][a-h][1-8]
> result 1-0 {White resigns}
> usermove a7a6
! move.*
> ping 4
~ pong 4
> undo
> perft 1
< Nodes searched: [0-9]+
)"},
    // A mate in one is 100001; the side that will be mated sees -100001.
    {"protocol2MateScores", R"(
> protover 2
> easy
> post
> setboard )" BACK_RANK_MATE R"(
> go
< \s*[0-9]+\s+100001\s+.*
< move a1a8
> setboard k7/8/1K6/8/8/8/8/n6R b - - 0 1
> go
< \s*[0-9]+\s+-100001\s+.*
< move [a-h][1-8][a-h][1-8]
)"},
    // White is four pawns up: pondering shows that from White's side, as the own search
    // does. Without the book, so that the ponder search runs.
    {"protocol2PonderScoresFromEngineSide", R"(
> protover 2
> fritz
> hard
> post
> sd 4
> setboard 4k3/pppp4/8/8/8/8/PPPPPPPP/4K3 w - - 0 1
> go
< move [a-h][1-8][a-h][1-8]
! \s*[0-9]+\s+-[0-9]+\s+.*
< @deep
> ping 5
~ pong 5
)"},
    // The own search goes on to its depth limit through ping, time, hint and post;
    // the pong follows the move. An hour on the clock: the depth limit, not the time,
    // ends the search even in a sanitizer build on a busy machine.
    {"protocol2OwnSearchRunsThroughHarmlessLines", R"(
> protover 2
> easy
> post
> sd 6
> level 0 60 0
> setboard )" ITALIAN_WHITE R"(
> go
< @deep
> ping 6
> time 30000
> otim 30000
> hint
> post
~ Hint: [a-h][1-8][a-h][1-8]
! (move|pong).*
< \s*6\s+.*
! pong.*
< move [a-h][1-8][a-h][1-8]
~ pong 6
)"},
    // The move overhead is an option of protocol 2, in milliseconds.
    {"protocol2MoveOverhead", R"(
> xboard
> protover 2
~ feature done=1
> option Move Overhead=lots
~ Error \(bad option\): option Move Overhead=lots
> option Move Overhead=500
> option Move Overhead=99999
! Error.*
> ping 7
~ pong 7
)"},
    // Analysis never answers from the book, not even in the initial position, with one
    // line or several.
    {"protocol2AnalysisIgnoresTheBook", R"(
> xboard
> protover 2
~ feature done=1
> new
> post
> analyze
< @deep
> exit
> option MultiPV=3
> analyze
< @deep
> exit
> ping 8
~ pong 8
)"},
    // pychess parks its analyser on an empty board: no error, the position stays.
    // Version 1 keeps refusing it.
    {"protocol2EmptyBoardIsKeptSilently", R"(
> xboard
> protover 2
> analyze
> exit
> setboard 8/8/8/8/8/8/8/8 w - - 0 1
! tellusererror.*
> perft 1
~ Nodes searched: 20
)"},
    {"protocol1RefusesEmptyBoard", R"(
> xboard
> setboard 8/8/8/8/8/8/8/8 w - - 0 1
~ tellusererror Illegal position
)"},
    // Over a pipe every line ends the search, "d" too: a person's comforts are for a terminal.
    {"pipedLineEndsTheSearch", R"(
> post
> easy
> st 60
> fen )" ITALIAN_WHITE R"(
> go
< @deep
> d
~ move [a-h][1-8][a-h][1-8]
)"},
    // A hint at the start, after the book's reply and in a position nobody has searched.
    {"protocol2HintAlwaysAnswers", R"(
> xboard
> protover 2
> new
> hint
~ Hint: (e2e4|d2d4)
> easy
> st 1
> usermove e2e4
< move [a-h][1-8][a-h][1-8]
> hint
~ Hint: [a-h][1-8][a-h][1-8]
> setboard )" ITALIAN_WHITE R"(
> hint
~ Hint: [a-h][1-8][a-h][1-8]
> ping 8
~ pong 8
)"},
    // "." asks for a status line and the analysis goes on without starting again.
    {"protocol2AnalysisStatus", R"(
> protover 2
> post
> setboard )" ITALIAN_WHITE R"(
> analyze
< @deep
> .
~ stat01: [0-9]+ [0-9]+ [0-9]+ [0-9]+ 27 [a-h][1-8][a-h][1-8]
! \s*[12]\s+.*
> hint
~ Hint: [a-h][1-8][a-h][1-8]
> ping 7
~ pong 7
> exit
)"},
    // "?" during the own search still moves at once.
    {"protocol2QuestionMarkMovesNow", R"(
> protover 2
> easy
> post
> level 0 5 0
> setboard )" ITALIAN_WHITE R"(
> go
< @deep
> ?
~ move [a-h][1-8][a-h][1-8]
)"},
};

// setboard through to the move generator: perft counts, checked against an independent
// generator, for positions whose castling field names only some wings and whose en
// passant target is real; refused texts answer and leave the position as it was.
struct SetboardCase {
    const char* fen;
    int depth;
    const char* nodes;  // nullptr: refused, "": kept without a word; the previous position's count follows
};

const SetboardCase SETBOARD_CASES[] = {
    {"r3k2r/8/8/8/8/8/8/R3K2R w Kq - 0 1", 3, "12647"},
    {"r3k2r/8/8/8/8/8/8/R3K2R b Qk - 0 1", 3, "12647"},
    {"r3k2r/p1ppqpb1/bn2pnp1/3PN3/1p2P3/2N2Q1p/PPPBBPPP/R3K2R w Qk - 0 1", 3, "92088"},
    {"rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3", 3, "21637"},
    {"rnbqkbnr/pppp1ppp/8/8/3pP3/8/PPP2PPP/RNBQKBNR b KQkq e3", 3, "34964"},
    {"8/8/8/2k5/2pP4/8/B7/4K3 b - d3 0 1", 3, "492"},
    {"bogus", 3, nullptr},
    {"8/8/8/8/8/8/8/8 w - - 0 1", 3, ""},  // an interface parking its analyser: silently kept
    {"8/8/8/8/8/8/8/7 w - - 0 1", 3, nullptr},
    {"8/8/8/8/8/8/8/8/8 w - - 0 1", 3, nullptr},
    {"4k3/8/8/8/8/8/4R3/4K3 w - - 0 1", 3, nullptr},  // the side not to move is in check
    {"rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR x KQkq - 0 1", 3, nullptr},
    {"rnbqkbnr/pppppppp/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1", 3, nullptr},
    {"4k3/8/8/8/8/8/8/4K2P w - - 0 1", 3, nullptr},
    {"", 3, nullptr},
};

TEST(SetboardTest, setsUpValidPositionsAndRefusesOthers) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running());
    engine.send("protover 2");
    std::string forbiddenLine;
    ASSERT_TRUE(engine.expect(std::regex("feature done=1"), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
    const char* previous = "8902";  // the initial position, perft 3
    for (const SetboardCase& c : SETBOARD_CASES) {
        SCOPED_TRACE(c.fen);
        engine.send(std::string("setboard ") + c.fen);
        const std::vector<std::regex> noRefusal = {std::regex("tellusererror.*")};
        if (c.nodes == nullptr) {
            ASSERT_TRUE(engine.expect(std::regex("tellusererror Illegal position"), WAIT_SECONDS, {}, forbiddenLine))
                << engine.transcript();
        }
        const bool set = c.nodes != nullptr && c.nodes[0] != '\0';
        engine.send("perft " + std::to_string(c.depth));
        const std::string expected = set ? c.nodes : previous;
        ASSERT_TRUE(engine.expect(std::regex("Nodes searched: " + expected), WAIT_SECONDS,
                                  c.nodes != nullptr ? noRefusal : std::vector<std::regex>{}, forbiddenLine))
            << engine.transcript();
        ASSERT_TRUE(forbiddenLine.empty()) << forbiddenLine << "\n" << engine.transcript();
        if (set) previous = c.nodes;
    }
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0);
}

// A table file as the build wrote it.
std::string attackFileBytes(const char* name) {
    std::ifstream whole(std::string(ATTACK_DIR) + "/" + name, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(whole)), std::istreambuf_iterator<char>());
}

void prepareDirectory(const TempDir& dir, const ConversationCase& c) {
    dir.copyAttackFiles();
    if (c.attackFiles == AttackFiles::ONE_MISSING || c.attackFiles == AttackFiles::ONE_FIFO)
        std::remove((dir.path() + "/AFRV").c_str());
    if (c.attackFiles == AttackFiles::ONE_FIFO) {
        ASSERT_TRUE(dir.makeFifo("AFRV"));
    }
    if (c.attackFiles == AttackFiles::ONE_EMPTY) dir.write("AFRH", "");
    if (c.attackFiles == AttackFiles::ONE_SHORT) dir.write("AFBRD", std::string(131064, '\0'));
    if (c.attackFiles == AttackFiles::ONE_LONG) dir.write("AFRV", attackFileBytes("AFRV") + '\0');
    if (c.attackFiles == AttackFiles::ONE_RANDOM) {
        std::string bytes(131072, '\0');
        std::uint32_t state = 12345;
        for (char& b : bytes) {
            state = state * 1103515245u + 12345u;
            b = static_cast<char>(state >> 24);
        }
        dir.write("AFBRU", bytes);
    }
    if (c.attackFiles == AttackFiles::ONE_ALTERED) {
        // One more square in one attack set of the e4 rook's rank.
        std::string bytes = attackFileBytes("AFRH");
        bytes[8 * (36 * 256 + 0x10)] ^= 0x01;
        dir.write("AFRH", bytes);
    }
    for (const WorkFile& f : c.files) dir.write(f.name, f.text);
}

class ConversationTest : public ::testing::TestWithParam<ConversationCase> {};
TEST_P(ConversationTest, followsScript) {
    const ConversationCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    prepareDirectory(dir, c);
    std::string binary = TAMARIND_BINARY;
    if (c.attackFiles == AttackFiles::ONE_MISSING || c.attackFiles == AttackFiles::ONE_FIFO) {
        binary = dir.path() + "/tamarind";
        std::filesystem::copy_file(TAMARIND_BINARY, binary);
    }
    EngineProcess engine(binary, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;

    std::vector<std::regex> forbidden;
    std::istringstream script(c.script);
    std::string step;
    while (std::getline(script, step)) {
        if (step.empty()) continue;
        char op = step[0];
        std::string text = step.size() > 2 ? step.substr(2) : "";
        if (op == '>') {
            engine.send(protocolTest::withNulBytes(text));
        } else if (op == '|') {
            engine.closeInput();
        } else if (op == '!') {
            forbidden.emplace_back(text);
        } else if (op == '<' || op == '~') {
            std::regex pattern(text == "@deep" ? DEEP_THINKING : text);
            std::string forbiddenLine;
            bool found = engine.expect(pattern, op == '~' ? PROMPT_SECONDS : WAIT_SECONDS, forbidden, forbiddenLine);
            ASSERT_TRUE(found) << "awaited: " << text << "\n" << engine.transcript();
            ASSERT_TRUE(forbiddenLine.empty()) << "unexpected: " << forbiddenLine << "\n" << engine.transcript();
            forbidden.clear();
        }
    }
    if (c.ending == Ending::QUIT) engine.send("quit");
    if (c.ending == Ending::END_OF_INPUT) engine.closeInput();
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), c.exitStatus) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, ConversationTest, ::testing::ValuesIn(CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Command files are regular files: a FIFO without a writer, a device that never ends
// (/dev/zero) or a folder would hang the engine or keep it from standard input for
// ever. Named by "execute" or as the start-up file, each gets its line, and the
// commands of standard input run on.
enum class SpecialFile { FIFO, ENDLESS_DEVICE, FOLDER };

struct SpecialFileCase {
    const char* name;
    SpecialFile kind;
    bool asStartupFile;
};

const SpecialFileCase SPECIAL_FILE_CASES[] = {
    {"fifoExecuted", SpecialFile::FIFO, false},
    {"deviceExecuted", SpecialFile::ENDLESS_DEVICE, false},
    {"folderExecuted", SpecialFile::FOLDER, false},
    {"fifoAsStartupFile", SpecialFile::FIFO, true},
    {"deviceAsStartupFile", SpecialFile::ENDLESS_DEVICE, true},
    {"folderAsStartupFile", SpecialFile::FOLDER, true},
};

class SpecialFileTest : public ::testing::TestWithParam<SpecialFileCase> {};
TEST_P(SpecialFileTest, isRefusedAndStandardInputGoesOn) {
    const SpecialFileCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    const std::string name = c.asStartupFile ? "Tamarind.rc" : "special";
    const std::filesystem::path path = std::filesystem::path(dir.path()) / name;
    switch (c.kind) {
        case SpecialFile::FIFO: ASSERT_TRUE(dir.makeFifo(name)); break;
        case SpecialFile::ENDLESS_DEVICE: std::filesystem::create_symlink("/dev/zero", path); break;
        case SpecialFile::FOLDER: std::filesystem::create_directory(path); break;
    }
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    if (!c.asStartupFile) engine.send("execute " + name);
    std::string forbiddenLine;
    EXPECT_TRUE(engine.expect(std::regex("error: " + name + R"( is not a regular file)"), WAIT_SECONDS, {},
                              forbiddenLine))
        << engine.transcript();
    engine.send("perft 1");
    EXPECT_TRUE(engine.expect(std::regex("Nodes searched: 20"), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, SpecialFileTest, ::testing::ValuesIn(SPECIAL_FILE_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// An interface that goes away mid-search is noticed at the engine's next line, in
// either protocol, without a line of input to wake it: the engine ends.
struct LostReaderCase {
    const char* name;
    std::vector<const char*> lines;
    const char* awaited;  // a line of the running search
};

const LostReaderCase LOST_READER_CASES[] = {
    {"uciInfinite",
     {"uci", "setoption name OwnBook value false", "position fen " ITALIAN_WHITE, "go infinite"},
     "info depth ([4-9]|[1-9][0-9]) .*"},
    {"uciDeep", {"uci", "setoption name OwnBook value false", "position fen " ITALIAN_WHITE, "go depth 40"},
     "info depth ([4-9]|[1-9][0-9]) .*"},
    {"xboardAnalysis", {"xboard", "post", "fen " ITALIAN_WHITE, "analyze"}, DEEP_THINKING},
};

class LostReaderTest : public ::testing::TestWithParam<LostReaderCase> {};
TEST_P(LostReaderTest, endsTheEngine) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    for (const char* line : GetParam().lines) engine.send(line);
    std::string forbiddenLine;
    ASSERT_TRUE(engine.expect(std::regex(GetParam().awaited), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
    engine.closeOutput();
    // Its input stays open and silent: only the lost reader can end it.
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, LostReaderTest, ::testing::ValuesIn(LOST_READER_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// How long the engine, playing Black off the book, thinks under a clock about its
// reply to 1. e4, from that move to its answer. The bounds are generous so that a loaded machine cannot break them;
// what they catch is a move in a few milliseconds or a limit overrun by seconds. The fixed
// times allow 0.7 s beyond the limit: a busy machine (two cores, many processes, a
// sanitizer build) can hold a finished engine back that long before its reply arrives.
struct ThinkingTimeCase {
    const char* name;
    std::vector<const char*> setUp;  // White's first move follows
    double minSeconds;
    double maxSeconds;
};

const ThinkingTimeCase THINKING_TIME_CASES[] = {
    {"fixedOneSecond", {"st 1"}, 0.3, 1.7},
    {"fixedHalfSecond", {"st 0.5"}, 0.1, 1.2},
    {"oneMinuteGame", {"level 0 1 0", "time 6000", "otim 6000"}, 0.1, 5.0},
    {"halfASecondLeft", {"level 0 1 0", "time 50", "otim 6000"}, 0.0, 0.4},
    {"tenSecondsAndIncrement", {"level 0 0:10 0.1", "time 1000", "otim 1000"}, 0.02, 2.0},
};

class ThinkingTimeTest : public ::testing::TestWithParam<ThinkingTimeCase> {};
TEST_P(ThinkingTimeTest, movesWithinTheClock) {
    const ThinkingTimeCase& c = GetParam();
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    for (const char* line : {"xboard", "post", "easy", "new", "fritz"}) engine.send(line);
    for (const char* line : c.setUp) engine.send(line);
    // The probe's reply shows that every line before the move has been read.
    engine.send("perft 1");
    std::string forbiddenLine;
    ASSERT_TRUE(engine.expect(std::regex("Nodes searched: [0-9]+"), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();

    const std::int64_t start = platform::monotonicMilliseconds();
    engine.send("e2e4");
    ASSERT_TRUE(engine.expect(std::regex("move [a-h][1-8][a-h][1-8][nbrq]?"), WAIT_SECONDS, {}, forbiddenLine))
        << engine.transcript();
    const double seconds = static_cast<double>(platform::monotonicMilliseconds() - start) / 1000.0;
    EXPECT_GE(seconds, c.minSeconds) << engine.transcript();
    EXPECT_LE(seconds, c.maxSeconds) << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}
INSTANTIATE_TEST_SUITE_P(Engine, ThinkingTimeTest, ::testing::ValuesIn(THINKING_TIME_CASES),
                         [](const auto& p) { return std::string(p.param.name); });

// Thinking lines count the time in centiseconds of the search, not in whole seconds:
// a search of a second shows times that are no multiples of 100.
TEST(ThinkingLineTest, showsCentiseconds) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    for (const char* line : {"xboard", "post", "easy", "new", "fritz", "st 1", "e2e4"}) engine.send(line);
    std::string forbiddenLine;
    ASSERT_TRUE(engine.expect(std::regex("move .*"), WAIT_SECONDS, {}, forbiddenLine)) << engine.transcript();
    const std::regex thinking(R"(< \s*[0-9]+\s+-?[0-9]+\s+([0-9]+)\s+[0-9]+\s+.*)");
    std::istringstream lines(engine.transcript());
    std::string line;
    int fineTimes = 0;
    std::smatch match;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (std::regex_match(line, match, thinking) && std::stol(match[1]) % 100 != 0) ++fineTimes;
    }
    EXPECT_GT(fineTimes, 0) << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}

// "tamarind bench 1": one line per position as its search ends, then the totals, once
// in three lines and once in one, and nothing else (no banner).
TEST(BenchCommandTest, printsACountPerPositionThenTheTotals) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path(), {"bench", "1"});
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    std::string forbiddenLine;
    ASSERT_TRUE(engine.expect(std::regex("Total time \\(ms\\): [0-9]+"), 6 * WAIT_SECONDS, {}, forbiddenLine))
        << engine.transcript();
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();

    std::istringstream lines(engine.transcript());
    std::string line;
    std::vector<std::string> received;
    while (std::getline(lines, line)) received.push_back(line);
    ASSERT_GE(received.size(), 5u) << engine.transcript();
    const std::size_t positions = received.size() - 4;
    std::uint64_t sum = 0;
    std::smatch match;
    for (std::size_t i = 0; i < positions; ++i) {
        const std::regex count("< " + std::to_string(i + 1) + "/" + std::to_string(positions) + ": ([0-9]+)");
        ASSERT_TRUE(std::regex_match(received[i], match, count)) << engine.transcript();
        sum += std::stoull(match[1]);
    }
    EXPECT_EQ(received[positions], "< Nodes searched: " + std::to_string(sum));
    EXPECT_TRUE(std::regex_match(received[positions + 1], std::regex("< Nodes/second: [0-9]+"))) << received[positions + 1];
    EXPECT_TRUE(std::regex_match(received[positions + 2], std::regex("< Total time \\(ms\\): [1-9][0-9]*")))
        << received[positions + 2];
    EXPECT_TRUE(std::regex_match(received[positions + 3], std::regex("< " + std::to_string(sum) + " nodes [0-9]+ nps")))
        << received[positions + 3];
}

// The engine with its attack tables built in runs as a lone executable copied into a
// folder without data files.
TEST(BuiltInTablesTest, aLoneExecutableNeedsNoDataFiles) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string lone = dir.path() + "/engine";
    std::filesystem::copy_file(TAMARIND_BUILT_IN_BINARY, lone);
    EngineProcess engine(lone, dir.path());
    ASSERT_TRUE(engine.running()) << "cannot start " << lone;
    engine.send("perft 5");
    std::string forbiddenLine;
    EXPECT_TRUE(engine.expect(std::regex("Nodes searched: 4865609"), 6 * WAIT_SECONDS, {std::regex("file error.*")},
                              forbiddenLine))
        << engine.transcript();
    engine.send("quit");
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
}

// A depth (or thread count) the bench cannot take is a usage error before any start-up,
// as an unknown flag is: a default bench in its place would print a signature nobody
// asked for.
TEST(BenchCommandTest, refusesADepthItCannotTake) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    const std::vector<std::vector<std::string>> refused = {
        {"bench", "abc"}, {"bench", "0"}, {"bench", "33"}, {"bench", "7x"}, {"bench", "3", "0"},
        {"bench", "3", "257"}, {"bench", "3", "2x"}, {"bench", "3", "2", "1"}};
    for (const std::vector<std::string>& args : refused) {
        EngineProcess engine(TAMARIND_BINARY, dir.path(), args);
        ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
        EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 2) << args.back() << "\n" << engine.transcript();
        EXPECT_EQ(engine.transcript().find("Nodes searched"), std::string::npos) << engine.transcript();
    }
}

// A bench with threads is a speed test of its own: it says so, and ends with the line
// that testing farms read.
TEST(BenchCommandTest, threadedBenchIsASpeedTest) {
    TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    dir.copyAttackFiles();
    EngineProcess engine(TAMARIND_BINARY, dir.path(), {"bench", "3", "2"});
    ASSERT_TRUE(engine.running()) << "cannot start " << TAMARIND_BINARY;
    EXPECT_EQ(engine.waitForExit(WAIT_SECONDS), 0) << engine.transcript();
    EXPECT_TRUE(std::regex_search(engine.transcript(), std::regex("< Threads: 2 \\(a speed test"))) << engine.transcript();
    EXPECT_TRUE(std::regex_search(engine.transcript(), std::regex("< [0-9]+ nodes [0-9]+ nps\\n$")))
        << engine.transcript();
}

}  // namespace
