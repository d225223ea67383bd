// Writes a multi-program NC file of about the given size for the split benchmark:
//   make_nc_input BYTES OUTPUT
// CR LF line ends, "%" lines around everything, one program of about 50 KiB per number (O0001,
// O0002, ...), each ended by M30, with a blank line and a comment between programs.
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr long long kProgramSize = 50 * 1024;

class Lines {
public:
    // One NC line of a few kinds, with varying numbers.
    const char* Next() {
        const unsigned r = Random();
        switch (r % 16) {
            case 0: std::snprintf(line_, sizeof line_, "(TOOL %u - 3/8 EM - DESC: 0.3771 DIA, 2 FLUTE)\r\n", r % 40); break;
            case 1: std::snprintf(line_, sizeof line_, "G02 X%.4f Y%.4f R%.3f\r\n", Coordinate(), Coordinate(), (r % 5000) / 1000.0); break;
            case 2: std::snprintf(line_, sizeof line_, "S%u M03\r\n", 1000 + r % 11000); break;
            case 3: std::snprintf(line_, sizeof line_, "N%u G00 Z%.3f\r\n", r % 9000, (r % 300) / 100.0); break;
            case 4: std::snprintf(line_, sizeof line_, "\r\n"); break;
            case 5: std::snprintf(line_, sizeof line_, "G43 Z0.25 H%02u M08\r\n", r % 30); break;
            default: std::snprintf(line_, sizeof line_, "G01 X%.4f Y%.4f F%u\r\n", Coordinate(), Coordinate(), 100 + r % 900); break;
        }
        return line_;
    }

private:
    unsigned Random() {
        state_ = state_ * 1664525u + 1013904223u;
        return state_ >> 8;
    }
    double Coordinate() { return (static_cast<int>(Random() % 200000) - 100000) / 10000.0; }

    unsigned state_ = 12345;
    char line_[128];
};

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s BYTES OUTPUT\n", argv[0]);
        return 2;
    }
    const long long target = std::atoll(argv[1]);
    std::FILE* out = std::fopen(argv[2], "wb");
    if (out == nullptr) {
        std::perror(argv[2]);
        return 1;
    }
    static char buffer[1 << 20];
    std::setvbuf(out, buffer, _IOFBF, sizeof buffer);

    Lines lines;
    long long written = std::fprintf(out, "%%\r\n");
    for (int number = 1; written < target; ++number) {
        long long program = std::fprintf(out, "O%04d (PART %d)\r\n", number, number);
        while (program < kProgramSize && written + program < target) {
            const char* line = lines.Next();
            std::fputs(line, out);
            program += static_cast<long long>(std::strlen(line));
        }
        program += std::fprintf(out, "M30\r\n\r\n(END OF %d)\r\n", number);
        written += program;
    }
    written += std::fprintf(out, "%%\r\n");
    if (std::fclose(out) != 0) {
        std::perror(argv[2]);
        return 1;
    }
    return 0;
}
