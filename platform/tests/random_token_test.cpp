// The random token: lower-case hex of the length asked for, a new one each time.
#include "platform/random_token.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(RandomToken, HexOfTheLengthAskedForAndNeverTheSame) {
    std::set<std::string> seen;
    for (int i = 0; i < 100; ++i) {
        const std::string token = platform::RandomToken();
        ASSERT_EQ(token.size(), 32u);
        EXPECT_EQ(token.find_first_not_of("0123456789abcdef"), std::string::npos) << token;
        seen.insert(token);
    }
    EXPECT_EQ(seen.size(), 100u);
    EXPECT_EQ(platform::RandomToken(3).size(), 6u);
    EXPECT_EQ(platform::RandomToken(0), "");
}

}  // namespace
