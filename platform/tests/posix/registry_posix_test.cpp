// The Linux registry store: one export-format file per root key.
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "../test_folder.h"
#include "platform/registry.h"
#include "posix_test_support.h"

namespace {

using platform::RegistryKey;
using platform::RootKey;
using platform_test::ReadBytes;
using platform_test::RunInChild;
using platform_test::ScopedEnvironment;
using platform_test::TestFolder;
using platform_test::WriteBytes;

// The text a written file starts with: the version line and one blank line, in CR LF. Its size is
// also the offset at which the first key line must stand.
constexpr const char* kHeader = "Windows Registry Editor Version 5.00\r\n\r\n";

// Gives each test a private store by pointing the environment variable at a folder that does not
// exist until the test or the layer creates it. The order of the members matters: folder_ supplies
// the path for store_, which supplies the value for environment_. They are destroyed in reverse,
// so the variable is restored before the temporary folder object goes.
class RegistryStore : public ::testing::Test {
protected:
    std::string File(const char* root) const { return store_ + "/" + root + ".reg"; }
    std::string Value(RootKey root, const std::string& path, const std::string& name) {
        RegistryKey key;
        std::string data;
        if (!key.Open(root, path) || !key.QueryValue(name, data)) return "<none>";
        return data;
    }
    // Skipping names that start with a dot drops "." and ".." as well. A folder that cannot be
    // opened gives an empty set, so an absent store and an empty one look the same here.
    std::set<std::string> FolderEntries() const {
        std::set<std::string> names;
        if (DIR* dir = opendir(store_.c_str())) {
            while (const dirent* entry = readdir(dir)) {
                if (entry->d_name[0] != '.') names.insert(entry->d_name);
            }
            closedir(dir);
        }
        return names;
    }

