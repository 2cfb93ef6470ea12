// The opening book: seventeen lines of exact move words, merged into a tree of
// heap nodes keyed by move. The walk compares whole words, so every word below is
// what the generator produces for that move: moving piece, captured kind, and the
// type (double step, castling as the king's move).
#include "game/book.h"

#include <cstdint>
#include <cstdlib>
#include <new>

#include "board/position.h"
#include "board/random.h"
#include "game/newGame.h"
#include "board/squareText.h"
#include "movegen/legalMoves.h"

namespace game {

namespace {

using board::Move;
using board::NO_MOVE;
using board::NO_PIECE;
using board::PAWN;
using board::KNIGHT;
using board::BISHOP;
using board::ROOK;
using board::QUEEN;
using board::KING;

// The loops over children stop at index 254, so slot 255 stays null and even a full node keeps its
// terminator.
constexpr int MAX_CHILDREN = 256;  // null-terminated, so at most 255 continuations

// Children are packed from index 0 without gaps, because every loop takes the first null as the
// end of the list. Each node has exactly one parent, so two move orders that reach the same
// position keep separate nodes.
struct BookNode {
    Move move = NO_MOVE;  // NO_MOVE in the root and in end markers
    BookNode* children[MAX_CHILDREN] = {};
};

// Null means there is no book: bookMove then answers NO_MOVE, and resetBook does nothing. The tree
// belongs to this pointer, which only buildBook and freeBook set.
BookNode* bookRoot = nullptr;

// Move words from coordinate text ("e2e4"); the shorthands keep the lines readable.
constexpr Move word(const char* text, int piece, int captured, int type) {
    // The text holds two squares back to back: "e2e4" is read as e2 at offset 0 and as e4 at
    // offset 2.
    return board::makeMoveWord(board::squareFromText(text), board::squareFromText(text + 2), piece, captured, 0, type);
}
constexpr Move pawn(const char* t) { return word(t, PAWN, NO_PIECE, board::MOVE_NORMAL); }
// The double step has its own move type, so pawn("e2e4") would give another word than the one
// played, and the walk would leave the book there.
constexpr Move pawnTwo(const char* t) { return word(t, PAWN, NO_PIECE, board::MOVE_DOUBLE_STEP); }
// The captured kind is part of the word, so a wrong kind here would make the rest of its line
// unreachable.
constexpr Move pawnTakes(const char* t, int captured) { return word(t, PAWN, captured, board::MOVE_NORMAL); }
constexpr Move knight(const char* t) { return word(t, KNIGHT, NO_PIECE, board::MOVE_NORMAL); }
constexpr Move knightTakes(const char* t, int captured) { return word(t, KNIGHT, captured, board::MOVE_NORMAL); }
constexpr Move bishop(const char* t) { return word(t, BISHOP, NO_PIECE, board::MOVE_NORMAL); }
constexpr Move bishopTakes(const char* t, int captured) { return word(t, BISHOP, captured, board::MOVE_NORMAL); }
constexpr Move rook(const char* t) { return word(t, ROOK, NO_PIECE, board::MOVE_NORMAL); }
constexpr Move queen(const char* t) { return word(t, QUEEN, NO_PIECE, board::MOVE_NORMAL); }
constexpr Move queenTakes(const char* t, int captured) { return word(t, QUEEN, captured, board::MOVE_NORMAL); }
constexpr Move king(const char* t) { return word(t, KING, NO_PIECE, board::MOVE_NORMAL); }
// Castling names only the king's squares; the rook's move is implied by the type. Black has no
// long form here because none of the lines uses it.
constexpr Move WHITE_SHORT = word("e1g1", KING, NO_PIECE, board::MOVE_CASTLE_SHORT);
constexpr Move WHITE_LONG = word("e1c1", KING, NO_PIECE, board::MOVE_CASTLE_LONG);
constexpr Move BLACK_SHORT = word("e8g8", KING, NO_PIECE, board::MOVE_CASTLE_SHORT);

// The moves alternate from White's first, so index 0 is White's and index 1 is Black's. The
// closing NO_MOVE is what stops insertBookLine; without it the reading would run past the array.
constexpr Move LINE_1[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), pawn("d7d6"), pawnTwo("d2d4"), knight("g8f6"),
    knight("b1c3"), knight("b8d7"), bishop("f1c4"), bishop("f8e7"), WHITE_SHORT, BLACK_SHORT,
    queen("d1e2"), pawn("c7c6"), pawnTwo("a2a4"), queen("d8c7"), pawn("h2h3"), pawn("b7b6"),
    rook("f1d1"), bishop("c8b7"), NO_MOVE};
// Shares its first five moves with LINE_1 and leaves it at the sixth, e5d4 instead of g8f6. Of its
// 17 words, end marker included, only the last 12 therefore become new nodes.
constexpr Move LINE_2[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), pawn("d7d6"), pawnTwo("d2d4"), pawnTakes("e5d4", PAWN),
    knightTakes("f3d4", PAWN), knight("g8f6"), knight("b1c3"), bishop("f8e7"), bishop("c1f4"), BLACK_SHORT,
    queen("d1d2"), pawn("a7a6"), WHITE_LONG, pawn("d6d5"), NO_MOVE};
