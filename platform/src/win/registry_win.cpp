// Registry access on the ANSI Reg* calls: KEY_ALL_ACCESS, REG_SZ values.
#include "platform/registry.h"

#include <windows.h>

#include <utility>
#include <vector>

namespace platform {

// A null key means closed. The struct is allocated on the first Open or Create and reused by later
// ones, so every other method tests both impl_ and key.
struct RegistryKey::Impl {
    HKEY key = nullptr;
};

namespace {

// The handles returned are the system's predefined ones. A value outside the enumeration also ends
// as null.
HKEY RootHandle(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot: return HKEY_CLASSES_ROOT;
        case RootKey::CurrentUser: return HKEY_CURRENT_USER;
        case RootKey::LocalMachine: return HKEY_LOCAL_MACHINE;
        case RootKey::Users: return HKEY_USERS;
        case RootKey::PerformanceData: return HKEY_PERFORMANCE_DATA;
        case RootKey::PerformanceText: return HKEY_PERFORMANCE_TEXT;
        case RootKey::PerformanceNlsText: return HKEY_PERFORMANCE_NLSTEXT;
        case RootKey::CurrentConfig: return HKEY_CURRENT_CONFIG;
        // Windows 95 had HKEY_DYN_DATA; Windows NT refuses the handle, Wine serves it. Refused here
        // as on Windows (a null root fails every call).
        case RootKey::DynData: return nullptr;
    }
    return nullptr;
}

// RegOpenKeyExA takes a null subkey as the root itself, so Open with an empty path opens the root
// key.
const char* SubKey(const std::string& path) { return path.empty() ? nullptr : path.c_str(); }

// Stores the error only on failure; success leaves the thread's last error untouched. Open, Create
// and the two setters go through here, while the queries and deletions compare the result
// themselves and report just yes or no.
bool Succeeded(LONG result) {
    if (result == ERROR_SUCCESS) return true;
    SetLastError(static_cast<DWORD>(result));
    return false;
}

}  // namespace

// Close must come first, because the handle lives inside impl_. An object that was never opened
// has a null impl_, which both steps accept.
RegistryKey::~RegistryKey() {
    Close();
    delete impl_;
}

// The former key is closed before the new one is tried, so a failed Open leaves the object closed,
// not on its old key.
bool RegistryKey::Open(RootKey root, const std::string& path) {
    Close();
    if (impl_ == nullptr) impl_ = new Impl;
    HKEY key = nullptr;
    // Reg* calls return their error instead of setting it: kept as the thread's last error, so
    // that a caller can say why.
    if (!Succeeded(RegOpenKeyExA(RootHandle(root), SubKey(path), 0, KEY_ALL_ACCESS, &key))) return false;
    impl_->key = key;
    return true;
}

// Opens the key if it exists and otherwise makes it, with any missing parents in the path. The
// disposition would tell which happened, but it is not passed on. As in Open, failure leaves the
// object closed.
bool RegistryKey::Create(RootKey root, const std::string& path) {
    Close();
    if (impl_ == nullptr) impl_ = new Impl;
    // The class parameter is a non-const char pointer, which a string literal cannot be passed to,
    // hence a writable array.
    char noClass[] = "";
    HKEY key = nullptr;
    DWORD disposition = 0;
    if (!Succeeded(RegCreateKeyExA(RootHandle(root), path.c_str(), 0, noClass, 0, KEY_ALL_ACCESS, nullptr, &key,
                                   &disposition)))
        return false;
    impl_->key = key;
    return true;
}

// With no data buffer the call reports only the size in bytes. A text stored by SetString counts
// its terminating null: "abc" gives 4. On failure size keeps its old value.
bool RegistryKey::QueryValueSize(const std::string& name, std::uint32_t& size) {
    if (impl_ == nullptr || impl_->key == nullptr) return false;
    DWORD bytes = 0;
    if (RegQueryValueExA(impl_->key, name.c_str(), nullptr, nullptr, nullptr, &bytes) != ERROR_SUCCESS) return false;
    size = bytes;
    return true;
}

