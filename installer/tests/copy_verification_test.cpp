#include "copy_verification.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include "package_fixture.h"
#include "platform/path.h"

namespace {

using moravel_test::ScratchFolder;

// Gives `relative` below the folder a last-write time `hours` hours from a fixed moment.
void SetTime(const ScratchFolder& folder, const std::string& relative, int hours) {
    const auto base = std::chrono::floor<std::chrono::seconds>(std::filesystem::file_time_type::clock::now()) -
                      std::chrono::hours(24 * 100);
    std::filesystem::last_write_time(platform::NativePath(folder.At(relative)), base + std::chrono::hours(hours));
}

struct Entry {
    const char* name;
    const char* source;  // nullptr: a folder
    const char* target;  // nullptr: a folder; "-": missing
    bool sameTime;
    const char* reason;  // nullptr: the copy is good
};

// Each case: one name in files and what the target holds under it.
TEST(CopyVerification, JudgesEachFileBySizeTimeAndBytes) {
    const Entry cases[] = {
        {"same.txt", "abc", "abc", true, nullptr},
        {"only_time.txt", "abc", "abc", false, nullptr},  // the bytes decide
        {"same_size.txt", "abc", "xyz", false, "content"},
        {"size.txt", "abc", "abcd", true, "size"},
        {"missing.txt", "abc", "-", true, "missing"},
        {"folder_for_file", "abc", nullptr, true, "not a file"},
        {"file_for_folder", nullptr, "abc", true, "not a folder"},
        {"no_folder", nullptr, "-", true, "missing"},
        {"file_for_folder/inside.txt", "abc", "-", true, "missing"},  // what the folder would hold
    };
    ScratchFolder folder;
    for (const Entry& entry : cases) {
        const std::string from = std::string("files/") + entry.name;
        const std::string to = std::string("target/") + entry.name;
        if (entry.source) folder.Write(from, entry.source);
        else folder.MakeFolder(from);
        if (entry.target == nullptr) folder.MakeFolder(to);
        else if (std::string(entry.target) == "-") continue;
        else folder.Write(to, entry.target);
        if (entry.source && entry.target) {
            SetTime(folder, from, 0);
            SetTime(folder, to, entry.sameTime ? 0 : 5);
        }
    }
    folder.MakeFolder("target/unrelated");  // what the target has beyond the package is no matter

    const std::vector<moravel::CopyDifference> found = moravel::VerifyCopy(folder.At("files"), folder.At("target"));
    for (const Entry& entry : cases) {
        std::string name = entry.name;
        std::replace(name.begin(), name.end(), '/', platform::PathSeparator());
        std::string reason;
        for (const moravel::CopyDifference& difference : found) {
            if (difference.path == name) reason = difference.reason;
        }
        EXPECT_EQ(reason, entry.reason ? entry.reason : "") << entry.name;
    }
}

// A file deep below the files folder that differs is named by its path relative to the target.
TEST(CopyVerification, NamesNestedFilesRelativeToTheTarget) {
    ScratchFolder folder;
    folder.Write("files/a/b/deep.dat", "new");
    folder.Write("files/top.dat", "top");
    folder.Write("target/a/b/deep.dat", "old!");
    folder.Write("target/top.dat", "top");
    SetTime(folder, "files/top.dat", 0);
    SetTime(folder, "target/top.dat", 0);
    const char sep = platform::PathSeparator();
    const std::vector<moravel::CopyDifference> found =
        moravel::VerifyCopy(folder.At("files") + sep, folder.At("target") + sep);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].path, std::string("a") + sep + "b" + sep + "deep.dat");
    EXPECT_EQ(found[0].reason, "size");
    // The journal says how far off the copy is, not just that it is.
    EXPECT_EQ(moravel::DifferenceText(found[0]), "size after the copy (4 bytes, expected 3)");
}

}  // namespace
