// Writes the four rotated-occupancy attack-table files "AFRH", "AFRV", "AFBRU" and
// "AFBRD" into the folder given as the only argument (default: the working folder).
// Record s * 256 + o holds, as a little-endian 64-bit set (square s is bit 63 - s),
// the squares a slider on s attacks along one line when the line's occupancy is o:
// each direction is walked up to and including the first occupied square.
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

struct Line {
    const char* fileName;
    int dRow[2], dFile[2];  // the two directions of the line
    // Bit of the occupancy byte that stands for square (row, file) on this line.
    int (*bitOf)(int row, int file);
};

int byFile(int, int file) { return 7 - file; }
int byRow(int row, int) { return 7 - row; }

const Line LINES[4] = {
    {"AFRH", {0, 0}, {1, -1}, byFile},    // rank: bit (7 - file)
    {"AFRV", {1, -1}, {0, 0}, byRow},     // file: bit (7 - row)
    {"AFBRU", {-1, 1}, {1, -1}, byFile},  // a1-h8 diagonal (same row + file): bit (7 - file)
    {"AFBRD", {1, -1}, {1, -1}, byRow},   // a8-h1 diagonal (same file - row): bit (7 - row)
};

std::uint64_t attacks(const Line& line, int s, int occupancy) {
    std::uint64_t result = 0;
    for (int d = 0; d < 2; ++d) {
        int row = s >> 3, file = s & 7;
        for (;;) {
            row += line.dRow[d];
            file += line.dFile[d];
            if (row < 0 || row > 7 || file < 0 || file > 7) break;
            const int t = row * 8 + file;
            result |= std::uint64_t{1} << (63 - t);
            if (occupancy & (1 << line.bitOf(row, file))) break;
        }
    }
    return result;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? std::string(argv[1]) + "/" : std::string();
    for (const Line& line : LINES) {
        const std::string path = folder + line.fileName;
        std::FILE* out = std::fopen(path.c_str(), "wb");
        if (out == nullptr) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        for (int s = 0; s < 64; ++s) {
            for (int o = 0; o < 256; ++o) {
                const std::uint64_t value = attacks(line, s, o);
                unsigned char bytes[8];
                for (int i = 0; i < 8; ++i) bytes[i] = static_cast<unsigned char>(value >> (8 * i));
                std::fwrite(bytes, 1, 8, out);
            }
        }
        if (std::fclose(out) != 0) return 1;
    }
    return 0;
}