// Hands out the bytes as stored, whatever the type, so a terminating null stays in data: "abc"
// written by SetString comes back as 4 bytes.
bool RegistryKey::QueryValue(const std::string& name, std::string& data) {
    RegistryValue value;
    if (!QueryTypedValue(name, value)) return false;
    data = std::move(value.data);
    return true;
}

// Asks for the size, then reads into a buffer of that size, at most four times. The value is
// filled in only on success.
bool RegistryKey::QueryTypedValue(const std::string& name, RegistryValue& value) {
    if (impl_ == nullptr || impl_->key == nullptr) return false;
    DWORD bytes = 0;
    LONG result = RegQueryValueExA(impl_->key, name.c_str(), nullptr, nullptr, nullptr, &bytes);
    // The value may grow between the two calls; ask again with the size then reported.
    for (int attempt = 0; attempt < 4 && result == ERROR_SUCCESS; ++attempt) {
        std::vector<BYTE> buffer(bytes);
        // Goes in as the room in the buffer and comes back as the bytes stored or, with
        // ERROR_MORE_DATA, the bytes needed.
        DWORD got = bytes;
        DWORD type = REG_NONE;
        result = RegQueryValueExA(impl_->key, name.c_str(), nullptr, &type, buffer.data(), &got);
        if (result == ERROR_SUCCESS) {
            value.type = type;
            value.data.assign(reinterpret_cast<const char*>(buffer.data()), got);
            return true;
        }
        // If 10 bytes were announced and the value has since grown to 16, got is now 16 and the
        // next pass allocates that. Resetting result keeps the loop going; any other error ends
        // it.
        if (result == ERROR_MORE_DATA) {
            bytes = got;
            result = ERROR_SUCCESS;
        }
    }
    return false;
}

// Writes exactly the bytes given and adds no terminator, so string types must bring their own, as
// data read by QueryTypedValue does if it was stored with one.
bool RegistryKey::SetTypedValue(const std::string& name, const RegistryValue& value) {
    if (impl_ == nullptr || impl_->key == nullptr) return false;
    return Succeeded(RegSetValueExA(impl_->key, name.c_str(), 0, value.type,
                                    reinterpret_cast<const BYTE*>(value.data.data()),
                                    static_cast<DWORD>(value.data.size())));
}

// The length of a REG_SZ value includes the terminating null, hence the added 1.
bool RegistryKey::SetString(const std::string& name, const std::string& text) {
    if (impl_ == nullptr || impl_->key == nullptr) return false;
    return Succeeded(RegSetValueExA(impl_->key, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()),
                                    static_cast<DWORD>(text.size() + 1)));
}

bool RegistryKey::DeleteValue(const std::string& name) {
    if (impl_ == nullptr || impl_->key == nullptr) return false;
    return RegDeleteValueA(impl_->key, name.c_str()) == ERROR_SUCCESS;
}

// Clearing the handle makes a second Close, or the destructor after it, do nothing.
void RegistryKey::Close() {
    if (impl_ != nullptr && impl_->key != nullptr) {
        RegCloseKey(impl_->key);
        impl_->key = nullptr;
    }
}

// An empty path is refused, as it would name the root itself. The values must be counted here
// because RegDeleteKeyA refuses a key with subkeys but deletes one with values.
bool DeleteEmptyKey(RootKey root, const std::string& path) {
    if (path.empty()) return false;
    HKEY key = nullptr;
    if (RegOpenKeyExA(RootHandle(root), path.c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    DWORD subkeys = 0;
    DWORD values = 0;
    const LONG result = RegQueryInfoKeyA(key, nullptr, nullptr, nullptr, &subkeys, nullptr, nullptr, &values, nullptr,
                                         nullptr, nullptr, nullptr);
    // Closed before the result is judged, so no return below leaks the handle.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS || subkeys != 0 || values != 0) return false;
    return RegDeleteKeyA(RootHandle(root), path.c_str()) == ERROR_SUCCESS;
}

// Every Reg* call above takes effect at once; a batch only marks the run.
RegistryBatch::RegistryBatch() = default;
RegistryBatch::~RegistryBatch() = default;
bool RegistryBatch::Commit() { return true; }

RegistrySnapshot::RegistrySnapshot() = default;
RegistrySnapshot::~RegistrySnapshot() = default;

}  // namespace platform