constexpr Move LINE_3[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), pawn("d7d6"), pawnTwo("d2d4"), pawnTakes("e5d4", PAWN),
    queenTakes("d1d4", PAWN), knight("g8f6"), knight("b1c3"), bishop("f8e7"), bishop("c1f4"), BLACK_SHORT,
    WHITE_LONG, knight("b8c6"), queen("d4d2"), rook("f8e8"), NO_MOVE};
constexpr Move LINE_4[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), pawn("d7d6"), pawnTwo("d2d4"), pawnTakes("e5d4", PAWN),
    queenTakes("d1d4", PAWN), knight("b8c6"), bishop("f1b5"), bishop("c8d7"), bishopTakes("b5c6", KNIGHT),
    bishopTakes("d7c6", BISHOP), bishop("c1g5"), knight("g8f6"), NO_MOVE};
// LINE_5 to LINE_9 share six moves, up to f8c5. The node there has three continuations: d2d3, c2c3
// (LINE_6 to LINE_8) and b2b4.
constexpr Move LINE_5[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), knight("b8c6"), bishop("f1c4"), bishop("f8c5"),
    pawn("d2d3"), knight("g8f6"), knight("b1c3"), pawn("d7d6"), bishop("c1g5"), bishop("c8e6"),
    knight("c3d5"), bishopTakes("e6d5", KNIGHT), bishopTakes("c4d5", BISHOP), pawn("h7h6"), NO_MOVE};
constexpr Move LINE_6[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), knight("b8c6"), bishop("f1c4"), bishop("f8c5"),
    pawn("c2c3"), knight("g8f6"), pawnTwo("d2d4"), pawnTakes("e5d4", PAWN), pawnTakes("c3d4", PAWN),
    bishop("c5b4"), bishop("c1d2"), bishopTakes("b4d2", BISHOP), knightTakes("b1d2", BISHOP), pawnTwo("d7d5"),
    pawnTakes("e4d5", PAWN), knightTakes("f6d5", PAWN), queen("d1b3"), knight("c6e7"), WHITE_SHORT, BLACK_SHORT,
    rook("f1e1"), pawn("c7c6"), NO_MOVE};
constexpr Move LINE_7[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), knight("b8c6"), bishop("f1c4"), bishop("f8c5"),
    pawn("c2c3"), queen("d8e7"), WHITE_SHORT, pawn("d7d6"), pawnTwo("d2d4"), bishop("c5b6"),
    pawn("h2h3"), knight("g8f6"), NO_MOVE};
