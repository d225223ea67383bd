// The reader of a package's seal (package.sha256) on arbitrary bytes. Whatever the file says:
// every name it accepts is one of the package's own (the command file, or a real name below
// "files" or "NoUpdateFiles", never a level that climbs), every digest is 64 lower-case
// hexadecimal digits, each accepted line written back by the seal's writer reads as the same
// name and digest, and each refused line is counted once, on a line the file has.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "seal_file_format.h"

using namespace moravel;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const seal_format::SealLines lines = seal_format::ReadSealLines(bytes);
    std::size_t lineCount = 0;
    for (std::size_t at = 0; at < bytes.size(); ++lineCount) {
        const std::size_t end = bytes.find('\n', at);
        at = end == std::string_view::npos ? bytes.size() : end + 1;
    }
    fuzz::Check(lines.digests.size() + lines.problems.size() == lineCount, "a line neither read nor refused");
    for (const auto& [name, digest] : lines.digests) {
        fuzz::Check(seal_format::IsSealableName(name), "a name outside the package was accepted", name);
        fuzz::Check(name.find("/../") == std::string::npos && name.rfind("../", 0) != 0, "a climbing name", name);
        fuzz::Check(digest.size() == 64 && digest.find_first_not_of("0123456789abcdef") == std::string::npos,
                    "a digest that is no lower-case SHA-256", digest);
        const seal_format::SealLines again = seal_format::ReadSealLines(seal_format::SealLine(digest, name));
        fuzz::Check(again.problems.empty() && again.digests.size() == 1 && again.digests.begin()->first == name &&
                        again.digests.begin()->second == digest,
                    "a line written back does not read the same", name);
    }
    for (const SealProblem& problem : lines.problems) {
        fuzz::Check(problem.kind == SealProblemKind::BadLine && problem.line >= 1 &&
                        static_cast<std::size_t>(problem.line) <= lineCount,
                    "a refused line that the file does not have");
    }
    return 0;
}
