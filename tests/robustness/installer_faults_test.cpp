// The toolbar layout rewrite and the registry store against a full disk, a file held open by
// another process, a folder where a file should be, and a process killed half-way.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/registry.h"
#include "platform/text_file.h"
#include "robustness_support.h"
#include "moravel/registry_entries.h"
#include "toolbar_layout.h"

using moravel::UpdateToolbarLayout;

namespace robustness {
namespace {

// A layout that lacks most rows; with many lines its rewrite takes a while. (A full disk during
// the rewrite is covered beside the code, in the installer's own tests.)
std::string OldLayout(int extraLines) {
    std::string text = "FileCommand = 16, 15, FileCommand.bmp\r\n  Curve = 48, 15, Curve.bmp  \r\n\r\n";
    for (int i = 0; i < extraLines; ++i) text += "UserBar" + std::to_string(i) + " = 48, 15, User" + std::to_string(i) + ".bmp\r\n";
    return text;
}

// What a finished update makes of OldLayout: found once on a scratch copy.
std::string MergedLayout(const std::string& former) {
    Scratch scratch;
    WriteBytes(scratch / "TOOLBARS/BarInfo.txt", former);
    EXPECT_TRUE(UpdateToolbarLayout(scratch.Path()));
    return ReadBytes(scratch / "TOOLBARS/BarInfo.txt");
}

std::set<std::string> Names(const std::string& folder) {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) names.insert(entry.path().filename().string());
    return names;
}

// Held open by another process, or not a file at all: false, nothing changed.
TEST(ToolbarLayoutFaults, LayoutThatCannotBeOpened) {
    const std::string former = OldLayout(3);
    {
        Scratch scratch;
        const std::string layout = scratch / "TOOLBARS/BarInfo.txt";
        WriteBytes(layout, former);
        HeldOpen holder([&] { return (new platform::TextFile)->OpenForRead(layout); });
        ASSERT_TRUE(holder.Holding());
        EXPECT_FALSE(UpdateToolbarLayout(scratch.Path()));
        holder.Release();
        EXPECT_EQ(ReadBytes(layout), former);
    }
    {
        Scratch scratch;
        std::filesystem::create_directories(scratch / "TOOLBARS/BarInfo.txt");
        EXPECT_FALSE(UpdateToolbarLayout(scratch.Path()));
        EXPECT_TRUE(std::filesystem::is_directory(scratch / "TOOLBARS/BarInfo.txt"));
    }
}

// Killed in the middle of writing the merged text (at the first write past a size: the first
// byte, a buffer's end, half of it, its last byte): the layout is still the former one, and the
// next run's update gives exactly the layout of an uninterrupted one. What a killed run leaves
// beside it is never taken for the layout.
TEST(ToolbarLayoutFaults, KilledHalfWay) {
    const std::string former = OldLayout(2500);
    const std::string merged = MergedLayout(former);
    ASSERT_GT(merged.size(), platform::TextFile::kBufferSize + 1);
    const rlim_t size = merged.size();
    for (const rlim_t limit : {rlim_t{1}, rlim_t{platform::TextFile::kBufferSize}, size / 2, size - 1}) {
        Scratch scratch;
        const std::string layout = scratch / "TOOLBARS/BarInfo.txt";
        WriteBytes(layout, former);
        EXPECT_TRUE(KilledAtFileSize(limit, [&] { UpdateToolbarLayout(scratch.Path()); }))
            << "the update was not killed at " << limit << " bytes";
        EXPECT_EQ(ReadBytes(layout), former) << "layout changed by a kill at " << limit << " bytes";
        EXPECT_GT(Names(scratch / "TOOLBARS").size(), 1u) << "nothing half-written beside the layout at " << limit;
        EXPECT_TRUE(UpdateToolbarLayout(scratch.Path()));
        EXPECT_EQ(ReadBytes(layout), merged) << "next run after a kill at " << limit << " bytes";
    }
}

class RegistryStoreFaults : public ::testing::Test {
protected:
    void SetUp() override {
        moravel::UseMoravelRegistryStore();
        const char* old = std::getenv("MORAVEL_REGISTRY_DIR");
        saved_ = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("MORAVEL_REGISTRY_DIR", store_.Path().c_str(), 1);
    }
    void TearDown() override {
        if (saved_) setenv("MORAVEL_REGISTRY_DIR", saved_->c_str(), 1);
        else unsetenv("MORAVEL_REGISTRY_DIR");
    }
    static bool Set(const std::string& name, const std::string& text) {
        platform::RegistryKey key;
        return key.Create(platform::RootKey::CurrentUser, "Software\\Maker\\App") && key.SetString(name, text);
    }
    static std::string Get(const std::string& name) {
        platform::RegistryKey key;
        std::string data;
        if (!key.Open(platform::RootKey::CurrentUser, "Software\\Maker\\App") || !key.QueryValue(name, data)) return "<none>";
        return data.substr(0, data.find('\0'));
    }
    std::string File() const { return store_ / "HKEY_CURRENT_USER.reg"; }

    Scratch store_;
    std::optional<std::string> saved_;
};

// A write that does not fit fails, and the store keeps its former text, with no leftovers.
TEST_F(RegistryStoreFaults, FullDisk) {
    ASSERT_TRUE(Set("DIR", "C:\\App\\"));
    const std::string before = ReadBytes(File());
    const int status = RunWithFileSizeLimit(before.size() + 100, [] { return Set("Big", std::string(5000, 'x')) ? 1 : 0; });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ReadBytes(File()), before);
    EXPECT_EQ(Get("DIR"), "C:\\App\\");
    EXPECT_EQ(Names(store_.Path()), (std::set<std::string>{"HKEY_CURRENT_USER.reg", "HKEY_CURRENT_USER.reg.lock"}));
}

// Killed while writing the store (at the first write past a size: the first byte, a page, half of
// it, its last byte): the store file still reads and holds the old value, and the next write
// clears what the killed one left beside it.
TEST_F(RegistryStoreFaults, KilledHalfWay) {
    ASSERT_TRUE(Set("Filler", std::string(200000, 'f')));
    ASSERT_TRUE(Set("DIR", "old"));
    const std::set<std::string> clean = Names(store_.Path());
    const rlim_t size = ReadBytes(File()).size();
    for (const rlim_t limit : {rlim_t{1}, rlim_t{4096}, size / 2, size - 1}) {
        EXPECT_TRUE(KilledAtFileSize(limit, [] { Set("DIR", "new"); })) << "not killed at " << limit << " bytes";
        EXPECT_GT(Names(store_.Path()).size(), clean.size()) << "nothing half-written at " << limit << " bytes";
        EXPECT_EQ(Get("DIR"), "old") << "after a kill at " << limit << " bytes";
        EXPECT_EQ(Get("Filler").size(), 200000u) << "after a kill at " << limit << " bytes";
    }
    ASSERT_TRUE(Set("DIR", "after"));
    EXPECT_EQ(Get("DIR"), "after");
    EXPECT_EQ(Names(store_.Path()), clean);
}

}  // namespace
}  // namespace robustness
