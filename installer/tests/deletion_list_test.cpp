// The deletion blocks of the command file, planned and carried out on a target folder built by
// each case.
#include "deletion_list.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "moravel/command_file.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "symbolic_link.h"
#include "moravel/upgrade_plan.h"

using namespace moravel;

namespace {

namespace fs = std::filesystem;

// Binary mode keeps the bytes as given; in text mode Windows would turn the "\r\n" of a command
// file into "\r\r\n". The stream closes on return, so the file is complete before it is read.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Set-up and clean-up are separate methods because the table test calls them again between its
// cases, to give each case an untouched tree.
class DeletionListTest : public ::testing::Test {
protected:
    void SetUp() override { Prepare(); }
    void TearDown() override { Cleanup(); }

    void Prepare() {
        std::random_device random;
        // Two random numbers keep test processes running at the same time out of each other's
        // folders.
        root = fs::temp_directory_path() / ("moravel-deletion-" + std::to_string(random()) + std::to_string(random()));
        target = root / "App";
        fs::create_directories(target);
        // Beside the target folder: a file that no line may reach.
        WriteBytes(root / "outside.txt", "x");
        // Deleted() repeats this list. A name added only there would be missing from the start and
        // count as deleted in every test.
        for (const char* name : {"a.txt", "b.txt", "c.txt", "keep.txt", "readme_old.txt", "bin/old.dll",
                                 "bin/new.dll", "sub/inner/deep.txt"}) {
            WriteBytes(target / name, "x");
        }
        // Only the path is set here. The file appears when Run writes it, and the test of a
        // missing command file depends on that.
        commandPath = (root / "command.mrv").string();
    }
    // Windows does not delete read-only files, so the mark left by a test is taken off before the
    // tree is removed. With the error code, a root that is already gone gives an empty loop
    // instead of an exception.
    void Cleanup() {
        std::error_code ignored;
        for (const auto& entry : fs::recursive_directory_iterator(root, ignored)) {
            platform::SetReadOnly(entry.path().string(), false);
        }
        fs::remove_all(root, ignored);
    }

    // Takes one string per line of the command file and ends each with "\r\n", the last one
    // included.
    bool Run(const std::vector<std::string>& lines, std::string targetFolder) {
        std::string text;
        for (const std::string& line : lines) {
            text += line + "\r\n";
        }
        WriteBytes(commandPath, text);
        return Delete(targetFolder);
    }
    // The deletion phase as a run plans it from the command file and carries it out; false when
    // the command file cannot be read.
    bool Delete(const std::string& targetFolder) {
        // Drops the names of an earlier run, so that the list describes this one alone.
        undeleted.clear();
        CommandFile file;
        const bool read = ReadCommandFile(commandPath, file, kDeletionReader);
        // The package folder "pkg" is never created: planning the deletions needs only the command
        // file and the target.
        Planner planner((root / "pkg").string(), targetFolder);
        for (const PlanAction& action : planner.Phase(PlanPhase::Delete, read ? &file : nullptr)) {
            // A Delete action is carried out right here, and a text coming back means the file
            // stayed. Any other action was already decided by the plan and counts when it fails
            // the run. The command file's own name is left out, since it is no name from a
            // deletion list.
            const bool stays = action.kind == PlanActionKind::Delete
                                   ? !DeletePlannedFile(platform::WithTrailingSeparator(targetFolder) + action.path).empty()
                                   : action.failsRun && action.path != kCommandFileName;
            if (stays) undeleted.push_back(action.path);
        }
        return read;
    }

    // The files of the original set that are gone afterwards, relative to the target folder.
    std::vector<std::string> Deleted() const {
        // The result follows the order of this list, not the order of deletion. Expected lists
        // must do the same: the first case below deletes bin\old.dll first but expects
        // readme_old.txt in front. Names here use forward slashes, those in the command file
        // backslashes.
        std::vector<std::string> gone;
        for (const char* name : {"a.txt", "b.txt", "c.txt", "keep.txt", "readme_old.txt", "bin/old.dll",
                                 "bin/new.dll", "sub/inner/deep.txt"}) {
            if (!fs::exists(target / name)) {
                gone.push_back(name);
            }
        }
        return gone;
    }

