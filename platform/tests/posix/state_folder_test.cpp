#include "platform/state_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "posix_test_support.h"

namespace {

TEST(ProgramStateFolder, FollowsTheXdgStateHomeElseTheHomeFolder) {
    struct Case {
        std::optional<std::string> stateHome;
        std::optional<std::string> home;
        std::string expected;
    };
    const Case cases[] = {
        {"/srv/state", "/home/u", "/srv/state/moravel"},
        {std::nullopt, "/home/u", "/home/u/.local/state/moravel"},
        {"", "/home/u", "/home/u/.local/state/moravel"},
        {"relative/state", "/home/u", "/home/u/.local/state/moravel"},  // only an absolute path counts
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        platform_test::ScopedEnvironment state("XDG_STATE_HOME", c.stateHome);
        platform_test::ScopedEnvironment home("HOME", c.home);
        EXPECT_EQ(platform::ProgramStateFolder("Moravel"), c.expected) << c.stateHome.value_or("(unset)");
    }
}

}  // namespace
