// "tamarind epd FILE [--movetime MS | --depth N] [--multipv N]": a test suite of EPD
// positions, each searched from a fresh game, with one report line per position and
// the number solved at the end.
#pragma once

namespace protocol {

constexpr int EPD_DEFAULT_MOVETIME_MS = 1000;

// args: the words after "epd". Returns the exit status: 0 when the file was read (a
// malformed line is reported and skipped), 2 for bad arguments or a file that cannot
// be opened.
int runEpdCommand(int argc, char** argv);

}  // namespace protocol