    // Holds the target folder, the command file and the files beside the target that must survive;
    // removing it removes everything a test made.
    fs::path root;
    fs::path target;
    std::string commandPath;
    std::vector<std::string> undeleted;  // what the last Run reported as left behind
};

using Names = std::vector<std::string>;

// In each case the files named in "deleted" must be gone and all others of the set still there, so
// a block that takes too much fails just like one that takes too little.
TEST_F(DeletionListTest, BlocksDeleteTheirFilesOnly) {
    struct Case {
        const char* what;
        Names lines;
        Names deleted;
    } cases[] = {
        {"a subfolder path and a plain name", {":DEL_START", "bin\\old.dll", "readme_old.txt", ":DEL_END"},
         {"readme_old.txt", "bin/old.dll"}},
        {"no block", {":DIR", "a.txt", ":DEL_END", "b.txt"}, {}},
        {"blank before the colon", {" :DEL_START", "a.txt", ":DEL_END"}, {}},
        {"start keyword in any case, anywhere", {":x :del_Start", "a.txt", ":DEL_END"}, {"a.txt"}},
        {"two blocks, lines between them untouched",
         {":DEL_START", "a.txt", ":DEL_END", "b.txt", ":DEL_START", "c.txt", ":DEL_END"}, {"a.txt", "c.txt"}},
        {"the end mark in lower case is a file name",
         {":DEL_START", "a.txt", ":del_end", "b.txt", ":DEL_END", "c.txt"}, {"a.txt", "b.txt"}},
        {"the end mark after a file name ends the block",
         {":DEL_START", "a.txt", "b.txt:DEL_END", "c.txt"}, {"a.txt"}},
        {"a block without end mark runs to the end", {":DEL_START", "a.txt", "", "c.txt"}, {"a.txt", "c.txt"}},
        {"a second start inside a block is a file name", {":DEL_START", ":DEL_START", "b.txt", ":DEL_END"},
         {"b.txt"}},
        {"a registry value text holding the start keyword opens a block here too",
         {":REG_ENTRY", "HKEY_CURRENT_USER", "Software\\A", "Name", ":DEL_START", "a.txt", ":DEL_END"}, {"a.txt"}},
        {"Ctrl-Z ends the command file", {":DEL_START", "a.txt", "\x1A" "b.txt", "c.txt", ":DEL_END"}, {"a.txt"}},
        {"folders, wildcards and missing names stay",
         {":DEL_START", "bin", "sub\\inner", "*.txt", "bin\\*.dll", "?.txt", "missing.txt", ":DEL_END"}, {}},
        {"empty and blank lines delete nothing", {":DEL_START", "", " ", "\t", ":DEL_END"}, {}},
        {"names are taken whole, not trimmed", {":DEL_START", " b.txt", ":DEL_END"}, {}},
    };
    for (const Case& c : cases) {
        // The first pass replaces the tree made by SetUp. Prepare picks a new root each time, so
        // the target path must be read again for every case, as the next call does.
        Cleanup();
        Prepare();
        // EXPECT lets the remaining cases run after a failure, and the text added to each check
        // tells which case it was.
        EXPECT_TRUE(Run(c.lines, target.string())) << c.what;
        EXPECT_EQ(Deleted(), c.deleted) << c.what;
        EXPECT_TRUE(undeleted.empty()) << c.what << ": folders and missing names are no failure";
        // An empty line joined to the target path would name the target folder itself, so the
        // folder must still be there.
        EXPECT_TRUE(fs::exists(target)) << c.what;
    }
}

TEST_F(DeletionListTest, ATrailingSeparatorOnTheTargetFolderMakesNoDifference) {
    ASSERT_TRUE(Run({":DEL_START", "bin\\old.dll", ":DEL_END"}, platform::WithTrailingSeparator(target.string())));
    EXPECT_EQ(Deleted(), Names{"bin/old.dll"});
}

// The read-only file is listed first, so deleting b.txt proves that the block goes on after a
// failure. The name of the file that stayed is kept for the report.
TEST_F(DeletionListTest, AReadOnlyFileStaysAndTheNextLineIsStillProcessed) {
    ASSERT_TRUE(platform::SetReadOnly((target / "a.txt").string(), true));
    ASSERT_TRUE(Run({":DEL_START", "a.txt", "b.txt", ":DEL_END"}, target.string()));
    EXPECT_EQ(Deleted(), Names{"b.txt"});
    EXPECT_EQ(undeleted, Names{"a.txt"});
}

// Links are never deleted by name, and never followed out of the target folder; each such name
// is reported. A folder link that stays inside the target is followed.
TEST_F(DeletionListTest, LinksAreNotFollowedOutOfTheTargetNorDeleted) {
    WriteBytes(root / "elsewhere" / "victim.dll", "x");
    std::string why;
    // "away" leads out of the target, "near" leads to "bin" inside it, and link.txt is a link to a
    // single file.
    if (!test_links::MakeSymbolicLink((root / "elsewhere").string(), (target / "away").string(), true, why) ||
        !test_links::MakeSymbolicLink((target / "bin").string(), (target / "near").string(), true, why) ||
        !test_links::MakeSymbolicLink((target / "c.txt").string(), (target / "link.txt").string(), false, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    ASSERT_TRUE(Run({":DEL_START", "away\\victim.dll", "link.txt", "near\\old.dll", "a.txt", ":DEL_END"}, target.string()));
    EXPECT_TRUE(fs::exists(root / "elsewhere" / "victim.dll"));
    EXPECT_TRUE(platform::IsLink((target / "link.txt").string()));
    // near\old.dll is the same file as bin\old.dll, which is why it shows up under "bin". c.txt is
    // absent from the list: the file behind link.txt was not deleted either.
    EXPECT_EQ(Deleted(), (Names{"a.txt", "bin/old.dll"}));
    // The names are reported in the order and spelling of the command file, backslashes included.
    EXPECT_EQ(undeleted, (Names{"away\\victim.dll", "link.txt"}));
}

TEST_F(DeletionListTest, NamesReachingOutsideTheTargetFolderAreSkipped) {
    const std::string outside = (root / "outside.txt").string();
    // The lines try relative climbs with both separators, a climb through a subfolder, and
    // absolute, drive and network paths. The one through "..\..\App" ends at a.txt inside the
    // target and is refused all the same, because it leaves the folder on its way.
    ASSERT_TRUE(Run({":DEL_START", "..\\outside.txt", "../outside.txt", "sub\\..\\..\\outside.txt",
                     "bin\\..\\..\\App\\a.txt", outside, platform::NativePath(outside), "C:" + outside,
                     "\\\\localhost\\share\\outside.txt", "b.txt", ":DEL_END"},
                    target.string()));
    EXPECT_TRUE(fs::exists(root / "outside.txt"));
    EXPECT_EQ(Deleted(), Names{"b.txt"});  // the lines after the skipped ones still count
    // Names that reach outside are passed over without a report, unlike the links in the test
    // above.
    EXPECT_TRUE(undeleted.empty());
}

// Calls Delete directly, because Run would write the command file first. The planner then gets a
// null pointer in place of the file and must plan no deletion.
TEST_F(DeletionListTest, AMissingCommandFileDeletesNothing) {
    EXPECT_FALSE(Delete(target.string()));
    EXPECT_TRUE(Deleted().empty());
}

}  // namespace
