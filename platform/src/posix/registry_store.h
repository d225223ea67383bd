#pragma once
// The files of the Linux registry store: one per root key ("HKEY_CURRENT_USER.reg", ...) in
// the folder the program names (platform::NameRegistryStore).
// A change is read, made and written back under an exclusive lock on "<file>.lock"; the new
// text goes to a temporary file that then replaces the old one, so readers see the old text or
// the new, never a part. A file that cannot be read as an export text is left alone and every
// operation on its root fails. An empty file is an empty root. A store file that is a symbolic
// link is written through to the file it names; one that names nothing is refused.
#include <functional>
#include <string>

#include "platform/registry.h"
#include "posix/registry_hive.h"

namespace platform::posix {

const char* RootKeyName(RootKey root);

// PERFORMANCE_* and DYN_DATA: no subkeys and no values, as on Windows.
bool IsVolatileRoot(RootKey root);

std::string RegistryFolder();
std::string RegistryFilePath(RootKey root);

// Whether our changes could be written (the file or, while it is missing, its folder): a key
// opened with all access rights needs that, as on Windows.
bool CanWrite(RootKey root);

// A root's file held under its lock from Load to the end of the object: read once, written back
// on Write.
class HeldRoot {
public:
    explicit HeldRoot(RootKey root);
    ~HeldRoot();
    HeldRoot(const HeldRoot&) = delete;
    HeldRoot& operator=(const HeldRoot&) = delete;

    // Takes the lock and reads the file; false when the file is damaged or cannot be read.
    bool Load();
    RegistryHive& Hive() { return hive_; }
    // Replaces the file by the hive's text in one step.
    bool Write();

private:
    RootKey root_;
    int lock_ = -1;
    RegistryHive hive_;
};

// The root's current text without taking the lock; a missing file is an empty hive. False when
// the file is damaged or cannot be read.
bool LoadHive(RootKey root, RegistryHive& hive);

// Lets `change` work on the root's hive and, when it reports a change, stores the hive: in the
// open batch, if there is one (written at its commit), else at once under the lock. False when
// loading, `change` or writing failed.
bool UpdateHive(RootKey root, const std::function<bool(RegistryHive& hive, bool& changed)>& change);

// Lets `read` look at the root's hive: the open batch's copy, else the open snapshot's, else the
// file as it is now.
bool ReadHive(RootKey root, const std::function<bool(const RegistryHive& hive)>& read);

// The process's open batch (RegistryBatch): each root it touches is loaded once under its lock,
// which it keeps until the batch ends. One at a time: BeginBatch is false while one is open.
bool BeginBatch();
// Writes every root the batch changed and ends the batch; false when any of them failed.
bool CommitBatch();
// Ends the batch without writing.
void DropBatch();

// The process's open snapshot (RegistrySnapshot): each root read is loaded once, without the
// lock, and kept until the snapshot ends or a change is written to that root.
// BeginSnapshot is false while one is open.
bool BeginSnapshot();
void EndSnapshot();

}  // namespace platform::posix
