// The settings file against a full disk, a file held open by another process, a folder where
// the file should be and a read-only file: each failure is the documented false, and a file
// that could not be written to is left as it was.
#include <gtest/gtest.h>

#include "platform/text_file.h"
#include "robustness_support.h"
#include "tesslin/settings_file.h"

namespace robustness {
namespace {

tesslin::SplitSettings Defaults() {
    tesslin::SplitSettings settings;
    tesslin::ApplyDefaultSettings(settings);
    return settings;
}

TEST(SettingsFaults, FileThatCannotBeWrittenOrRead) {
    const std::string kept = "\r\n~~pm;edit-A\r\nkept\r\n";
    struct Case {
        const char* name;
        std::function<HeldOpen*(const std::string& path)> obstruct;  // may return a holder to release
        bool loads;
    } cases[] = {
        {"held open by another process",
         [&](const std::string& path) {
             WriteBytes(path, kept);
             return new HeldOpen([path] { return (new platform::TextFile)->OpenForRead(path); });
         },
         false},
        {"read-only",
         [&](const std::string& path) {
             WriteBytes(path, kept);
             MakeReadOnly(path);
             return nullptr;
         },
         true},
        {"a folder",
         [](const std::string& path) {
             std::filesystem::create_directory(path);
             return nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string path = scratch / tesslin::kSettingsFileName;
        std::unique_ptr<HeldOpen> holder(c.obstruct(path));
        if (holder) {
            ASSERT_TRUE(holder->Holding()) << c.name;
        }
        EXPECT_FALSE(tesslin::SaveSettings(Defaults(), path)) << c.name;
        tesslin::SplitSettings loaded;
        EXPECT_EQ(tesslin::LoadSettings(loaded, path), c.loads) << c.name;
        holder.reset();
        if (!std::filesystem::is_directory(path)) {
            EXPECT_EQ(ReadBytes(path), kept) << c.name;
        }
    }
}

// The disk fills up during the save: the save reports false.
TEST(SettingsFaults, FullDisk) {
    Scratch scratch;
    const std::string path = scratch / tesslin::kSettingsFileName;
    tesslin::SplitSettings settings = Defaults();
    settings.textBefore = std::string(100000, 'a');
    const int status = RunWithFileSizeLimit(4096, [&] { return tesslin::SaveSettings(settings, path) ? 1 : 0; });
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace robustness