constexpr Move LINE_8[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), knight("b8c6"), bishop("f1c4"), bishop("f8c5"),
    pawn("c2c3"), queen("d8e7"), pawnTwo("d2d4"), bishop("c5b6"), bishop("c1g5"), knight("g8f6"),
    pawn("d4d5"), knight("c6d8"), pawn("d5d6"), pawnTakes("c7d6", PAWN), WHITE_SHORT, pawn("d6d5"),
    bishopTakes("c4d5", PAWN), pawn("h7h6"), bishopTakes("g5f6", KNIGHT), queenTakes("e7f6", BISHOP),
    knight("b1a3"), BLACK_SHORT, NO_MOVE};
constexpr Move LINE_9[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), knight("b8c6"), bishop("f1c4"), bishop("f8c5"),
    pawnTwo("b2b4"), bishopTakes("c5b4", PAWN), pawn("c2c3"), bishop("b4c5"), pawnTwo("d2d4"),
    pawnTakes("e5d4", PAWN), WHITE_SHORT, pawn("d7d6"), pawnTakes("c3d4", PAWN), bishop("c5b6"),
    knight("b1c3"), bishop("c8g4"), bishop("c4b5"), king("e8f8"), NO_MOVE};
constexpr Move LINE_10[] = {
    pawnTwo("d2d4"), knight("g8f6"), pawnTwo("c2c4"), pawnTwo("c7c5"), pawn("d4d5"), pawn("e7e6"),
    knight("b1c3"), pawnTakes("e6d5", PAWN), pawnTakes("c4d5", PAWN), pawn("d7d6"), pawnTwo("e2e4"),
    pawn("g7g6"), knight("g1f3"), bishop("f8g7"), NO_MOVE};
constexpr Move LINE_11[] = {
    pawnTwo("e2e4"), pawnTwo("e7e5"), knight("g1f3"), knight("b8c6"), pawn("c2c3"), pawnTwo("d7d5"),
    queen("d1a4"), knight("g8f6"), knightTakes("f3e5", PAWN), bishop("f8d6"), knightTakes("e5c6", KNIGHT),
    pawnTakes("b7c6", KNIGHT), pawn("d2d3"), BLACK_SHORT, bishop("f1e2"), rook("f8e8"), bishop("c1g5"),
    pawnTakes("d5e4", PAWN), NO_MOVE};
// LINE_12 to LINE_15 each answer e2e4 with a different first move. Together with e7e5 from the
// earlier lines this makes five continuations after e2e4, the widest node of the tree.
constexpr Move LINE_12[] = {
    pawnTwo("e2e4"), pawn("e7e6"), pawnTwo("d2d4"), pawnTwo("d7d5"), knight("b1c3"), bishop("f8b4"),
    pawn("e4e5"), pawnTwo("c7c5"), pawn("a2a3"), bishopTakes("b4c3", KNIGHT), pawnTakes("b2c3", BISHOP),
    queen("d8c7"), queen("d1g4"), pawnTwo("f7f5"), NO_MOVE};
constexpr Move LINE_13[] = {
    pawnTwo("e2e4"), pawn("c7c6"), pawnTwo("d2d4"), pawnTwo("d7d5"), knight("b1c3"), pawnTakes("d5e4", PAWN),
    knightTakes("c3e4", PAWN), bishop("c8f5"), knight("e4g3"), bishop("f5g6"), pawnTwo("h2h4"), pawn("h7h6"),
    knight("g1f3"), knight("b8d7"), pawn("h4h5"), bishop("g6h7"), bishop("f1d3"), bishopTakes("h7d3", BISHOP),
    queenTakes("d1d3", BISHOP), queen("d8c7"), bishop("c1d2"), pawn("e7e6"), WHITE_LONG, knight("g8f6"),
    NO_MOVE};
