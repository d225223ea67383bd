// The searches by a neighbouring byte answer as a plain loop does, wherever the answer lies against
// the 16 and 32-byte steps of their vector loops and the end of the range.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/byte_scan.h"

namespace platform {
namespace {

std::size_t PlainPair(const std::string& text, std::size_t from, std::size_t end, char first, char a, char b) {
    for (std::size_t at = from; at < end; ++at) {
        if (text[at] == first && (at + 1 == end || text[at + 1] == a || text[at + 1] == b)) return at;
    }
    return end;
}

std::size_t PlainAfter(const std::string& text, std::size_t from, std::size_t end, char value) {
    for (std::size_t at = from; at < end; ++at) {
        if (text[at] == value && (at == 0 || text[at - 1] == '\n' || text[at - 1] == ' ' || text[at - 1] == '\t')) {
            return at;
        }
    }
    return end;
}

TEST(ByteScanTest, AnswersAsAPlainLoop) {
    std::mt19937 random(11);
    // Mostly bytes that match nothing, so that answers lie anywhere, also far in.
    const std::string alphabet = "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxOOM93 \n\t";
    for (int round = 0; round < 3000; ++round) {
        std::string text(1 + random() % 200, 'x');
        for (char& c : text) c = alphabet[random() % alphabet.size()];
        const std::size_t end = text.size() - random() % std::min<std::size_t>(text.size(), 4);
        const std::size_t from = random() % (end + 1);
        SCOPED_TRACE("from " + std::to_string(from) + " to " + std::to_string(end) + " in \"" + text + "\"");
        EXPECT_EQ(FindBytePair(text.data(), from, end, 'M', '9', '3'), PlainPair(text, from, end, 'M', '9', '3'));
        EXPECT_EQ(FindBytePair(text.data(), from, end, 'M', '9', '9'), PlainPair(text, from, end, 'M', '9', '9'));
        EXPECT_EQ(FindByteAfter(text.data(), from, end, 'O', '\n', ' ', '\t'), PlainAfter(text, from, end, 'O'));
    }
}

}  // namespace
}  // namespace platform
