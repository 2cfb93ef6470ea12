// Drives the real engine binary over pipes: lines sent to its standard input, lines
// awaited on its standard output with a deadline, everything kept as a transcript.
#pragma once

#include <sys/types.h>

#include <regex>
#include <string>
#include <vector>

namespace protocolTest {

class EngineProcess {
public:
    // Starts the binary with workDir as working directory; args follow the program name.
    EngineProcess(const std::string& binary, const std::string& workDir, const std::vector<std::string>& args = {});
    ~EngineProcess();
    EngineProcess(const EngineProcess&) = delete;
    EngineProcess& operator=(const EngineProcess&) = delete;

    bool running() const { return pid_ > 0; }
    pid_t pid() const { return pid_; }
    void send(const std::string& line);  // the newline is added
    // Reads lines until one matches pattern entirely; false after seconds without one.
    // A skipped line that matches one of forbidden is reported in forbiddenLine.
    bool expect(const std::regex& pattern, double seconds, const std::vector<std::regex>& forbidden,
                std::string& forbiddenLine);
    void closeInput();
    // Closes our end of the engine's output, as an interface that goes away does: the
    // engine's next line finds nobody to read it.
    void closeOutput();
    // The exit status (signals as 128 + number), or -1 when the process had to be killed.
    int waitForExit(double seconds);
    const std::string& transcript() const { return transcript_; }

private:
    bool readLine(std::string& line, double deadline);

    pid_t pid_ = -1;
    int toEngine_ = -1;
    int fromEngine_ = -1;
    std::string pending_;
    bool outputEnded_ = false;
    std::string transcript_;
};

// A fresh directory under the system's temporary folder, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& text) const;
    // Copies the attack-table files from the build folder.
    void copyAttackFiles() const;
    // A FIFO named name, which nobody writes.
    bool makeFifo(const std::string& name) const;

private:
    std::string path_;
};

// A script line as bytes: each two-character "\\0" stands for a NUL byte, which a
// script's text cannot hold.
std::string withNulBytes(const std::string& line);

}  // namespace protocolTest
