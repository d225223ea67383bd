/*
 * Exercises the file layer on real files, with a fresh TestFolder for each test: existence,
 * listing, deleting, copying, replacing, comparing, file identity and symbolic links. Paths are
 * often written with a backslash, which the layer must accept on every system, and some names hold
 * double-byte characters whose second byte equals a backslash. Where std::filesystem is called
 * directly, NativePath converts the name first. The link tests share a fixture that builds one
 * folder tree and skips them where links cannot be made.
 */
#include "platform/file_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <map>

#include "platform/path.h"
#include "symbolic_link.h"
#include "test_folder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

// A search for '\' that looks at single bytes would cut these names in two; the tests use them to
// catch that.
const std::string kSo = "\x83\x5C";   // code page 932 characters whose trail byte is '\'
const std::string kHyo = "\x95\x5C";

// Maps each name found to whether it is a folder. The map sorts the names, so the comparisons do
// not depend on the order in which the system lists them. No match gives an empty map.
std::map<std::string, bool> FindAll(const std::string& pattern) {
    std::map<std::string, bool> found;
    platform::FileFinder finder;
    platform::FindEntry entry;
    for (bool more = finder.First(pattern, entry); more; more = finder.Next(entry)) {
        found[entry.name] = entry.isDirectory;
    }
    return found;
}

TEST(FileSystem, ExistenceOfFilesAndFolders) {
    TestFolder folder;
    WriteBytes(folder.Path("file.txt"), "x");
    EXPECT_TRUE(platform::PathExists(folder.Path("file.txt")));
    EXPECT_FALSE(platform::IsDirectory(folder.Path("file.txt")));
    EXPECT_TRUE(platform::PathExists(folder.Path()));
    EXPECT_TRUE(platform::IsDirectory(folder.Path()));
    EXPECT_FALSE(platform::PathExists(folder.Path("absent")));
    EXPECT_FALSE(platform::IsDirectory(folder.Path("absent")));
}

// "*.*" must also match names without a dot, such as "noext", just as "*" does.
TEST(FileSystem, FindLoopListsEveryEntryWithDotAndDotDot) {
    TestFolder folder;
    ASSERT_TRUE(platform::CreateFolder(folder.Path("sub")));
    ASSERT_TRUE(platform::CreateFolder(folder.Path(kSo)));
    WriteBytes(folder.Path("a.txt"), "a");
    WriteBytes(folder.Path("noext"), "b");
    WriteBytes(folder.Path(kHyo + ".ini"), "c");
    const std::map<std::string, bool> expected = {
        {".", true}, {"..", true}, {"sub", true}, {kSo, true},
        {"a.txt", false}, {"noext", false}, {kHyo + ".ini", false},
    };
    EXPECT_EQ(FindAll(folder.Path("*.*")), expected);
    EXPECT_EQ(FindAll(folder.Path("*")), expected);
    EXPECT_EQ(FindAll(folder.Path() + "\\*.*"), expected);  // a backslash is a separator everywhere

    const std::map<std::string, bool> one = {{"a.txt", false}};
    EXPECT_EQ(FindAll(folder.Path("a.txt")), one);
    EXPECT_TRUE(FindAll(folder.Path("absent.txt")).empty());
    // Searching in a folder that does not exist ends like a search without a match.
    EXPECT_TRUE(FindAll(folder.Path("absent\\*.*")).empty());
}

TEST(FileSystem, DoubleByteFolderNames) {
    TestFolder folder;
    // The bytes are 83 5C 5C 95 5C, and only the middle 5C is a separator; the other two belong to
    // characters.
    const std::string inner = folder.Path(kSo + "\\" + kHyo);  // ソ\表
    ASSERT_TRUE(platform::CreateFolder(folder.Path(kSo)));
    ASSERT_TRUE(platform::CreateFolder(inner));
    // The folder name ends in the byte 5C, yet a separator must still be added. If that byte were
    // taken for one, the file would land beside the folder under a joined name.
    WriteBytes(platform::WithTrailingSeparator(inner) + "data.txt", "x");
    EXPECT_TRUE(platform::IsDirectory(inner));
    EXPECT_TRUE(platform::PathExists(inner + platform_test::Slash() + "data.txt"));
    const std::map<std::string, bool> expected = {{".", true}, {"..", true}, {"data.txt", false}};
    EXPECT_EQ(FindAll(platform::WithTrailingSeparator(inner) + "*.*"), expected);
}

