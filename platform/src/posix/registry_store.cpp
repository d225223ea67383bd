#include "posix/registry_store.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <string_view>
#include <vector>

#include "common/native_folder_path.h"
#include "posix/absolute_path.h"
#include "posix/descriptor_io.h"

namespace platform::posix {
namespace {

constexpr std::string_view kEmptyHiveHeader = "Windows Registry Editor Version 5.00\r\n";

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::string(value) : std::string();
}

bool ReadWholeFile(int fd, std::string& text) {
    text.clear();
    char buffer[16384];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return false;
        if (got == 0) return true;
        text.append(buffer, static_cast<std::size_t>(got));
    }
}

// Reads the root's file; a missing or empty file is an empty hive.
bool LoadFile(const std::string& path, RegistryHive& hive) {
    Descriptor fd(open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) return errno == ENOENT;
    std::string text;
    if (!ReadWholeFile(fd.get(), text)) return false;
    return text.empty() ? hive.Parse(std::string(kEmptyHiveHeader)) : hive.Parse(text);
}

// The file that a write must replace: `path` itself, or the file that a symbolic link at `path`
// names (replacing the link by a plain file would cut it off). False for a link that names nothing.
bool WriteTarget(const std::string& path, std::string& target) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) {
        target = path;
        return errno == ENOENT;
    }
    if (!S_ISLNK(info.st_mode)) {
        target = path;
        return true;
    }
    target = posix::CanonicalPath(path);
    return !target.empty();
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// A temporary file of ours: "<file>." and the six characters mkostemp puts in.
bool IsTemporaryOf(const std::string& name, const std::string& file) {
    if (name.size() != file.size() + 7 || name.compare(0, file.size(), file) != 0 || name[file.size()] != '.') {
        return false;
    }
    for (std::size_t i = file.size() + 1; i < name.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (!std::isalnum(c)) return false;
    }
    return true;
}

// Removes what a write that was killed before its rename left behind. Called under the lock, so
// no write of ours is in progress.
void RemoveStaleTemporaries(const std::string& path) {
    const std::string folder = ParentFolder(path);
    const std::string file = BaseName(path);
    DIR* dir = opendir(folder.c_str());
    if (dir == nullptr) return;
    std::vector<std::string> stale;
    while (const dirent* entry = readdir(dir)) {
        if (IsTemporaryOf(entry->d_name, file)) stale.emplace_back(entry->d_name);
    }
    closedir(dir);
    for (const std::string& name : stale) unlink((folder + "/" + name).c_str());
}

// Writes `text` to a new file beside `path` and puts it in place of `path` in one step.
bool ReplaceAtomically(const std::string& path, const std::string& text) {
    RemoveStaleTemporaries(path);
    mode_t mode = 0600;
    struct stat existing;
    if (stat(path.c_str(), &existing) == 0) mode = existing.st_mode & 07777;
    std::string temporary = path + ".XXXXXX";
    const int fd = mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return false;
    bool written = fchmod(fd, mode) == 0 && WriteAll(fd, text) && fsync(fd) == 0;
    written = close(fd) == 0 && written;
    if (!written || rename(temporary.c_str(), path.c_str()) != 0) {
        unlink(temporary.c_str());
        return false;
    }
    SyncFolderOf(path);  // the rename itself on the disk (the file is in place either way)
    return true;
}

constexpr std::size_t kRootCount = static_cast<std::size_t>(RootKey::DynData) + 1;

// The open batch: per root, its file held from first use to the end of the batch.
struct Batch {
    std::unique_ptr<HeldRoot> held[kRootCount];
    bool failed[kRootCount] = {};
    bool changed[kRootCount] = {};
};

Batch* openBatch = nullptr;

// The batch's copy of the root, loaded at first use; null when it cannot be loaded (then every
// later use of that root in the batch fails too, as it would without the batch).
RegistryHive* BatchHive(Batch& batch, RootKey root) {
    const std::size_t index = static_cast<std::size_t>(root);
    if (batch.failed[index]) return nullptr;
    if (!batch.held[index]) {
        auto held = std::make_unique<HeldRoot>(root);
        if (!held->Load()) {
            batch.failed[index] = true;
            return nullptr;
        }
        batch.held[index] = std::move(held);
    }
    return &batch.held[index]->Hive();
}

// The open snapshot: per root, the copy read at its first use (null until then; a root that
// cannot be read is tried again at its next use, as without a snapshot).
struct Snapshot {
    std::unique_ptr<RegistryHive> hive[kRootCount];
};

Snapshot* openSnapshot = nullptr;

// The snapshot's copy of the root, read at first use; null when it cannot be read.
const RegistryHive* SnapshotHive(Snapshot& snapshot, RootKey root) {
    const std::size_t index = static_cast<std::size_t>(root);
    if (!snapshot.hive[index]) {
        auto hive = std::make_unique<RegistryHive>(RootKeyName(root));
        if (!LoadHive(root, *hive)) return nullptr;
        snapshot.hive[index] = std::move(hive);
    }
    return snapshot.hive[index].get();
}

}  // namespace

const char* RootKeyName(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot: return "HKEY_CLASSES_ROOT";
        case RootKey::CurrentUser: return "HKEY_CURRENT_USER";
        case RootKey::LocalMachine: return "HKEY_LOCAL_MACHINE";
        case RootKey::Users: return "HKEY_USERS";
        case RootKey::PerformanceData: return "HKEY_PERFORMANCE_DATA";
        case RootKey::PerformanceText: return "HKEY_PERFORMANCE_TEXT";
        case RootKey::PerformanceNlsText: return "HKEY_PERFORMANCE_NLSTEXT";
        case RootKey::CurrentConfig: return "HKEY_CURRENT_CONFIG";
        case RootKey::DynData: return "HKEY_DYN_DATA";
    }
    return "HKEY_UNKNOWN";
}

