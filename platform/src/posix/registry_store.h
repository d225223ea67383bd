#pragma once
// The files of the Linux registry store: one per root key ("HKEY_CURRENT_USER.reg", ...) in
// $MORAVEL_REGISTRY_DIR, else $XDG_CONFIG_HOME/moravel/registry, else ~/.config/moravel/registry.
// A change is read, made and written back under an exclusive lock on "<file>.lock"; the new
// text goes to a temporary file that then replaces the old one, so readers see the old text or
// the new, never a part. A file that cannot be read as an export text is left alone and every
// operation on its root fails.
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

// The root's current text; a missing file is an empty hive. False when the file is damaged or
// cannot be read.
bool LoadHive(RootKey root, RegistryHive& hive);

// Loads under the lock, lets `change` work on the hive and, when it reports a change, writes the
// hive back atomically. False when loading, `change` or writing failed.
bool UpdateHive(RootKey root, const std::function<bool(RegistryHive& hive, bool& changed)>& change);

}  // namespace platform::posix
