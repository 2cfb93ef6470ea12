// "help" for a person reading the console: the commands in a few lines. It answers
// the same wherever the input comes from, and prints nothing that an interface would
// take for a move or a result.
#pragma once

namespace protocol {

// The commands in a few lines.
void printHelp();

}  // namespace protocol
