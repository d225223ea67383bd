#pragma once
// The registry side of an upgrade run: the ":REG_ENTRY" blocks of the command file, and the
// install folder remembered under HKEY_CURRENT_USER between runs (value "DIR").
#include <string>
#include <string_view>

#include "platform/registry.h"

namespace moravel {

// Names the Linux registry store Moravel's: $MORAVEL_REGISTRY_DIR, else
// $XDG_CONFIG_HOME/moravel/registry, else ~/.config/moravel/registry. Call before the first access.
void UseMoravelRegistryStore();

struct RootKeyRow {
    const char* name;  // as it must stand in the command file, upper case
    platform::RootKey key;
};

// In the order of lookup: the first name found in a root-key line wins.
inline constexpr RootKeyRow RootKeyTable[] = {
    {"HKEY_CLASSES_ROOT", platform::RootKey::ClassesRoot},
    {"HKEY_CURRENT_USER", platform::RootKey::CurrentUser},
    {"HKEY_LOCAL_MACHINE", platform::RootKey::LocalMachine},
    {"HKEY_USERS", platform::RootKey::Users},
    {"HKEY_PERFORMANCE_DATA", platform::RootKey::PerformanceData},
    {"HKEY_PERFORMANCE_TEXT", platform::RootKey::PerformanceText},
    {"HKEY_PERFORMANCE_NLSTEXT", platform::RootKey::PerformanceNlsText},
    {"HKEY_CURRENT_CONFIG", platform::RootKey::CurrentConfig},
    {"HKEY_DYN_DATA", platform::RootKey::DynData},
};

// Text of the message shown once per registry entry (or remembered folder) that cannot be written.
inline constexpr std::string_view kRegistryWriteFailedText = "レジストリの書き込みに失敗しました";

// The row of the first name of RootKeyTable that occurs anywhere in `line` (case-sensitive);
// nullptr for none.
const RootKeyRow* FindRootKeyRow(std::string_view line);

// The first name of RootKeyTable that occurs anywhere in `line` (case-sensitive); false for none.
bool SelectRootKey(std::string_view line, platform::RootKey& root);

// `targetFolder` with one separator appended unless it already ends in one: what "[TARGETDIR]"
// becomes and what "DIR" receives.
std::string FolderText(const std::string& targetFolder);

// `valueText` with its first "[TARGETDIR]" (exact case) replaced by the folder text.
std::string ExpandTargetDir(const std::string& valueText, const std::string& targetFolder);

// Value "DIR" of HKEY_CURRENT_USER\installKeyPath into `folder`. False, `folder` untouched, when
// the key or the value is missing or the value is empty.
bool ReadRememberedFolder(const std::string& installKeyPath, std::string& folder);

enum class RegistryWrite {
    Written,
    KeyFailed,    // the key can be neither opened nor created: the step shows its message
    ValueFailed,  // the key is there, the value cannot be written: the step says nothing
};

// Writes `value` as the string value `valueName` of `keyPath` below the root key `rootName` (a
// name of RootKeyTable), creating the key with every missing level. `reason` receives the
// system's words for a failure.
RegistryWrite WriteRegistryText(std::string_view rootName, const std::string& keyPath, const std::string& valueName,
                                const std::string& value, std::string& reason);

}  // namespace moravel
