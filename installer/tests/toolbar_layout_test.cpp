// The toolbar table and the merge of missing toolbars into the layout file.
#include "toolbar_layout.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "platform/text_file.h"
#include "symbolic_link.h"

#ifndef _WIN32
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

using namespace moravel;

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Changes its own copy, one byte at a time. The cast to unsigned char is needed because tolower is
// undefined for a negative char, which bytes above 0x7F can be.
std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

// "CSys.bmp" gives "CSys". The last four characters are cut without looking at them, so the shape
// test asserts the ".bmp" ending before it calls this.
std::string Base(const ToolbarRow& row) {
    const std::string bitmap = row.bitmap;
    return bitmap.substr(0, bitmap.size() - 4);
}

// The row with group -1 ends the table and is not counted. The walk has no other bound, so that
// row must stay last.
int RowCount() {
    int count = 0;
    while (ToolbarTable[count].group != -1) {
        ++count;
    }
    return count;
}

TEST(ToolbarTable, HasTheAgreedShape) {
    // An ASSERT, because the fixed indexes up to 32 below would read past the end of a shorter
    // table.
    ASSERT_EQ(RowCount(), 32);
    const ToolbarRow& end = ToolbarTable[32];
    EXPECT_STREQ(end.key, "");
    EXPECT_STREQ(end.bitmap, "");
    EXPECT_STREQ(end.newBitmap, "");

    int groups[2] = {0, 0};
    int baseIsKey = 0;
    int lowerCaseKey = 0;
    int abbreviated = 0;
    for (int i = 0; i < 32; ++i) {
        const ToolbarRow& row = ToolbarTable[i];
        // Stops the test on any other group, since the value is the index into groups on the next
        // line.
        ASSERT_TRUE(row.group == 0 || row.group == 1) << row.key;
        ++groups[row.group];
        const std::string bitmap = row.bitmap;
        // Longer than four characters: the substr below and Base both subtract 4 from the size,
        // and something must remain as the name.
        ASSERT_GT(bitmap.size(), 4u) << row.key;
        ASSERT_EQ(bitmap.substr(bitmap.size() - 4), ".bmp") << row.key;
        EXPECT_EQ(std::string(row.newBitmap), Base(row) + "_New.bmp") << row.key;
        const std::string key = row.key;
        // Exact spelling is tried first. "Curve" with Curve.bmp ends here, "threadmill" with
        // ThreadMill.bmp in the second branch, and "CoordinateSystem" with CSys.bmp in the last.
        if (key == Base(row)) {
            ++baseIsKey;
        } else if (key == Lower(Base(row))) {
            ++lowerCaseKey;
        } else {
            ++abbreviated;
            EXPECT_LT(Base(row).size(), key.size()) << row.key;
        }
    }
    // The counts cover the table twice: 25 + 7 rows by group, and 28 + 3 + 1 rows by how the key
    // relates to its bitmap, 32 each time. A row added to the table changes both sums, and
    // kEveryRowNew as well.
    EXPECT_EQ(groups[1], 25);
    EXPECT_EQ(groups[0], 7);
    EXPECT_EQ(baseIsKey, 28);
    EXPECT_EQ(lowerCaseKey, 3);
    EXPECT_EQ(abbreviated, 1);
}

// Each row must be satisfied by its own line only.
TEST(ToolbarTable, NoKeyContainsAnother) {
    for (int i = 0; i < 32; ++i) {
        for (int j = 0; j < 32; ++j) {
            // Both orders of a pair are compared, because containment goes one way only; a key
            // compared with itself would match.
            if (i != j) {
                EXPECT_EQ(Lower(ToolbarTable[i].key).find(Lower(ToolbarTable[j].key)), std::string::npos)
                    << ToolbarTable[i].key << " contains " << ToolbarTable[j].key;
            }
        }
    }
}

