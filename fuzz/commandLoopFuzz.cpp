// The whole command loop on a byte stream, read by the real reader as standard input
// would be. Inputs must stay fast and must not reach the file system, so a few lines
// are rewritten before they run: "sd", "perft" and "brain" above small caps take the
// cap, and "execute" may only open a fixed command file in a temporary folder (or a
// missing one there). Searches never poll the clock. After every command the board
// must be whole.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

#include "game/session.h"
#include "harness.h"
#include "movegen/perft.h"
#include "protocol/xboard/commandLoop.h"
#include "protocol/xboard/commandReader.h"
#include "protocol/common/console.h"
#include "search/timeControl.h"

namespace {

constexpr int DEPTH_CAP = 2;
constexpr int PERFT_CAP = 2;
constexpr int BRAIN_CAP = 3;

// What "execute" finds: a short session that also tries to open another file.
constexpr const char* SESSION_TEXT =
    "new\nforce\ne2e4\nexecute nested\nsd 9\ngo\nundo\nlevel 40 5 0\n; comment\nedit\n#\nKe1\nc\nke8\n.\nperft 1\nnew";

char sandbox[] = "/tmp/tamarindFuzzXXXXXX";
char sessionPath[sizeof sandbox + 16];
char missingPath[sizeof sandbox + 16];

void removeSandbox() {
    std::remove(sessionPath);
    rmdir(sandbox);
}

void makeSandbox() {
    if (mkdtemp(sandbox) == nullptr) fuzz::fail("cannot make a temporary folder", sandbox);
    std::snprintf(sessionPath, sizeof sessionPath, "%s/session", sandbox);
    std::snprintf(missingPath, sizeof missingPath, "%s/missing", sandbox);
    std::FILE* file = std::fopen(sessionPath, "w");
    if (file == nullptr) fuzz::fail("cannot write the session file", sessionPath);
    std::fputs(SESSION_TEXT, file);
    std::fclose(file);
    std::atexit(removeSandbox);
}

void capArgument(const char* word, int cap, int refusedAbove) {
    std::int32_t asked = protocol::readIntArgument();
    if (asked > cap && asked <= refusedAbove)
        std::snprintf(protocol::lineBuffer, sizeof protocol::lineBuffer, "%s %d", word, cap);
}

// The line about to run, made safe and quick.
void rewriteLine(int code) {
    switch (code) {
        case protocol::CMD_DEPTH: capArgument("sd", DEPTH_CAP, INT32_MAX); break;
        case protocol::CMD_PERFT: capArgument("perft", PERFT_CAP, movegen::PERFT_DEPTH_LIMIT); break;
        case protocol::CMD_BRAIN: capArgument("brain", BRAIN_CAP, INT32_MAX); break;
        case protocol::CMD_EXECUTE: {
            char name[protocol::LINE_LENGTH + 1];
            protocol::readRestOfLine(name);
            // An empty name stays: the engine's own "could not find" path.
            if (name[0] == '\0') break;
            std::snprintf(protocol::lineBuffer, sizeof protocol::lineBuffer, "execute %s",
                          (name[0] & 1) == 0 ? sessionPath : missingPath);
            break;
        }
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::startEngine();
    makeSandbox();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::startFreshGame();
    protocol::readInputFromMemory(reinterpret_cast<const char*>(data), static_cast<int>(size));
    for (;;) {
        int code = protocol::readCommand();
        // "uci" hands the rest of the input to a session that searches without a depth
        // cap; its lines have a target of their own (uciLineFuzz.cpp).
        if (code == protocol::CMD_UCI) continue;
        rewriteLine(code);
        if (game::sessionSettings.limits.maxDepth > DEPTH_CAP) game::sessionSettings.limits.maxDepth = DEPTH_CAP;
        if (!protocol::executeCommand(code)) break;
        fuzz::requireBoardOk(protocol::lineBuffer);
    }
    if (protocol::commandFile != nullptr) {
        std::fclose(protocol::commandFile);
        protocol::commandFile = nullptr;
    }
    return 0;
}
