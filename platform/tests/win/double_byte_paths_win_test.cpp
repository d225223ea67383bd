// Paths in code page 932 whose second bytes are backslashes (ソ = 83 5C, 表 = 95 5C) reach the
// Win32 calls whole: files and folders are made, found, copied and run under their real names.
#include <gtest/gtest.h>
#include <windows.h>

#include <map>

#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/process.h"
#include "platform/text_file.h"
#include "../test_folder.h"

namespace {

using platform_test::ReadBytes;
using platform_test::TestFolder;
using platform_test::WriteBytes;

// The second byte equals the code of '\\', so a search for separators byte by byte would cut this
// name after 0x83.
const std::string kSo = "\x83\x5C";   // ソ
const std::string kHyo = "\x95\x5C";  // 表

// Each test starts with the folder ソ holding one folder 表 inside its own scratch folder, so both
// names already pass through CreateFolder before the test body runs.
class DoubleBytePathsWin : public ::testing::Test {
protected:
    void SetUp() override {
        // The byte strings spell these characters only in code page 932. A failed ASSERT in SetUp
        // keeps the test body from running under another one.
        ASSERT_EQ(GetACP(), 932u) << "run under a Japanese locale (LC_ALL=ja_JP.UTF-8)";
        ASSERT_TRUE(platform::CreateFolder(folder_.Path(kSo)));
        ASSERT_TRUE(platform::CreateFolder(folder_.Path(kSo + "\\" + kHyo)));
    }
    // Maps each entry's name to whether it is a folder. "." and ".." are kept, and a search that
    // finds nothing gives an empty map.
    std::map<std::string, bool> List(const std::string& folder) {
        std::map<std::string, bool> entries;
        platform::FileFinder finder;
        platform::FindEntry entry;
        for (bool more = finder.First(folder + "\\*.*", entry); more; more = finder.Next(entry))
            entries[entry.name] = entry.isDirectory;
        return entries;
    }
    TestFolder folder_;
};

TEST_F(DoubleBytePathsWin, FoldersCarryTheirNamesInUtf16) {
    // The folder's name as the file system holds it, read through the wide API.
    WIN32_FIND_DATAW data;
    const std::string ansi = folder_.Path() + "\\*";
    std::wstring pattern(ansi.size(), L'\0');
    // No character here needs more UTF-16 units than it has bytes, so ansi.size() units are room
    // enough. The call returns the number really written, and the outer resize cuts the string to
    // it: the two bytes of ソ become one unit.
    pattern.resize(static_cast<std::size_t>(MultiByteToWideChar(CP_ACP, 0, ansi.data(), static_cast<int>(ansi.size()),
                                                                pattern.data(), static_cast<int>(pattern.size()))));
    HANDLE find = FindFirstFileW(pattern.c_str(), &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    std::map<std::wstring, bool> names;
    // FindFirstFileW has already filled in the first entry, so it is stored before the next one is
    // asked for.
    do names[data.cFileName] = true;
    while (FindNextFileW(find, &data));
    FindClose(find);
    EXPECT_EQ(names.count(L"\u30BD"), 1u);  // ソ, not "\x83" with a separator after it
    EXPECT_EQ(List(folder_.Path(kSo)), (std::map<std::string, bool>{{".", true}, {"..", true}, {kHyo, true}}));
    // Each two-byte character becomes three bytes: ソ (U+30BD) is E3 82 BD and 表 (U+8868) is E8 A1
    // A8.
    EXPECT_EQ(platform::AnsiToUtf8(kSo + kHyo), "\xE3\x82\xBD\xE8\xA1\xA8");
}

TEST_F(DoubleBytePathsWin, TextFileReadWriteAndCopy) {
    const std::string inner = folder_.Path(kSo + "\\" + kHyo);
    const std::string path = inner + "\\" + kSo + ".txt";
    {
        // The writer's life ends with this block, before the file is read back and copied.
        platform::TextFile file;
        ASSERT_TRUE(file.OpenForWrite(path));
        EXPECT_TRUE(file.WriteText(kHyo + "\n"));
    }
    // The "\n" written above stands on the disk as "\r\n"; ReadLine below gives the line back
    // without either.
    EXPECT_EQ(ReadBytes(path), kHyo + "\r\n");
    EXPECT_EQ(List(inner).count(kSo + ".txt"), 1u);

    const std::string copy = folder_.Path(kSo) + "\\" + kHyo + ".txt";
    ASSERT_TRUE(platform::CopyOneFile(path, copy));
    platform::TextFile file;
    ASSERT_TRUE(file.OpenForRead(copy));
    std::string line;
    ASSERT_TRUE(file.ReadLine(line));
    EXPECT_EQ(line, kHyo);
    // Must come before Unlink: an open TextFile shares nothing, so the deletion would be refused.
    file.Close();

    EXPECT_TRUE(platform::Unlink(copy));
    EXPECT_FALSE(platform::PathExists(copy));
    EXPECT_FALSE(platform::Unlink(inner));  // a folder stays
    EXPECT_TRUE(platform::IsDirectory(inner));
}

TEST_F(DoubleBytePathsWin, SystemXcopyCopiesADoubleByteTree) {
    const std::string source = folder_.Path(kSo);
    WriteBytes(source + "\\" + kHyo + "\\a.txt", "a");
    // The two names swap places: 表 does not yet exist at the top of the scratch folder, so xcopy
    // has to create both levels. What lies in the source is copied, not the source folder itself,
    // so ソ\表\a.txt arrives as 表\ソ\表\a.txt.
    const std::string target = folder_.Path(kHyo + "\\" + kSo);
    platform::Process xcopy;
    ASSERT_TRUE(xcopy.Start("xcopy \"" + source + "\\*.*\" \"" + target + "\\*.*\" /e/c/q/y/r", "xcopy"));
    EXPECT_EQ(xcopy.Wait(), 0);
    EXPECT_EQ(ReadBytes(target + "\\" + kHyo + "\\a.txt"), "a");
}

}  // namespace
