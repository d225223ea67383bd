// The system copy on Linux: paths taken as given (a backslash is part of a name), links never
// written through nor followed, and the copy done while the caller waits.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "../test_folder.h"
#include "platform/process.h"

namespace {

using platform_test::TestFolder;

// Paths below the scratch folder written with '/' only: a backslash stays in the name.
std::string Under(const TestFolder& folder, const std::string& relative) { return folder.Path() + "/" + relative; }

// The file calls of the C library, which take a path as it is.
void Put(const std::string& path, const std::string& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    // ASSERT_NE returns from Put alone, so after a failed open the calling test runs on without
    // the file.
    ASSERT_NE(file, nullptr) << path;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

std::string Read(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) return "<missing>";
    // One read of at most 256 bytes: longer contents would come back cut, so the tests keep theirs
    // short.
    char buffer[256];
    const std::size_t got = std::fread(buffer, 1, sizeof buffer, file);
    std::fclose(file);
    return std::string(buffer, got);
}

bool Exists(const std::string& path) {
    struct stat info;
    // lstat looks at the link itself, so a link whose target is gone still counts as existing;
    // stat would report it missing.
    return lstat(path.c_str(), &info) == 0;
}

bool IsLink(const std::string& path) {
    struct stat info;
    return lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int Copy(const std::string& source, const std::string& destinationFolder) {
    platform::Process process;
    // -100 marks a copy that never started, so it can't be mistaken for the results the tests
    // expect, 0 and 5.
    if (!process.StartSystemCopy({source, destinationFolder, "/e/c/q/y/r"})) return -100;
    return process.Wait();
}

TEST(XcopyPosix, BackslashesBelongToTheNames) {
    TestFolder folder;
    ASSERT_EQ(mkdir(Under(folder, "pkg").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(Under(folder, "pkg/files").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(Under(folder, "pkg/files/a\\b").c_str(), 0777), 0);
    ASSERT_EQ(mkdir(Under(folder, "App").c_str(), 0777), 0);
    // One file name, not a step up: if the backslash were taken as a separator, the copy would go
    // to App/../escape.txt and land beside App, where the check for escape.txt below would find
    // it.
    Put(Under(folder, "pkg/files/..\\escape.txt"), "escape");
    Put(Under(folder, "pkg/files/a\\b/c.txt"), "c");
    EXPECT_EQ(Copy(Under(folder, "pkg/files/*.*"), Under(folder, "App")), 0);
    EXPECT_EQ(Read(Under(folder, "App/..\\escape.txt")), "escape");
    EXPECT_EQ(Read(Under(folder, "App/a\\b/c.txt")), "c");
    EXPECT_FALSE(Exists(Under(folder, "escape.txt")));
    EXPECT_FALSE(Exists(Under(folder, "App/a")));

    // Target folders whose names hold a quote or a backslash, also at their end.
    for (const std::string target : {"q\"t", "b\\s", "end\\"}) {
        EXPECT_EQ(Copy(Under(folder, "pkg/files/*.*"), Under(folder, target)), 0) << target;
        EXPECT_EQ(Read(Under(folder, target + "/a\\b/c.txt")), "c") << target;
    }
    EXPECT_FALSE(Exists(Under(folder, "b")));
    EXPECT_FALSE(Exists(Under(folder, "end")));
}

TEST(XcopyPosix, LinksInTheTargetAreReplacedNotWrittenThrough) {
    TestFolder folder;
    for (const char* name : {"files", "files/bin", "App", "outside"}) {
        ASSERT_EQ(mkdir(Under(folder, name).c_str(), 0777), 0);
    }
    Put(Under(folder, "files/app.exe"), "new app");
    Put(Under(folder, "files/bin/tool.dll"), "new tool");
    Put(Under(folder, "outside.exe"), "not ours");
    // Both links point out of App. Following them would put tool.dll into outside and overwrite
    // outside.exe; the copy has to put a real folder and a real file in their place.
    ASSERT_EQ(symlink(Under(folder, "outside").c_str(), Under(folder, "App/bin").c_str()), 0);
    ASSERT_EQ(symlink(Under(folder, "outside.exe").c_str(), Under(folder, "App/app.exe").c_str()), 0);

    EXPECT_EQ(Copy(Under(folder, "files/*.*"), Under(folder, "App")), 0);
    EXPECT_FALSE(IsLink(Under(folder, "App/bin")));
    EXPECT_FALSE(IsLink(Under(folder, "App/app.exe")));
    EXPECT_EQ(Read(Under(folder, "App/bin/tool.dll")), "new tool");
    EXPECT_EQ(Read(Under(folder, "App/app.exe")), "new app");
    EXPECT_EQ(Read(Under(folder, "outside.exe")), "not ours");
    EXPECT_FALSE(Exists(Under(folder, "outside/tool.dll")));
}

TEST(XcopyPosix, LinksInTheSourceAreCopiedAsLinks) {
    TestFolder folder;
    for (const char* name : {"pkg", "pkg/files", "App"}) ASSERT_EQ(mkdir(Under(folder, name).c_str(), 0777), 0);
    Put(Under(folder, "pkg/files/a.txt"), "a");
    ASSERT_EQ(symlink("..", Under(folder, "pkg/files/up").c_str()), 0);  // a loop if followed
    ASSERT_EQ(symlink("a.txt", Under(folder, "pkg/files/alias").c_str()), 0);
    // A plain file stands where the link must go. Its target's contents written into it would also
    // read back as "a", so IsLink is checked first.
    Put(Under(folder, "App/alias"), "replaced by the link");

    EXPECT_EQ(Copy(Under(folder, "pkg/files/*.*"), Under(folder, "App")), 0);
    ASSERT_TRUE(IsLink(Under(folder, "App/up")));
    ASSERT_TRUE(IsLink(Under(folder, "App/alias")));
    char text[16] = {};
    // readlink adds no terminating null; the zeroed buffer and the byte held back supply it. The
    // result 2 is the length of "..", the link text as it was made, not a resolved path.
    ASSERT_EQ(readlink(Under(folder, "App/up").c_str(), text, sizeof text - 1), 2);
    EXPECT_STREQ(text, "..");
    EXPECT_EQ(Read(Under(folder, "App/alias")), "a");
}

TEST(XcopyPosix, ASpecialFileIsAFailureNotAHang) {
    // Opening a pipe nobody writes to would wait for ever.
    TestFolder folder;
    for (const char* name : {"files", "App"}) ASSERT_EQ(mkdir(Under(folder, name).c_str(), 0777), 0);
    ASSERT_EQ(mkfifo(Under(folder, "files/pipe").c_str(), 0666), 0);
    Put(Under(folder, "files/z.txt"), "z");
    // The pipe costs the copy its exit code, 5 in place of 0, but not the other file: z.txt still
    // arrives.
    EXPECT_EQ(Copy(Under(folder, "files/*.*"), Under(folder, "App")), 5);
    EXPECT_EQ(Read(Under(folder, "App/z.txt")), "z");
    EXPECT_FALSE(Exists(Under(folder, "App/pipe")));
}

TEST(XcopyPosix, TheCopyRunsWhileTheCallerWaits) {
    TestFolder folder;
    ASSERT_EQ(mkdir(Under(folder, "files").c_str(), 0777), 0);
    Put(Under(folder, "files/a.txt"), "a");
    platform::Process process;
    ASSERT_TRUE(process.StartSystemCopy({Under(folder, "files/*.*"), Under(folder, "App"), "/e/c/q/y/r"}));
    // This holds because starting has not touched the target; a copy running on its own could have
    // made App by now.
    EXPECT_FALSE(Exists(Under(folder, "App")));
    EXPECT_EQ(process.Wait(), 0);
    EXPECT_EQ(Read(Under(folder, "App/a.txt")), "a");
}

}  // namespace
