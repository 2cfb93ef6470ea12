// Conversations with tamarind.exe through anonymous pipes, as a Windows interface
// holds them: CreatePipe, then CreateProcess with the pipes as standard handles.
//
//   windowsDriver ENGINE_FOLDER
//
// ENGINE_FOLDER holds tamarind.exe and its four attack-table files. Each case prints
// "ok" or "FAILED" with the engine's transcript; the exit status is the number of
// failed cases. Scratch folders go into ENGINE_FOLDER\driver scratch.
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const wchar_t* const ATTACK_FILES[] = {L"AFRH", L"AFRV", L"AFBRU", L"AFBRD"};
const char* const ITALIAN = "r1bqk1nr/pppp1ppp/2n5/2b1p3/2B1P3/5N2/PPPP1PPP/RNBQK2R w KQkq - 4 4";

std::wstring engineFolder;
std::wstring scratchFolder;

double seconds() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// One engine process with its standard handles on our pipes.
class Engine {
public:
    // Starts exe in workingDirectory; false (with the reason in the transcript) when
    // it cannot be started.
    bool start(const std::wstring& exe, const std::wstring& workingDirectory, const std::wstring& arguments = L"") {
        SECURITY_ATTRIBUTES inherit{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
        HANDLE childInput = nullptr;
        HANDLE childOutput = nullptr;
        if (!CreatePipe(&childInput, &toEngine_, &inherit, 0) || !CreatePipe(&fromEngine_, &childOutput, &inherit, 0)) {
            transcript_ += "CreatePipe failed\n";
            return false;
        }
        // Our ends stay ours: an inherited copy would keep the pipe open after we close it.
        SetHandleInformation(toEngine_, HANDLE_FLAG_INHERIT, 0);
        SetHandleInformation(fromEngine_, HANDLE_FLAG_INHERIT, 0);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = childInput;
        startup.hStdOutput = childOutput;
        startup.hStdError = childOutput;
        std::wstring commandLine = L"\"" + exe + L"\"" + (arguments.empty() ? L"" : L" " + arguments);
        PROCESS_INFORMATION process{};
        const BOOL started = CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                            workingDirectory.c_str(), &startup, &process);
        CloseHandle(childInput);
        CloseHandle(childOutput);
        if (!started) {
            transcript_ += "CreateProcess failed, error " + std::to_string(GetLastError()) + "\n";
            return false;
        }
        CloseHandle(process.hThread);
        process_ = process.hProcess;
        return true;
    }

