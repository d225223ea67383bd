// The plan of a run: what the copy brings counts for the later steps, the empty-folder block
// keeps its files out of the copy, and links are announced as skipped, never planned for.
#include "moravel/upgrade_plan.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "package_fixture.h"
#include "platform/path.h"
#include "symbolic_link.h"
#include "toolbar_table.h"

using namespace moravel;

namespace {

using moravel_test::ScratchFolder;

// One action as "<kind> <path>" (or "<kind> <path>: <reason>"), '/' between folders.
std::vector<std::string> Lines(const UpgradePlan& plan, const std::vector<PlanActionKind>& kinds) {
    static const char* const names[] = {"empty",    "new",    "replace", "same",    "folder",  "install", "keep",
                                        "toolbar", "registry", "delete", "missing", "skip", "blocked", "remember"};
    std::vector<std::string> lines;
    for (const PlanAction& action : plan.actions) {
        for (PlanActionKind kind : kinds) {
            if (action.kind == kind) {
                std::string path = platform::NativePath(action.path);
                for (char& c : path) {
                    if (c == '\\') c = '/';
                }
                std::string line = std::string(names[static_cast<int>(kind)]) + " " + path;
                if (!action.reason.empty()) line += ": " + action.reason;
                lines.push_back(line);
            }
        }
    }
    return lines;
}

class UpgradePlanTest : public testing::Test {
protected:
    UpgradePlan Plan(const std::string& commandFile) {
        package.Write("pkg/command.mrv", commandFile);
        CommandFile file;
        EXPECT_TRUE(ReadCommandFile(CommandFilePath(package.At("pkg")), file));
        return MakeUpgradePlan(file, package.At("pkg"), package.At("target"));
    }
    ScratchFolder package;
};

// The deletion list and the protected files see the target as the copy leaves it; the files the
// empty-folder block deletes at start are not copied, and a name deleted once is missing after.
TEST_F(UpgradePlanTest, LaterStepsSeeTheTargetAsTheCopyLeavesIt) {
    package.Write("pkg/files/bin/new.dll", "n");
    package.Write("pkg/files/conf/user.ini", "package default");
    package.Write("pkg/files/logs/old.log", "l");
    package.Write("pkg/NoUpdateFiles/conf/user.ini", "protected default");
    package.MakeFolder("target");
    const UpgradePlan plan = Plan(
        ":EMPTY_DIR_LIST_START\r\nlogs\r\n:EMPTY_DIR_LIST_END\r\n"
        ":DEL_START\r\nbin\\new.dll\r\nbin\\new.dll\r\nlogs\\old.log\r\n:DEL_END\r\n");
    EXPECT_EQ(Lines(plan, {PlanActionKind::CopyNew, PlanActionKind::ProtectedInstall, PlanActionKind::ProtectedKeep,
                           PlanActionKind::Delete, PlanActionKind::DeleteMissing}),
              (std::vector<std::string>{"new bin/new.dll", "new conf/user.ini", "keep conf/user.ini",
                                        "delete bin/new.dll", "missing bin/new.dll", "missing logs/old.log"}));
    ASSERT_EQ(Lines(plan, {PlanActionKind::EmptyFolder}).size(), 1u);
    EXPECT_EQ(plan.actions[0].count, 1);
    EXPECT_TRUE(package.Exists("pkg/files/logs/old.log")) << "the plan deleted a file";
}

// A layout that the copy brings is the one the merge reads; no layout at all plans nothing.
TEST_F(UpgradePlanTest, TheToolbarMergeReadsTheLayoutTheCopyLeaves) {
    std::string full;
    for (const ToolbarRow* row = ToolbarTable; row->group >= 0; ++row) {
        full += std::string(row->key) + " = 21, 21, x.bmp\r\n";
    }
    package.Write("target/TOOLBARS/BarInfo.txt", "FileCommand = 21, 21, FileCommand_New.bmp\r\n");
    package.Write("pkg/files/TOOLBARS/BarInfo.txt", full);
    EXPECT_TRUE(Lines(Plan(":VELM_TOOLBAR\r\n"), {PlanActionKind::ToolbarAdd}).empty());

    ScratchFolder bare;
    bare.MakeFolder("target");
    bare.Write("pkg/command.mrv", ":VELM_TOOLBAR\r\n");
    CommandFile file;
    ASSERT_TRUE(ReadCommandFile(CommandFilePath(bare.At("pkg")), file));
    const UpgradePlan plan = MakeUpgradePlan(file, bare.At("pkg"), bare.At("target"));
    EXPECT_TRUE(plan.actions.empty());
    EXPECT_FALSE(bare.Exists("target/TOOLBARS"));
}

// Links are announced as skipped wherever a step would pass them over.
TEST_F(UpgradePlanTest, LinksAreSkippedNotPlanned) {
    package.Write("outside/secret.txt", "s");
    package.Write("pkg/files/logs/a.log", "a");
    package.Write("pkg/NoUpdateFiles/away/user.ini", "u");
    package.MakeFolder("target");
    std::string why;
    if (!test_links::MakeSymbolicLink(package.At("outside/secret.txt"), package.At("target/link.txt"), false, why) ||
        !test_links::MakeSymbolicLink(package.At("outside"), package.At("target/away"), true, why) ||
        !test_links::MakeSymbolicLink(package.At("outside"), package.At("pkg/files/out"), true, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    const UpgradePlan plan = Plan(
        ":EMPTY_DIR_LIST_START\r\nout\r\n:EMPTY_DIR_LIST_END\r\n"
        ":DEL_START\r\nlink.txt\r\naway\\secret.txt\r\n:DEL_END\r\n");
    const std::vector<std::string> skips = Lines(plan, {PlanActionKind::Skip});
    ASSERT_EQ(skips.size(), 4u);
    EXPECT_NE(skips[0].find("/files/out: a link leads out of the files folder"), std::string::npos) << skips[0];
    EXPECT_EQ(skips[1], "skip away/user.ini: a link leads out of the target folder");
    EXPECT_EQ(skips[2], "skip link.txt: a link");
    EXPECT_EQ(skips[3], "skip away/secret.txt: a link");
    EXPECT_TRUE(Lines(plan, {PlanActionKind::Delete, PlanActionKind::ProtectedInstall}).empty());
}

// What the target holds decides each copy action: the package's bytes already there are "copy
// same" (nothing to save), a type clash with the target is blocked, never planned as a copy.
TEST_F(UpgradePlanTest, TheTargetDecidesEachCopyAction) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, std::string>> files;  // a trailing '/' makes a folder
        std::vector<std::string> lines;
        UndoKind undo;  // of the first line's action
    } cases[] = {
        {"the same bytes", {{"pkg/files/a.txt", "a"}, {"target/a.txt", "a"}}, {"same a.txt"}, UndoKind::None},
        // The copy then runs and rewrites it in place: saved, so that a copy cut short loses nothing.
        {"the same bytes beside a new file", {{"pkg/files/a.txt", "a"}, {"target/a.txt", "a"}, {"pkg/files/b.txt", "b"}},
         {"same a.txt", "new b.txt"}, UndoKind::RestoreMoved},
        {"other bytes", {{"pkg/files/a.txt", "a"}, {"target/a.txt", "b"}}, {"replace a.txt"}, UndoKind::RestoreMoved},
        {"none there", {{"pkg/files/a.txt", "a"}, {"target/", ""}}, {"new a.txt"}, UndoKind::RemoveFile},
        {"a folder where the package has a file", {{"pkg/files/a.txt", "a"}, {"target/a.txt/mine", "m"}},
         {"blocked a.txt: a folder where the package has a file"}, UndoKind::None},
        {"a file where the package has a folder", {{"pkg/files/a/b.txt", "b"}, {"target/a", "file"}},
         {"blocked a: a file where the package has a folder"}, UndoKind::None},
        {"a protected file below a file", {{"pkg/NoUpdateFiles/a/b.ini", "b"}, {"target/a", "file"}},
         {"blocked a/b.ini: a file where the package has a folder (a)"}, UndoKind::None},
    };
    for (const Case& c : cases) {
        ScratchFolder scratch;
        for (const auto& [path, bytes] : c.files) {
            if (path.back() == '/') {
                scratch.MakeFolder(path.substr(0, path.size() - 1));
            } else {
                scratch.Write(path, bytes);
            }
        }
        scratch.Write("pkg/command.mrv", ":WIN32\r\n");
        CommandFile file;
        ASSERT_TRUE(ReadCommandFile(CommandFilePath(scratch.At("pkg")), file));
        const UpgradePlan plan = MakeUpgradePlan(file, scratch.At("pkg"), scratch.At("target"));
        EXPECT_EQ(Lines(plan, {PlanActionKind::CopyNew, PlanActionKind::CopyReplace, PlanActionKind::CopySame,
                               PlanActionKind::Blocked, PlanActionKind::ProtectedInstall}),
                  c.lines)
            << c.what;
        ASSERT_FALSE(plan.actions.empty()) << c.what;
        EXPECT_EQ(plan.actions.front().undo, c.undo) << c.what;
    }
}

// A name past the system's limit below the target is blocked, though the package holds it.
TEST_F(UpgradePlanTest, ANameLongerThanTheSystemAllowsIsBlocked) {
    const bool linux = platform::PathSeparator() == '/';
    const std::string target = package.At("target") + platform::PathSeparator() + std::string(linux ? 200 : 60, 't');
    const std::size_t limit = linux ? 4095 : 259;
    std::string name;
    while (target.size() + 1 + name.size() + 51 <= limit) name += std::string(49, 'd') + "/";
    name += std::string(limit - target.size() - name.size(), 'f');  // one past the limit in all
    package.Write("pkg/files/" + name, "deep");
    package.MakeFolder("target/" + std::string(linux ? 200 : 60, 't'));
    package.Write("pkg/command.mrv", ":WIN32\r\n");
    CommandFile file;
    ASSERT_TRUE(ReadCommandFile(CommandFilePath(package.At("pkg")), file));
    const std::vector<std::string> blocked =
        Lines(MakeUpgradePlan(file, package.At("pkg"), target), {PlanActionKind::Blocked});
    EXPECT_EQ(blocked, std::vector<std::string>{"blocked " + name + ": too long (" + std::to_string(limit + 1) +
                                                " characters)"});
}

}  // namespace