constexpr Move LINE_14[] = {
    pawnTwo("e2e4"), pawn("d7d6"), pawnTwo("d2d4"), knight("g8f6"), knight("b1c3"), pawn("g7g6"),
    knight("g1f3"), bishop("f8g7"), bishop("f1e2"), BLACK_SHORT, WHITE_SHORT, bishop("c8g4"),
    bishop("c1e3"), knight("b8c6"), queen("d1d2"), pawnTwo("e7e5"), pawn("d4d5"), knight("c6e7"),
    rook("a1d1"), bishop("g4d7"), knight("f3e1"), knight("f6g4"), bishopTakes("e2g4", KNIGHT),
    bishopTakes("d7g4", BISHOP), pawn("f2f3"), bishop("g4d7"), pawn("f3f4"), bishop("d7g4"), NO_MOVE};
constexpr Move LINE_15[] = {
    pawnTwo("e2e4"), pawnTwo("c7c5"), knight("g1f3"), knight("b8c6"), pawnTwo("d2d4"), pawnTakes("c5d4", PAWN),
    knightTakes("f3d4", PAWN), knight("g8f6"), knight("b1c3"), pawn("d7d6"), bishop("f1c4"), pawn("g7g6"),
    pawn("f2f3"), bishop("f8g7"), bishop("c1e3"), BLACK_SHORT, queen("d1d2"), bishop("c8d7"), WHITE_LONG,
    queen("d8a5"), NO_MOVE};
constexpr Move LINE_16[] = {
    pawnTwo("d2d4"), knight("g8f6"), pawnTwo("c2c4"), pawn("g7g6"), knight("b1c3"), pawnTwo("d7d5"),
    knight("g1f3"), bishop("f8g7"), queen("d1b3"), pawnTakes("d5c4", PAWN), queenTakes("b3c4", PAWN),
    BLACK_SHORT, pawnTwo("e2e4"), knight("f6d7"), bishop("c1e3"), knight("d7b6"), queen("c4b3"),
    knight("b8c6"), rook("a1d1"), bishop("c8g4"), pawn("d4d5"), knight("c6e5"), bishop("f1e2"),
    knightTakes("e5f3", KNIGHT), pawnTakes("g2f3", KNIGHT), bishop("g4h5"), rook("h1g1"), queen("d8c8"),
    NO_MOVE};
constexpr Move LINE_17[] = {
    pawnTwo("d2d4"), pawnTwo("d7d5"), pawnTwo("c2c4"), pawn("c7c6"), knight("g1f3"), knight("g8f6"),
    knight("b1c3"), pawn("e7e6"), pawn("e2e3"), knight("b8d7"), bishop("f1d3"), pawnTakes("d5c4", PAWN),
    bishopTakes("d3c4", PAWN), pawnTwo("b7b5"), bishop("c4d3"), bishop("c8b7"), pawn("e3e4"), pawn("b5b4"),
    knight("c3a4"), pawn("c6c5"), pawn("e4e5"), knight("f6d5"), pawnTakes("d4c5", PAWN),
    bishopTakes("f8c5", PAWN), knightTakes("a4c5", BISHOP), knightTakes("d7c5", KNIGHT), bishop("d3b5"),
    king("e8e7"), NO_MOVE};

// nullptr when the node cannot be allocated.
BookNode* newNode(Move move) {
    // The nothrow form turns a failed allocation into a null result that buildBook can report,
    // instead of an exception. The braces null every child slot, which the loops rely on to find
    // the end.
    BookNode* node = new (std::nothrow) BookNode{};
    if (node != nullptr) node->move = move;
    return node;
}

// The result is also the index of the first free slot, which is where insertBookLine appends. End
// markers are counted like moves.
int childCount(const BookNode* node) {
    int n = 0;
    while (n < MAX_CHILDREN - 1 && node->children[n] != nullptr) ++n;
    return n;
}