TEST(FindToolbarLine, FirstLineContainingTheKeyLetterCaseIgnored) {
    const Lines lines = {"FileCommand = 21, 21, FileCommand_New.bmp", "TopCurve = 16, 15, TopCurve.bmp",
                         "CURVE = 21, 21, Curve_New.bmp", "Chamfer = 48, 15, Chamfer.bmp"};
    struct Case {
        const char* key;
        int expected;
    } cases[] = {
        {"FileCommand", 0}, {"filecommand", 0}, {"Curve", 1}, {"chamfer", 3},
        {"CHAMFER", 3},     {"Drilling", -1},   {"21, 21", 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FindToolbarLine(c.key, lines), c.expected) << c.key;
    }
    EXPECT_EQ(FindToolbarLine("Curve", {}), -1);
}

// In code page 932, 0x83 0x43 is one character: a key never matches from its second byte.
TEST(FindToolbarLine, NeverMatchesFromTheSecondByteOfACharacter) {
    // Where 0x83 is a character of its own, "Curve" would rightly be found on the first line, so
    // the expected 2 holds only with double-byte characters.
    if (!platform::IsLeadByte(0x83)) {
        GTEST_SKIP() << "the active code page has no double-byte characters";
    }
    EXPECT_EQ(FindToolbarLine("Curve", {"\x83" "Curve = 48, 15, x.bmp", "\x83" "curve", "\x83" "xCurve"}), 2);
}

// Each row is looked up in the lines as they have grown so far. "TopBar" is appended to the empty
// list, then "bar" is found inside that new line, so one line is added and not two. The test
// brings its own table, because the real one may hold no such pair of keys.
TEST(AppendMissingToolbarLines, ALineAppendedEarlierSatisfiesALaterRow) {
    const ToolbarRow table[] = {
        {"TopBar", "TopBar.bmp", "TopBar_New.bmp", 1},
        {"bar", "Bar.bmp", "Bar_New.bmp", 1},
        {"", "", "", -1},
    };
    Lines lines;
    EXPECT_EQ(AppendMissingToolbarLines(lines, table), 1);
    EXPECT_EQ(lines, Lines{"TopBar = 21, 21, TopBar_New.bmp"});
}

// The layout an empty file receives, written out: every row in table order, in the new style.
const Lines kEveryRowNew = {
    "FileCommand = 21, 21, FileCommand_New.bmp",
    "EditCommand = 21, 21, EditCommand_New.bmp",
    "ViewOrient = 21, 21, ViewOrient_New.bmp",
    "ZoomPan = 21, 21, ZoomPan_New.bmp",
    "SnapMode = 21, 21, SnapMode_New.bmp",
    "LayerSelect = 21, 21, LayerSelect_New.bmp",
    "CoordinateSystem = 21, 21, CSys_New.bmp",
    "Curve = 21, 21, Curve_New.bmp",
    "Dimension = 21, 21, Dimension_New.bmp",
    "Annotation = 21, 21, Annotation_New.bmp",
    "SolidModel = 21, 21, SolidModel_New.bmp",
    "SurfaceModel = 21, 21, SurfaceModel_New.bmp",
    "Transform = 21, 21, Transform_New.bmp",
    "Hatching = 21, 21, Hatching_New.bmp",
    "Drilling = 21, 21, Drilling_New.bmp",
    "Pocketing = 21, 21, Pocketing_New.bmp",
    "Contouring = 21, 21, Contouring_New.bmp",
    "Facing = 21, 21, Facing_New.bmp",
    "Roughing = 21, 21, Roughing_New.bmp",
    "Finishing = 21, 21, Finishing_New.bmp",
    "Engraving = 21, 21, Engraving_New.bmp",
    "chamfer = 21, 21, Chamfer_New.bmp",
    "threadmill = 21, 21, ThreadMill_New.bmp",
    "ToolLibrary = 21, 21, ToolLibrary_New.bmp",
    "ToolpathEdit = 21, 21, ToolpathEdit_New.bmp",
    "ToolpathVerify = 21, 21, ToolpathVerify_New.bmp",
    "PostProcess = 21, 21, PostProcess_New.bmp",
    "StockSetup = 21, 21, StockSetup_New.bmp",
    "MachineSim = 21, 21, MachineSim_New.bmp",
    "NcEditor = 21, 21, NcEditor_New.bmp",
    "WorkOffset = 21, 21, WorkOffset_New.bmp",
    "probing = 21, 21, Probing_New.bmp",
};

