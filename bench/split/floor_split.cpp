// The floor of the split benchmark: the least a split into files must do. Reads the input in
// 256 KiB blocks and writes the bytes into as many files as the split made, cut at the same sizes
// (starting the input again when it runs out), with plain read and write calls:
//   floor_split INPUT OUTPUT_FOLDER SIZES_FILE      (SIZES_FILE: one size in bytes a line)
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr std::size_t kBlock = 256 * 1024;

bool WriteAll(int fd, const char* data, std::size_t size) {
    while (size > 0) {
        const ssize_t done = write(fd, data, size);
        if (done <= 0) return false;
        data += done;
        size -= static_cast<std::size_t>(done);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s INPUT OUTPUT_FOLDER SIZES_FILE\n", argv[0]);
        return 2;
    }
    std::vector<long long> sizes;
    if (FILE* list = std::fopen(argv[3], "r")) {
        long long size = 0;
        while (std::fscanf(list, "%lld", &size) == 1) sizes.push_back(size);
        std::fclose(list);
    }
    const int input = open(argv[1], O_RDONLY);
    if (input < 0 || sizes.empty()) return 1;

    std::vector<char> block(kBlock);
    std::size_t have = 0;
    std::size_t at = 0;
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        const std::string path = std::string(argv[2]) + "/F" + std::to_string(i);
        const int out = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (out < 0) return 1;
        long long left = sizes[i];
        while (left > 0) {
            if (at == have) {
                ssize_t got = read(input, block.data(), kBlock);
                if (got == 0 && lseek(input, 0, SEEK_SET) == 0) got = read(input, block.data(), kBlock);
                if (got <= 0) return 1;
                have = static_cast<std::size_t>(got);
                at = 0;
            }
            const std::size_t part = left < static_cast<long long>(have - at) ? static_cast<std::size_t>(left) : have - at;
            if (!WriteAll(out, block.data() + at, part)) return 1;
            at += part;
            left -= static_cast<long long>(part);
        }
        if (close(out) != 0) return 1;
    }
    close(input);
    return 0;
}