// Searches by move and not by position in the array, so shuffling never changes what is found. At
// most one child can match, since insertBookLine adds a move only after this search has failed.
BookNode* findChild(const BookNode* node, Move move) {
    for (int i = 0; i < MAX_CHILDREN - 1 && node->children[i] != nullptr; ++i) {
        if (node->children[i]->move == move) return node->children[i];
    }
    return nullptr;
}

// False when a node cannot be allocated; the nodes inserted so far stay in the tree.
bool insertBookLine(const Move* line) {
    // Follows the existing nodes as long as the moves agree and creates new ones from the first
    // difference on. The root must exist already; buildBook sees to that.
    BookNode* node = bookRoot;
    for (int i = 0;; ++i) {
        BookNode* next = findChild(node, line[i]);
        if (next == nullptr) {
            const int n = childCount(node);
            if (n >= MAX_CHILDREN - 1) return true;  // no room left; the built-in lines use at most 5
            next = newNode(line[i]);
            if (next == nullptr) return false;
            // The node is linked before the next one is allocated, so if a later allocation fails,
            // freeBook still reaches all that was built.
            node->children[n] = next;
        }
        node = next;
        // Tested only after the node is in place, so the marker becomes a child of the line's last
        // move. Inserting the same line twice adds nothing, because its marker is found as well.
        if (line[i] == NO_MOVE) return true;  // node is the line's end marker
    }
}

// The children go first because their pointers are stored in the node being deleted. The recursion
// goes one level deeper per move; the longest lines have 28 moves, which with root and marker
// makes 30 nested calls.
void freeNode(BookNode* node) {
    for (int i = 0; i < MAX_CHILDREN - 1 && node->children[i] != nullptr; ++i) freeNode(node->children[i]);
    delete node;
}

int countNodes(const BookNode* node) {
    int total = 1;
    for (int i = 0; i < MAX_CHILDREN - 1 && node->children[i] != nullptr; ++i) total += countNodes(node->children[i]);
    return total;
}

// Works from the order the last shuffle left, not from the order of insertion. The children's
// subtrees draw their random numbers before the node itself does, so changing this order would
// give another tree from the same seed.
void shuffleBelow(BookNode* node) {
    const int n = childCount(node);
    for (int i = 0; i < n; ++i) shuffleBelow(node->children[i]);
    // A Fisher-Yates shuffle: slot i - 1 receives one of the first i children and is then final.
    // The last round, i = 1, swaps a child with itself but still draws a number, so leaving it out
    // would shift all later draws.
    for (int i = n; i >= 1; --i) {
        // Gives 0 to i - 1 and ignores the two lowest bits of the random number. With i = 3, a
        // draw of 17 gives 17 % 12 = 5, and 5 / 4 = 1.
        const int j = static_cast<int>((board::random32() % (4u * static_cast<std::uint32_t>(i))) / 4u);
        BookNode* held = node->children[j];
        node->children[j] = node->children[i - 1];
        node->children[i - 1] = held;
    }
}

// The node reached by the game record, or nullptr when the game has left the book.
// A set-up position is out of book from its first move; so is the initial position
// with Black to move, whose book answers would be White moves. The book knows standard
// chess only: a Chess960 game is never in it, even from the standard start.
const BookNode* currentNode() {
    if (bookRoot == nullptr || board::chess960) return nullptr;
    // isStartPosition looks at the pieces alone, so the side to move needs its own test.
    if (board::ply == 1 && (isStartPosition() == 0 || board::sideToMove != &board::whiteSide)) return nullptr;
    const BookNode* node = bookRoot;
    // The record starts at index 1: at ply 1 the loop does not run and the root is returned, at
    // ply 3 moves 1 and 2 are followed. Walking from the root on every call means there is no book
    // position to keep in step with the game.
    for (int i = 1; i < board::ply; ++i) {
        node = findChild(node, board::moveHistory[i]);
        if (node == nullptr) return nullptr;
    }
    return node;
}

}  // namespace