    TestFolder folder_;
    std::string store_ = folder_.Path("store");
    ScopedEnvironment environment_{"PLATFORM_TEST_REGISTRY_DIR", store_};
};

TEST_F(RegistryStore, WritesAnExportFileOnlyTheUserCanRead) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker\\App"));
    ASSERT_TRUE(key.SetString("DIR", "C:\\App\\"));
    ASSERT_TRUE(key.SetString("", "say \"hi\""));
    // Creating the deepest key also makes its parents, each with a section of its own, parent
    // before child. The value with the empty name is written as @, and quotes and backslashes
    // inside a text get a backslash in front.
    EXPECT_EQ(ReadBytes(File("HKEY_CURRENT_USER")),
              std::string(kHeader) +
                  "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Maker]\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Maker\\App]\r\n"
                  "\"DIR\"=\"C:\\\\App\\\\\"\r\n"
                  "@=\"say \\\"hi\\\"\"\r\n\r\n");
    struct stat info;
    ASSERT_EQ(stat(File("HKEY_CURRENT_USER").c_str(), &info), 0);
    // The mask removes the file type bits. Neither the file nor the folder made for it may give
    // rights to the group or to others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    ASSERT_EQ(stat(store_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    // The lock file stays beside the data after a change, but no temporary file may remain.
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

// The input differs from what the layer writes itself: plain LF line ends, a root name in lower
// case, a comment line, and a hex value continued on a second line by a backslash.
TEST_F(RegistryStore, ReadsAHandWrittenFile) {
    mkdir(store_.c_str(), 0700);
    WriteBytes(File("HKEY_LOCAL_MACHINE"),
               "Windows Registry Editor Version 5.00\n\n"
               "; written by hand\n"
               "[hkey_local_machine\\SOFTWARE\\Maker\\App]\n"
               "\"Path\"=\"D:\\\\Maker\\\\\x95\x5C\\\\bin\"\n"
               "\"Count\"=dword:0000002a\n"
               "\"Blob\"=hex:01,02,\\\n"
               "  03,ff\n");
    // Key and value names match regardless of case. In the file 95 is followed by 5C 5C 5C: the
    // first is the kanji's trail byte, the other two are one escaped backslash, so the result has
    // 95 5C 5C.
    EXPECT_EQ(Value(RootKey::LocalMachine, "software\\MAKER\\app", "PATH"), "D:\\Maker\\\x95\x5C\\bin" + std::string(1, '\0'));
    // A dword comes back as its four bytes, lowest first: 0000002a gives 2A 00 00 00. Unlike a
    // text, neither this nor the hex value gets a null byte added.
    EXPECT_EQ(Value(RootKey::LocalMachine, "SOFTWARE\\Maker\\App", "Count"), std::string("\x2a\0\0\0", 4));
    EXPECT_EQ(Value(RootKey::LocalMachine, "SOFTWARE\\Maker\\App", "Blob"), "\x01\x02\x03\xff");
    EXPECT_EQ(Value(RootKey::LocalMachine, "SOFTWARE", "Path"), "<none>");  // implied parent key, no values

    // A change keeps what it does not touch.
    RegistryKey key;
    ASSERT_TRUE(key.Open(RootKey::LocalMachine, "Software\\Maker\\App"));
    ASSERT_TRUE(key.SetString("path", "E:\\"));
    const std::string text = ReadBytes(File("HKEY_LOCAL_MACHINE"));
    EXPECT_NE(text.find("\"Path\"=\"E:\\\\\"\r\n"), std::string::npos) << text;  // the first spelling stays
    EXPECT_NE(text.find("\"Count\"=dword:0000002a\r\n"), std::string::npos) << text;
    // The value that was read from two lines is written back as one.
    EXPECT_NE(text.find("\"Blob\"=hex:01,02,03,ff\r\n"), std::string::npos) << text;
}

TEST_F(RegistryStore, TextsThatQuotesCannotHoldRoundTrip) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, ""));  // values directly under the root
    const std::string multiLine = "line 1\r\nline 2\n";
    // The length is needed because building from the bare literal would stop at the inner null and
    // keep only "a".
    const std::string innerNull("a\0b", 3);
    ASSERT_TRUE(key.SetString("multi", multiLine));
    ASSERT_TRUE(key.SetString("null", innerNull));
    // A backslash separates levels in a key path only; in a value name it is an ordinary
    // character.
    ASSERT_TRUE(key.SetString("slash\\name", "\\\\server\\share\\"));
    EXPECT_EQ(Value(RootKey::CurrentUser, "", "multi"), multiLine + '\0');
    EXPECT_EQ(Value(RootKey::CurrentUser, "", "null"), innerNull + '\0');
    EXPECT_EQ(Value(RootKey::CurrentUser, "", "SLASH\\NAME"), "\\\\server\\share\\" + std::string(1, '\0'));
    const std::string text = ReadBytes(File("HKEY_CURRENT_USER"));
    EXPECT_EQ(text.find("[HKEY_CURRENT_USER]\r\n"), std::string(kHeader).size());
    EXPECT_NE(text.find("\"multi\"=hex(1):6c,69,6e,65,20,31,0d,0a,"), std::string::npos) << text;
}

TEST_F(RegistryStore, DoubleByteNamesKeepTheirTrailBytes) {
    // Code page 932: ソ is 0x83 0x5C. Its second byte is neither a level separator nor an escape.
    const std::string so = "\x83\x5C";
    RegistryKey key;
    // This path has three levels, because only the backslashes between whole characters divide it.
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\" + so + "\\" + so));
    ASSERT_TRUE(key.SetString(so, "C:\\" + so + "\\"));
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\" + so + "\\" + so, so), "C:\\" + so + "\\" + std::string(1, '\0'));
    // The middle level exists as a parent but holds no value. Had the two levels been confused,
    // the value would turn up here.
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\" + so, so), "<none>");
    const std::string text = ReadBytes(File("HKEY_CURRENT_USER"));
    // The separators in the value are doubled, while the trail bytes stay single in the key line,
    // the name and the data.
    EXPECT_NE(text.find("[HKEY_CURRENT_USER\\Software\\" + so + "\\" + so + "]\r\n\"" + so + "\"=\"C:\\\\" + so + "\\\\\"\r\n"),
              std::string::npos) << text;
}

