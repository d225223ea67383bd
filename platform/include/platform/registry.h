#pragma once
// Registry access with the Reg*A semantics the installer relies on: KEY_ALL_ACCESS, REG_SZ values.
// On Linux a file-backed store: one file per root key in the Windows registry export format, in the
// folder the program names (see NameRegistryStore).
#include <cstdint>
#include <string>

namespace platform {

// Where the Linux store lives is the program's choice: the folder named by the environment variable
// `environmentVariable`, else $XDG_CONFIG_HOME/<programFolder>/registry, else
// ~/.config/<programFolder>/registry. Call it before the first registry access; a program that
// names nothing gets "REGISTRY_DIR" and "registry-store". Windows has one registry: nothing to name.
void NameRegistryStore(const std::string& environmentVariable, const std::string& programFolder);
const std::string& RegistryStoreVariable();
const std::string& RegistryStoreProgramFolder();

enum class RootKey {
    ClassesRoot,
    CurrentUser,
    LocalMachine,
    Users,
    PerformanceData,
    PerformanceText,
    PerformanceNlsText,
    CurrentConfig,
    DynData,
};

// A value as the registry stores it: its type (the Windows REG_* number: 1 REG_SZ, 2 REG_EXPAND_SZ,
// 3 REG_BINARY, 4 REG_DWORD, 7 REG_MULTI_SZ, 11 REG_QWORD, ...) and its bytes exactly, terminators
// included. What undo puts back must be the value that was there, not a string of it.
struct RegistryValue {
    std::uint32_t type = 1;
    std::string data;
    bool operator==(const RegistryValue& other) const { return type == other.type && data == other.data; }
};

class RegistryKey {
public:
    RegistryKey() = default;
    ~RegistryKey();  // closes
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    bool Open(RootKey root, const std::string& path);    // existing key; an empty path is the root
    bool Create(RootKey root, const std::string& path);  // opens, or creates with every missing level
    // Size in bytes of a value's data (a REG_SZ value counts its terminating null); false when absent.
    bool QueryValueSize(const std::string& name, std::uint32_t& size);
    // The value's data as stored, terminator included; false when absent. An empty name is the default value.
    bool QueryValue(const std::string& name, std::string& data);
    bool SetString(const std::string& name, const std::string& text);  // REG_SZ, text plus its null
    bool DeleteValue(const std::string& name);                          // false when absent
    // The value with its type and bytes; false when absent.
    bool QueryTypedValue(const std::string& name, RegistryValue& value);
    // Writes the value with exactly that type and those bytes.
    bool SetTypedValue(const std::string& name, const RegistryValue& value);
    void Close();

private:
    struct Impl;
    Impl* impl_ = nullptr;
};

// Removes the key `path` (never a root) when it holds no values and no subkeys. True when it was
// removed; false when it is not there, is not empty, or could not be removed.
bool DeleteEmptyKey(RootKey root, const std::string& path);

// The registry changes of one run as a unit. While a batch is open, the keys of this process
// read and change one copy of each root, taken once under the store's lock, and Commit writes
// each changed root once; without a batch every change is written at once. Where changes go
// straight into the system's registry (Windows) a batch changes nothing and Commit is true.
// A batch opened while another is open joins it: the outer one's Commit stores the changes.
class RegistryBatch {
public:
    RegistryBatch();
    ~RegistryBatch();  // ends the batch; changes not committed are dropped
    RegistryBatch(const RegistryBatch&) = delete;
    RegistryBatch& operator=(const RegistryBatch&) = delete;

    // Stores every change of the batch and ends it; false when a root could not be stored (its
    // changes in the batch are then lost).
    bool Commit();

private:
    bool open_ = false;
};

// Many reads as one: while a snapshot is open (and no batch), the keys of this process read one
// copy of each root, read from the store the first time it is needed, without the lock and
// without creating anything; a change written meanwhile (at once, or by a batch's Commit) drops
// the copy of its root.
// For reading thousands of values, where reading the root afresh each time would cost the size
// of the store per value. Where values are read straight from the system's registry (Windows) it
// changes nothing. A snapshot opened while another is open joins it.
class RegistrySnapshot {
public:
    RegistrySnapshot();
    ~RegistrySnapshot();
    RegistrySnapshot(const RegistrySnapshot&) = delete;
    RegistrySnapshot& operator=(const RegistrySnapshot&) = delete;

private:
    bool open_ = false;
};

}  // namespace platform
