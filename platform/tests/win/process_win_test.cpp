// The system's xcopy is started by its full path in the system folder: an xcopy.exe planted beside
// the program (where the ordinary search begins) is never run.
#include <gtest/gtest.h>
#include <windows.h>

#include "child_modes_win.h"
#include "platform/file_system.h"
#include "platform/process.h"
#include "../test_folder.h"

namespace {

using platform_test::kChildStartXcopy;
using platform_test::kDecoyExitCode;
using platform_test::Quoted;
using platform_test::RunChild;
using platform_test::TestFolder;

constexpr int kXcopyBadCommand = 4;  // xcopy without arguments

TEST(ProcessWin, SystemToolIsNeverTheOneBesideTheProgram) {
    TestFolder folder;
    const std::string launcher = folder.Path("launcher.exe");
    ASSERT_TRUE(platform::CopyOneFile(platform::ExecutablePath(), launcher));
    ASSERT_TRUE(platform::CopyOneFile(platform::ExecutablePath(), folder.Path("xcopy.exe")));
    // The ordinary search finds the decoy, so the test would see a lookup by name.
    EXPECT_EQ(RunChild(Quoted(launcher), kChildStartXcopy, "search"), kDecoyExitCode);
    EXPECT_EQ(RunChild(Quoted(launcher), kChildStartXcopy, "system"), kXcopyBadCommand);
}

TEST(ProcessWin, ExitCodeAndCommandLineReachTheProgram) {
    platform::Process process;
    ASSERT_TRUE(process.Start("cmd /c exit 3"));
    EXPECT_EQ(process.Wait(), 3);
    EXPECT_EQ(process.Wait(), -1);  // handles already closed
    EXPECT_FALSE(process.Start("C:\\no such folder\\program.exe"));
}

TEST(ProcessWin, IsOperatingSystem64BitAgreesWithTheNativeProcessor) {
    SYSTEM_INFO info;
    GetNativeSystemInfo(&info);
    const bool native64 = info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64 ||
                          info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_ARM64 ||
                          info.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_IA64;
    EXPECT_EQ(platform::IsOperatingSystem64Bit(), native64);
}

}  // namespace
