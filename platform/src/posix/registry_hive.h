#pragma once
// One root key of the Linux registry store in memory, and its text in the format of Windows
// registry export files:
//
//   Windows Registry Editor Version 5.00
//
//   [HKEY_CURRENT_USER\Software\Maker\App]
//   "DIR"="C:\\App\\"
//   @="default value"
//
// Strings are 8-bit and stored byte for byte; the file is text in the active code page, so in
// quotes only a whole '"' or '\' is escaped (the second byte of a double-byte character is
// not). A string that quotes cannot hold (a line break, an inner null) is written as hex(1):
// its bytes. Other types (dword:, hex:, hex(n):) are kept as they were read.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::posix {

inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegBinary = 3;
inline constexpr std::uint32_t kRegDword = 4;

struct RegistryValue {
    std::string name;  // empty: the key's default value
    std::uint32_t type = kRegSz;
    std::string data;  // as stored; a REG_SZ string with its terminating null
};

struct RegistryKeyData {
    std::string path;  // below the root, levels joined by '\'; empty for the root itself
    std::vector<RegistryValue> values;
    std::unordered_map<std::string, std::size_t> valueIndex;  // upper-cased name to position in values
};

class RegistryHive {
public:
    explicit RegistryHive(std::string rootName) : rootName_(std::move(rootName)) {}

    // Reads an export text; false when it is damaged (the hive then stays as it was).
    bool Parse(std::string_view text);
    std::string Serialize() const;

    // Names compare without regard to ASCII case, as on Windows. A key exists when it, or a key
    // below it, is listed; the root always exists.
    bool KeyExists(std::string_view path) const;
    RegistryKeyData* FindKey(std::string_view path);
    // The key, created with every missing level; true when anything was added.
    bool CreateKey(std::string_view path);
    const RegistryValue* FindValue(std::string_view path, std::string_view name) const;
    void SetValue(std::string_view path, RegistryValue value);
    bool DeleteValue(std::string_view path, std::string_view name);  // false when absent
    // Removes a key that is listed with no values and has no key below it; false otherwise.
    bool DeleteEmptyKey(std::string_view path);

private:
    // Lookups go through indexes: a run may put thousands of keys and values into one hive.
    RegistryKeyData& AddKey(std::string path);
    static void PutValue(RegistryKeyData& key, RegistryValue value, bool keepName);

    std::string rootName_;
    std::vector<RegistryKeyData> keys_;
    std::unordered_map<std::string, std::size_t> keyIndex_;  // upper-cased path to position in keys_
    // Upper-cased paths of the keys and of every level above, each with the number of listed keys
    // at or below it.
    std::unordered_map<std::string, std::size_t> keyLevels_;
};

bool SameName(std::string_view a, std::string_view b);

}  // namespace platform::posix
