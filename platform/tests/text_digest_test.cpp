// The running digest: blind to how the text is cut, not to what it holds.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/text_digest.h"

#define XXH_INLINE_ALL
#include "xxhash.h"

namespace platform {
namespace {

Digest Whole(const std::string& text) {
    TextDigest digest;
    digest.Add(text);
    return digest.Finish();
}

TEST(TextDigestTest, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    std::mt19937 random(7);
    std::string text;
    for (int i = 0; i < 5000; ++i) text += static_cast<char>(random());
    for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{31}, std::size_t{32},
                                   std::size_t{33}, std::size_t{100}, text.size()}) {
        const std::string whole = text.substr(0, size);
        TextDigest digest;
        for (std::size_t at = 0; at < whole.size();) {
            const std::size_t n = std::min<std::size_t>(random() % 70, whole.size() - at);
            digest.Add(whole.substr(at, n));  // empty pieces too
            at += n;
        }
        EXPECT_EQ(digest.Finish(), Whole(whole)) << size << " bytes";
    }
}

// The digest is XXH3-128 whichever code the processor runs (the AVX2 one where it has it): the
// library's one-shot baseline function gives the same for short texts, for those that fill its
// stripes and blocks, and for long ones.
TEST(TextDigestTest, IsTheLibrarysXxh3Of128Bits) {
    std::mt19937 random(11);
    std::string text;
    for (int i = 0; i < 300000; ++i) text += static_cast<char>(random());
    for (const std::size_t size : {0, 1, 16, 129, 240, 241, 1024, 1025, 65536, 300000}) {
        const std::string whole = text.substr(0, size);
        TextDigest digest;
        for (std::size_t at = 0; at < whole.size();) {
            const std::size_t n = std::min<std::size_t>(random() % 5000, whole.size() - at);
            digest.Add(std::string_view(whole).substr(at, n));
            at += n;
        }
        const XXH128_hash_t expected = XXH3_128bits(whole.data(), whole.size());
        EXPECT_EQ(digest.Finish(), (Digest{expected.low64, expected.high64})) << size;
    }
}

TEST(TextDigestTest, TextsThatDifferGiveDifferentDigests) {
    const std::string line = "G01 X12.5 Y-3.0\r\n";
    std::string program;
    for (int i = 0; i < 200; ++i) program += line;
    std::string changed = program;
    changed[1000] ^= 0x01;
    std::string moved = program.substr(line.size()) + program.substr(0, line.size());
    moved[3] = '2';
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"", std::string(1, '\0')},                      // nothing against a real zero byte
        {"A", std::string("A\0", 2)},
        {std::string(32, 'X'), std::string(33, 'X')},    // one byte more
        {program, changed},                              // one bit deep inside
        {program, program + line},                       // a line doubled
        {program, program.substr(0, program.size() - line.size())},  // a line lost
        {"O1\r\nM30\r\nO2\r\nM30\r\n", "O2\r\nM30\r\nO1\r\nM30\r\n"},   // programs swapped
        {program, moved},
    };
    for (const auto& [a, b] : pairs) {
        const Digest first = Whole(a);
        const Digest second = Whole(b);
        EXPECT_NE(first.low, second.low) << a.size() << " / " << b.size() << " bytes";
        EXPECT_NE(first.high, second.high) << a.size() << " / " << b.size() << " bytes";
    }
}

}  // namespace
}  // namespace platform