    ~Engine() {
        closeInput();
        if (process_ != nullptr) {
            if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) TerminateProcess(process_, 1);
            CloseHandle(process_);
        }
        if (fromEngine_ != nullptr) CloseHandle(fromEngine_);
    }

    void send(const std::string& line) {
        transcript_ += "> " + line + "\n";
        const std::string text = line + "\n";
        DWORD written = 0;
        if (toEngine_ != nullptr) WriteFile(toEngine_, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    }

    void closeInput() {
        if (toEngine_ != nullptr) CloseHandle(toEngine_);
        toEngine_ = nullptr;
    }

    // Waits up to limit seconds for a line containing text; the line into found.
    bool expect(const std::string& text, double limit, std::string* found = nullptr) {
        const double deadline = seconds() + limit;
        for (;;) {
            std::size_t end;
            while ((end = pending_.find('\n')) != std::string::npos) {
                std::string line = pending_.substr(0, end);
                pending_.erase(0, end + 1);
                if (!line.empty() && line.back() == '\r') line.pop_back();
                transcript_ += "< " + line + "\n";
                if (line.find(text) != std::string::npos) {
                    if (found != nullptr) *found = line;
                    return true;
                }
            }
            if (seconds() > deadline) {
                transcript_ += "(no line with \"" + text + "\" in time)\n";
                return false;
            }
            if (!pull()) {
                transcript_ += "(output ended before \"" + text + "\")\n";
                return false;
            }
        }
    }

    // Waits up to limit seconds for the process to end; its exit code, or -1 if it runs on.
    long long exitCode(double limit) {
        if (WaitForSingleObject(process_, static_cast<DWORD>(limit * 1000)) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        GetExitCodeProcess(process_, &code);
        while (pull()) {
        }
        return code;
    }

    std::string pendingText() const { return pending_; }
    const std::string& transcript() const { return transcript_; }
    void note(const std::string& text) {
        transcript_ += "(" + text + ")\n";
        notes_.push_back(text);
    }
    const std::vector<std::string>& notes() const { return notes_; }

private:
    // Moves what the pipe holds into pending_ without waiting long; false once the
    // engine's end of the pipe has closed and nothing is left.
    bool pull() {
        DWORD available = 0;
        if (!PeekNamedPipe(fromEngine_, nullptr, 0, nullptr, &available, nullptr)) return false;
        if (available == 0) {
            Sleep(2);
            return true;
        }
        char buffer[4096];
        DWORD got = 0;
        if (!ReadFile(fromEngine_, buffer, available < sizeof buffer ? available : sizeof buffer, &got, nullptr))
            return false;
        pending_.append(buffer, got);
        return true;
    }

    HANDLE process_ = nullptr;
    HANDLE toEngine_ = nullptr;
    HANDLE fromEngine_ = nullptr;
    std::string pending_;
    std::string transcript_;
    std::vector<std::string> notes_;
};

int failures = 0;

void report(const char* name, bool passed, const Engine& engine) {
    std::printf("%s %s\n", passed ? "ok    " : "FAILED", name);
    // The measured times, which a pass does not show otherwise.
    for (const std::string& line : engine.notes()) std::printf("         %s\n", line.c_str());
    if (!passed) {
        ++failures;
        std::printf("%s\n", engine.transcript().c_str());
    }
    std::fflush(stdout);
}

std::wstring engineExe() { return engineFolder + L"\\tamarind.exe"; }

bool handshake(Engine& engine) {
    engine.send("xboard");
    engine.send("protover 2");
    return engine.expect("done=1", 10);
}

void protocolTwoHandshake() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder);
    engine.send("xboard");
    engine.send("protover 2");
    std::string features;
    passed = passed && engine.expect("feature ", 10, &features) && engine.expect("done=1", 10);
    engine.send("quit");
    passed = passed && engine.exitCode(10) == 0;
    report("protocol 2 handshake, quit ends with status 0", passed, engine);
}

void perftAndBench() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder) && handshake(engine);
    engine.send("perft 4");
    passed = passed && engine.expect("Nodes searched: 197281", 60);
    engine.send("quit");
    report("perft 4 counts 197281", passed, engine);

    Engine bench;
    passed = bench.start(engineExe(), engineFolder, L"bench") && bench.expect("Nodes searched: 14893949", 300) &&
             bench.exitCode(30) == 0;
    report("bench prints the signature 14893949", passed, bench);
}

// A fixed time per move is kept as a hard limit.
void fixedTimePerMove() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder) && handshake(engine);
    engine.send("st 2");
    engine.send(std::string("setboard ") + ITALIAN);
    const double start = seconds();
    engine.send("go");
    passed = passed && engine.expect("move ", 10);
    const double took = seconds() - start;
    engine.note("moved after " + std::to_string(took) + " s");
    // Out of the book, so the search ran; half a second for the pipes and a busy machine.
    passed = passed && took >= 0.5 && took <= 2.5;
    engine.send("quit");
    report("st 2 is a hard limit", passed, engine);
}

// "?" one second into a long search is answered with a move at once: the search sees
// the waiting line by peeking at the pipe.
void moveNow() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder) && handshake(engine);
    engine.send("easy");
    engine.send("level 0 60 0");
    engine.send(std::string("setboard ") + ITALIAN);
    engine.send("go");
    Sleep(1000);
    const double start = seconds();
    engine.send("?");
    passed = passed && engine.expect("move ", 10);
    const double took = seconds() - start;
    engine.note("moved " + std::to_string(took) + " s after ?");
    passed = passed && took <= 0.5;
    engine.send("quit");
    report("? one second into a long search moves within 0.5 s", passed, engine);
}

void pingDuringAnalysis() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder) && handshake(engine);
    engine.send("post");
    engine.send(std::string("setboard ") + ITALIAN);
    engine.send("analyze");
    Sleep(1000);
    const double start = seconds();
    engine.send("ping 7");
    passed = passed && engine.expect("pong 7", 10);
    const double took = seconds() - start;
    engine.note("pong " + std::to_string(took) + " s after ping");
    passed = passed && took <= 1.0;
    engine.send("exit");
    engine.send("quit");
    passed = passed && engine.exitCode(10) == 0;
    report("ping during analysis is answered while it runs", passed, engine);
}

