#include "platform/file_in_use.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>

#include "../test_folder.h"

namespace {

using platform_test::TestFolder;

// A child process named `name` that holds `path` open (with `lock` applied) until the pipe closes.
class Holder {
public:
    Holder(const std::string& path, const char* name, int (*lock)(int)) {
        int ready[2];
        if (pipe(ready) != 0 || pipe(release_) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(ready[0]);
            close(release_[1]);
            prctl(PR_SET_NAME, name);
            const int fd = open(path.c_str(), O_RDWR);
            const char ok = fd >= 0 && lock(fd) == 0 ? 1 : 0;
            if (write(ready[1], &ok, 1) != 1) _exit(2);
            char dummy;
            while (read(release_[0], &dummy, 1) > 0) {
            }
            _exit(0);
        }
        close(ready[1]);
        close(release_[0]);
        char ok = 0;
        holding_ = read(ready[0], &ok, 1) == 1 && ok == 1;
        close(ready[0]);
    }
    ~Holder() {
        close(release_[1]);
        if (pid_ > 0) waitpid(pid_, nullptr, 0);
    }
    bool holding_ = false;

private:
    int release_[2] = {-1, -1};
    pid_t pid_ = -1;
};

int Flock(int fd) { return flock(fd, LOCK_EX); }
int RecordLock(int fd) {
    struct flock lock = {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    return fcntl(fd, F_SETLK, &lock);
}
int NoLock(int) { return 0; }

// Either lock our exclusive opens take holds the file; an open without a lock does not, though
// the process that has it open is named all the same.
TEST(FileInUsePosix, AnotherProcessHoldsByEitherLock) {
    TestFolder folder;
    const std::string path = folder.Path("app.exe");
    platform_test::WriteBytes(path, "bytes");
    const struct {
        int (*lock)(int);
        bool held;
    } cases[] = {{Flock, true}, {RecordLock, true}, {NoLock, false}};
    for (const auto& one : cases) {
        Holder holder(path, "holder-prog", one.lock);
        ASSERT_TRUE(holder.holding_);
        EXPECT_EQ(platform::IsHeldByAnotherProgram(path), one.held);
        const std::vector<std::string> programs = platform::ProgramsHolding(path);
        EXPECT_NE(std::find(programs.begin(), programs.end(), "holder-prog"), programs.end());
    }
    EXPECT_FALSE(platform::IsHeldByAnotherProgram(path));
    EXPECT_TRUE(platform::ProgramsHolding(path).empty());
}

}  // namespace