// A line for every row of the table but `missing`. The text after " = " comes from `g0` and `g1`
// per group ("16, 15, " / "48, 15, " take the plain bitmap, "21, 21, " the new one); `special`
// gives a key a line of its own.
Lines LayoutWithout(const std::set<std::string>& missing, const std::string& g0, const std::string& g1,
                    const std::map<std::string, std::string>& special = {}) {
    Lines lines;
    for (int i = 0; i < 32; ++i) {
        const ToolbarRow& row = ToolbarTable[i];
        // Checked before `special`, so a key given in both gets no line.
        if (missing.count(row.key) != 0) {
            continue;
        }
        if (const auto own = special.find(row.key); own != special.end()) {
            lines.push_back(own->second);
            continue;
        }
        const std::string& numbers = row.group == 0 ? g0 : g1;
        // The numbers must be exactly "21, 21, ", trailing blank included, to select the new
        // bitmap. With "16, 15, " the CoordinateSystem row becomes "CoordinateSystem = 16, 15,
        // CSys.bmp".
        lines.push_back(std::string(row.key) + " = " + numbers + (numbers == "21, 21, " ? row.newBitmap : row.bitmap));
    }
    return lines;
}

// The last line gets its CR LF too, as the tests expect of a rewritten layout.
std::string WithCrLf(const Lines& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// Binary mode keeps CR LF from being translated on Windows, so the tests compare the real bytes. A
// file that cannot be opened reads as an empty string.
std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Replaces any former content and creates the folders above the file. The stream closes on return,
// so the bytes are in the file before the update under test opens it.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    fs::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// Gives each test a target folder of its own below the system's temporary folder. SetUp makes only
// that folder: TOOLBARS appears when a test writes the layout or creates it, and the tests for a
// missing layout depend on this.
class ToolbarLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::random_device random;
        target = fs::temp_directory_path() / ("moravel-toolbar-" + std::to_string(random()) + std::to_string(random()));
        layout = target / "TOOLBARS" / "BarInfo.txt";
        fs::create_directories(target);
    }
    void TearDown() override {
        // A test that stops early can leave the layout read-only, and Windows does not delete such
        // a file. The result is ignored because there may be no layout at all.
        platform::SetReadOnly(layout.string(), false);
        std::error_code ignored;
        fs::remove_all(target, ignored);
    }

    // Nothing but the layout file is left in its folder (no copy of the former content).
    bool OnlyTheLayoutFileIsLeft() const {
        // Counts the folder's entries, so TOOLBARS must exist; the iterator throws otherwise.
        return std::distance(fs::directory_iterator(layout.parent_path()), fs::directory_iterator()) == 1;
    }

    fs::path target;
    fs::path layout;
};

