// The operating system's seam: zeroed memory that can be cleared without writing,
// the clock, and the paths of the process (UTF-8, spaces and all).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/clock.h"
#include "platform/memory.h"
#include "platform/process.h"

namespace {

// Checks the platform calls against the real system, each test standing alone: a block is
// reserved, dirtied, cleared and released, the clock is sampled in a tight loop, and paths are
// compared with what std::filesystem reports. The text calls fill a buffer owned by the caller and
// return false when they cannot, leaving an empty string.
constexpr std::uint64_t BLOCK_BYTES = std::uint64_t{8} << 20;

// Probes from both ends at once, so the very last byte is read at i = 0 even though the stride
// does not divide the block. The block must hold BLOCK_BYTES.
bool readsZeroAt(const unsigned char* block, std::uint64_t stride) {
    for (std::uint64_t i = 0; i < BLOCK_BYTES; i += stride) {
        if (block[i] != 0 || block[BLOCK_BYTES - 1 - i] != 0) return false;
    }
    return true;
}

TEST(PlatformMemory, AFreshBlockReadsZeroAndClearingMakesItZeroAgain) {
    auto* block = static_cast<unsigned char*>(platform::reserveZeroedMemory(BLOCK_BYTES));
    ASSERT_NE(block, nullptr);
    EXPECT_TRUE(readsZeroAt(block, 4093));
    for (std::uint64_t i = 0; i < BLOCK_BYTES; i += 4093) block[i] = static_cast<unsigned char>(i | 1);
    block[BLOCK_BYTES - 1] = 0xFF;
    // Where the system cannot promise zeros, the caller writes them: both must leave
    // a usable zeroed block. A mapping here is never lost.
    const platform::PageReturn pages = platform::returnPagesAsZero(block, BLOCK_BYTES);
    ASSERT_NE(pages, platform::PageReturn::LOST);
    if (pages == platform::PageReturn::UNCHANGED) std::memset(block, 0, BLOCK_BYTES);
    EXPECT_TRUE(readsZeroAt(block, 4093));
    block[12345] = 7;  // still writable after the pages went back
    EXPECT_EQ(block[12345], 7);
    platform::releaseZeroedMemory(block, BLOCK_BYTES);
    platform::releaseZeroedMemory(nullptr, BLOCK_BYTES);
}

TEST(PlatformClock, NeverGoesBack) {
    std::int64_t last = platform::monotonicMilliseconds();
    for (int i = 0; i < 100000; ++i) {
        const std::int64_t now = platform::monotonicMilliseconds();
        // Equal readings are allowed, since many calls fall within one millisecond.
        ASSERT_GE(now, last);
        last = now;
    }
}

TEST(PlatformProcess, TheExecutableFolderAndTheWorkingDirectory) {
    char folder[4096];
    ASSERT_TRUE(platform::executableFolder(folder, sizeof folder));
    EXPECT_EQ(std::filesystem::path(folder), std::filesystem::path(TEST_PROGRAM_FOLDER));
    // Room for three characters and the terminator. It starts uninitialised, so the empty string
    // below must have been written by the failed call.
    char tooSmall[4];
    EXPECT_FALSE(platform::executableFolder(tooSmall, sizeof tooSmall));
    EXPECT_STREQ(tooSmall, "");

    char here[4096];
    ASSERT_TRUE(platform::workingDirectory(here, sizeof here));
    EXPECT_EQ(std::filesystem::path(here), std::filesystem::current_path());
}

TEST(PlatformProcess, TheEnvironmentGivesOnlyValuesThatFit) {
    char value[8];
    EXPECT_FALSE(platform::environmentValue("TAMARIND_PLATFORM_TEST_NEVER_SET", value, sizeof value));
    EXPECT_STREQ(value, "");
}

TEST(PlatformProcess, FilesOpenByUtf8NamesWithSpaces) {
    // The bytes C3 AB are one letter, ë, in UTF-8.
    const std::string name = "platform test Zo\xc3\xab.txt";
    std::FILE* file = platform::openFile(name.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    std::fputs("x", file);
    std::fclose(file);
    EXPECT_TRUE(platform::fileReadable(name.c_str()));
    std::remove(name.c_str());
    EXPECT_FALSE(platform::fileReadable(name.c_str()));
}

}  // namespace
