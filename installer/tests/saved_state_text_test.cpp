// The saving's records as text: any byte of a name or a value round-trips, and a record that
// names a place outside the target, an unknown root or an older format is refused.
#include "saved_state_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace moravel;

// ParseStateText refuses a state whose token is "abc", so the fixtures use a full 32-character
// one. The tests in this file share it wherever the token itself is not what is being refused.
const std::string kToken(32, 'a');

// Fills the record lists with text that would change the meaning of the state file if it were
// written raw. The two tokens differ, so a parser that swapped them would be caught.
SavedGeneration HostileBytes() {
    SavedGeneration generation;
    generation.token = kToken;
    generation.previousToken = std::string(32, '7');
    // Written raw, this target would end its line early and add a "status done" record, which the
    // check of read.done at the end of the round trip would notice.
    generation.target = "/srv/app folder\nstatus done";
    // Line ends, NUL, a tab, a backslash, a space and a lone lead byte of a double-byte character.
    const std::string name = std::string("a\nb\rc") + '\0' + "d\te\\f g\x81";
    generation.moved = {name};
    // The ".." here is not a path component of its own, because the component reads "keep\ncreated
    // ..". The name must therefore be accepted, yet never split into a second record.
    generation.kept = {"keep\ncreated ..\\victim"};
    generation.created = {"\x82"};
    // A backslash followed by x41 as plain characters. If the backslash were not escaped itself,
    // the name could come back as "dirA".
    generation.folders = {"dir\\x41"};
    // Covers an empty name, a negative time, and a time above 2^53 that would lose digits if it
    // passed through a double.
    generation.folderTimes = {{"", -5}, {"dir\\x41", 1234567890123456789}};
    // The explicit length 4 keeps the NUL bytes, since a string built from the bare literal would
    // stop at the first one. The second entry has an empty name and no old value, two different
    // kinds of "nothing" that must stay apart.
    generation.registry = {{"HKEY_CURRENT_USER", "Software\\A b", "Name\nregistry x", platform::RegistryValue{4, std::string("\x2a\0\0\0", 4)}},
                           {"HKEY_LOCAL_MACHINE", "Software", "", std::nullopt}};
    generation.remembered = SavedRegistryValue{"HKEY_CURRENT_USER", "Software\\A", "DIR", platform::RegistryValue{2, std::string("%X%\0", 4)}};
    generation.createdKeys = {{"HKEY_CURRENT_USER", "Software\\A b"}};
    generation.stamps = {{name, true, 42, -1}, {"gone", false, 0, 0}};
    generation.linksNotKept = {name};
    return generation;
}

TEST(SavedStateTextTest, EveryByteRoundTripsAndStaysOnItsLine) {
    const SavedGeneration written = HostileBytes();
    // The 18 lines expected below are five for version, token, previous token, status and target,
    // then 13 records: one each for moved, kept, created, folder, remembered, newkey and
    // linksnotkept, and two each for time, registry and stamp.
    const std::string text = FormatStateText(written);
    // One line per record: no name adds a line or a field of its own.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 18);
    EXPECT_EQ(text.find('\r'), std::string::npos);
    EXPECT_EQ(text.find('\t'), std::string::npos);
    SavedGeneration read;
    std::string why;
    ASSERT_TRUE(ParseStateText(text, read, why)) << why;
    EXPECT_EQ(read.token, written.token);
    EXPECT_EQ(read.previousToken, written.previousToken);
    EXPECT_EQ(read.target, written.target);
    EXPECT_EQ(read.moved, written.moved);
    EXPECT_EQ(read.kept, written.kept);
    EXPECT_EQ(read.created, written.created);
    EXPECT_EQ(read.folders, written.folders);
    EXPECT_EQ(read.folderTimes, written.folderTimes);
    // The size checks are ASSERTs because the lines after them index into the list.
    ASSERT_EQ(read.registry.size(), 2u);
    EXPECT_EQ(read.registry[0].name, written.registry[0].name);
    EXPECT_EQ(read.registry[0].oldValue, written.registry[0].oldValue);
    EXPECT_EQ(read.registry[1].name, "");
    EXPECT_FALSE(read.registry[1].oldValue.has_value());
    ASSERT_TRUE(read.remembered.has_value());
    EXPECT_EQ(read.remembered->oldValue, written.remembered->oldValue);
    ASSERT_EQ(read.stamps.size(), 2u);
    EXPECT_EQ(read.stamps[0].name, written.stamps[0].name);
    EXPECT_EQ(read.stamps[0].size, 42u);
    EXPECT_EQ(read.stamps[0].modified, -1);
    EXPECT_FALSE(read.stamps[1].present);
    EXPECT_EQ(read.linksNotKept, written.linksNotKept);
    EXPECT_FALSE(read.done);
}

