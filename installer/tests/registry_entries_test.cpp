// The ":REG_ENTRY" blocks and the remembered install folder, carried out by a run (its registry
// and remember phases) against the registry of the platform (on Linux the file store in a folder
// of the test's own).
#include "moravel/registry_entries.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#ifndef _WIN32
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#endif

#include "moravel/command_file.h"
#include "executor.h"
#include "platform/file_system.h"
#include "platform/path.h"

namespace {

namespace fs = std::filesystem;
using namespace moravel;

// One call of the message callback, kept so that a test can check the number, text and icon of the
// messages.
struct ShownMessage {
    std::string text;
    moravel::MessageKind icon;
};

// Global because RecordMessage is a plain function with no object to write to. It outlives a
// single test, so SetUp empties it.
std::vector<ShownMessage> shownMessages;

// Keeps the messages a run shows.
class Recorder : public UpgradeInteraction {
public:
    void ShowMessage(std::string_view text, MessageKind icon) override { shownMessages.push_back({std::string(text), icon}); }
    void BeginBusy() override {}
    void EndBusy() override {}
};

// Two random draws keep parallel and repeated runs from meeting in one folder or key.
std::string UniqueName(const char* prefix) {
    std::random_device random;
    return std::string(prefix) + std::to_string(random()) + std::to_string(random());
}

// Binary mode matters on Windows, where text mode would turn the CR LF of a command file into CR
// CR LF. The stream closes on return, so the file is complete for the reader.
void WriteBytes(const fs::path& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// A command file from lines, with the CR LF line ends a Windows editor leaves.
std::string CommandFile(const std::vector<std::string>& lines) {
    // The last line is ended too, so a list that closes with "" really has an empty last line.
    std::string text;
    for (const std::string& line : lines) {
        text += line + "\r\n";
    }
    return text;
}

// The value's text up to its terminator; `found` false when the key or the value is missing.
std::string ReadValue(platform::RootKey root, const std::string& keyPath, const std::string& name, bool& found) {
    // The query runs only when the key opened, so `found` covers both steps.
    platform::RegistryKey key;
    std::string data;
    found = key.Open(root, keyPath) && key.QueryValue(name, data);
    // Without a terminator find gives npos and the whole data is returned.
    return data.substr(0, data.find('\0'));
}

// For checks where only the presence counts; an empty value still counts as existing.
bool ValueExists(platform::RootKey root, const std::string& keyPath, const std::string& name) {
    bool found = false;
    ReadValue(root, keyPath, name, found);
    return found;
}

class RegistryTest : public ::testing::Test {
protected:
    // The store must be chosen before the first registry access of any test. On Windows the folder
    // serves for the command files only.
    static void SetUpTestSuite() {
        storeFolder = fs::temp_directory_path() / UniqueName("moravel-registry-");
        fs::create_directories(storeFolder);
        UseMoravelRegistryStore();
#ifndef _WIN32
        setenv("MORAVEL_REGISTRY_DIR", storeFolder.string().c_str(), 1);
#endif
    }
    static void TearDownTestSuite() {
        // The error code overload keeps a failed clean-up from throwing.
        std::error_code ignored;
        fs::remove_all(storeFolder, ignored);
    }

    void SetUp() override {
        shownMessages.clear();
        // Every test works below a key of its own, so runs never see each other's values.
        base = "Software\\MoravelStepsTest\\" + UniqueName("run");
        packageFolder = (storeFolder / UniqueName("package")).string();
        fs::create_directories(packageFolder);
        commandPath = CommandFilePath(packageFolder);
    }

    // A run of the package whose command file is `lines`, with `base` put in for "{BASE}" (its
    // files folder is empty: only the registry and the remembered folder change).
    RunRecord RunOn(std::vector<std::string> lines, const std::string& targetFolder) {
        for (std::string& line : lines) {
            if (const std::size_t at = line.find("{BASE}"); at != std::string::npos) {
                line.replace(at, 6, base);
            }
        }
        WriteBytes(commandPath, CommandFile(lines));
        return Run(targetFolder);
    }
    RunRecord Run(const std::string& targetFolder) {
        moravel::CommandFile file;
        ReadCommandFile(commandPath, file, kMainReader);
        Recorder recorder;
        return ExecuteRun(packageFolder, targetFolder, file, {}, false, recorder, nullptr);
    }
    // The folder remembered under `keyPath` by a run into `targetFolder`; false when it failed.
    bool Remember(const std::string& keyPath, const std::string& targetFolder) {
        const RunRecord record = RunOn({":DIR", keyPath}, targetFolder);
        return std::none_of(record.plan.actions.begin(), record.plan.actions.end(),
                            [](const PlanAction& action) { return !action.failure.empty(); });
    }

    static inline fs::path storeFolder;
    std::string base;
    std::string packageFolder;
    std::string commandPath;
};

// What the code under test appends to a folder, so expected values differ between Windows and
// Linux although the folders are always written with backslashes.
const std::string sep(1, platform::PathSeparator());

TEST(TargetDirPlaceholder, FirstExactOccurrenceBecomesTheFolderText) {
    // The folder gets a separator only when it lacks one, and the text after the mark is not
    // looked at: "[TARGETDIR]\bin" therefore ends up with two in a row. An empty folder gives the
    // separator alone. A second mark, one in lower case or one without its bracket stays as it is.
    struct Case {
        const char* folder;
        const char* valueText;
        std::string expected;
    } cases[] = {
        {"C:\\App", "[TARGETDIR]bin", "C:\\App" + sep + "bin"},
        {"C:\\App\\", "[TARGETDIR]bin", "C:\\App\\bin"},  // no second separator
        {"C:\\App", "[TARGETDIR]\\bin", "C:\\App" + sep + "\\bin"},
        {"C:\\App", "[TARGETDIR];[TARGETDIR]x", "C:\\App" + sep + ";[TARGETDIR]x"},
        {"C:\\App", "lib;[TARGETDIR]", "lib;C:\\App" + sep},
        {"C:\\App", "[targetdir]bin", "[targetdir]bin"},
        {"C:\\App", "[TARGETDIR", "[TARGETDIR"},
        {"", "[TARGETDIR]bin", sep + "bin"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ExpandTargetDir(c.valueText, c.folder), c.expected) << c.folder << " / " << c.valueText;
    }
}

TEST(RootKeyLine, FirstTableNameFoundAnywhereCaseSensitive) {
    using platform::RootKey;
    // The order of the table decides, not the position in the line: "HKEY_USERS HKEY_CLASSES_ROOT"
    // selects ClassesRoot although it stands second. Where `selects` is false, `expected` is only
    // a filler.
    struct Case {
        const char* line;
        bool selects;
        RootKey expected;
    } cases[] = {
        {"HKEY_LOCAL_MACHINE", true, RootKey::LocalMachine},
        {" HKEY_CURRENT_USER  ; the user's own settings", true, RootKey::CurrentUser},
        {"HKEY_USERS HKEY_CLASSES_ROOT", true, RootKey::ClassesRoot},
        {"HKEY_PERFORMANCE_NLSTEXT", true, RootKey::PerformanceNlsText},
        {"HKEY_PERFORMANCE_TEXT", true, RootKey::PerformanceText},
        {"HKEY_DYN_DATA", true, RootKey::DynData},
        {"hkey_current_user", false, RootKey::ClassesRoot},
        {"HKCU", false, RootKey::ClassesRoot},
        {"", false, RootKey::ClassesRoot},
    };
    for (const Case& c : cases) {
        // No row expects Users, so a call that reports success without setting the root is caught.
        RootKey root = RootKey::Users;
        ASSERT_EQ(SelectRootKey(c.line, root), c.selects) << c.line;
        if (c.selects) {
            EXPECT_EQ(root, c.expected) << c.line;
        }
    }
}

TEST_F(RegistryTest, BlocksAreWrittenInFileOrderWithTheirLinesAsWritten) {
    RunOn({":REG_ENTRY",
                       "HKEY_CURRENT_USER",
                       "{BASE}\\Deep\\New\\Key",
                       "Path",
                       "[TARGETDIR]bin",
                       "unrelated line",
                       ":reg_entry  (lower case starts a block too)",
                       "\tHKEY_CURRENT_USER -- comment",
                       "{BASE}\\Other",
                       "Name With Blank ",
                       ":REG_ENTRY (a value text, not a block)",
                       ":Some-Keyword :Reg_Entry",
                       "HKEY_CURRENT_USER",
                       "{BASE}\\Other",
                       "",
                       "the default value"},
                      "C:\\App");
    bool found = false;
    EXPECT_EQ(ReadValue(platform::RootKey::CurrentUser, base + "\\Deep\\New\\Key", "Path", found),
              "C:\\App" + sep + "bin");
    EXPECT_TRUE(found);
    EXPECT_EQ(ReadValue(platform::RootKey::CurrentUser, base + "\\Other", "Name With Blank ", found),
              ":REG_ENTRY (a value text, not a block)");
    EXPECT_TRUE(found);
    EXPECT_EQ(ReadValue(platform::RootKey::CurrentUser, base + "\\Other", "", found), "the default value");
    EXPECT_TRUE(found);
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(RegistryTest, AFailingEntryShowsTheMessageOnceAndTheNextOneIsStillWritten) {
    RunOn({":REG_ENTRY", "hkey_current_user", "{BASE}\\Failed", "Value", "x",
           ":REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}\\Written", "Value", "y"},
          "C:\\App");
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, "レジストリの書き込みに失敗しました");
    EXPECT_EQ(shownMessages[0].icon, moravel::MessageKind::Error);
    EXPECT_FALSE(ValueExists(platform::RootKey::CurrentUser, base + "\\Failed", "Value"));
    bool found = false;
    EXPECT_EQ(ReadValue(platform::RootKey::CurrentUser, base + "\\Written", "Value", found), "y");
    EXPECT_TRUE(found);
}

TEST_F(RegistryTest, LinesThatStartNoBlockAreIgnored) {
    RunOn({" :REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}", "Blank", "x",
           "REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}", "NoColon", "x"},
          "C:\\App");
    EXPECT_FALSE(ValueExists(platform::RootKey::CurrentUser, base, "Blank"));
    EXPECT_FALSE(ValueExists(platform::RootKey::CurrentUser, base, "NoColon"));
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(RegistryTest, ABlockCutShortByTheEndOfTheFileWritesNothingSilently) {
    for (int kept = 0; kept <= 3; ++kept) {
        std::vector<std::string> lines = {":REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}\\Cut", "Value"};
        lines.resize(1 + static_cast<std::size_t>(kept));
        shownMessages.clear();
        RunOn(lines, "C:\\App");
        EXPECT_TRUE(shownMessages.empty()) << kept;
        platform::RegistryKey key;
        EXPECT_FALSE(key.Open(platform::RootKey::CurrentUser, base + "\\Cut")) << kept;
    }
    // The reader drops the cut block.
    WriteBytes(commandPath, CommandFile({":REG_ENTRY", "HKEY_CURRENT_USER", base + "\\Cut", "Value"}));
    moravel::CommandFile file;
    ASSERT_TRUE(ReadCommandFile(commandPath, file));
    EXPECT_TRUE(file.registryEntries.empty());
}

TEST_F(RegistryTest, AnEmptyKeyPathWritesDirectlyUnderTheRootKey) {
    // One fixed name, so repeated runs leave no trail at the root; the text tells this run apart.
    const std::string name = "MoravelStepsTestValue";
    const std::string text = UniqueName("written by ");
    RunOn({":REG_ENTRY", "HKEY_CURRENT_USER", "", name, text}, "C:\\App");
    bool found = false;
    EXPECT_EQ(ReadValue(platform::RootKey::CurrentUser, "", name, found), text);
    EXPECT_TRUE(found);
    EXPECT_TRUE(shownMessages.empty());
}

// A command file gone by the time the registry step reads it: nothing written, no message, but
// the run fails.
TEST_F(RegistryTest, AMissingCommandFileAppliesNothingAndShowsNothing) {
    const RunRecord record = Run("C:\\App");
    EXPECT_TRUE(shownMessages.empty());
    EXPECT_TRUE(std::any_of(record.plan.actions.begin(), record.plan.actions.end(), [](const PlanAction& action) {
        return action.phase == PlanPhase::Registry && !action.failure.empty();
    }));
}

TEST_F(RegistryTest, TheSavedFolderIsProposedAtTheNextStart) {
    const std::string keyPath = base + "\\Maker\\App";
    std::string folder = "untouched";
    EXPECT_FALSE(ReadRememberedFolder(keyPath, folder));  // key missing
    EXPECT_EQ(folder, "untouched");

    ASSERT_TRUE(Remember(keyPath, "C:\\App"));
    EXPECT_TRUE(ReadRememberedFolder(keyPath, folder));
    EXPECT_EQ(folder, "C:\\App" + sep);

    ASSERT_TRUE(Remember(keyPath, "D:\\Other\\"));  // replaces, no second separator
    EXPECT_TRUE(ReadRememberedFolder(keyPath, folder));
    EXPECT_EQ(folder, "D:\\Other\\");
    EXPECT_TRUE(shownMessages.empty());
}

TEST_F(RegistryTest, AKeyWithoutTheValueProposesNothing) {
    const std::string keyPath = base + "\\NoDir";
    {
        platform::RegistryKey key;
        ASSERT_TRUE(key.Create(platform::RootKey::CurrentUser, keyPath));
        ASSERT_TRUE(key.SetString("DIR2", "C:\\Elsewhere\\"));
    }
    std::string folder = "untouched";
    EXPECT_FALSE(ReadRememberedFolder(keyPath, folder));
    EXPECT_EQ(folder, "untouched");
}

#ifndef _WIN32
// The Linux store refuses every access to a root whose file is read-only, as Windows refuses
// KEY_ALL_ACCESS without the rights.
TEST_F(RegistryTest, AFolderThatCannotBeSavedShowsTheMessage) {
    const std::string keyPath = base + "\\Locked";
    ASSERT_TRUE(Remember(keyPath, "C:\\App"));
    std::vector<std::string> locked;
    for (const auto& entry : fs::directory_iterator(storeFolder)) {
        if (entry.is_regular_file() && entry.path().extension() != ".mrv" && platform::SetReadOnly(entry.path().string(), true)) {
            locked.push_back(entry.path().string());
        }
    }
    ASSERT_FALSE(locked.empty());
    EXPECT_FALSE(Remember(keyPath, "D:\\Other"));
    ASSERT_EQ(shownMessages.size(), 1u);
    EXPECT_EQ(shownMessages[0].text, "レジストリの書き込みに失敗しました");
    EXPECT_EQ(shownMessages[0].icon, moravel::MessageKind::Error);
    for (const std::string& path : locked) {
        platform::SetReadOnly(path, false);
    }
    std::string folder;
    EXPECT_TRUE(ReadRememberedFolder(keyPath, folder));
    EXPECT_EQ(folder, "C:\\App" + sep);
}

// The run's entries share one read of the store; a store that does not read still fails each
// entry with its own message, and is left as it was.
TEST_F(RegistryTest, ADamagedStoreFailsEveryEntryWithItsMessage) {
    const fs::path store = storeFolder / UniqueName("damaged-");
    fs::create_directories(store);
    WriteBytes(store / "HKEY_CURRENT_USER.reg", "not an export file");
    setenv("MORAVEL_REGISTRY_DIR", store.string().c_str(), 1);
    RunOn({":REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}", "A", "x",
           ":REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}", "B", "y"},
          "C:\\App");
    setenv("MORAVEL_REGISTRY_DIR", storeFolder.string().c_str(), 1);
    ASSERT_EQ(shownMessages.size(), 2u);
    for (const ShownMessage& message : shownMessages) {
        EXPECT_EQ(message.text, kRegistryWriteFailedText);
    }
    std::ifstream in(store / "HKEY_CURRENT_USER.reg", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not an export file");
}

// A disk that fills up while the entries are stored: none of them is kept, and the user is told
// once instead of the run ending as if all were written.
TEST_F(RegistryTest, EntriesThatCannotBeStoredShowTheMessageOnce) {
    std::vector<std::string> lines;
    for (int i = 0; i < 100; ++i) {
        lines.insert(lines.end(), {":REG_ENTRY", "HKEY_CURRENT_USER", "{BASE}\\Many", "Value" + std::to_string(i),
                                   "[TARGETDIR]bin\\a fairly long tail to make the store grow"});
    }
    for (std::string& line : lines) {
        if (const std::size_t at = line.find("{BASE}"); at != std::string::npos) line.replace(at, 6, base);
    }
    WriteBytes(commandPath, CommandFile(lines));
    const fs::path store = storeFolder / UniqueName("full-");
    fs::create_directories(store);
    const pid_t child = fork();
    if (child == 0) {
        // Files of this process cannot grow past 4 KiB: writes beyond fail as on a full disk.
        setenv("MORAVEL_REGISTRY_DIR", store.string().c_str(), 1);
        signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{4096, 4096};
        setrlimit(RLIMIT_FSIZE, &limit);
        shownMessages.clear();
        Run("C:\\App");
        const bool told = shownMessages.size() == 1 && shownMessages[0].text == kRegistryWriteFailedText &&
                          shownMessages[0].icon == moravel::MessageKind::Error;
        _exit(told ? 0 : 10 + static_cast<int>(std::min<std::size_t>(shownMessages.size(), 9)));
    }
    int status = -1;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0) << "10 + the number of messages shown";
    setenv("MORAVEL_REGISTRY_DIR", store.string().c_str(), 1);
    EXPECT_FALSE(ValueExists(platform::RootKey::CurrentUser, base + "\\Many", "Value0"));
    setenv("MORAVEL_REGISTRY_DIR", storeFolder.string().c_str(), 1);
}
#endif

}  // namespace
