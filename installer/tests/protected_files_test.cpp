// Files of NoUpdateFiles: collected depth first, installed only where the target lacks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "package_fixture.h"
#include "platform/path.h"
#include "protected_files.h"
#include "symbolic_link.h"

using namespace moravel;

namespace {

using moravel_test::ScratchFolder;

TEST(CollectFiles, ListsEveryFileDepthFirstAndNoFolders) {
    ScratchFolder package;
    package.Write("NoUpdateFiles/top.ini", "t");
    package.Write("NoUpdateFiles/conf/user.ini", "u");
    package.Write("NoUpdateFiles/conf/deep/more/x.dat", "x");
    package.Write("NoUpdateFiles/conf/z.ini", "z");
    package.Write("NoUpdateFiles/other/o.txt", "o");
    package.MakeFolder("NoUpdateFiles/empty");

    std::vector<std::string> list{"kept"};
    const std::string folder = package.At("NoUpdateFiles") + platform::PathSeparator();
    CollectFiles(folder + "*.*", list);

    ASSERT_EQ(list.size(), 6u);
    EXPECT_EQ(list[0], "kept");  // appends
    std::vector<std::string> found(list.begin() + 1, list.end());
    std::vector<std::string> expected = {package.At("NoUpdateFiles/top.ini"), package.At("NoUpdateFiles/conf/user.ini"),
                                         package.At("NoUpdateFiles/conf/deep/more/x.dat"),
                                         package.At("NoUpdateFiles/conf/z.ini"), package.At("NoUpdateFiles/other/o.txt")};
    std::vector<std::string> sorted = found;
    std::sort(sorted.begin(), sorted.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(sorted, expected);

    // Depth first: the files below conf stand together, wherever the walk met conf.
    const std::string conf = package.At("NoUpdateFiles/conf") + platform::PathSeparator();
    auto inConf = [&](const std::string& path) { return path.rfind(conf, 0) == 0; };
    const auto first = std::find_if(found.begin(), found.end(), inConf);
    ASSERT_NE(first, found.end());
    EXPECT_TRUE(std::all_of(first, first + 3, inConf));
}

TEST(CollectFiles, MissingFolderAddsNothing) {
    ScratchFolder package;
    std::vector<std::string> list;
    CollectFiles(package.At("NoUpdateFiles") + platform::PathSeparator() + "*.*", list);
    EXPECT_TRUE(list.empty());
}

class InstallProtected : public testing::TestWithParam<bool> {};

// The same target given with and without its trailing separator.
TEST_P(InstallProtected, InstallsOnlyWhatTheTargetLacks) {
    ScratchFolder package;
    ScratchFolder target;
    package.Write("NoUpdateFiles/top.ini", "new top");
    package.Write("NoUpdateFiles/conf/user.ini", "new user");
    package.Write("NoUpdateFiles/conf/fresh.ini", "new fresh");
    package.Write("NoUpdateFiles/deep/er/x.dat", "new x");
    package.Write("NoUpdateFiles/taken", "new file where a folder is");
    package.MakeFolder("NoUpdateFiles/empty");
    target.Write("conf/user.ini", "mine");
    target.MakeFolder("taken");

    const std::string targetFolder = GetParam() ? target.Path() + platform::PathSeparator() : target.Path();
    const ProtectedFilesResult result = InstallProtectedFiles(package.Path(), targetFolder);

    EXPECT_TRUE(result.allStarted);
    EXPECT_FALSE(result.copyFailed);
    EXPECT_EQ(target.Read("top.ini"), "new top");
    EXPECT_EQ(target.Read("conf/user.ini"), "mine");
    EXPECT_EQ(target.Read("conf/fresh.ini"), "new fresh");
    EXPECT_EQ(target.Read("deep/er/x.dat"), "new x");
    EXPECT_TRUE(target.Exists("taken/"));
    EXPECT_FALSE(target.Exists("empty"));
}

INSTANTIATE_TEST_SUITE_P(ProtectedFiles, InstallProtected, testing::Bool());

TEST(ProtectedFiles, PackageWithoutTheFolderDoesNothing) {
    ScratchFolder package;
    ScratchFolder target;
    const ProtectedFilesResult result = InstallProtectedFiles(package.Path(), target.Path());
    EXPECT_TRUE(result.allStarted);
    EXPECT_FALSE(result.copyFailed);
}

// A file stands where the copy needs a folder: the copy fails, the others still happen.
TEST(ProtectedFiles, FailedCopyIsReported) {
    ScratchFolder package;
    ScratchFolder target;
    package.Write("NoUpdateFiles/blocked/x.ini", "x");
    package.Write("NoUpdateFiles/fine.ini", "fine");
    target.Write("blocked", "a file, not a folder");
    const ProtectedFilesResult result = InstallProtectedFiles(package.Path(), target.Path());
    EXPECT_TRUE(result.allStarted);
    EXPECT_TRUE(result.copyFailed);
    EXPECT_EQ(target.Read("fine.ini"), "fine");
    EXPECT_EQ(target.Read("blocked"), "a file, not a folder");
}

// A folder link in the target that leads out of it is never copied through; one that stays
// inside is.
TEST(ProtectedFiles, NoCopyThroughALinkLeadingOutOfTheTarget) {
    ScratchFolder package;
    ScratchFolder target;
    ScratchFolder elsewhere;
    package.Write("NoUpdateFiles/conf/user.ini", "new user");
    package.Write("NoUpdateFiles/near/fresh.ini", "new fresh");
    target.MakeFolder("real");
    std::string why;
    if (!test_links::MakeSymbolicLink(elsewhere.Path(), target.At("conf"), true, why) ||
        !test_links::MakeSymbolicLink(target.At("real"), target.At("near"), true, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    const ProtectedFilesResult result = InstallProtectedFiles(package.Path(), target.Path());
    EXPECT_TRUE(result.copyFailed);
    EXPECT_FALSE(elsewhere.Exists("user.ini"));
    EXPECT_EQ(target.Read("real/fresh.ini"), "new fresh");
}

#ifndef _WIN32
// Runs the step in a child process whose files cannot grow beyond `limit` bytes, as on a full
// disk. 1 when it reported a failed copy, 0 when not, -1 when the child did not end normally.
int InstallWithFileSizeLimit(const std::string& packageFolder, const std::string& targetFolder, rlim_t limit) {
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead of killing us
        const rlimit fileSize = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        _exit(InstallProtectedFiles(packageFolder, targetFolder).copyFailed ? 1 : 0);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

// A copy cut short by a full disk leaves nothing behind, so the next run still installs the file
// instead of taking the stump for the user's own.
TEST(ProtectedFiles, ACopyCutShortLeavesNothingForTheNextRun) {
    ScratchFolder package;
    ScratchFolder target;
    const std::string big(100000, 'b');
    package.Write("NoUpdateFiles/big.dat", big);
    package.Write("NoUpdateFiles/small.ini", "small");
    EXPECT_EQ(InstallWithFileSizeLimit(package.Path(), target.Path(), 30000), 1);
    EXPECT_FALSE(target.Exists("big.dat"));
    EXPECT_EQ(target.Read("small.ini"), "small");

    const ProtectedFilesResult next = InstallProtectedFiles(package.Path(), target.Path());
    EXPECT_FALSE(next.copyFailed);
    EXPECT_TRUE(target.Read("big.dat") == big) << "the next run did not install the whole file";
}
#endif

}  // namespace
