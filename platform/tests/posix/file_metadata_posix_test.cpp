// Moving and copying with the metadata on Linux, within one file system and across two (the
// second one a tmpfs such as /dev/shm; skipped with the reason when there is none).
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "../test_folder.h"
#include "platform/file_metadata.h"
#include "posix_test_support.h"

namespace {

using platform_test::ReadBytes;
using platform_test::RunInChild;
using platform_test::TestFolder;
using platform_test::WriteBytes;
using platform_test::kNobody;

// The struct starts zeroed, so when lstat fails the caller sees st_mode 0. The tests read that as
// "nothing has this name", since an existing file has type bits in its mode. A link is described
// itself, not its target.
struct stat Lstat(const std::string& path) {
    struct stat info = {};
    lstat(path.c_str(), &info);
    return info;
}

// A scratch folder on another file system than `near`, removed at the end; empty with `why`
// when there is none.
class OtherVolumeFolder {
public:
    // Makes a folder below each base in turn and compares device numbers. One on the same device
    // as `near` is removed again and the next base is tried. mkdtemp writes the final name into
    // `pattern` and gives the folder mode 0700, so a test that switches to another user must widen
    // it first.
    explicit OtherVolumeFolder(const std::string& near) {
        for (const char* base : {"/dev/shm", "/run", "/var/tmp"}) {
            std::string pattern = std::string(base) + "/mt-volume-XXXXXX";
            if (mkdtemp(pattern.data()) == nullptr) continue;
            if (Lstat(pattern).st_dev != Lstat(near).st_dev) {
                path_ = pattern;
                return;
            }
            rmdir(pattern.c_str());
        }
        why_ = "no writable folder on another file system than " + near;
    }
    ~OtherVolumeFolder() {
        // An empty path_ means no folder was found, and nothing may be removed then. Otherwise the
        // whole folder goes, with whatever a test left inside.
        if (!path_.empty()) std::system(("rm -rf '" + path_ + "'").c_str());
    }
    // A copy would remove the same folder a second time, while the first object may still be using
    // it.
    OtherVolumeFolder(const OtherVolumeFolder&) = delete;
    OtherVolumeFolder& operator=(const OtherVolumeFolder&) = delete;
    const std::string& Path() const { return path_; }
    const std::string& Why() const { return why_; }

private:
    std::string path_;
    std::string why_;
};

// What a move must keep, compared between the source before and the result after.
void ExpectSameMetadata(const struct stat& before, const struct stat& after) {
    EXPECT_EQ(after.st_mode, before.st_mode);  // type and 07777 bits
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // A link is held only to its type, mode and owner; its times are not compared.
    if (!S_ISLNK(before.st_mode)) {
        EXPECT_EQ(after.st_mtim.tv_sec, before.st_mtim.tv_sec);
        EXPECT_EQ(after.st_mtim.tv_nsec, before.st_mtim.tv_nsec);
    }
}

// One row of the move test: how to make the source, where it goes, and what the move should
// report.
struct MoveCase {
    const char* name;
    bool acrossVolumes;
    bool needsRoot;
    // Makes the source `from` (its folder is `work`); returns a second name that must still see
    // the file afterwards, or "".
    std::function<std::string(const std::string& work, const std::string& from)> make;
    // The exact text the move must report as lost, "" when everything was kept.
    const char* notKept;
};

// The first entry is the access time, the second the modification time; only the second is
// compared later. Its 987654321 nanoseconds expose a copy that keeps whole seconds only. With
// AT_SYMLINK_NOFOLLOW a link gets the times itself.
void SetOldTime(const std::string& path) {
    const struct timespec times[2] = {{1000000000, 123456789}, {1100000000, 987654321}};
    utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

std::string PlainFile(const std::string&, const std::string& from) {
    WriteBytes(from, "bytes");
    chmod(from.c_str(), 0640);
    // Comes last, because writing the bytes would set the modification time to now.
    SetOldTime(from);
    return "";
}

std::string SetIdFileOfNobody(const std::string&, const std::string& from) {
    WriteBytes(from, "program");
    chown(from.c_str(), kNobody, kNobody);
    // 06751 is set-user-ID (04000) plus set-group-ID (02000) plus 0751.
    chmod(from.c_str(), 06751);  // after chown, which clears the set-id bits
    SetOldTime(from);
    return "";
}

// Gives the file a second name in the same folder and returns it, so the test can look at that
// name after the move.
std::string HardLinkedFile(const std::string& work, const std::string& from) {
    PlainFile(work, from);
    const std::string other = work + "/other-name";
    link(from.c_str(), other.c_str());
    return other;
}

// A link to a folder outside, owned by nobody; the folder and its file must stay untouched.
std::string LinkToFolderElsewhere(const std::string& work, const std::string& from) {
    const std::string outside = work + "/outside";
    mkdir(outside.c_str(), 0755);
    WriteBytes(outside + "/kept.txt", "outside");
    symlink(outside.c_str(), from.c_str());
    // lchown changes the link; chown would follow it and give away the outside folder.
    lchown(from.c_str(), kNobody, kNobody);
    SetOldTime(from);
    return "";
}

// Each maker runs once within the volume and once across. Only the hard-linked file expects a
// different report, because a copy on another volume cannot share the old file.
const MoveCase kMoveCases[] = {
    {"plain file", false, false, PlainFile, ""},
    {"plain file", true, false, PlainFile, ""},
    {"set-id file of another owner", false, true, SetIdFileOfNobody, ""},
    {"set-id file of another owner", true, true, SetIdFileOfNobody, ""},
    {"hard-linked file", false, false, HardLinkedFile, ""},
    {"hard-linked file", true, false, HardLinkedFile, "hard links"},
    {"link to a folder elsewhere", false, true, LinkToFolderElsewhere, ""},
    {"link to a folder elsewhere", true, true, LinkToFolderElsewhere, ""},
};

TEST(FileMetadataPosix, MoveKeepsWhatTheFileIs) {
    for (const MoveCase& c : kMoveCases) {
        SCOPED_TRACE(std::string(c.name) + (c.acrossVolumes ? ", across volumes" : ", same volume"));
        // Skips only this row, so the remaining rows still run for an ordinary user.
        if (c.needsRoot && geteuid() != 0) {
            std::printf("skipped (%s): needs root to give files away\n", c.name);
            continue;
        }
        TestFolder folder;
        OtherVolumeFolder other(folder.Path());
        if (c.acrossVolumes && other.Path().empty()) {
            std::printf("skipped (%s across volumes): %s\n", c.name, other.Why().c_str());
            continue;
        }
        const std::string from = folder.Path("from");
        const std::string to = (c.acrossVolumes ? other.Path() : folder.Path()) + "/to";
        const std::string otherName = c.make(folder.Path(), from);
        const struct stat before = Lstat(from);
        // A link here leads to a folder, so there are no bytes to read.
        const std::string bytes = S_ISLNK(before.st_mode) ? "" : ReadBytes(from);

        // Starts as a value no row expects, so a move that never fills in the report fails the
        // comparison even where "" is expected.
        std::string notKept = "unset";
        ASSERT_TRUE(platform::MoveKeepingMetadata(from, to, &notKept));
        EXPECT_EQ(notKept, c.notKept);
        EXPECT_EQ(Lstat(from).st_mode, 0u) << "the source is gone";
        const struct stat after = Lstat(to);
        ExpectSameMetadata(before, after);
        if (S_ISLNK(before.st_mode)) {
            char text[4096] = {};
            // readlink adds no terminating zero; the zeroed buffer with one byte held back
            // supplies it.
            ASSERT_GT(readlink(to.c_str(), text, sizeof text - 1), 0);
            EXPECT_EQ(std::string(text), folder.Path("outside"));
            EXPECT_EQ(ReadBytes(folder.Path("outside/kept.txt")), "outside");
            EXPECT_TRUE(S_ISDIR(Lstat(folder.Path("outside")).st_mode));
        } else {
            EXPECT_EQ(ReadBytes(to), bytes);
        }
        if (!otherName.empty()) {
            EXPECT_EQ(ReadBytes(otherName), bytes);
            // Within a volume the file keeps its other name; across, the other name keeps the old file.
            EXPECT_EQ(Lstat(otherName).st_ino == after.st_ino, !c.acrossVolumes);
        }
        // The copy's temporary name does not stay behind.
        EXPECT_EQ(std::system(("test -z \"$(ls -A '" + (c.acrossVolumes ? other.Path() : folder.Path()) +
                               "' | grep moving)\"").c_str()),
                  0);
    }
}

// A child running as an ordinary user copies a file of root's. It may read the file but not give
// the copy to root, so the copy must succeed and name the owner and group as lost.
TEST(FileMetadataPosix, MoveAcrossVolumesWithoutTheRightToGiveAwayNamesWhatWasLost) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    TestFolder folder;
    OtherVolumeFolder other(folder.Path());
    if (other.Path().empty()) GTEST_SKIP() << other.Why();
    const std::string work = folder.Path("work");
    ASSERT_EQ(mkdir(work.c_str(), 0777), 0);
    // The child needs to pass through this folder to reach the source, and to create files in the
    // other one.
    ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
    ASSERT_EQ(chmod(other.Path().c_str(), 0777), 0);
    WriteBytes(work + "/root-owned", "bytes");
    ASSERT_EQ(chmod((work + "/root-owned").c_str(), 0644), 0);
    std::string notKept;
    EXPECT_EQ(RunInChild([&] {
                  // The group changes first: once the user id is given up, the process may no
                  // longer change its group. Exit code 10 keeps a failed switch apart from a
                  // failed copy (1) and a wrong report (2).
                  if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 10;
                  if (!platform::CopyKeepingMetadata(work + "/root-owned", other.Path() + "/copy", &notKept)) return 1;
                  // The child fills its own copy of notKept, which the parent never sees, so the
                  // comparison happens here.
                  return notKept == "owner, group" ? 0 : 2;
              }),
              0);
    EXPECT_EQ(ReadBytes(other.Path() + "/copy"), "bytes");
    EXPECT_EQ(Lstat(other.Path() + "/copy").st_mode & 07777, 0644u);
}

TEST(FileMetadataPosix, FailedMovesChangeNothing) {
    TestFolder folder;
    OtherVolumeFolder other(folder.Path());
    if (other.Path().empty()) GTEST_SKIP() << other.Why();
    // A folder moves only by a rename.
    ASSERT_EQ(mkdir(folder.Path("tree").c_str(), 0755), 0);
    WriteBytes(folder.Path("tree/a"), "a");
    EXPECT_FALSE(platform::MoveKeepingMetadata(folder.Path("tree"), other.Path() + "/tree"));
    EXPECT_EQ(ReadBytes(folder.Path("tree/a")), "a");
    // Mode 0 from Lstat means that nothing was created at the destination.
    EXPECT_EQ(Lstat(other.Path() + "/tree").st_mode, 0u);
    // A folder in the way stays, and so does the file.
    WriteBytes(folder.Path("file"), "f");
    ASSERT_EQ(mkdir((other.Path() + "/busy").c_str(), 0755), 0);
    EXPECT_FALSE(platform::MoveKeepingMetadata(folder.Path("file"), other.Path() + "/busy"));
    EXPECT_EQ(ReadBytes(folder.Path("file")), "f");
    // A source that cannot be removed (its folder is read-only to us) stays, and nothing arrives.
    if (geteuid() == 0) {
        // The folder belongs to root with mode 0755, so the child can read in it but not remove
        // names from it. The file is the child's own and the destination is open to all, which
        // leaves removing the source as the step that fails.
        ASSERT_EQ(chmod(folder.Path().c_str(), 0755), 0);
        ASSERT_EQ(chmod(other.Path().c_str(), 0777), 0);
        ASSERT_EQ(chown(folder.Path("file").c_str(), kNobody, kNobody), 0);
        EXPECT_EQ(RunInChild([&] {
                      if (setgid(kNobody) != 0 || setuid(kNobody) != 0) return 10;
                      if (platform::MoveKeepingMetadata(folder.Path("file"), other.Path() + "/file")) return 1;
                      // The folder busy remains from the step above and is filtered out; any other
                      // name would be a leftover of the failed move.
                      return std::system(("test -z \"$(ls -A '" + other.Path() + "' | grep -v busy)\"").c_str()) == 0 ? 0 : 2;
                  }),
                  0);
        EXPECT_EQ(ReadBytes(folder.Path("file")), "f");
    }
    EXPECT_FALSE(platform::MoveKeepingMetadata(folder.Path("missing"), other.Path() + "/missing"));
}

TEST(FileMetadataPosix, CopyReplacesALinkAtTheDestinationAndNeverWritesThroughIt) {
    TestFolder folder;
    WriteBytes(folder.Path("victim"), "outside");
    ASSERT_EQ(symlink(folder.Path("victim").c_str(), folder.Path("to").c_str()), 0);
    WriteBytes(folder.Path("from"), "new");
    // The set-user-ID bit must reach the new file at `to`, which takes the place of the link.
    ASSERT_EQ(chmod(folder.Path("from").c_str(), 04755), 0);
    std::string notKept = "unset";
    ASSERT_TRUE(platform::CopyKeepingMetadata(folder.Path("from"), folder.Path("to"), &notKept));
    EXPECT_EQ(notKept, "");
    EXPECT_EQ(ReadBytes(folder.Path("victim")), "outside");
    EXPECT_TRUE(S_ISREG(Lstat(folder.Path("to")).st_mode));
    EXPECT_EQ(Lstat(folder.Path("to")).st_mode & 07777, 04755u);
    EXPECT_EQ(ReadBytes(folder.Path("to")), "new");
    EXPECT_EQ(ReadBytes(folder.Path("from")), "new");
}

TEST(FileMetadataPosix, MetadataDescribesTheNameItself) {
    TestFolder folder;
    WriteBytes(folder.Path("file"), "x");
    ASSERT_EQ(chmod(folder.Path("file").c_str(), 02750), 0);
    ASSERT_EQ(link(folder.Path("file").c_str(), folder.Path("second").c_str()), 0);
    // Were this link followed, the result would be kind File with link count 2 instead of Link
    // with 1.
    ASSERT_EQ(symlink("file", folder.Path("link").c_str()), 0);
    ASSERT_EQ(mkfifo(folder.Path("fifo").c_str(), 0600), 0);
    platform::FileMetadata metadata;
    ASSERT_TRUE(platform::GetFileMetadata(folder.Path("file"), metadata));
    EXPECT_EQ(metadata.kind, platform::EntryKind::File);
    EXPECT_EQ(metadata.mode, 02750u);
    EXPECT_EQ(metadata.linkCount, 2u);
    EXPECT_EQ(metadata.owner, static_cast<std::uint32_t>(geteuid()));
    ASSERT_TRUE(platform::GetFileMetadata(folder.Path("link"), metadata));
    EXPECT_EQ(metadata.kind, platform::EntryKind::Link);
    EXPECT_EQ(metadata.linkCount, 1u);
    ASSERT_TRUE(platform::GetFileMetadata(folder.Path("fifo"), metadata));
    EXPECT_EQ(metadata.kind, platform::EntryKind::Fifo);
    // The same object still holds the fifo's values, so the failed call has to overwrite the kind
    // with Missing.
    EXPECT_FALSE(platform::GetFileMetadata(folder.Path("missing"), metadata));
    EXPECT_EQ(metadata.kind, platform::EntryKind::Missing);
}

}  // namespace
