// posix_spawn with two pipes, and poll with deadlines on the engine's output.
#include "pipeHarness.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

// Starts a child process with its standard streams on pipes and trades whole lines with it from a
// single thread. Bytes read from the child gather in pending_, and readLine cuts lines from there
// for both expect and waitForExit, so a line taken by one is gone for the other and remains only
// in transcript_. A pid_ or descriptor of -1 means never opened, closed or already reaped, and the
// methods check for it, so closing and waiting can be repeated.
extern char** environ;

#include "platform/clock.h"

namespace protocolTest {

namespace {

double now() { return static_cast<double>(platform::monotonicMilliseconds()) / 1000.0; }

}  // namespace

EngineProcess::EngineProcess(const std::string& binary, const std::string& workDir,
                             const std::vector<std::string>& args) {
    // A write to an engine that has already ended must fail, not kill the test.
    signal(SIGPIPE, SIG_IGN);
    // Close-on-exec keeps the child from inheriting the parent's ends; holding a write end of its
    // own input, it would never see that input end.
    int input[2], output[2];
    if (pipe2(input, O_CLOEXEC) != 0) return;
    if (pipe2(output, O_CLOEXEC) != 0) {
        close(input[0]);
        close(input[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, input[0], 0);
    posix_spawn_file_actions_adddup2(&actions, output[1], 1);
    // Standard error shares the output pipe, so expect can match error messages too.
    posix_spawn_file_actions_adddup2(&actions, output[1], 2);
    std::vector<std::string> words = {binary};
    words.insert(words.end(), args.begin(), args.end());
    // The pointers refer to the strings in words, which must not grow or go away before the spawn.
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    // The test process is single-threaded: changing its directory around the spawn is safe.
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(workDir);
    pid_t pid = -1;
    int failed = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ);
    std::filesystem::current_path(previous);
    posix_spawn_file_actions_destroy(&actions);
    close(input[0]);
    // While the parent held this write end, read would not report the end of output after the
    // child exits.
    close(output[1]);
    toEngine_ = input[1];
    fromEngine_ = output[0];
    if (failed == 0) pid_ = pid;
}

EngineProcess::~EngineProcess() {
    closeInput();
    if (pid_ > 0 && waitForExit(2.0) == -1) transcript_ += "(killed)\n";
    if (fromEngine_ >= 0) close(fromEngine_);
}

void EngineProcess::send(const std::string& line) {
    transcript_ += "> " + line + "\n";
    std::string text = line + "\n";
    std::size_t done = 0;
    // A pipe may accept only part of the text, so the rest is offered again until a write fails.
    while (toEngine_ >= 0 && done < text.size()) {
        ssize_t n = write(toEngine_, text.data() + done, text.size() - done);
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
}

bool EngineProcess::readLine(std::string& line, double deadline) {
    for (;;) {
        // Lines already received are handed out before the deadline is checked.
        std::size_t end = pending_.find('\n');
        if (end != std::string::npos) {
            line = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            transcript_ += "< " + line + "\n";
            return true;
        }
        if (outputEnded_) return false;
        double left = deadline - now();
        if (left <= 0) return false;
        pollfd request{fromEngine_, POLLIN, 0};
        // The cast drops the fraction: just under 1 ms left would give a timeout of 0 and a busy
        // loop, so 1 is added.
        if (poll(&request, 1, static_cast<int>(left * 1000) + 1) <= 0) continue;
        char buffer[4096];
        ssize_t n = read(fromEngine_, buffer, sizeof buffer);
        if (n <= 0) {
            outputEnded_ = true;
            // An unfinished last line, such as "abc", gets its newline here and is returned on the
            // next pass.
            if (!pending_.empty()) pending_ += '\n';
            continue;
        }
        pending_.append(buffer, static_cast<std::size_t>(n));
    }
}

bool EngineProcess::expect(const std::regex& pattern, double seconds, const std::vector<std::regex>& forbidden,
                           std::string& forbiddenLine) {
    // One deadline covers all lines, so skipped ones do not extend the wait.
    double deadline = now() + seconds;
    std::string line;
    while (readLine(line, deadline)) {
        if (std::regex_match(line, pattern)) return true;
        for (const std::regex& f : forbidden)
            if (forbiddenLine.empty() && std::regex_match(line, f)) forbiddenLine = line;
    }
    transcript_ += "(no matching line)\n";
    return false;
}

void EngineProcess::closeInput() {
    if (toEngine_ < 0) return;
    close(toEngine_);
    toEngine_ = -1;
    transcript_ += "(input closed)\n";
}

void EngineProcess::closeOutput() {
    if (fromEngine_ < 0) return;
    close(fromEngine_);
    fromEngine_ = -1;
    // Without this, readLine would poll descriptor -1, which poll ignores, and wait out its
    // deadline.
    outputEnded_ = true;
    transcript_ += "(output closed)\n";
}

int EngineProcess::waitForExit(double seconds) {
    if (pid_ <= 0) return -1;
    double deadline = now() + seconds;
    int status = 0;
    for (;;) {
        // Keep draining the output so the engine never blocks on a full pipe.
        std::string line;
        while (readLine(line, now() + 0.01)) {
        }
        pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_) break;
        if (now() > deadline) {
            kill(pid_, SIGKILL);
            // This blocking wait reaps the killed child, leaving no zombie.
            waitpid(pid_, &status, 0);
            pid_ = -1;
            return -1;
        }
    }
    pid_ = -1;
    if (WIFEXITED(status)) return WEXITSTATUS(status);
    // Signal 11, for example, gives 139.
    return 128 + WTERMSIG(status);
}

TempDir::TempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tamarindTest.XXXXXX").string();
    // mkdtemp fills in the X's in place; on failure path_ stays empty, and the destructor then
    // removes nothing.
    if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
}

TempDir::~TempDir() {
    // The error_code overload reports failure without throwing, which would end the program from a
    // destructor.
    std::error_code ignored;
    if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

void TempDir::write(const std::string& name, const std::string& text) const {
    std::ofstream out(std::filesystem::path(path_) / name, std::ios::binary);
    out << text;
}

bool TempDir::makeFifo(const std::string& name) const {
    return mkfifo((std::filesystem::path(path_) / name).c_str(), 0600) == 0;
}

void TempDir::copyAttackFiles() const {
    for (const char* name : {"AFRH", "AFRV", "AFBRU", "AFBRD"})
        std::filesystem::copy_file(std::filesystem::path(ATTACK_DIR) / name, std::filesystem::path(path_) / name,
                                   std::filesystem::copy_options::overwrite_existing);
}

std::string withNulBytes(const std::string& line) {
    std::string bytes;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // The four characters a\0b become three bytes; a backslash at the end or before another
        // character is kept.
        if (line[i] == '\\' && i + 1 < line.size() && line[i + 1] == '0') {
            bytes += '\0';
            ++i;
        } else {
            bytes += line[i];
        }
    }
    return bytes;
}

}  // namespace protocolTest