TEST_F(RegistryStore, DamagedFileIsReportedAndLeftAlone) {
    // Each text breaks the format in one place. Such a file must not pass for an empty root,
    // because the next write would then replace whatever it still holds.
    const char* damaged[] = {
        "\r\n",                                                       // not even a header
        "garbage\r\n",
        "Windows Registry Editor Version 5.00\r\n\"DIR\"=\"x\"\r\n",  // a value outside any key
        "Windows Registry Editor Version 5.00\r\n[HKEY_LOCAL_MACHINE\\Software]\r\n",  // another root
        "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software]\r\n\"DIR\"=\"unterminated\r\n",
        "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software]\r\n\"DIR\"=hex:0g\r\n",
        "Windows Registry Editor Version 5.00\r\n[-HKEY_CURRENT_USER\\Software]\r\n",
        "Windows Registry Editor Version 5.00\r\n[HKEY_CURRENT_USER\\Software\r\n",
    };
    mkdir(store_.c_str(), 0700);
    for (const char* text : damaged) {
        WriteBytes(File("HKEY_CURRENT_USER"), text);
        RegistryKey key;
        EXPECT_FALSE(key.Open(RootKey::CurrentUser, "")) << text;
        EXPECT_FALSE(key.Open(RootKey::CurrentUser, "Software")) << text;
        EXPECT_FALSE(key.Create(RootKey::CurrentUser, "Software\\New")) << text;
        // The byte comparison shows that the refused Create did not rewrite the file either.
        EXPECT_EQ(ReadBytes(File("HKEY_CURRENT_USER")), text);
    }

    // Damaged after the key was opened: the write fails and the file stays.
    WriteBytes(File("HKEY_CURRENT_USER"), std::string(kHeader) + "[HKEY_CURRENT_USER\\Software]\r\n");
    RegistryKey key;
    ASSERT_TRUE(key.Open(RootKey::CurrentUser, "Software"));
    WriteBytes(File("HKEY_CURRENT_USER"), "garbage");
    // The open key does not vouch for the file: the write reads the store again and meets the
    // damage there.
    EXPECT_FALSE(key.SetString("DIR", "x"));
    EXPECT_EQ(ReadBytes(File("HKEY_CURRENT_USER")), "garbage");
}

TEST_F(RegistryStore, TextsEndingInALoneLeadByteRoundTrip) {
    // 0x83 starts a double-byte character in code page 932; here nothing follows it. Written bare
    // it would take the closing quote as its second byte, and the file would no longer read.
    const std::string lone = "C:\\App\x83";
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    ASSERT_TRUE(key.SetString("DIR", lone));
    ASSERT_TRUE(key.SetString("name\x83", "x"));
    // This write first has to read back a file that already holds both texts with a lone lead
    // byte, so its success shows that the file still parses.
    ASSERT_TRUE(key.SetString("after", "still written"));
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Maker", "DIR"), lone + '\0');
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Maker", "name\x83"), std::string("x\0", 2));
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Maker", "after"), std::string("still written\0", 14));
}

TEST_F(RegistryStore, AnEmptyFileIsAnEmptyRoot) {
    mkdir(store_.c_str(), 0700);
    WriteBytes(File("HKEY_CURRENT_USER"), "");
    RegistryKey key;
    // A file of zero bytes counts as a root without keys, whereas one holding just a line break is
    // refused as damaged.
    EXPECT_TRUE(key.Open(RootKey::CurrentUser, ""));
    EXPECT_FALSE(key.Open(RootKey::CurrentUser, "Software"));
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    ASSERT_TRUE(key.SetString("DIR", "C:\\App\\"));
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Maker", "DIR"), std::string("C:\\App\\\0", 8));
}

