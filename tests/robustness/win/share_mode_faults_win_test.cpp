// A real share-mode lock: another program holds the file open without sharing (as an editor or
// a virus scanner may). Each of our operations then fails the way it is specified to, and the
// file keeps its content.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "tesslin/engine.h"
#include "moravel/moravel_texts.h"
#include "test_support.h"
#include "toolbar_layout.h"
#include "moravel/upgrade_run.h"

using moravel::UpdateToolbarLayout;

namespace {

// The environment carries the role: a Holder puts a path here and starts this same executable
// again, and that copy finds the variable set. In an ordinary run it is unset and the initialiser
// below gives false.
constexpr const char* kHoldVariable = "MT_ROBUSTNESS_HOLD";

// The second-process role: hold the named file with share mode 0 until terminated.
const bool kHolderRole = [] {
    // This initialiser runs at program start, ahead of the tests, so a copy started as holder
    // never gets to run them: it either exits with code 3 or sleeps until it is terminated.
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA(kHoldVariable, path, sizeof path);
    // The call returns 0 for an unset variable and the needed size when the buffer is too small,
    // so only a length from 1 to MAX_PATH - 1 means a complete path.
    if (length == 0 || length >= sizeof path) return false;
    // The parent's probe may have the file open at this very moment: a share-mode 0 open then
    // fails with a sharing violation, and is tried again.
    HANDLE file = INVALID_HANDLE_VALUE;
    // Up to 600 tries 10 ms apart, about 6 seconds. An error other than a sharing violation, such
    // as a missing file, will not pass by waiting and ends the loop at once.
    for (int attempt = 0; attempt < 600 && file == INVALID_HANDLE_VALUE; ++attempt) {
        file = CreateFileA(path, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE && GetLastError() != ERROR_SHARING_VIOLATION) break;
        if (file == INVALID_HANDLE_VALUE) Sleep(10);
    }
    // Exiting tells the parent more than sleeping would: its wait loop sees the process gone and
    // stops early, with Holding() still false.
    if (file == INVALID_HANDLE_VALUE) ExitProcess(3);
    Sleep(INFINITE);
    return true;
}();

// The clock's tick count in the name keeps apart the folders of separate calls, such as package
// and target in the upgrade test. Callers remove the folder themselves.
std::filesystem::path MakeScratch() {
    char base[MAX_PATH];
    GetTempPathA(sizeof base, base);
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    std::filesystem::path path = std::filesystem::path(base) / ("mt-robustness-" + std::to_string(stamp));
    std::filesystem::create_directories(path);
    return path;
}

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    // Binary mode here and in ReadBytes keeps every CR LF as given; text mode would change the
    // bytes that the tests compare.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// A file that cannot be opened reads as an empty string. The tests therefore read a held file only
// after its Holder's scope has closed.
std::string ReadBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Another process of this program holding `path` without sharing, until the object ends.
class Holder {
public:
    explicit Holder(const std::filesystem::path& path) {
        // Set before CreateProcessA because the child receives a copy of the environment as it is
        // at that moment. Clearing it afterwards leaves the child's copy alone and keeps later
        // child processes from becoming holders.
        SetEnvironmentVariableA(kHoldVariable, path.string().c_str());
        std::string commandLine = "\"" + platform::ExecutablePath() + "\"";
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        const BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                            &startup, &process_);
        SetEnvironmentVariableA(kHoldVariable, nullptr);
        // On failure process_ stays zeroed, so the destructor has nothing to end and Holding()
        // stays false, which the tests assert on.
        if (!started) return;
        CloseHandle(process_.hThread);
        // Held once a sharing open of ours is refused.
        // (A holder that has ended holds nothing: no use waiting for it.)
        for (int i = 0; i < 600 && !holding_ && WaitForSingleObject(process_.hProcess, 0) == WAIT_TIMEOUT; ++i) {
            // The probe shares everything itself, so a sharing violation means that someone else's
            // open refuses to share.
            HANDLE probe = CreateFileA(path.string().c_str(), GENERIC_READ,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                       nullptr);
            if (probe == INVALID_HANDLE_VALUE && GetLastError() == ERROR_SHARING_VIOLATION) {
                holding_ = true;
            } else {
                // A probe that succeeds came before the child's lock. It must be closed at once,
                // since while it is open the child's open with share mode 0 keeps failing.
                if (probe != INVALID_HANDLE_VALUE) CloseHandle(probe);
                Sleep(50);
            }
        }
    }
    ~Holder() {
        if (process_.hProcess != nullptr) {
            TerminateProcess(process_.hProcess, 0);
            // TerminateProcess only starts the ending. Waiting for it makes sure the child's file
            // handle is closed, so the lines after the Holder's scope can open the file.
            WaitForSingleObject(process_.hProcess, INFINITE);
            CloseHandle(process_.hProcess);
        }
    }
    // A copy would terminate the same process and close the same handle a second time.
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    bool Holding() const { return holding_; }

private:
    PROCESS_INFORMATION process_{};
    bool holding_ = false;
};

using Interaction = tesslin::test::RecordingInteraction;

TEST(ShareModeFaultsWin, ToolbarLayoutHeldByAnotherProgram) {
    const auto target = MakeScratch();
    const auto layout = target / "TOOLBARS" / "BarInfo.txt";
    const std::string former = "FileCommand = 16, 15, FileCommand.bmp\r\n";
    WriteBytes(layout, former);
    {
        Holder holder(layout);
        ASSERT_TRUE(holder.Holding());
        EXPECT_FALSE(UpdateToolbarLayout(target.string()));
    }
    // Read after the inner scope, when the lock is gone: the refused update must not have
    // truncated or rewritten the file.
    EXPECT_EQ(ReadBytes(layout), former);
    EXPECT_TRUE(UpdateToolbarLayout(target.string())) << "released, it opens";
    std::filesystem::remove_all(target);
}

