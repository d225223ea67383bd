// Files of NoUpdateFiles: planned name by name, installed only where the target lacks them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include "package_fixture.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "protected_files.h"
#include "symbolic_link.h"
#include "moravel/upgrade_plan.h"

using namespace moravel;

namespace {

using moravel_test::ScratchFolder;

// The protected phase as a run plans it and carries it out: true when an action failed (the
// run's copy then fails).
bool InstallProtectedFiles(const std::string& packageFolder, const std::string& targetFolder) {
    bool failed = false;
    for (const PlanAction& action : Planner(packageFolder, targetFolder).Phase(PlanPhase::Protected, nullptr)) {
        if (action.kind == PlanActionKind::ProtectedInstall) {
            failed = !InstallProtectedFile(action.source,
                                           platform::WithTrailingSeparator(targetFolder) + action.path).empty() ||
                     failed;
        } else if (action.kind == PlanActionKind::Blocked || action.failsRun) {
            failed = true;
        }
    }
    return failed;
}

// Every file below NoUpdateFiles, in name order, folders not; a link is one name, never walked
// (a link to "/" must not make a run walk the system).
TEST(ProtectedFilesPlan, ListsEveryFileAndWalksNoLink) {
    ScratchFolder package;
    ScratchFolder target;
    package.Write("NoUpdateFiles/top.ini", "t");
    package.Write("NoUpdateFiles/conf/user.ini", "u");
    package.Write("NoUpdateFiles/conf/deep/more/x.dat", "x");
    package.MakeFolder("NoUpdateFiles/empty");
    std::string why;
    const bool links = test_links::MakeSymbolicLink("/", package.At("NoUpdateFiles/root"), true, why);
    std::vector<std::string> names;
    for (const PlanAction& action : Planner(package.Path(), target.Path()).Phase(PlanPhase::Protected, nullptr)) {
        EXPECT_EQ(action.kind, PlanActionKind::ProtectedInstall) << action.path;
        names.push_back(platform::NativePath(action.path));
    }
    const std::string s(1, platform::PathSeparator());
    std::vector<std::string> expected = {"conf" + s + "deep" + s + "more" + s + "x.dat", "conf" + s + "user.ini"};
    if (links) expected.push_back("root");
    expected.push_back("top.ini");
    EXPECT_EQ(names, expected);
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
    EXPECT_FALSE(InstallProtectedFiles(package.Path(), targetFolder));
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
    EXPECT_FALSE(InstallProtectedFiles(package.Path(), target.Path()));
}

// A file stands where the copy needs a folder: planned as blocked, the file stays.
TEST(ProtectedFiles, AFileWhereAFolderBelongsIsBlocked) {
    ScratchFolder package;
    ScratchFolder target;
    package.Write("NoUpdateFiles/blocked/x.ini", "x");
    package.Write("NoUpdateFiles/fine.ini", "fine");
    target.Write("blocked", "a file, not a folder");
    EXPECT_TRUE(InstallProtectedFiles(package.Path(), target.Path()));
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
    EXPECT_TRUE(InstallProtectedFiles(package.Path(), target.Path()));
    EXPECT_FALSE(elsewhere.Exists("user.ini"));
    EXPECT_EQ(target.Read("real/fresh.ini"), "new fresh");
}

// A protected link is installed as a link: never followed, whatever it points at.
TEST(ProtectedFiles, ALinkIsInstalledAsALink) {
    ScratchFolder package;
    ScratchFolder target;
    package.MakeFolder("NoUpdateFiles");
    std::string why;
    if (!test_links::MakeSymbolicLink("/", package.At("NoUpdateFiles/root"), true, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    EXPECT_FALSE(InstallProtectedFiles(package.Path(), target.Path()));
    EXPECT_TRUE(platform::IsLink(target.At("root")));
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
        _exit(InstallProtectedFiles(packageFolder, targetFolder) ? 1 : 0);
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

    EXPECT_FALSE(InstallProtectedFiles(package.Path(), target.Path()));
    EXPECT_TRUE(target.Read("big.dat") == big) << "the next run did not install the whole file";
}
#endif

}  // namespace