TEST_F(RegistryStore, TheNextWriteRemovesWhatAKilledWriteLeft) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    // A write killed between creating its temporary file and renaming it leaves this behind.
    WriteBytes(File("HKEY_CURRENT_USER") + ".aB3xY9", std::string(kHeader) + "[HKEY_CURRENT_USER\\Half");
    WriteBytes(File("HKEY_CURRENT_USER") + ".backup1", "not ours");  // another name: kept
    // The leftover's suffix has six characters after the dot and ".backup1" has seven, so the
    // cleanup has to look at the form of the whole name and not just at how it begins.
    ASSERT_TRUE(key.SetString("DIR", "C:\\App\\"));
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock",
                                                      "HKEY_CURRENT_USER.reg.backup1"}));
}

TEST_F(RegistryStore, AStoreFileThatIsALinkIsWrittenThroughToItsTarget) {
    mkdir(store_.c_str(), 0700);
    const std::string elsewhere = folder_.Path("elsewhere");
    mkdir(elsewhere.c_str(), 0700);
    const std::string target = elsewhere + "/user.reg";
    WriteBytes(target, std::string(kHeader) + "[HKEY_CURRENT_USER\\Software]\r\n\"Old\"=\"1\"\r\n");
    ASSERT_EQ(symlink(target.c_str(), File("HKEY_CURRENT_USER").c_str()), 0);
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    ASSERT_TRUE(key.SetString("DIR", "C:\\App\\"));
    struct stat info;
    // lstat describes the link itself where stat would follow it. Renaming a new file over the
    // link would turn it into a regular file and leave the target with the old text.
    ASSERT_EQ(lstat(File("HKEY_CURRENT_USER").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    const std::string text = ReadBytes(target);
    EXPECT_NE(text.find("\"DIR\"=\"C:\\\\App\\\\\""), std::string::npos) << text;
    // The old value shows that the target was read through the link before it was replaced.
    EXPECT_NE(text.find("\"Old\"=\"1\""), std::string::npos) << text;

    // A link that names nothing is refused and stays as it is.
    ASSERT_EQ(symlink((elsewhere + "/missing.reg").c_str(), File("HKEY_LOCAL_MACHINE").c_str()), 0);
    EXPECT_FALSE(key.Create(RootKey::LocalMachine, "SOFTWARE\\Maker"));
    EXPECT_FALSE(key.Open(RootKey::LocalMachine, ""));
    ASSERT_EQ(lstat(File("HKEY_LOCAL_MACHINE").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    // The refused calls must not have created the file that the link names.
    EXPECT_EQ(ReadBytes(elsewhere + "/missing.reg"), "<missing>");
}

// While a RegistryBatch object lives, changes made through ordinary RegistryKey objects are
// collected in it, without the keys being told of the batch. Commit writes them out; leaving the
// scope without it discards them.
TEST_F(RegistryStore, ABatchWritesEachRootOnceAtItsCommit) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software"));
    ASSERT_TRUE(key.SetString("Before", "1"));
    const std::string before = ReadBytes(File("HKEY_CURRENT_USER"));
    {
        platform::RegistryBatch batch;
        RegistryKey inBatch;
        ASSERT_TRUE(inBatch.Create(RootKey::CurrentUser, "Software\\Maker\\App"));
        ASSERT_TRUE(inBatch.SetString("DIR", "C:\\App\\"));
        ASSERT_TRUE(inBatch.Create(RootKey::LocalMachine, "SOFTWARE\\Maker"));
        ASSERT_TRUE(inBatch.SetString("Path", "C:\\App\\bin"));
        // The batch sees its own changes; the files do not have them yet.
        EXPECT_TRUE(inBatch.Open(RootKey::CurrentUser, "Software\\Maker\\App"));
        // Value opens a separate key and still gets the pending text, so the view of the batch is
        // not tied to the key that made the change.
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Maker\\App", "DIR"), std::string("C:\\App\\\0", 8));
        EXPECT_EQ(ReadBytes(File("HKEY_CURRENT_USER")), before);
        // The second root has no file at all before the commit, not even an empty one.
        EXPECT_EQ(ReadBytes(File("HKEY_LOCAL_MACHINE")), "<missing>");
        ASSERT_TRUE(batch.Commit());
    }
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Maker\\App", "DIR"), std::string("C:\\App\\\0", 8));
    // The value from before the batch is still there, so the commit adds to the root's content and
    // does not start it afresh.
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "Before"), std::string("1\0", 2));
    EXPECT_EQ(Value(RootKey::LocalMachine, "SOFTWARE\\Maker", "Path"), std::string("C:\\App\\bin\0", 11));

    // Without its commit a batch stores nothing.
    {
        platform::RegistryBatch batch;
        ASSERT_TRUE(key.Open(RootKey::CurrentUser, "Software"));
        // The call reports success although nothing is stored yet; the change is lost when the
        // batch ends.
        ASSERT_TRUE(key.SetString("Dropped", "x"));
    }
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "Dropped"), "<none>");
}