void uciInfiniteSearch() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder);
    engine.send("uci");
    passed = passed && engine.expect("uciok", 10);
    engine.send("isready");
    passed = passed && engine.expect("readyok", 10);
    engine.send(std::string("position fen ") + ITALIAN);
    engine.send("go infinite");
    Sleep(1000);
    double start = seconds();
    engine.send("isready");
    passed = passed && engine.expect("readyok", 10);
    const double ready = seconds() - start;
    passed = passed && engine.pendingText().find("bestmove") == std::string::npos;
    start = seconds();
    engine.send("stop");
    passed = passed && engine.expect("bestmove ", 10);
    const double stopped = seconds() - start;
    engine.note("readyok after " + std::to_string(ready) + " s, bestmove " + std::to_string(stopped) + " s after stop");
    passed = passed && ready <= 1.0 && stopped <= 1.0;
    engine.send("quit");
    passed = passed && engine.exitCode(10) == 0;
    report("UCI isready and stop during go infinite", passed, engine);
}

// Four threads: helper threads started on Windows' own threads, each with its own
// position, search to a depth and stop with the engine's own when told; quit joins them.
void uciFourThreads() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder);
    engine.send("uci");
    passed = passed && engine.expect("option name Threads type spin default 1 min 1 max 256", 10) &&
             engine.expect("uciok", 10);
    engine.send("setoption name Threads value 4");
    engine.send("isready");
    passed = passed && engine.expect("readyok", 10);
    engine.send(std::string("position fen ") + ITALIAN);
    engine.send("go depth 8");
    passed = passed && engine.expect("bestmove ", 60);
    engine.send("position startpos moves e2e4");
    engine.send("go infinite");
    Sleep(1000);
    const double start = seconds();
    engine.send("stop");
    passed = passed && engine.expect("bestmove ", 10);
    const double stopped = seconds() - start;
    engine.note("bestmove " + std::to_string(stopped) + " s after stop");
    passed = passed && stopped <= 1.0;
    engine.send("quit");
    passed = passed && engine.exitCode(10) == 0;
    report("UCI Threads 4: go depth 8, stop during go infinite, quit", passed, engine);
}

// The largest Hash is 4 GiB, more than a 32-bit process can address: that engine says
// so, keeps the table it had and searches on with it. A 64-bit engine may get it or not.
void largestHash() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder);
    engine.send("uci");
    passed = passed && engine.expect("uciok", 10);
    engine.send("setoption name Hash value 4096");
    engine.send("isready");
    passed = passed && engine.expect("readyok", 30);
    const bool refused = engine.transcript().find("not enough memory for Hash 4096 MB, the table keeps its 64 MB") !=
                         std::string::npos;
    engine.note(refused ? "Hash 4096 refused" : "Hash 4096 taken");
    if constexpr (sizeof(void*) == 4) passed = passed && refused;
    engine.send(std::string("position fen ") + ITALIAN);
    engine.send("go depth 6");
    passed = passed && engine.expect("bestmove ", 60);
    engine.send("ucinewgame");
    engine.send("isready");
    passed = passed && engine.expect("readyok", 30);
    engine.send("quit");
    passed = passed && engine.exitCode(10) == 0;
    report("Hash 4096: taken, or refused with the table kept, and the search goes on", passed, engine);
}

void endOfInputEnds() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder) && handshake(engine);
    engine.send("level 0 60 0");
    engine.send(std::string("setboard ") + ITALIAN);
    engine.send("go");
    Sleep(500);
    engine.closeInput();
    const long long code = engine.exitCode(10);
    engine.note("exit code " + std::to_string(code));
    passed = passed && code == 0;
    report("the end of the input ends the engine, even in a search", passed, engine);
}

// A device or a folder is no command file: "execute" refuses it with a line and the
// commands of standard input run on.
void executeRefusesDevicesAndFolders() {
    Engine engine;
    bool passed = engine.start(engineExe(), engineFolder) && handshake(engine);
    engine.send("execute NUL");
    passed = passed && engine.expect("error: NUL is not a regular file", 10);
    engine.send("execute .");
    passed = passed && engine.expect("error: . is not a regular file", 10);
    engine.send("ping 7");
    passed = passed && engine.expect("pong 7", 10);
    engine.send("quit");
    passed = passed && engine.exitCode(10) == 0;
    report("execute refuses a device and a folder, and standard input goes on", passed, engine);
}

