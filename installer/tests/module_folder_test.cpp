/*
 * Checks how a path is cut down to its folder, first on fixed paths and then on the running test
 * program.
 */
#include <gtest/gtest.h>

#include "moravel/module_folder.h"
#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"

using namespace moravel;

namespace {

TEST(ModuleFolder, CutsAtTheLastSeparator) {
    EXPECT_EQ(FolderOfPath("C:\\Pkg\\Moravel.exe"), "C:\\Pkg");
    EXPECT_EQ(FolderOfPath("D:\\Upgrade\\2024\\Moravel.exe"), "D:\\Upgrade\\2024");
    EXPECT_EQ(FolderOfPath("C:\\Moravel.exe"), "C:");  // at the root of a drive
    EXPECT_EQ(FolderOfPath("Moravel.exe"), "");
    if (platform::IsPathSeparator('/')) {
        EXPECT_EQ(FolderOfPath("/opt/pkg/moravel"), "/opt/pkg");
        // Cutting before the only separator leaves nothing, just as for a bare file name.
        EXPECT_EQ(FolderOfPath("/moravel"), "");
    }
}

TEST(ModuleFolder, SecondByteBackslashIsNoSeparator) {
    // "C:\A\<0x83 0x5C>M.exe": in code page 932 the last separator is the one after A.
    const std::string path = "C:\\A\\\x83\x5CM.exe";
    // 0x5C is the backslash. Where 0x83 leads a two-byte character it belongs to that character;
    // elsewhere it separates, and the cut leaves 0x83 alone.
    EXPECT_EQ(FolderOfPath(path), platform::IsLeadByte(0x83) ? "C:\\A" : "C:\\A\\\x83");
}

TEST(ModuleFolder, IsTheFolderOfTheRunningProgram) {
    const std::string folder = ModuleFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_FALSE(platform::EndsWithSeparator(folder));
    EXPECT_TRUE(platform::IsDirectory(folder));
    // This holds only if the folder is an exact prefix of the program's path.
    EXPECT_EQ(folder + platform::ExecutablePath().substr(folder.size()), platform::ExecutablePath());
}

}  // namespace
