// The settings file against a full disk, a file held open by another process, a folder, a pipe or
// a device where the file should be and a read-only file: each failure is the documented false
// without waiting, and what stood under the name is left as it was.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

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
        // Neither blocks the program (a pipe without a writer would hold a plain open forever).
        {"a pipe",
         [](const std::string& path) {
             mkfifo(path.c_str(), 0666);
             return nullptr;
         },
         false},
        {"a device",
         [](const std::string& path) {
             symlink("/dev/null", path.c_str());
             return nullptr;
         },
         false},
    };
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string path = scratch / tesslin::kSettingsFileName;
        std::unique_ptr<HeldOpen> holder(c.obstruct(path));
        const auto type = std::filesystem::symlink_status(path).type();
        if (holder) {
            ASSERT_TRUE(holder->Holding()) << c.name;
        }
        EXPECT_FALSE(tesslin::SaveSettings(Defaults(), path)) << c.name;
        tesslin::SplitSettings loaded;
        EXPECT_EQ(tesslin::LoadSettings(loaded, path), c.loads) << c.name;
        holder.reset();
        EXPECT_EQ(std::filesystem::symlink_status(path).type(), type) << c.name;
        if (type == std::filesystem::file_type::regular) {
            EXPECT_EQ(ReadBytes(path), kept) << c.name;
        }
    }
}

// The disk fills up during the save, wherever the limit lands: the save reports false.
TEST(SettingsFaults, FullDisk) {
    constexpr std::size_t B = platform::TextFile::kBufferSize;
    struct Case {
        std::size_t textBefore;  // bytes of A; 0: the defaults
        rlim_t limit;
    } cases[] = {{100000, 4096}, {0, 0}, {0, 50}, {B + 100, B}};
    for (const Case& c : cases) {
        Scratch scratch;
        const std::string path = scratch / tesslin::kSettingsFileName;
        tesslin::SplitSettings settings = Defaults();
        if (c.textBefore > 0) settings.textBefore = std::string(c.textBefore, 'a');
        const int status = RunWithFileSizeLimit(c.limit, [&] { return tesslin::SaveSettings(settings, path) ? 1 : 0; });
        EXPECT_EQ(status, 0) << c.textBefore << " bytes, limit " << c.limit;
    }
}

}  // namespace
}  // namespace robustness
