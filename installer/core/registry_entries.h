#pragma once
// The registry side of an upgrade run: the ":REG_ENTRY" blocks of the command file, and the
// install folder remembered under HKEY_CURRENT_USER between runs (value "DIR").
#include <functional>
#include <string>
#include <string_view>

#include "action_failures.h"
#include "command_file.h"
#include "platform/registry.h"
#include "upgrade_interaction.h"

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

// Applies every ":REG_ENTRY" block of the command file in file order. Every failure shows the
// message through `showMessage`: once per entry that cannot be written, and once more when the
// entries could not be stored together at the end (all of them are then lost); a run without a
// message wrote all. `failed` (when given) receives each value that was not written or not stored,
// named by RegistryValueName, with the system's reason (a write that fails shows no message, but
// is reported there).
void ApplyRegistryEntries(const CommandFile& file, const std::string& targetFolder, const MessageSink& showMessage,
                          const FailureSink& failed = {});

// The same for the command file at `commandFilePath`, read afresh. False only when it cannot be
// opened (no message then).
bool ApplyRegistryEntries(const std::string& commandFilePath, const std::string& targetFolder,
                          const MessageSink& showMessage, const FailureSink& failed = {});

// One block. False when the key can be neither opened nor created, or the root key line names
// none (with the message).
bool ApplyRegistryEntry(const RegistryEntryLines& entry, const std::string& targetFolder,
                        const MessageSink& showMessage, const FailureSink& failed = {});

// Writes the folder text as "DIR" under HKEY_CURRENT_USER\installKeyPath, creating the key when
// needed. False, with the message, when the key can be neither opened nor created; `failed`
// (when given) receives the system's reason under an empty name, also for a write that fails.
bool SaveInstallFolder(const std::string& installKeyPath, const std::string& targetFolder,
                       const MessageSink& showMessage, const FailureSink& failed = {});

}  // namespace moravel
