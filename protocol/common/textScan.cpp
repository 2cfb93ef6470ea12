/*
 * Reads words and numbers out of NUL-terminated command text without allocating or keeping state.
 * The scanners work on a cursor of their own and hand back the stopping place through end, which
 * may be null, while skipBlanks and nextWord move the caller's pointer. scanTime tries scanInteger
 * first and falls back to scanDecimal from the same start. A failed number scan leaves both the
 * value and end untouched.
 */
#include "protocol/common/textScan.h"

#include <algorithm>

namespace protocol {

namespace {

int digitValue(int c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    // Above both 10 and 16, so one comparison with the base rejects any non-digit, the terminating
    // NUL included.
    return 99;
}

// Moves p past a leading '+' or '-'; true for '-'.
bool skipSign(const char*& p) {
    if (*p != '+' && *p != '-') return false;
    return *p++ == '-';
}

}  // namespace

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

void skipBlanks(const char*& p) {
    while (*p != '\0' && isBlank(static_cast<unsigned char>(*p))) ++p;
}

bool nextWord(const char*& p, char (&word)[WORD_LENGTH + 1]) {
    skipBlanks(p);
    if (*p == '\0') return false;
    int length = 0;
    while (*p != '\0' && !isBlank(static_cast<unsigned char>(*p))) {
        // Characters past the limit are dropped but still consumed, so the tail of a long word
        // never turns up as the next word.
        if (length < WORD_LENGTH) word[length++] = *p;
        ++p;
    }
    word[length] = '\0';
    return true;
}

bool scanInteger(const char* text, std::int32_t& value, const char** end) {
    const char* p = text;
    skipBlanks(p);
    const bool negative = skipSign(p);
    int base = 10;
    // A hexadecimal digit must follow the x; "0xg" is read as octal 0 and ends at the x. "0x1F"
    // gives 31 and "017" gives 15.
    if (p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && digitValue(static_cast<unsigned char>(p[2])) < 16) {
        base = 16;
        p += 2;
    } else if (p[0] == '0') {
        base = 8;
    }
    if (digitValue(static_cast<unsigned char>(*p)) >= base) return false;
    // The magnitude stops growing just past 2^31, which is all saturation needs.
    constexpr std::uint64_t CAP = std::uint64_t{1} << 32;
    std::uint64_t magnitude = 0;
    while (digitValue(static_cast<unsigned char>(*p)) < base) {
        magnitude = magnitude * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digitValue(*p));
        if (magnitude > CAP) magnitude = CAP;
        ++p;
    }
    if (negative)
        value = magnitude >= (std::uint64_t{1} << 31) ? INT32_MIN : -static_cast<std::int32_t>(magnitude);
    else
        value = magnitude > static_cast<std::uint64_t>(INT32_MAX) ? INT32_MAX : static_cast<std::int32_t>(magnitude);
    if (end != nullptr) *end = p;
    return true;
}

bool scanDecimal(const char* text, std::int64_t unitMs, std::int64_t& ms, const char** end) {
    const char* p = text;
    skipBlanks(p);
    const bool negative = skipSign(p);
    if (!isDigit(static_cast<unsigned char>(*p)) && !(*p == '.' && isDigit(static_cast<unsigned char>(p[1])))) return false;
    // Whole units stop growing at a bound whose product with any unit stays inside 64 bits.
    constexpr std::int64_t WHOLE_CAP = 1000000000000;
    std::int64_t whole = 0;
    while (isDigit(static_cast<unsigned char>(*p))) {
        whole = std::min(whole * 10 + (*p - '0'), WHOLE_CAP);
        ++p;
    }
    // Six fraction digits are finer than a millisecond of any unit used here.
    std::int64_t fraction = 0, scale = 1;
    if (*p == '.') {
        ++p;
        while (isDigit(static_cast<unsigned char>(*p))) {
            if (scale < 1000000) {
                fraction = fraction * 10 + (*p - '0');
                scale *= 10;
            }
            ++p;
        }
    }
    // "2.5" with unitMs 1000 has whole 2, fraction 5 and scale 10: 2000 + 5 * 1000 / 10 = 2500.
    // The sign is applied afterwards, so truncation goes towards zero.
    const std::int64_t magnitude = whole * unitMs + fraction * unitMs / scale;
    ms = negative ? -magnitude : magnitude;
    if (end != nullptr) *end = p;
    return true;
}

bool scanTime(const char* text, std::int64_t unitMs, std::int64_t& ms, const char** end) {
    std::int32_t whole = 0;
    const char* after = text;
    // "010" is octal here and gives 8 units, but "010.5" stops at the point and is scanned again
    // as decimal 10.5.
    if (scanInteger(text, whole, &after) && *after != '.') {
        ms = static_cast<std::int64_t>(whole) * unitMs;
        if (end != nullptr) *end = after;
        return true;
    }
    return scanDecimal(text, unitMs, ms, end);
}

}  // namespace protocol