// The style of a group is settled while the table is walked. In the first case Curve and Dimension
// come before Annotation, the first group 1 row with a line, so they get the new style; Drilling
// and probing come after it and follow its "48, 15". The input lines must stay as they are, with
// the new ones behind them in table order.
TEST_F(ToolbarLayoutTest, MissingRowsAreAppendedInTheStyleOfTheirGroup) {
    struct Case {
        const char* what;
        Lines input;
        Lines appended;
    } cases[] = {
        {"group 1 old style: a missing row before the deciding one gets the new style",
         LayoutWithout({"Curve", "Dimension", "Drilling", "probing"}, "16, 15, ", "48, 15, "),
         {"Curve = 21, 21, Curve_New.bmp", "Dimension = 21, 21, Dimension_New.bmp", "Drilling = 48, 15, Drilling.bmp",
          "probing = 48, 15, Probing.bmp"}},
        {"groups decided separately, each by its first found row only",
         LayoutWithout({"ZoomPan", "CoordinateSystem", "chamfer", "threadmill"}, "16, 15, ", "48, 15, ",
                       {{"Curve", "Curve = 21, 21, Curve_New.bmp"}}),
         {"ZoomPan = 16, 15, ZoomPan.bmp", "CoordinateSystem = 16, 15, CSys.bmp", "chamfer = 21, 21, Chamfer_New.bmp",
          "threadmill = 21, 21, ThreadMill_New.bmp"}},
        {"\"21\" anywhere after the first comma counts as new, before it does not",
         LayoutWithout({"EditCommand", "Dimension"}, "16, 15, ", "48, 15, ",
                       {{"FileCommand", "FileCommand = 16, 15, FileCommand21.bmp"},
                        {"Curve", "Curve21 = 48, 15, Curve.bmp"}}),
         {"EditCommand = 21, 21, EditCommand_New.bmp", "Dimension = 48, 15, Dimension.bmp"}},
        {"a found line without comma is present and decides nothing",
         LayoutWithout({"Annotation", "SnapMode"}, "16, 15, ", "21, 21, ",
                       {{"Curve", "Curve"}, {"FileCommand", "FileCommand = 21 21 FileCommand_New.bmp"}}),
         {"SnapMode = 16, 15, SnapMode.bmp", "Annotation = 21, 21, Annotation_New.bmp"}},
        {"matching by containment, letter case ignored",
         LayoutWithout({"Drilling"}, "16, 15, ", "48, 15, ",
                       {{"Curve", "TopCurve = 48, 15, TopCurve.bmp"},
                        {"chamfer", "CHAMFER = 48, 15, Chamfer.bmp"},
                        {"threadmill", "ThreadMill = 48, 15, ThreadMill.bmp"}}),
         {"Drilling = 48, 15, Drilling.bmp"}},
        {"no group decided: everything new", {"# toolbars", "Custom = 48, 15, Custom.bmp"}, kEveryRowNew},
    };
    for (const Case& c : cases) {
        // Every case overwrites the same layout, so nothing carries over from the one before.
        WriteBytes(layout, WithCrLf(c.input));
        EXPECT_TRUE(UpdateToolbarLayout(target.string())) << c.what;
        Lines expected = c.input;
        expected.insert(expected.end(), c.appended.begin(), c.appended.end());
        EXPECT_EQ(ReadBytes(layout), WithCrLf(expected)) << c.what;
    }
    EXPECT_TRUE(OnlyTheLayoutFileIsLeft());
}

TEST_F(ToolbarLayoutTest, AnEmptyFileReceivesEveryRowInTheNewStyle) {
    WriteBytes(layout, "");
    ASSERT_TRUE(UpdateToolbarLayout(target.string()));
    EXPECT_EQ(ReadBytes(layout), WithCrLf(kEveryRowNew));
}

// Tidying alone is no reason to write: with every row present, the odd blanks and line ends below
// survive and the update still reports success.
TEST_F(ToolbarLayoutTest, AFileThatLacksNothingStaysByteForByte) {
    Lines lines = LayoutWithout({}, "16, 15, ", "21, 21, ");
    std::string text = "\r\n  \t\r\n";
    for (const std::string& line : lines) {
        text += "  " + line + " \t\n\r\n";  // indented, trailing blanks, bare LF, blank lines
    }
    text += "Custom = 48, 15, Custom.bmp   ";  // no line end at the very end
    WriteBytes(layout, text);
    EXPECT_TRUE(UpdateToolbarLayout(target.string()));
    EXPECT_EQ(ReadBytes(layout), text);
}

