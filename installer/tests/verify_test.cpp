// The differences between an installed folder and its package, read off the plan of the run:
// names the run would block or fail on count, what the run itself undoes later does not.
#include "moravel/verify.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "package_fixture.h"
#include "platform/path.h"
#include "symbolic_link.h"

using namespace moravel;

namespace {

using moravel_test::ScratchFolder;

class VerifyTest : public testing::Test {
protected:
    std::vector<std::string> Differences(const std::string& commandFile) {
        package.Write("pkg/command.mrv", commandFile);
        CommandFile file;
        EXPECT_TRUE(ReadCommandFile(CommandFilePath(package.At("pkg")), file));
        const UpgradePlan plan = MakeUpgradePlan(file, package.At("pkg"), package.At("target"));
        std::vector<std::string> lines = InstalledDifferences(plan, file);
        for (std::string& line : lines) {
            for (char& c : line) {
                if (c == '\\') c = '/';
            }
        }
        return lines;
    }
    ScratchFolder package;
};

// A name listed twice and present is one difference; a listed file that the copy or the protected
// files would bring is none when it is absent; a file where the package has a folder and a folder
// where it has a file are the run's refusals, and so is a registry line the run fails on (its root
// key in lower case).
TEST_F(VerifyTest, NamesWhatTheRunWouldChangeOrRefuseOnce) {
    package.Write("pkg/files/same.txt", "s");
    package.Write("pkg/files/brought.log", "b");
    package.Write("pkg/files/conf.ini", "new");
    package.Write("pkg/files/data/a.txt", "a");
    package.Write("pkg/NoUpdateFiles/cache.db", "c");
    package.Write("target/same.txt", "s");
    package.Write("target/old.dll", "o");
    package.Write("target/conf.ini/mine.txt", "the user's");
    package.Write("target/data", "a file");
    EXPECT_EQ(Differences(":REG_ENTRY\r\nhkey_current_user\r\nSoftware\\MoravelVerifyTest\r\nName\r\nx\r\n"
                          ":DEL_START\r\nold.dll\r\nold.dll\r\nbrought.log\r\ncache.db\r\n:DEL_END\r\n"),
              (std::vector<std::string>{"blocked conf.ini: a folder where the package has a file",
                                        "blocked data: a file where the package has a folder",
                                        "skip hkey_current_user: no root key in upper case in the line",
                                        "present old.dll (the deletion list removes it)"}));
}

// A link where the package has a file differs even when it leads to the package's bytes.
TEST_F(VerifyTest, NamesALinkWhereThePackageHasAFile) {
    package.Write("pkg/files/app.exe", "a");
    package.Write("outside/app.exe", "a");
    package.MakeFolder("target");
    std::string why;
    if (!test_links::MakeSymbolicLink(package.At("outside/app.exe"), package.At("target/app.exe"), false, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    EXPECT_EQ(Differences(""), (std::vector<std::string>{"differs app.exe: a link where the package has a file"}));
}

}  // namespace