TEST_F(RegistryStore, DeletedValuesAndKeysLeaveTheOthersInPlace) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Gone"));
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Kept"));
    for (const char* name : {"A", "B", "C", "D"}) ASSERT_TRUE(key.SetString(name, name));
    // Deleting "b" and then "A" moves the remaining values up, so C and D stand where A and B did.
    // The lookups below must find them at their new places, and names are again matched regardless
    // of case.
    ASSERT_TRUE(key.DeleteValue("b"));
    ASSERT_TRUE(key.DeleteValue("A"));
    EXPECT_FALSE(key.DeleteValue("B"));
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Kept", "D"), std::string("D\0", 2));
    ASSERT_TRUE(key.SetString("d", "4"));  // still the same value, in its place
    // Gone stood before Kept, so its removal also moves the key that the open object refers to.
    EXPECT_TRUE(platform::DeleteEmptyKey(RootKey::CurrentUser, "Software\\Gone"));
    EXPECT_FALSE(platform::DeleteEmptyKey(RootKey::CurrentUser, "Software"));  // "Kept" is below it
    ASSERT_TRUE(key.SetString("E", "5"));  // the key is found where it moved
    // D keeps its first spelling and its place although it was set as "d", and E follows at the
    // end. The section of the deleted key is gone with no gap.
    EXPECT_EQ(ReadBytes(File("HKEY_CURRENT_USER")),
              std::string(kHeader) +
                  "[HKEY_CURRENT_USER\\Software]\r\n\r\n"
                  "[HKEY_CURRENT_USER\\Software\\Kept]\r\n"
                  "\"C\"=\"C\"\r\n"
                  "\"D\"=\"4\"\r\n"
                  "\"E\"=\"5\"\r\n\r\n");
}