TEST(ShareModeFaultsWin, SettingsFileHeldByAnotherProgram) {
    const auto folder = MakeScratch();
    const auto path = folder / tesslin::kSettingsFileName;
    const std::string kept = "\r\n~~pm;edit-A\r\nkept\r\n";
    WriteBytes(path, kept);
    {
        Holder holder(path);
        ASSERT_TRUE(holder.Holding());
        tesslin::SplitSettings settings;
        tesslin::ApplyDefaultSettings(settings);
        // Saving and loading are both refused under one lock; the check after the scope then shows
        // that the failed save left the old bytes.
        EXPECT_FALSE(tesslin::SaveSettings(settings, path.string()));
        EXPECT_FALSE(tesslin::LoadSettings(settings, path.string()));
    }
    EXPECT_EQ(ReadBytes(path), kept);
    std::filesystem::remove_all(folder);
}

TEST(ShareModeFaultsWin, SplitInputOrOutputHeldByAnotherProgram) {
    const auto folder = MakeScratch();
    const auto input = folder / "PART.NC";
    WriteBytes(input, "O1\r\nM30\r\nO2\r\nM30\r\n");
    {
        Holder holder(input);
        ASSERT_TRUE(holder.Holding());
        tesslin::SplitSettings settings;
        tesslin::ApplyDefaultSettings(settings);
        settings.inputPath = input.string();
        Interaction interaction;
        EXPECT_FALSE(tesslin::SplitPrograms(settings, interaction));
        EXPECT_EQ(interaction.pickCount, 1) << "the input cannot be opened: the user is asked for another";
        EXPECT_FALSE(std::filesystem::exists(folder / "PART_etc.NC"));
    }
    // Now the input is free and the second program's output is held. Splitting O1 and O2 gets
    // through PART_O0001.NC and fails at PART_O0002.NC.
    const auto earlier = folder / "PART_O0002.NC";
    WriteBytes(earlier, "earlier run\r\n");
    {
        Holder holder(earlier);
        ASSERT_TRUE(holder.Holding());
        tesslin::SplitSettings settings;
        tesslin::ApplyDefaultSettings(settings);
        settings.inputPath = input.string();
        Interaction interaction;
        EXPECT_FALSE(tesslin::SplitPrograms(settings, interaction));
        EXPECT_FALSE(interaction.listShown);
        // The first program's file is complete although the split failed: output written before
        // the refusal stays, but the list of created files is not shown.
        EXPECT_EQ(ReadBytes(folder / "PART_O0001.NC"), "%\r\r\nO1\r\nM30\r\n%\r\r\n");
    }
    EXPECT_EQ(ReadBytes(earlier), "earlier run\r\n");
    std::filesystem::remove_all(folder);
}

}  // namespace

namespace {

class RecordedUpgrade : public moravel::UpgradeInteraction {
public:
    // The text arrives as a view, so a string copy is kept for comparison after the run.
    void ShowMessage(std::string_view utf8Text, moravel::MessageKind) override { messages.emplace_back(utf8Text); }
    void BeginBusy() override {}
    void EndBusy() override {}
    std::vector<std::string> messages;
};

}  // namespace

// A target file that another program holds is found before the run changes anything: with nobody
// to wait for it, the run ends busy, names the file, and leaves the target as it was.
TEST(ShareModeFaultsWin, UpgradeOverAFileHeldByAnotherProgram) {
    const auto package = MakeScratch();
    const auto target = MakeScratch();
    // Four cases: app.exe would be replaced, new.txt added, user.ini is only in the target, and
    // held.dll would be replaced but is locked.
    WriteBytes(package / "files" / "app.exe", "new app");
    WriteBytes(package / "files" / "new.txt", "new");
    WriteBytes(target / "app.exe", "old app");
    WriteBytes(target / "user.ini", "user");
    WriteBytes(target / "held.dll", "old held");
    WriteBytes(package / "files" / "held.dll", "new held");
    moravel::CommandFile file;
    file.win32Package = true;
    RecordedUpgrade interaction;
    int exitCode = -1;
    {
        Holder holder(target / "held.dll");
        ASSERT_TRUE(holder.Holding());
        // The return value is true even though nothing is upgraded; the busy outcome is reported
        // through exitCode.
        EXPECT_TRUE(moravel::StartUpgrade(package.string(), file, target.string(), {}, interaction, exitCode));
    }
    EXPECT_EQ(exitCode, platform::kExitBusy);
    // Exactly one message is expected, naming the file relative to the target, without its folder.
    const std::vector<std::string> expected{std::string(moravel::kTextFilesInUse) + "\nheld.dll"};
    EXPECT_EQ(interaction.messages, expected);
    EXPECT_EQ(ReadBytes(target / "app.exe"), "old app");
    EXPECT_EQ(ReadBytes(target / "held.dll"), "old held");
    EXPECT_EQ(ReadBytes(target / "user.ini"), "user");
    EXPECT_FALSE(std::filesystem::exists(target / "new.txt"));
    EXPECT_FALSE(std::filesystem::exists(target.string() + ".moravel-saved"));  // nothing was saved either
    // With an error_code, a failed removal does not throw and so cannot fail the test. The saved
    // folder is named beside the target, not inside it, and needs a removal of its own.
    std::error_code ignored;
    std::filesystem::remove_all(package, ignored);
    std::filesystem::remove_all(target, ignored);
    std::filesystem::remove_all(target.string() + ".moravel-saved", ignored);
}
