/*
 * Checks how the five editable settings travel between a SplitSettings and the marker-divided file
 * Tesslin.tbl: defaults, saving, loading and where the file lies. Tests that touch the disk work
 * in scratch folders and compare either raw bytes or the five values through ExpectSettings.
 * Saving is held to one fixed byte string, loading to a table of hand-made files. The last test
 * also moves the process's current folder and puts it back.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/path.h"
#include "tesslin/settings_file.h"
#include "test_support.h"

namespace tesslin {
namespace {

using test::ReadBytes;
using test::ScratchFolder;
using test::WriteBytes;

// The file is written as text, so an LF inside a value gains a CR: "%\r\n" lies on disk as
// "%\r\r\n". The CR LF in front of a marker belongs to the divider, not to the value before it.
const std::string kDefaultFileBytes =
    "\r\n~~pm;edit-A\r\n%\r\r\n"
    "\r\n~~pm;edit-B\r\n%\r\r\n"
    "\r\n~~pm;edit-PrgNumAdrs\r\nO"
    "\r\n~~pm;edit-RetCode\r\nM98"
    "\r\n~~pm;edit-EndCode\r\nM30";

SplitSettings Defaults() {
    SplitSettings settings;
    ApplyDefaultSettings(settings);
    return settings;
}

// Leaves inputPath out, since the file does not hold it.
void ExpectSettings(const SplitSettings& actual, const SplitSettings& expected) {
    EXPECT_EQ(actual.textBefore, expected.textBefore);
    EXPECT_EQ(actual.textAfter, expected.textAfter);
    EXPECT_EQ(actual.programAddress, expected.programAddress);
    EXPECT_EQ(actual.returnCode, expected.returnCode);
    EXPECT_EQ(actual.endCode, expected.endCode);
}

TEST(SettingsFileTest, DefaultsAreTheKnownValues) {
    const SplitSettings settings = Defaults();
    EXPECT_EQ(settings.textBefore, "%\r\n");
    EXPECT_EQ(settings.textAfter, "%\r\n");
    EXPECT_EQ(settings.programAddress, "O");
    EXPECT_EQ(settings.returnCode, "M98");
    EXPECT_EQ(settings.endCode, "M30");
}

TEST(SettingsFileTest, DefaultsAreSavedByteForByteAndReadBack) {
    ScratchFolder folder;
    const std::string path = folder.PathOf("Tesslin.tbl");
    ASSERT_TRUE(SaveSettings(Defaults(), path));
    EXPECT_EQ(ReadBytes(path), kDefaultFileBytes);

    SplitSettings loaded;
    // Set beforehand to show that loading leaves it alone.
    loaded.inputPath = "C:\\NC\\PART.NC";
    ASSERT_TRUE(LoadSettings(loaded, path));
    ExpectSettings(loaded, Defaults());
    EXPECT_EQ(loaded.inputPath, "C:\\NC\\PART.NC");
}

TEST(SettingsFileTest, SavingReplacesTheWholeFile) {
    ScratchFolder folder;
    const std::string path = folder.PathOf("Tesslin.tbl");
    // Longer than the new content, so leftover bytes of the old file would show at the end.
    WriteBytes(path, std::string(5000, 'x'));
    ASSERT_TRUE(SaveSettings(Defaults(), path));
    EXPECT_EQ(ReadBytes(path), kDefaultFileBytes);
}

TEST(SettingsFileTest, MissingFileLeavesAllFiveEmpty) {
    ScratchFolder folder;
    // Starts from filled values, so a failed load that merely left them as they were would be
    // noticed.
    SplitSettings settings = Defaults();
    EXPECT_FALSE(LoadSettings(settings, folder.PathOf("Tesslin.tbl")));
    ExpectSettings(settings, SplitSettings{});
}

TEST(SettingsFileTest, SaveFailsWhenTheFileCannotBeCreated) {
    ScratchFolder folder;
    const std::string path = folder.PathOf("Tesslin.tbl");
    // A folder with the file's name stands in the way, so the file cannot be opened for writing.
    test::MakeFolder(path);
    EXPECT_FALSE(SaveSettings(Defaults(), path));
}

struct LoadCase {
    const char* name;
    std::string fileBytes;
    SplitSettings expected;
};

// Takes the values in the order of the markers in a saved file: A, B, PrgNumAdrs, RetCode,
// EndCode.
SplitSettings Values(std::string a, std::string b, std::string address, std::string ret, std::string end) {
    SplitSettings settings;
    settings.textBefore = std::move(a);
    settings.textAfter = std::move(b);
    settings.programAddress = std::move(address);
    settings.returnCode = std::move(ret);
    settings.endCode = std::move(end);
    return settings;
}

TEST(SettingsFileTest, LoadFollowsTheMarkersPieceByPiece) {
    const std::string longValue(600, 'X');
    // Read as text, a blank line held as CR CR LF arrives as CR LF and is kept, while one held as
    // CR LF arrives as a bare LF and is dropped. The two texts keep their line ends; the three
    // one-line values lose them, so M98 and M99 on two lines become "M98M99".
    const LoadCase cases[] = {
        {"empty file", "", Values("", "", "", "", "")},
        {"no marker", "O\r\nM98\r\n", Values("", "", "", "", "")},
        {"text before the first marker is ignored",
         "junk\r\n~~pm;edit-RetCode\r\nM99\r\n", Values("", "", "", "M99", "")},
        {"a value without final line break gets one",
         "\r\n~~pm;edit-A\r\n%\r\n~~pm;edit-B\r\n%", Values("%\n", "%", "", "", "")},
        {"a blank line held as CR LF survives",
         "\r\n~~pm;edit-A\r\nX\r\r\n\r\r\nY\r\n~~pm;edit-B\r\n", Values("X\r\n\r\nY\n", "", "", "", "")},
        {"a blank line held as LF is lost",
         "\r\n~~pm;edit-A\r\nX\r\n\r\nY\r\n~~pm;edit-B\r\n", Values("X\nY\n", "", "", "", "")},
        {"a marker inside a value switches the section",
         "~~pm;edit-A\r\nG1\r\nG2 ~~pm;edit-B here\r\nG3\r\n", Values("G1\n", "G3\n", "", "", "")},
        {"two lines of a one-line value are joined",
         "~~pm;edit-RetCode\r\nM98\r\nM99\r\n", Values("", "", "", "M98M99", "")},
        {"a section given twice is appended to",
         "~~pm;edit-EndCode\r\nM30\r\n~~pm;edit-A\r\n%\r\n~~pm;edit-EndCode\r\nM02", Values("%\n", "", "", "", "M30M02")},
        {"marker tests are case-sensitive",
         "~~pm;edit-a\r\nX\r\n~~PM;EDIT-B\r\nY\r\n", Values("", "", "", "", "")},
        {"a long value line is read in pieces and joined",
         "~~pm;edit-A\r\n" + longValue + "\r\n~~pm;edit-PrgNumAdrs\r\n" + longValue + "\r\n",
         Values(longValue + "\n", "", longValue, "", "")},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScratchFolder folder;
        const std::string path = folder.PathOf("Tesslin.tbl");
        WriteBytes(path, c.fileBytes);
        // Prefilled with the defaults, so an empty expected value also proves that loading clears
        // the old one.
        SplitSettings loaded = Defaults();
        EXPECT_TRUE(LoadSettings(loaded, path));
        ExpectSettings(loaded, c.expected);
    }
}

TEST(SettingsFileTest, EditedValuesSurviveARoundTrip) {
    ScratchFolder folder;
    const std::string path = folder.PathOf("Tesslin.tbl");
    const SplitSettings edited = Values("%\r\nG90 G54\r\n", "M05\r\n%\r\n", "N", "M99", "M02");
    ASSERT_TRUE(SaveSettings(edited, path));
    SplitSettings loaded;
    ASSERT_TRUE(LoadSettings(loaded, path));
    ExpectSettings(loaded, edited);
}

// The path names the file in the current folder as an absolute path, so a path taken at start
// still names that file after the current folder has changed. (That the program takes it once,
// before a file-open dialog can move the current folder, is checked with the real dialogs under
// Wine: tests/tesslin/win32_e2e.sh.)
TEST(SettingsFileTest, SettingsPathIsAbsoluteWhenTaken) {
    namespace fs = std::filesystem;
    ScratchFolder start;
    ScratchFolder elsewhere;
    const fs::path previous = fs::current_path();

    fs::current_path(start.Path());
    const std::string path = SettingsFilePath();
    fs::current_path(elsewhere.Path());
    // Results are only stored here and checked once the current folder is back, because it belongs
    // to the whole process and later tests would inherit it.
    const bool saved = SaveSettings(Defaults(), path);
    const std::string pathThere = SettingsFilePath();
    fs::current_path(previous);

    EXPECT_TRUE(saved);
    EXPECT_EQ(path, platform::WithTrailingSeparator(fs::path(start.Path()).string()) + "Tesslin.tbl");
    EXPECT_EQ(ReadBytes(start.PathOf("Tesslin.tbl")), kDefaultFileBytes);
    EXPECT_FALSE(test::Exists(elsewhere.PathOf("Tesslin.tbl")));
    // Started from another folder, the program uses the file there.
    EXPECT_EQ(pathThere, elsewhere.PathOf("Tesslin.tbl"));
}

}  // namespace
}  // namespace tesslin