TEST(SavedStateTextTest, EscapesHaveOneSpelling) {
    // The counter is an int because an unsigned char would wrap from 255 to 0 and never end the
    // loop.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string bytes(1, static_cast<char>(byte));
        std::string back;
        ASSERT_TRUE(UnescapeField(EscapeField(bytes), back)) << byte;
        EXPECT_EQ(back, bytes) << byte;
    }
    std::string back;
    // An empty field must be spelled \e, and a space would separate fields. \x41 is valid hex but
    // refused, because "A" already stands for itself; the others are cut short, unknown or in the
    // wrong case.
    for (const char* bad : {"", "a b", "\\x4", "\\x41", "\\q", "tail\\", "\\xZZ", "\\E"}) {
        EXPECT_FALSE(UnescapeField(bad, back)) << bad;
    }
}

// Each line of a good state file replaced by a hostile one: all refused.
TEST(SavedStateTextTest, HostileRecordsAreRefused) {
    SavedGeneration generation;
    generation.token = kToken;
    generation.target = "/srv/app";
    generation.created = {"new.dll"};
    const std::string good = FormatStateText(generation);
    SavedGeneration read;
    std::string why;
    // The unchanged text has to parse first, otherwise the refusals below would prove nothing
    // about the changed line.
    ASSERT_TRUE(ParseStateText(good, read, why)) << why;
    // Keeps everything before the created record, so a case appends its bad line to a header that
    // is otherwise complete.
    const std::string head = good.substr(0, good.find("created"));
    // Backslashes are doubled twice, once for C++ and once for the file: the folder case reaches
    // the parser as C:\\x and means C:\x. The key with \x0a uses a well-formed escape, so it has
    // to be refused for the decoded line end and not for its spelling.
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"the format of the first version", "status done\ntarget /srv/app\ncreated new.dll\n"},
        {"no version line", good.substr(good.find('\n') + 1)},
        {"a later version", "moravel saved state 3" + good.substr(good.find('\n'))},
        {"cut short", good.substr(0, good.size() - 1)},
        {"created ..", head + "created ../victim.txt\n"},
        {"moved absolute", head + "moved /etc/passwd\n"},
        {"kept below ..", head + "kept sub/../../x\n"},
        {"folder drive", head + "folder C:\\\\x\n"},
        {"stamp ..", head + "stamp .. 1 2\n"},
        {"time ..", head + "time 5 ../x\n"},
        {"linksnotkept ..", head + "linksnotkept ..\n"},
        {"registry unknown root", head + "registry HKEY_NOWHERE Software x -\n"},
        {"registry key from the top", head + "registry HKEY_CURRENT_USER \\\\Software x -\n"},
        {"registry key with a line end", head + "registry HKEY_CURRENT_USER Soft\\x0aware x -\n"},
        {"registry bad value", head + "registry HKEY_CURRENT_USER Software x 1:zz\n"},
        {"newkey empty", head + "newkey HKEY_CURRENT_USER \\e\n"},
        {"a second target", head + "target /elsewhere\n"},
        {"a short token", "moravel saved state 2\ntoken abc\nprevious -\nstatus running\ntarget /srv/app\n"},
        {"no token", "moravel saved state 2\nprevious -\nstatus running\ntarget /srv/app\n"},
        {"an unknown status", "moravel saved state 2\ntoken " + kToken + "\nprevious -\nstatus finished\ntarget /srv/app\n"},
        {"an unknown keyword", head + "delete x\n"},
        {"a raw tab in a field", head + "created a\tb\n"},
        {"a line end inside the record", head + "created a\r\n"},
        {"an empty line", head + "\n"},
    };
    for (const auto& hostile : cases) {
        // Cleared for each case, so that a reason left by the previous one cannot satisfy the
        // check below.
        why.clear();
        EXPECT_FALSE(ParseStateText(hostile.text, read, why)) << hostile.what;
        EXPECT_FALSE(why.empty()) << hostile.what;
    }
}

TEST(SavedStateTextTest, NoteAndUndoPointsRoundTripAndRefuseOtherText) {
    const PendingNote note{kToken, "", "C:\\Program Files\\App\n"};
    PendingNote read;
    std::string why;
    ASSERT_TRUE(ParsePendingNote(FormatPendingNote(note), read, why)) << why;
    EXPECT_EQ(read.token, note.token);
    EXPECT_EQ(read.previousToken, "");
    EXPECT_EQ(read.target, note.target);
    // The note of the first version: the target alone.
    EXPECT_FALSE(ParsePendingNote("/srv/app\n", read, why));
    // Version, token and previous token are in order here; only the target line is absent.
    EXPECT_FALSE(ParsePendingNote("moravel pending run 2\ntoken " + kToken + "\nprevious -\n", read, why));

    // The space in the first target would split it into two fields if it were not escaped.
    const std::vector<UndoPoint> points{{kToken, "/srv/a b"}, {std::string(32, 'f'), "/srv/c"}};
    std::vector<UndoPoint> back;
    ASSERT_TRUE(ParseUndoPoints(FormatUndoPoints(points), back, why)) << why;
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].target, "/srv/a b");
    EXPECT_EQ(back[1].token, std::string(32, 'f'));
    EXPECT_FALSE(ParseUndoPoints("moravel undo points 2\npoint nottoken /srv/a\n", back, why));
}

}  // namespace