TEST_F(RegistryStore, ASnapshotReadsEachRootOnceAndSeesOurOwnChanges) {
    {
        // Reading through a snapshot creates nothing, not even the store's folder.
        const platform::RegistrySnapshot snapshot;
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "A"), "<none>");
        EXPECT_FALSE(std::filesystem::exists(store_));
    }
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software"));
    ASSERT_TRUE(key.SetString("A", "1"));
    // The other program's version has a different A and no B, so each later read shows which
    // version of the root it came from.
    const std::string other = std::string(kHeader) + "[HKEY_CURRENT_USER\\Software]\r\n\"A\"=\"2\"\r\n\r\n";
    {
        const platform::RegistrySnapshot snapshot;
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "A"), std::string("1\0", 2));
        // Another program's change after the first read is not seen: the root is read once.
        WriteBytes(File("HKEY_CURRENT_USER"), other);
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "A"), std::string("1\0", 2));
        // Our own changes are, whether written at once or by a batch.
        ASSERT_TRUE(key.Open(RootKey::CurrentUser, "Software"));
        // The write takes the file as it is now and adds B to it. The snapshot then follows that
        // result, which is why A changes from 1 to 2 although only B was set.
        ASSERT_TRUE(key.SetString("B", "3"));
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "A"), std::string("2\0", 2));
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "B"), std::string("3\0", 2));
        {
            platform::RegistryBatch batch;
            ASSERT_TRUE(key.SetString("C", "4"));
            ASSERT_TRUE(batch.Commit());
        }
        EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "C"), std::string("4\0", 2));
    }
    // Without the snapshot every read is fresh again.
    WriteBytes(File("HKEY_CURRENT_USER"), other);
    // The file was replaced by the version without B. A remembered root would still answer with 3.
    EXPECT_EQ(Value(RootKey::CurrentUser, "Software", "B"), "<none>");
}

TEST_F(RegistryStore, ABatchThatCannotBeStoredSaysSo) {
    // With the batch open from the start, Create and SetString only collect changes and succeed. A
    // storage failure shows first in the result of Commit, so a caller has to check it.
    platform::RegistryBatch batch;
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    ASSERT_TRUE(key.SetString("DIR", "C:\\App\\"));
    // The store's folder is gone by the time the batch is written.
    std::filesystem::remove_all(store_);
    EXPECT_FALSE(batch.Commit());
    // The failed commit leaves no file behind.
    EXPECT_EQ(ReadBytes(File("HKEY_CURRENT_USER")), "<missing>");
}