TEST(FileSystem, UnlinkDeletesOneFileOnly) {
    TestFolder folder;
    WriteBytes(folder.Path("gone.txt"), "x");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("stays")));
    EXPECT_TRUE(platform::Unlink(folder.Path("gone.txt")));
    EXPECT_FALSE(platform::PathExists(folder.Path("gone.txt")));
    // A folder is refused even when empty, so a caller cannot remove one by mistake.
    EXPECT_FALSE(platform::Unlink(folder.Path("stays")));
    EXPECT_TRUE(platform::IsDirectory(folder.Path("stays")));
    EXPECT_FALSE(platform::Unlink(folder.Path("absent.txt")));
}

TEST(FileSystem, ReadOnlyMark) {
    TestFolder folder;
    const std::string path = folder.Path("mark.txt");
    WriteBytes(path, "x");
    EXPECT_FALSE(platform::IsReadOnly(path));
    ASSERT_TRUE(platform::SetReadOnly(path, true));
    EXPECT_TRUE(platform::IsReadOnly(path));
    ASSERT_TRUE(platform::SetReadOnly(path, false));
    EXPECT_FALSE(platform::IsReadOnly(path));
    // Marking a missing file fails and is not silently ignored.
    EXPECT_FALSE(platform::SetReadOnly(folder.Path("absent"), true));
}

TEST(FileSystem, CopyOneFileKeepsBytesAndTime) {
    TestFolder folder;
    const std::string from = folder.Path("from.bin");
    const std::string to = folder.Path("to.bin");
    std::string bytes(300000, '\0');
    // Since 7 is odd, i * 7 runs through all 256 byte values before repeating, so null bytes, line
    // ends and Ctrl-Z are in the data and any text conversion would show.
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>(i * 7);
    WriteBytes(from, bytes);
    // Whole seconds, so that a file system with coarse time stamps can store the value exactly and
    // the comparison below may use equality. At 400 days old it cannot be mistaken for the time of
    // the copy.
    const auto old = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now() -
                                                              std::chrono::hours(24 * 400));
    std::filesystem::last_write_time(platform::NativePath(from), old);
    WriteBytes(to, "a longer previous content that must not survive at the end of the copy.........");
    // A read-only target must not stop the copy.
    ASSERT_TRUE(platform::SetReadOnly(to, true));

    ASSERT_TRUE(platform::CopyOneFile(from, to));
    EXPECT_EQ(ReadBytes(to), bytes);
    EXPECT_EQ(std::filesystem::last_write_time(platform::NativePath(to)), old);
    EXPECT_FALSE(platform::IsReadOnly(to));  // the source was not read-only

    // The read-only mark travels with the copy in both directions: cleared above because the
    // source had none, set here because the source has it.
    ASSERT_TRUE(platform::SetReadOnly(from, true));
    ASSERT_TRUE(platform::CopyOneFile(from, folder.Path("copy.bin")));
    EXPECT_TRUE(platform::IsReadOnly(folder.Path("copy.bin")));
    EXPECT_FALSE(platform::CopyOneFile(folder.Path("absent"), folder.Path("x")));
    // A failed copy must not leave an empty target behind.
    EXPECT_FALSE(platform::PathExists(folder.Path("x")));
}

TEST(FileSystem, CopyOneFileOntoItselfKeepsTheFile) {
    TestFolder folder;
    WriteBytes(folder.Path("self.txt"), "content");
    // Opening the target for writing would empty the source before it is read, so copying a file
    // onto itself has to be refused.
    EXPECT_FALSE(platform::CopyOneFile(folder.Path("self.txt"), folder.Path("self.txt")));
    EXPECT_EQ(ReadBytes(folder.Path("self.txt")), "content");
}

TEST(FileSystem, CreateFolderMakesOneLevel) {
    TestFolder folder;
    EXPECT_TRUE(platform::CreateFolder(folder.Path("one")));
    EXPECT_TRUE(platform::CreateFolder(folder.Path("one")));  // exists afterwards: fine
    // The parent is not created along the way; a missing one makes the call fail.
    EXPECT_FALSE(platform::CreateFolder(folder.Path("missing\\two")));
    WriteBytes(folder.Path("file"), "x");
    // The name exists but is a file, so the "exists already" success does not apply.
    EXPECT_FALSE(platform::CreateFolder(folder.Path("file")));
}

