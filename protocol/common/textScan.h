// Scanning command text, the same for every protocol: blanks, words and numbers.
#pragma once

#include <cstdint>

namespace protocol {

// The longest word nextWord keeps; longer words are cut.
constexpr int WORD_LENGTH = 63;

// Space, tab and the other white-space characters of the C locale.
bool isBlank(int c);
bool isDigit(int c);
// Moves p past any blanks.
void skipBlanks(const char*& p);

// Copies the next blank-separated word at p into word (cut to WORD_LENGTH) and moves
// p past it; false when only blanks are left.
bool nextWord(const char*& p, char (&word)[WORD_LENGTH + 1]);

// Scans one integer the way the "%i" conversion reads it: leading white space, sign,
// 0x hexadecimal, leading-0 octal or decimal; saturates at the 32-bit limits.
// Returns false (value untouched) when no number starts there; end gets the first
// character after the number.
bool scanInteger(const char* text, std::int32_t& value, const char** end);

// Scans a decimal number such as "2", "0.5" or "-.25" in units of unitMs (1000 for
// seconds, 60000 for minutes) as whole milliseconds, truncated; independent of the
// locale, and bounded so that no value overflows. False when no number starts there.
bool scanDecimal(const char* text, std::int64_t unitMs, std::int64_t& ms, const char** end);
// A time argument: an integer in the syntax of scanInteger, or a decimal number when
// a point follows the digits.
bool scanTime(const char* text, std::int64_t unitMs, std::int64_t& ms, const char** end);
}  // namespace protocol
