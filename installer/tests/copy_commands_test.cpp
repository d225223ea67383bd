// The copies handed to xcopy, compared as the Windows command line they make.
#include <gtest/gtest.h>

#include <string>

#include "copy_commands.h"
#include "platform/path.h"
#include "platform/process.h"

using namespace moravel;

namespace {

// The command line as Windows sees it: inside the quoted paths, the platform's separator shown
// as a backslash.
std::string WindowsForm(const platform::SystemCopy& copy) {
    std::string line = platform::SystemCopyCommandLine(copy);
    bool quoted = false;
    for (char& c : line) {
        if (c == '"') quoted = !quoted;
        if (quoted && c == platform::PathSeparator()) c = '\\';
    }
    return line;
}

TEST(CopyCommands, MainCopy) {
    EXPECT_EQ(WindowsForm(MainCopy("D:\\Pkg", "C:\\App\\")),
              R"(xcopy "D:\Pkg\files\*.*" "C:\App\*.*" /e/c/q/y/r)");
    // A drive root keeps its one backslash.
    EXPECT_EQ(WindowsForm(MainCopy("D:", "C:\\")), R"(xcopy "D:\files\*.*" "C:\*.*" /e/c/q/y/r)");
    // Without its trailing separator the target folder gets exactly one.
    EXPECT_EQ(WindowsForm(MainCopy("D:\\Pkg", "C:\\App")), R"(xcopy "D:\Pkg\files\*.*" "C:\App\*.*" /e/c/q/y/r)");
}

TEST(CopyCommands, SingleFileCopy) {
    EXPECT_EQ(WindowsForm(SingleFileCopy("D:\\Pkg\\NoUpdateFiles\\conf\\user.ini", "C:\\App\\conf")),
              R"(xcopy "D:\Pkg\NoUpdateFiles\conf\user.ini" "C:\App\conf\*.*" /i/e/c/q/y/r)");
}

TEST(CopyCommands, ExitCodes) {
    EXPECT_TRUE(CopySucceeded(0));
    EXPECT_TRUE(CopySucceeded(1));  // nothing to copy
    EXPECT_FALSE(CopySucceeded(2));
    EXPECT_FALSE(CopySucceeded(4));
    EXPECT_FALSE(CopySucceeded(5));
    EXPECT_FALSE(CopySucceeded(-1));  // the exit code could not be read
}

}  // namespace
