// The built-in opening book of seventeen lines, merged into a tree at start-up,
// reshuffled at every new game and walked along the exact game record. Owns the
// tree; nothing outside book.cpp touches its nodes.
#pragma once

#include "board/bitboard.h"

namespace game {

constexpr int BOOK_LINE_COUNT = 17;
// Each line is the exact move words the generator produces along it, NO_MOVE-closed.
extern const board::Move* const bookLines[BOOK_LINE_COUNT];

// Start-up: builds the tree from the seventeen lines and registers freeBook at exit.
// False, with no tree at all, when a node cannot be allocated: the engine would play
// differently without its whole book, so the caller ends the program.
[[nodiscard]] bool buildBook();
// Releases every node, children before their parent.
void freeBook();
// Shuffles the continuations of every node (random32), depth first.
void resetBook();
// A random continuation of the game record when the game is still inside the book,
// else NO_MOVE (also when the chosen continuation is the end of a line).
board::Move bookMove();
// 1 when every piece set and both king squares are those of the initial position.
int isStartPosition();
// The book moves that follow the current game record, in the tree's present order,
// end markers left out and only moves legal for the side to move; at most max.
int bookContinuations(board::Move out[], int max);
// Nodes of the tree, root and end markers included; 0 before buildBook.
int bookNodeCount();

}  // namespace game
