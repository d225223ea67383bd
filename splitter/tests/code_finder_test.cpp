// The code search answers as a plain search would, for codes with one, two or more different
// second bytes (the first two bytes looked for together, or the first byte alone), wherever the
// codes lie against its 16-byte steps and the end of the range, and asked again further on.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "text_finder.h"

namespace tesslin {
namespace {

// First position in [from, end) where a code matches within `end` and spans no line end.
std::size_t PlainSearch(const std::string& text, const std::vector<std::string>& codes, std::size_t from,
                        std::size_t end) {
    for (std::size_t at = from; at < end; ++at) {
        for (const std::string& code : codes) {
            if (code.size() > end - at || text.compare(at, code.size(), code) != 0) continue;
            if (code.find('\n') == std::string::npos || code.find('\n') == code.size() - 1) return at;
        }
    }
    return kNotFound;
}

TEST(CodeFinderTest, AnswersAsAPlainSearch) {
    const std::vector<std::vector<std::string>> codeSets = {
        {"M98", "M30"}, {"M30"}, {"M"}, {"M3", "M", "M98"}, {"MA", "MB", "MC"}, {"M\n"}, {"M9\n8"},
    };
    std::mt19937 random(5);
    const std::string alphabet = "MM398 0\nA";
    for (const auto& codes : codeSets) {
        for (int round = 0; round < 200; ++round) {
            std::string text(10 + random() % 120, ' ');
            for (char& c : text) c = alphabet[random() % alphabet.size()];
            const std::size_t end = text.size() - random() % 4;
            CodeFinder finder;
            for (const std::string& code : codes) finder.Add(code);
            SCOPED_TRACE(codes.front() + " in \"" + text + "\"");
            for (std::size_t from = 0; from <= end; from += 1 + random() % 9) {
                ASSERT_EQ(finder.Next(text.data(), from, end), PlainSearch(text, codes, from, end)) << from;
            }
        }
    }
}

}  // namespace
}  // namespace tesslin
