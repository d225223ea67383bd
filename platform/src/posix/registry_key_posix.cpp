// RegistryKey over the Linux registry store. Outside a batch nothing is cached: every call reads
// the root's file afresh, and every change is written at once. Inside a batch the calls work on
// the batch's copy of the root, written once when the batch commits.
#include "platform/registry.h"

#include "platform/mbstring.h"
#include "posix/registry_store.h"

namespace platform {

using posix::RegistryHive;

namespace {

// A key path as given ("Software\Maker\App", one trailing '\' tolerated) to the stored form;
// false for an empty level, which Windows refuses too. Levels are split on whole characters.
bool NormalizeKeyPath(const std::string& path, std::string& normalized) {
    normalized = path;
    // LastCharPosition finds the start of the last whole character, so a double-byte character
    // whose second byte is 0x5C keeps it. "Software\App\" becomes "Software\App".
    const std::size_t last = LastCharPosition(normalized);
    if (last != npos && last + 1 == normalized.size() && normalized[last] == '\\') normalized.pop_back();
    // An empty path means the root itself; a lone "\" also ends up empty here but is refused.
    if (normalized.empty()) return path.empty();
    return normalized.front() != '\\' && FindString(normalized, "\\\\") == npos;
}

}  // namespace

// Just the root and the normalized path: no file or lock is held between calls, so each call looks
// the key up again.
struct RegistryKey::Impl {
    RootKey root;
    std::string path;
};

RegistryKey::~RegistryKey() { Close(); }

bool RegistryKey::Open(RootKey root, const std::string& path) {
    Close();
    std::string normalized;
    if (!NormalizeKeyPath(path, normalized)) return false;
    // A volatile root has no stored keys here: only the root itself opens, and later queries and
    // writes on it return false.
    if (posix::IsVolatileRoot(root)) {
        if (!normalized.empty()) return false;
    } else {
        // A key that exists still fails to open when its root's file could not be written.
        if (!posix::CanWrite(root) ||
            !posix::ReadHive(root, [&](const RegistryHive& hive) { return hive.KeyExists(normalized); })) {
            return false;
        }
    }
    impl_ = new Impl{root, normalized};
    return true;
}

bool RegistryKey::Create(RootKey root, const std::string& path) {
    Close();
    std::string normalized;
    if (!NormalizeKeyPath(path, normalized)) return false;
    if (posix::IsVolatileRoot(root)) {
        if (!normalized.empty()) return false;
    } else if (!posix::CanWrite(root) ||
               !posix::UpdateHive(root, [&](RegistryHive& hive, bool& changed) {
                   // An existing key leaves `changed` false, so nothing is written, yet the call
                   // succeeds.
                   changed = hive.CreateKey(normalized);
                   return true;
               })) {
        return false;
    }
    impl_ = new Impl{root, normalized};
    return true;
}

bool RegistryKey::QueryValueSize(const std::string& name, std::uint32_t& size) {
    std::string data;
    if (!QueryValue(name, data)) return false;
    // The size counts the terminating null that SetString stores: "abc" gives 4.
    size = static_cast<std::uint32_t>(data.size());
    return true;
}

bool RegistryKey::QueryValue(const std::string& name, std::string& data) {
    if (impl_ == nullptr || posix::IsVolatileRoot(impl_->root)) return false;
    return posix::ReadHive(impl_->root, [&](const RegistryHive& hive) {
        const posix::RegistryValue* value = hive.FindValue(impl_->path, name);
        if (value == nullptr) return false;
        // Copied inside the callback, because outside a batch or snapshot the hive is a local of
        // ReadHive and `value` dies with it. On failure `data` keeps its old content.
        data = value->data;
        return true;
    });
}

bool RegistryKey::SetString(const std::string& name, const std::string& text) {
    if (impl_ == nullptr || posix::IsVolatileRoot(impl_->root)) return false;
    return posix::UpdateHive(impl_->root, [&](RegistryHive& hive, bool& changed) {
        posix::RegistryValue value;
        value.name = name;
        value.type = posix::kRegSz;
        value.data = text + '\0';
        hive.SetValue(impl_->path, std::move(value));
        // Set without comparing, so storing an equal value still rewrites the file, or marks the
        // batch's root as changed.
        changed = true;
        return true;
    });
}

bool RegistryKey::QueryTypedValue(const std::string& name, platform::RegistryValue& typed) {
    if (impl_ == nullptr || posix::IsVolatileRoot(impl_->root)) return false;
    return posix::ReadHive(impl_->root, [&](const RegistryHive& hive) {
        const posix::RegistryValue* value = hive.FindValue(impl_->path, name);
        if (value == nullptr) return false;
        typed.type = value->type;
        typed.data = value->data;
        return true;
    });
}

bool RegistryKey::SetTypedValue(const std::string& name, const platform::RegistryValue& typed) {
    if (impl_ == nullptr || posix::IsVolatileRoot(impl_->root)) return false;
    return posix::UpdateHive(impl_->root, [&](RegistryHive& hive, bool& changed) {
        posix::RegistryValue value;
        value.name = name;
        value.type = typed.type;
        // The bytes go in as given; unlike SetString, no terminating null is added, so a string
        // type must bring its own.
        value.data = typed.data;
        hive.SetValue(impl_->path, std::move(value));
        changed = true;
        return true;
    });
}

bool RegistryKey::DeleteValue(const std::string& name) {
    if (impl_ == nullptr || posix::IsVolatileRoot(impl_->root)) return false;
    bool deleted = false;
    return posix::UpdateHive(impl_->root, [&](RegistryHive& hive, bool& changed) {
        // UpdateHive also succeeds when the value was absent, so `deleted` carries the real answer
        // out of the callback; it is read only after UpdateHive has returned.
        changed = deleted = hive.DeleteValue(impl_->path, name);
        return true;
    }) && deleted;
}

// Frees memory only, and may be called repeatedly. The null `impl_` is what makes later queries
// and writes return false.
void RegistryKey::Close() {
    delete impl_;
    impl_ = nullptr;
}

bool DeleteEmptyKey(RootKey root, const std::string& path) {
    std::string normalized;
    // The root itself can't be deleted, hence the check for an empty path.
    if (!NormalizeKeyPath(path, normalized) || normalized.empty() || posix::IsVolatileRoot(root)) return false;
    bool deleted = false;
    return posix::UpdateHive(root, [&](RegistryHive& hive, bool& changed) {
        changed = deleted = hive.DeleteEmptyKey(normalized);
        return true;
    }) && deleted;
}

// Only one batch is open at a time. A nested RegistryBatch gets `open_` false, and its calls join
// the outer batch.
RegistryBatch::RegistryBatch() : open_(posix::BeginBatch()) {}

RegistryBatch::~RegistryBatch() {
    // Without a Commit the changes are dropped unwritten.
    if (open_) posix::DropBatch();
}

bool RegistryBatch::Commit() {
    // A nested batch reports success here although nothing is on disk yet; the outer Commit
    // writes.
    if (!open_) return true;
    // CommitBatch closes the batch even when a write fails, so the destructor must not drop it
    // again: by then another batch could be open.
    open_ = false;
    return posix::CommitBatch();
}

// Until the outermost snapshot ends, reads outside a batch share one copy of each root; an update
// or commit discards the copy of the root it changes.
RegistrySnapshot::RegistrySnapshot() : open_(posix::BeginSnapshot()) {}

RegistrySnapshot::~RegistrySnapshot() {
    if (open_) posix::EndSnapshot();
}

}  // namespace platform