TEST_F(ToolbarLayoutTest, BlankLinesGoAndKeptLinesAreTrimmedOnARewrite) {
    // One absent row is enough to force the rewrite in which the blanks added below disappear.
    Lines lines = LayoutWithout({"Roughing"}, "16, 15, ", "48, 15, ");
    std::string text = "\r\n   \r\n";
    for (const std::string& line : lines) {
        text += " \t" + line + "  \r\n\t\r\n";
    }
    WriteBytes(layout, text);
    // Given with its trailing separator, the target folder leads to the same file.
    ASSERT_TRUE(UpdateToolbarLayout(platform::WithTrailingSeparator(target.string())));
    // The new line goes to the end of the file, not to its place in table order. It is in the old
    // style because Curve, the first row of its group, has "48, 15".
    lines.push_back("Roughing = 48, 15, Roughing.bmp");
    EXPECT_EQ(ReadBytes(layout), WithCrLf(lines));
}

// Missing and Failed are kept apart: a target without a layout is no error, while a layout that is
// there but cannot be updated is one.
TEST_F(ToolbarLayoutTest, AFileThatCannotBeOpenedForUpdateIsLeftAlone) {
    // No TOOLBARS folder at all: nothing is created, and nothing failed.
    EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Missing);
    EXPECT_FALSE(fs::exists(layout.parent_path()));

    // The folder without the file.
    fs::create_directories(layout.parent_path());
    EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Missing);
    EXPECT_FALSE(fs::exists(layout));

    // An existing layout that cannot be opened for writing is a failure.
    const std::string text = WithCrLf({"Curve = 48, 15, Curve.bmp"});
    // This layout lacks 31 of the 32 rows, so an update has to write, and the refusals below are
    // really put to the test.
    WriteBytes(layout, text);
    ASSERT_TRUE(platform::SetReadOnly(layout.string(), true));
    EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Failed);
    EXPECT_EQ(ReadBytes(layout), text);
    // Cleared before the next block, so that the failure there comes from the open reader and not
    // from this flag.
    ASSERT_TRUE(platform::SetReadOnly(layout.string(), false));

    {
        // Held open for this block only; it is closed again before the content is compared.
        platform::TextFile heldByAnother;
        ASSERT_TRUE(heldByAnother.OpenForRead(layout.string()));
        EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Failed);
    }
    EXPECT_EQ(ReadBytes(layout), text);
    EXPECT_TRUE(OnlyTheLayoutFileIsLeft());
}

// Files beside the layout are the user's: an older copy of the layout under a backup name, or
// anything else, is neither read, nor put in the layout's place, nor deleted.
TEST_F(ToolbarLayoutTest, FilesBesideTheLayoutAreNeverTouched) {
    const std::string current = WithCrLf(LayoutWithout({"Curve", "Facing"}, "16, 15, ", "48, 15, "));
    const std::string usersOldCopy = WithCrLf({"Ancient = 16, 15, Ancient.bmp"});
    const std::vector<std::string> beside = {".bak", ".bak.part", ".tmp", ".moravel-new0"};
    for (const std::string& suffix : beside) {
        WriteBytes(layout.string() + suffix, usersOldCopy);
    }
    WriteBytes(layout, current);
    EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Rewritten);
    const std::string merged = ReadBytes(layout);
    // Found at position 0: the former lines open the merged file unchanged, and the two new ones
    // follow.
    EXPECT_EQ(merged.find(current), 0u);
    EXPECT_EQ(merged.find("Ancient"), std::string::npos);
    for (const std::string& suffix : beside) {
        EXPECT_EQ(ReadBytes(layout.string() + suffix), usersOldCopy) << suffix;
    }
    // The four files beside it and the layout make five entries, so the rewrite left no working
    // file of its own behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(layout.parent_path()), fs::directory_iterator()),
              static_cast<std::ptrdiff_t>(beside.size() + 1));
}