TEST(FileSystem, ReplaceFileTakesThePlaceOfTheOld) {
    TestFolder folder;
    WriteBytes(folder.Path("new.tmp"), "new");
    WriteBytes(folder.Path("file.txt"), "old");
    ASSERT_TRUE(platform::ReplaceFile(folder.Path("new.tmp"), folder.Path("file.txt")));
    EXPECT_EQ(ReadBytes(folder.Path("file.txt")), "new");
    // The new file is moved, not copied: its old name is gone afterwards.
    EXPECT_FALSE(platform::PathExists(folder.Path("new.tmp")));
}

TEST(FileSystem, ExecutablePathNamesThisProgram) {
    const std::string path = platform::ExecutablePath();
    EXPECT_TRUE(platform::PathExists(path));
    EXPECT_FALSE(platform::IsDirectory(path));
    // Tied to the name of the test program; renaming that breaks this line.
    EXPECT_NE(path.find("platform_tests"), std::string::npos);
}

TEST(FileSystem, SameFileContentComparesEveryByte) {
    TestFolder folder;
    const std::string big(200000, 'x');
    WriteBytes(folder.Path("a"), big);
    WriteBytes(folder.Path("same"), big);
    WriteBytes(folder.Path("short"), big.substr(0, big.size() - 1));
    // Same length as `big` and different only in the final byte, at offset 199999, so neither a
    // size check nor comparing the beginning is enough.
    WriteBytes(folder.Path("last"), big.substr(0, big.size() - 1) + "y");
    WriteBytes(folder.Path("empty"), "");
    EXPECT_TRUE(platform::SameFileContent(folder.Path("a"), folder.Path("same")));
    EXPECT_FALSE(platform::SameFileContent(folder.Path("a"), folder.Path("short")));
    // Asked both ways round, so that a shorter file which is the beginning of the longer one is
    // not taken as equal from either side.
    EXPECT_FALSE(platform::SameFileContent(folder.Path("short"), folder.Path("a")));
    EXPECT_FALSE(platform::SameFileContent(folder.Path("a"), folder.Path("last")));
    EXPECT_FALSE(platform::SameFileContent(folder.Path("a"), folder.Path("empty")));
    EXPECT_FALSE(platform::SameFileContent(folder.Path("a"), folder.Path("absent")));
}

// Names of one file share its identity (a hard link, a path through "..", the other letter case
// where the system ignores case); another file with the same bytes, and a name of nothing, do not.
TEST(FileSystem, FileIdentityFollowsTheFileNotTheName) {
    TestFolder folder;
    // The separator stands in for the system here: a backslash means Windows, where "A.TXT" and
    // "a.txt" name one file.
    const bool caseBlind = platform::PathSeparator() == '\\';
    WriteBytes(folder.Path("a.txt"), "same");
    WriteBytes(folder.Path("copy.txt"), "same");
    // Elsewhere this makes a second file with the same bytes, which must have an identity of its
    // own. On Windows it would only write "a.txt" again.
    if (!caseBlind) WriteBytes(folder.Path("A.TXT"), "same");
    ASSERT_TRUE(platform::CreateFolder(folder.Path("sub")));
    std::error_code error;
    // The link lies in "sub", which therefore has to exist by now.
    std::filesystem::create_hard_link(platform::NativePath(folder.Path("a.txt")),
                                      platform::NativePath(folder.Path("sub\\link.txt")), error);
    ASSERT_FALSE(error) << error.message();

    platform::FileIdentity a;
    ASSERT_TRUE(platform::GetFileIdentity(folder.Path("a.txt"), a));
    const struct {
        const char* name;
        bool same;
    } cases[] = {
        {"a.txt", true}, {"sub\\link.txt", true}, {"sub\\..\\a.txt", true},
        {"A.TXT", caseBlind}, {"copy.txt", false}, {"sub", false},
    };
    for (const auto& c : cases) {
        platform::FileIdentity other;
        // A folder has an identity too, so "sub" must succeed here and then compare as different.
        ASSERT_TRUE(platform::GetFileIdentity(folder.Path(c.name), other)) << c.name;
        EXPECT_EQ(other == a, c.same) << c.name;
    }
    platform::FileIdentity none;
    EXPECT_FALSE(platform::GetFileIdentity(folder.Path("absent"), none));

    // Both names of the hard-linked file count two; a file of its own one.
    std::uint64_t links = 0;
    // Asked through the link's name, which shows that the count belongs to the file and not to the
    // name it was made with.
    ASSERT_TRUE(platform::GetHardLinkCount(folder.Path("sub\\link.txt"), links));
    EXPECT_EQ(links, 2u);
    ASSERT_TRUE(platform::GetHardLinkCount(folder.Path("copy.txt"), links));
    EXPECT_EQ(links, 1u);
    EXPECT_FALSE(platform::GetHardLinkCount(folder.Path("absent"), links));
}

