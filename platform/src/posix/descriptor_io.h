#pragma once
// Writing through a file descriptor on Linux, shared by every backend that writes one: the loop a
// short or interrupted write needs, the copy of a whole file, and the folder sync that puts a
// rename on the disk.
#include <cstddef>
#include <string>
#include <string_view>

#include <sys/types.h>

namespace platform::posix {

// Owns one open descriptor; closed at the end unless Close was called.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor();
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool Close();  // false when close failed (a write may then be lost)

private:
    int fd_;
};

// Writes all of `bytes`, again after a short or interrupted write; false on an error.
bool WriteAll(int fd, std::string_view bytes);

// Copies the whole of `from` (its size `size` as seen at the start) into the empty `to`: in the
// kernel where it can (copy_file_range), else by read and write.
bool CopyAllBytes(int from, int to, off_t size);

// The folder of `path` ('/' its only separator): "." for a bare name, "/" for a name at the root.
std::string ParentFolder(const std::string& path);

// Syncs the folder that holds `path`, so that a rename or a new name there is on the disk.
bool SyncFolderOf(const std::string& path);

}  // namespace platform::posix