// A layout reached through a link is never written: the link of the name itself, or a TOOLBARS
// folder that leads out of the target folder.
TEST_F(ToolbarLayoutTest, ALayoutBehindALinkIsNotWritten) {
    const std::string text = WithCrLf({"Curve = 48, 15, Curve.bmp"});
    // Lies next to the target folder, not in it, so TearDown does not reach it and the test
    // removes it itself at the end.
    const fs::path elsewhere = target / ".." / (target.filename().string() + "-elsewhere");
    std::string why;
    // The link is made before the folder it names exists; when the test is skipped here, nothing
    // is left outside the target.
    if (!test_links::MakeSymbolicLink(elsewhere.string(), layout.parent_path().string(), true, why)) {
        GTEST_SKIP() << "this system makes no symbolic links: " << why;
    }
    WriteBytes(elsewhere / "BarInfo.txt", text);
    EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Failed);
    EXPECT_EQ(ReadBytes(elsewhere / "BarInfo.txt"), text);

    // Removes the link and not the folder behind it. A real TOOLBARS folder then takes its place,
    // and this time the layout's own name is the link.
    fs::remove(layout.parent_path());
    fs::create_directories(layout.parent_path());
    ASSERT_TRUE(test_links::MakeSymbolicLink((elsewhere / "BarInfo.txt").string(), layout.string(), false, why)) << why;
    EXPECT_EQ(UpdateLayoutFile(target.string()), LayoutUpdate::Failed);
    EXPECT_EQ(ReadBytes(elsewhere / "BarInfo.txt"), text);
    // The link must still be a link: putting a new file in its place would also leave the content
    // elsewhere unchanged.
    EXPECT_TRUE(platform::IsLink(layout.string()));
    fs::remove_all(elsewhere);
}

#ifndef _WIN32
// Runs the update in a child process whose files cannot grow beyond `limit` bytes, as on a full
// disk. Returns 1 or 0 for the update's result, -1 when the child did not end normally.
int UpdateWithFileSizeLimit(const std::string& targetFolder, rlim_t limit) {
    // The limit cannot be lifted again once the hard value is lowered too, so it is set in a child
    // and the test process keeps its own.
    const pid_t child = fork();
    if (child == 0) {
        signal(SIGXFSZ, SIG_IGN);  // a write beyond the limit then fails instead of killing us
        const rlimit fileSize = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &fileSize);
        // _exit ends the child without the exit handlers and stream buffers it inherited from the
        // test process. The exit status carries the result back.
        _exit(UpdateToolbarLayout(targetFolder) ? 1 : 0);
    }
    int status = 0;
    // A child that could not be started, or that a signal ended, gives -1, which no case expects.
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status)) {
        return -1;
    }
    return WEXITSTATUS(status);
}

TEST_F(ToolbarLayoutTest, ARewriteThatFailsPartWayLeavesTheFormerFile) {
    const std::string former = WithCrLf(LayoutWithout({"Curve", "Facing", "MachineSim", "probing"}, "16, 15, ", "48, 15, "));
    struct Case {
        const char* what;
        rlim_t limit;
        int result;
        bool rewritten;
    } cases[] = {
        {"the new content does not fit", former.size() + 40, 0, false},
        {"not even a copy of the former content fits", former.size() / 2, 0, false},
        {"enough room", former.size() * 4, 1, true},
    };
    for (const Case& c : cases) {
        // Written by the test process, which has no limit, so each case starts from the complete
        // former file.
        WriteBytes(layout, former);
        EXPECT_EQ(UpdateWithFileSizeLimit(target.string(), c.limit), c.result) << c.what;
        if (c.rewritten) {
            EXPECT_EQ(ReadBytes(layout).find(former), 0u) << c.what;
            EXPECT_GT(ReadBytes(layout).size(), former.size()) << c.what;
        } else {
            EXPECT_EQ(ReadBytes(layout), former) << c.what;
        }
        EXPECT_TRUE(OnlyTheLayoutFileIsLeft()) << c.what;
    }
}
#endif

}  // namespace
