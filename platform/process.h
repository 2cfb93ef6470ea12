// The process and its files: signals, the standard output stream, the executable's
// folder, the working directory, the environment and opening files by name. Every
// path is UTF-8 text, whatever the system uses underneath.
#pragma once

#include <cstddef>
#include <cstdio>

namespace platform {

// An interrupt from the interface's terminal (Ctrl+C) does not end the engine, and a
// vanished reader of its output is noticed at the next write instead of killing it.
void ignoreInterruptAndBrokenPipe();
// The interrupt ends the process again (for harnesses that must stop on Ctrl+C).
void restoreInterrupt();

// Standard output unbuffered, each line written as it is printed, with "\n" line
// endings on every system.
void setUpStandardOutput();

// The folder of the running executable into out ("" and false when the system does
// not tell it or it does not fit). The root folder keeps its separator.
bool executableFolder(char* out, std::size_t size);
// The working directory into out (false, out ".", when it cannot be told or fit).
bool workingDirectory(char* out, std::size_t size);
// The value of an environment variable into out; false when it is not set, is empty
// or does not fit.
bool environmentValue(const char* name, char* out, std::size_t size);

// std::fopen for a UTF-8 path.
std::FILE* openFile(const char* path, const char* mode);

// What openRegularFile found at a path.
enum class RegularFileOpen {
    OPENED,       // a regular file, open for reading
    MISSING,      // nothing there, or nothing the engine may open
    NOT_REGULAR,  // a folder, a device, a FIFO or a socket: not opened
};
// Opens a UTF-8 path for reading, as text or as binary, but only when it names a
// regular file; file is set only then. Never waits: a FIFO without a writer or a
// device such as /dev/zero is refused before a byte is read, so a command file always
// ends and a data file is never a stream without end.
RegularFileOpen openRegularFile(const char* path, std::FILE*& file, bool binary = false);
// True when the file can be opened for reading.
bool fileReadable(const char* path);

}  // namespace platform
