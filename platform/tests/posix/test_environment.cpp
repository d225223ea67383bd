// The Linux run of the platform tests: code page 932 whatever the locale (the Windows run has it
// as the system's code page), and a registry store of the run's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "../../src/posix/code_page.h"
#include "../test_folder.h"
#include "platform/registry.h"

namespace {

class LinuxTestEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        static const platform::posix::CodePage codePage932 = platform::posix::CodePageForCodeset("CP932");
        platform::posix::SelectCodePage(&codePage932);
        registry_ = std::make_unique<platform_test::TestFolder>();
        // The tests' own store name, so that no run can touch a program's store.
        platform::NameRegistryStore("PLATFORM_TEST_REGISTRY_DIR", "platform-tests");
        setenv("PLATFORM_TEST_REGISTRY_DIR", registry_->Path("registry").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("PLATFORM_TEST_REGISTRY_DIR");
        registry_.reset();
        platform::posix::SelectCodePage(nullptr);
    }

private:
    std::unique_ptr<platform_test::TestFolder> registry_;
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new LinuxTestEnvironment);

}  // namespace
