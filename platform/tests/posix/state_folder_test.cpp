#include "platform/state_folder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/file_system.h"
#include "posix_test_support.h"

namespace {

// The user's state folder and a program's folder in it follow the same rule.
TEST(StateFolder, FollowsTheXdgStateHomeElseTheHomeFolder) {
    struct Case {
        std::optional<std::string> stateHome;
        std::optional<std::string> home;
        std::string expected;  // the user's state folder
    };
    const Case cases[] = {
        {"/srv/state", "/home/u", "/srv/state"},
        {std::nullopt, "/home/u", "/home/u/.local/state"},
        {"", "/home/u", "/home/u/.local/state"},
        // Only an absolute path counts: a relative one is as if unset.
        {"relative/state", "/home/u", "/home/u/.local/state"},
        {"./state", "/home/u", "/home/u/.local/state"},
        {"relative/state", std::nullopt, ""},
        {std::nullopt, std::nullopt, ""},
    };
    for (const Case& c : cases) {
        platform_test::ScopedEnvironment state("XDG_STATE_HOME", c.stateHome);
        platform_test::ScopedEnvironment home("HOME", c.home);
        const std::string shown = c.stateHome.value_or("(unset)");
        EXPECT_EQ(platform::UserStateFolder(), c.expected) << shown;
        EXPECT_EQ(platform::ProgramStateFolder("ExampleTool"), c.expected.empty() ? "" : c.expected + "/exampletool")
            << shown;
    }
}

}  // namespace