// Links as the system makes them (Windows: a right that not every system grants, and none under
// Wine; the tests are skipped there).
class Links : public ::testing::Test {
protected:
    // Builds "base" with a real folder "sub" and four links: "away" leads to "outside", "near"
    // back to "base\sub", "filelink" to a file inside, and "dangling" to a name that does not
    // exist. Both real files are written first, so a link followed wrongly would reach something
    // that exists.
    void SetUp() override {
        ASSERT_TRUE(platform::CreateFolder(folder.Path("base")));
        ASSERT_TRUE(platform::CreateFolder(folder.Path("base\\sub")));
        ASSERT_TRUE(platform::CreateFolder(folder.Path("outside")));
        WriteBytes(folder.Path("base\\sub\\file"), "in");
        WriteBytes(folder.Path("outside\\file"), "out");
        std::string why;
        if (!test_links::MakeSymbolicLink(folder.Path("outside"), folder.Path("base\\away"), true, why) ||
            !test_links::MakeSymbolicLink(folder.Path("base\\sub"), folder.Path("base\\near"), true, why) ||
            !test_links::MakeSymbolicLink(folder.Path("base\\sub\\file"), folder.Path("base\\filelink"), false, why) ||
            !test_links::MakeSymbolicLink(folder.Path("nowhere"), folder.Path("base\\dangling"), false, why)) {
            GTEST_SKIP() << "this system makes no symbolic links: " << why;
        }
    }
    TestFolder folder;
};

// A link counts as one even if its target is missing, so the name itself must be examined and not
// what it leads to. A name that does not exist is no link.
TEST_F(Links, IsLinkSeesTheNameItself) {
    EXPECT_TRUE(platform::IsLink(folder.Path("base\\away")));
    EXPECT_TRUE(platform::IsLink(folder.Path("base\\filelink")));
    EXPECT_TRUE(platform::IsLink(folder.Path("base\\dangling")));
    EXPECT_FALSE(platform::IsLink(folder.Path("base\\sub")));
    EXPECT_FALSE(platform::IsLink(folder.Path("base\\sub\\file")));
    EXPECT_FALSE(platform::IsLink(folder.Path("base\\absent")));
}

// Folders on the way are followed and judged by where they end up; missing ones are allowed as
// long as the part that exists stays inside. The last component may not be a link at all:
// "filelink" is refused although its target lies inside "base".
TEST_F(Links, StaysInsideFollowsFoldersAndRefusesALinkAtTheEnd) {
    const std::string base = folder.Path("base");
    const struct {
        const char* relative;
        bool inside;
    } cases[] = {
        {"sub\\file", true},               // an ordinary file
        {"sub\\new\\deeper\\file", true},  // folders still to be made
        {"near\\file", true},              // a linked folder that stays inside
        {"away\\file", false},             // a linked folder that leads out
        {"away\\new\\file", false},        // ... also for names still to be made there
        {"dangling\\file", false},         // a link that leads nowhere
        {"filelink", false},               // the last component is a link
        {"away", false},
        {"dangling", false},
        {"..\\outside\\file", false},      // out by name
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::StaysInside(base, folder.Path("base\\" + std::string(c.relative))), c.inside) << c.relative;
    }
    // The base must exist, or nothing counts as inside it.
    EXPECT_FALSE(platform::StaysInside(folder.Path("absent"), folder.Path("absent\\file")));
}

// Here the last component is followed as well: "near" is accepted because it ends in "base\sub",
// where StaysInside would refuse a link at the end. The base counts as inside itself, and a link
// to nothing is refused.
TEST_F(Links, FolderStaysInsideFollowsTheFolderItself) {
    const std::string base = folder.Path("base");
    EXPECT_TRUE(platform::FolderStaysInside(base, base));
    EXPECT_TRUE(platform::FolderStaysInside(base, folder.Path("base\\sub")));
    EXPECT_TRUE(platform::FolderStaysInside(base, folder.Path("base\\near")));
    EXPECT_FALSE(platform::FolderStaysInside(base, folder.Path("base\\away")));
    EXPECT_FALSE(platform::FolderStaysInside(base, folder.Path("base\\dangling")));
    EXPECT_FALSE(platform::FolderStaysInside(base, folder.Path("outside")));
}

}  // namespace
