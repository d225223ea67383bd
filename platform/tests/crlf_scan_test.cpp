// The scan behind reading with CR LF line ends finds the first lone LF or Ctrl-Z wherever it lies
// against the 16, 32 and 64-byte steps of its vector loops, and passes over every CR LF.
#include <gtest/gtest.h>

#include <string>

#include "common/crlf_scan.h"

namespace platform::internal {
namespace {

// 200 bytes of short CR LF lines.
std::string CrLfLines() {
    std::string text;
    while (text.size() < 200) text += "G1 X1.5\r\n";
    return text.substr(0, 200);
}

TEST(CrLfScanTest, FindsTheFirstByteToConvertAtEveryPosition) {
    const std::string lines = CrLfLines();
    EXPECT_EQ(FirstToConvert(lines.data(), lines.size(), '\0'), lines.size());
    for (std::size_t at = 0; at < lines.size(); ++at) {
        for (const char put : {'\n', kCtrlZ}) {
            std::string text(lines.size(), 'x');
            text[at] = put;
            SCOPED_TRACE("byte " + std::to_string(static_cast<int>(put)) + " at " + std::to_string(at));
            EXPECT_EQ(FirstToConvert(text.data(), text.size(), 'x'), at);
            // A second one further on does not hide the first.
            if (at + 70 < text.size()) text[at + 70] = put;
            EXPECT_EQ(FirstToConvert(text.data(), text.size(), 'x'), at);
        }
        // The same LF behind a CR is a line end as it should be.
        if (at > 0) {
            std::string text(lines.size(), 'x');
            text[at - 1] = '\r';
            text[at] = '\n';
            EXPECT_EQ(FirstToConvert(text.data(), text.size(), 'x'), text.size()) << at;
        }
    }
    // The byte in front of the text decides about a LF at its start.
    const std::string startsWithLf = "\n" + lines.substr(1);
    EXPECT_EQ(FirstToConvert(startsWithLf.data(), startsWithLf.size(), '\r'), startsWithLf.size());
    EXPECT_EQ(FirstToConvert(startsWithLf.data(), startsWithLf.size(), 'x'), 0u);
}

}  // namespace
}  // namespace platform::internal