TEST_F(RegistryStore, ChangesReplaceTheFileInOneStep) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    ASSERT_TRUE(key.SetString("A", "1"));
    // The inode number tells the two ways of writing apart: rewriting in place would keep it. With
    // a rename, a reader finds either the whole old file or the whole new one.
    struct stat before, after;
    ASSERT_EQ(stat(File("HKEY_CURRENT_USER").c_str(), &before), 0);
    ASSERT_TRUE(key.SetString("B", "2"));
    ASSERT_EQ(stat(File("HKEY_CURRENT_USER").c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);  // a new file renamed into place, not rewritten in place
    EXPECT_EQ(FolderEntries(), (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

// Children and parent build the same names from it: writer 2 and value 7 give "w2_7". The
// underscore keeps pairs such as 1, 11 and 11, 1 from giving one name.
std::string ValueName(int writer, int i) {
    std::string name = "w";
    name += std::to_string(writer);
    name += '_';
    name += std::to_string(i);
    return name;
}

// Each change reads the whole file and replaces it. Unless that runs under one lock shared by the
// processes, two writers could start from the same text and the later rename would drop the
// other's value. All 4 * 25 = 100 values must be there at the end.
TEST_F(RegistryStore, WritersInSeveralProcessesLoseNothing) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Race"));
    constexpr int kWriters = 4;
    constexpr int kValuesEach = 25;
    std::vector<pid_t> children;
    for (int writer = 0; writer < kWriters; ++writer) {
        const pid_t pid = fork();
        if (pid == 0) {
            RegistryKey own;
            if (!own.Open(RootKey::CurrentUser, "Software\\Race")) _exit(1);
            for (int i = 0; i < kValuesEach; ++i) {
                if (!own.SetString(ValueName(writer, i), "v")) _exit(2);
            }
            // _exit ends the child without running destructors, so it cannot tear down the fixture
            // it shares with the parent or go on with the remaining tests.
            _exit(0);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        // The value -1 does not read as a normal exit, so a waitpid that fails also fails the
        // check below.
        int status = -1;
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    // Reading starts after the children have been waited for; earlier, a missing value could
    // simply be one not yet written.
    for (int writer = 0; writer < kWriters; ++writer) {
        for (int i = 0; i < kValuesEach; ++i) {
            const std::string name = ValueName(writer, i);
            EXPECT_EQ(Value(RootKey::CurrentUser, "Software\\Race", name), std::string("v\0", 2)) << name;
        }
    }
}

TEST_F(RegistryStore, RootThatCannotBeWrittenFailsLikeMissingRights) {
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::LocalMachine, "SOFTWARE\\Maker"));
    ASSERT_EQ(chmod(File("HKEY_LOCAL_MACHINE").c_str(), 0400), 0);  // refused even for root
    // The file is still readable, yet even opening the key is refused once the write bit is gone.
    EXPECT_FALSE(key.Open(RootKey::LocalMachine, "SOFTWARE\\Maker"));
    EXPECT_FALSE(key.Create(RootKey::LocalMachine, "SOFTWARE\\Other"));
    EXPECT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Fine"));  // other roots are unaffected

    WriteBytes(folder_.Path("plain-file"), "x");
    // No folder can be made below a plain file, whatever the user's rights. This object covers the
    // fixture's setting of the same variable and puts it back at the end of the test.
    ScopedEnvironment blocked("PLATFORM_TEST_REGISTRY_DIR", folder_.Path("plain-file/registry"));
    EXPECT_FALSE(key.Create(RootKey::CurrentUser, "Software\\Maker"));
    EXPECT_FALSE(key.Open(RootKey::CurrentUser, ""));
}

// These roots can be opened at the top but take no keys or values, and nothing for them reaches
// the disk.
TEST_F(RegistryStore, VolatileRootsHoldNothing) {
    for (RootKey root : {RootKey::PerformanceData, RootKey::PerformanceText, RootKey::PerformanceNlsText,
                         RootKey::DynData}) {
        RegistryKey key;
        EXPECT_FALSE(key.Create(root, "Software"));
        ASSERT_TRUE(key.Open(root, ""));
        EXPECT_FALSE(key.SetString("x", "y"));
        std::string data;
        EXPECT_FALSE(key.QueryValue("x", data));
    }
    EXPECT_TRUE(FolderEntries().empty());
}

TEST_F(RegistryStore, KeyPathsWithEmptyLevelsAreRefused) {
    RegistryKey key;
    EXPECT_FALSE(key.Create(RootKey::CurrentUser, "Software\\\\Maker"));
    EXPECT_FALSE(key.Create(RootKey::CurrentUser, "\\Software"));
    // One backslash at the end is accepted and names the same key as the path without it, unlike
    // an empty level at the front or in the middle.
    EXPECT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Maker\\"));
    EXPECT_TRUE(key.Open(RootKey::CurrentUser, "Software\\Maker"));
}

TEST(RegistryStoreFolder, FallsBackToXdgConfigThenHome) {
    TestFolder folder;
    // The variable that names the store directly has to be unset, or the fallbacks would not be
    // reached.
    ScopedEnvironment noDir("PLATFORM_TEST_REGISTRY_DIR", std::nullopt);
    {
        ScopedEnvironment xdg("XDG_CONFIG_HOME", folder.Path("xdg"));
        RegistryKey key;
        ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\X"));
        EXPECT_NE(ReadBytes(folder.Path("xdg/platform-tests/registry/HKEY_CURRENT_USER.reg")), "<missing>");
    }
    // With XDG_CONFIG_HOME unset as well, HOME is next, and ".config" is added to it. The layer
    // also has to create the missing folders on the way to the file.
    ScopedEnvironment noXdg("XDG_CONFIG_HOME", std::nullopt);
    ScopedEnvironment home("HOME", folder.Path("home"));
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, "Software\\Y"));
    EXPECT_NE(ReadBytes(folder.Path("home/.config/platform-tests/registry/HKEY_CURRENT_USER.reg")), "<missing>");
}

}  // namespace