// In the order of insertion, which is the order of the continuations before the
// first shuffle.
const board::Move* const bookLines[BOOK_LINE_COUNT] = {LINE_1,  LINE_2,  LINE_3,  LINE_4,  LINE_5,  LINE_6,
                                                       LINE_7,  LINE_8,  LINE_9,  LINE_10, LINE_11, LINE_12,
                                                       LINE_13, LINE_14, LINE_15, LINE_16, LINE_17};

// May be called again, since the old tree is released first. The new tree stays in the order of
// insertion until resetBook shuffles it.
bool buildBook() {
    static bool freeRegistered = false;
    // Keeps a second build from registering the exit handler twice.
    if (!freeRegistered) {
        std::atexit(freeBook);
        freeRegistered = true;
    }
    freeBook();
    bookRoot = newNode(NO_MOVE);
    bool complete = bookRoot != nullptr;
    // Once complete is false the && skips the remaining lines, which also keeps insertBookLine
    // from running without a root.
    for (const Move* line : bookLines) complete = complete && insertBookLine(line);
    // Half a book would play different games from the whole one: none at all.
    if (!complete) freeBook();
    return complete;
}

// Clearing the pointer lets this run repeatedly: at exit after an earlier release it finds nothing
// to delete.
void freeBook() {
    if (bookRoot != nullptr) freeNode(bookRoot);
    bookRoot = nullptr;
}

// Only the order changes; nodes and moves stay. Without a tree no random number is drawn.
void resetBook() {
    if (bookRoot != nullptr) shuffleBelow(bookRoot);
}

// Random numbers are drawn only while the game is in the book, one for each call.
board::Move bookMove() {
    const BookNode* node = currentNode();
    if (node == nullptr) return NO_MOVE;
    const int n = childCount(node);
    // Also keeps the modulo below from dividing by zero. In a complete tree only end markers have
    // no children.
    if (n == 0) return NO_MOVE;
    // Every continuation is equally likely, however many lines pass through it.
    const std::uint32_t index = (board::random32() % (4u * static_cast<std::uint32_t>(n))) / 4u;
    // The tree begins with two moves: e2e4 heads 14 lines and d2d4 three, yet each is drawn half
    // the time. After a line's last move the child drawn is the marker, so its NO_MOVE is the
    // answer.
    return node->children[index]->move;
}

// Side to move, castling rights and en passant are not looked at.
int isStartPosition() {
    for (int kind = PAWN; kind <= KING; ++kind) {
        if (board::whiteSide.pieceSet[kind] != INITIAL_WHITE_SETS[kind]) return 0;
        if (board::blackSide.pieceSet[kind] != INITIAL_BLACK_SETS[kind]) return 0;
    }
    // The king square is a field of its own beside the king's set compared in the loop, so both
    // must agree.
    return board::whiteSide.kingSquare == INITIAL_WHITE_KING && board::blackSide.kingSquare == INITIAL_BLACK_KING;
}

// Draws no random number, so listing the moves does not disturb later choices. Skipped children do
// not count towards max, and with max 0 nothing is written.
int bookContinuations(board::Move out[], int max) {
    const BookNode* node = currentNode();
    if (node == nullptr) return 0;
    int found = 0;
    for (int i = 0; i < MAX_CHILDREN - 1 && node->children[i] != nullptr && found < max; ++i) {
        const Move bookWord = node->children[i]->move;
        if (bookWord == NO_MOVE) continue;
        Move completed = bookWord;
        // The legality search gets a copy, which must come back unchanged: a word it alters is
        // left out, as is one for which it does not return 1.
        if (movegen::findLegalMove(completed) == 1 && completed == bookWord) out[found++] = bookWord;
    }
    return found;
}

// countNodes reads its argument at once, so the missing tree is caught here. Moves shared by
// several lines count once.
int bookNodeCount() { return bookRoot == nullptr ? 0 : countNodes(bookRoot); }

}  // namespace game