bool copyFile(const std::wstring& from, const std::wstring& to) { return CopyFileW(from.c_str(), to.c_str(), FALSE); }

void makeFolder(const std::wstring& path) { CreateDirectoryW(path.c_str(), nullptr); }

void missingAttackFile() {
    const std::wstring alone = scratchFolder + L"\\alone";
    makeFolder(alone);
    Engine engine;
    bool passed = copyFile(engineExe(), alone + L"\\tamarind.exe");
    for (int i = 0; i < 3; ++i) passed = passed && copyFile(engineFolder + L"\\" + ATTACK_FILES[i], alone + L"\\" + ATTACK_FILES[i]);
    DeleteFileW((alone + L"\\AFBRD").c_str());
    passed = passed && engine.start(alone + L"\\tamarind.exe", alone);
    passed = passed && engine.expect("missing attack-table file AFBRD", 10);
    const long long code = engine.exitCode(10);
    // The engine ends with status -1, which a POSIX shell (Wine's too) reports as 255.
    engine.note("exit code " + std::to_string(code));
    passed = passed && code >= 0 && (code & 0xFF) == 255;
    report("a missing attack-table file is named, exit status -1 (255)", passed, engine);
}

// The engine in a folder whose name has a space and a non-ASCII letter, started from
// another working directory: it finds its data beside itself, or by TAMARIND_DATA_DIR.
void foldersWithSpacesAndAccents() {
    const std::wstring home = scratchFolder + L"\\Zo\u00eb Chess Engines";
    const std::wstring elsewhere = scratchFolder + L"\\elsewhere";
    makeFolder(home);
    makeFolder(elsewhere);
    bool copied = copyFile(engineExe(), home + L"\\tamarind.exe");
    for (const wchar_t* name : ATTACK_FILES) copied = copied && copyFile(engineFolder + L"\\" + name, home + L"\\" + name);

    {
        Engine engine;
        bool passed = copied && engine.start(home + L"\\tamarind.exe", elsewhere) && handshake(engine);
        engine.send("perft 3");
        passed = passed && engine.expect("Nodes searched: 8902", 30);
        engine.send("quit");
        passed = passed && engine.exitCode(10) == 0;
        report("data beside the engine in a folder named with a space and an accent", passed, engine);
    }
    {
        // The same data through the environment, for an engine whose own folder has none.
        const std::wstring bare = scratchFolder + L"\\bare";
        makeFolder(bare);
        Engine engine;
        bool passed = copied && copyFile(engineExe(), bare + L"\\tamarind.exe");
        SetEnvironmentVariableW(L"TAMARIND_DATA_DIR", home.c_str());
        passed = passed && engine.start(bare + L"\\tamarind.exe", elsewhere) && handshake(engine);
        SetEnvironmentVariableW(L"TAMARIND_DATA_DIR", nullptr);
        engine.send("perft 3");
        passed = passed && engine.expect("Nodes searched: 8902", 30);
        engine.send("quit");
        passed = passed && engine.exitCode(10) == 0;
        report("data through TAMARIND_DATA_DIR naming that folder", passed, engine);
    }
}

}  // namespace

int wmain(int argc, wchar_t** argv);  // the wide entry point (-municode)

int wmain(int argc, wchar_t** argv) {
    if (argc != 2) {
        std::fputs("usage: windowsDriver ENGINE_FOLDER\n", stderr);
        return 2;
    }
    engineFolder = argv[1];
    scratchFolder = engineFolder + L"\\driver scratch";
    makeFolder(scratchFolder);
    SetEnvironmentVariableW(L"TAMARIND_DATA_DIR", nullptr);

    protocolTwoHandshake();
    perftAndBench();
    fixedTimePerMove();
    moveNow();
    pingDuringAnalysis();
    uciInfiniteSearch();
    uciFourThreads();
    largestHash();
    endOfInputEnds();
    executeRefusesDevicesAndFolders();
    missingAttackFile();
    foldersWithSpacesAndAccents();
    std::printf("%d failed\n", failures);
    return failures;
}
