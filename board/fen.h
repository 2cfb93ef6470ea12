// Position set-up from FEN text.
#pragma once

namespace board {

// Sets the position from the text; errors are printed ("error: wrong FEN in %s").
void readFen(const char* text);

}  // namespace board