bool IsVolatileRoot(RootKey root) {
    return root == RootKey::PerformanceData || root == RootKey::PerformanceText ||
           root == RootKey::PerformanceNlsText || root == RootKey::DynData;
}

std::string RegistryFolder() {
    std::string folder = Environment(RegistryStoreVariable().c_str());
    if (folder.empty()) {
        const std::string config = Environment("XDG_CONFIG_HOME");
        const std::string below = "/" + RegistryStoreProgramFolder() + "/registry";
        if (!config.empty() && config[0] == '/') {
            folder = config + below;
        } else {
            folder = Environment("HOME") + "/.config" + below;
        }
    }
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    return folder;
}

std::string RegistryFilePath(RootKey root) { return RegistryFolder() + "/" + RootKeyName(root) + ".reg"; }

bool CanWrite(RootKey root) {
    std::string path;
    if (!WriteTarget(RegistryFilePath(root), path)) return false;
    struct stat info;
    if (stat(path.c_str(), &info) == 0) {
        // As everywhere in the layer, no owner write bit means read-only, even for root.
        if (!S_ISREG(info.st_mode) || (info.st_mode & S_IWUSR) == 0) {
            errno = S_ISDIR(info.st_mode) ? EISDIR : EACCES;  // the reason a failed write would give
            return false;
        }
        return access(path.c_str(), W_OK) == 0 && access(ParentFolder(path).c_str(), W_OK | X_OK) == 0;
    }
    if (errno != ENOENT) return false;
    // The nearest folder that exists must let us create what is missing below it.
    std::string folder = ParentFolder(path);
    while (stat(folder.c_str(), &info) != 0) {
        if (errno != ENOENT || folder == "/" || folder == ".") return false;
        folder = ParentFolder(folder);
    }
    if (!S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        return false;
    }
    return access(folder.c_str(), W_OK | X_OK) == 0;
}

HeldRoot::HeldRoot(RootKey root) : root_(root), hive_(RootKeyName(root)) {}

HeldRoot::~HeldRoot() {
    if (lock_ >= 0) close(lock_);  // releases the lock
}

bool HeldRoot::Load() {
    const std::string path = RegistryFilePath(root_);
    if (lock_ < 0) {
        if (!internal::CreateNativeFolderPath(ParentFolder(path), FolderAccess::kPrivate)) return false;
        lock_ = open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
        if (lock_ < 0) return false;
        struct flock whole = {};
        whole.l_type = F_WRLCK;
        whole.l_whence = SEEK_SET;
        int locked;
        do {
            locked = fcntl(lock_, F_OFD_SETLKW, &whole);
        } while (locked != 0 && errno == EINTR);
        if (locked != 0) {
            close(lock_);
            lock_ = -1;
            return false;
        }
    }
    return LoadFile(path, hive_);
}

bool HeldRoot::Write() {
    std::string target;
    return lock_ >= 0 && WriteTarget(RegistryFilePath(root_), target) && ReplaceAtomically(target, hive_.Serialize());
}

bool LoadHive(RootKey root, RegistryHive& hive) { return LoadFile(RegistryFilePath(root), hive); }

bool UpdateHive(RootKey root, const std::function<bool(RegistryHive& hive, bool& changed)>& change) {
    bool changed = false;
    if (openBatch != nullptr) {
        RegistryHive* hive = BatchHive(*openBatch, root);
        if (hive == nullptr || !change(*hive, changed)) return false;
        if (changed) openBatch->changed[static_cast<std::size_t>(root)] = true;
        return true;
    }
    // The snapshot's copy of the root may be out of date after this.
    if (openSnapshot != nullptr) openSnapshot->hive[static_cast<std::size_t>(root)].reset();
    HeldRoot held(root);
    if (!held.Load() || !change(held.Hive(), changed)) return false;
    return !changed || held.Write();
}

bool ReadHive(RootKey root, const std::function<bool(const RegistryHive& hive)>& read) {
    if (openBatch != nullptr) {
        const RegistryHive* hive = BatchHive(*openBatch, root);
        return hive != nullptr && read(*hive);
    }
    if (openSnapshot != nullptr) {
        const RegistryHive* hive = SnapshotHive(*openSnapshot, root);
        return hive != nullptr && read(*hive);
    }
    RegistryHive hive(RootKeyName(root));
    return LoadHive(root, hive) && read(hive);
}

bool BeginBatch() {
    if (openBatch != nullptr) return false;
    openBatch = new Batch;
    return true;
}

bool CommitBatch() {
    if (openBatch == nullptr) return true;
    bool stored = true;
    for (std::size_t i = 0; i < kRootCount; ++i) {
        if (!openBatch->changed[i]) continue;
        if (!openBatch->held[i]->Write()) stored = false;
        if (openSnapshot != nullptr) openSnapshot->hive[i].reset();
    }
    DropBatch();
    return stored;
}

void DropBatch() {
    delete openBatch;
    openBatch = nullptr;
}

bool BeginSnapshot() {
    if (openSnapshot != nullptr) return false;
    openSnapshot = new Snapshot;
    return true;
}

void EndSnapshot() {
    delete openSnapshot;
    openSnapshot = nullptr;
}

}  // namespace platform::posix
