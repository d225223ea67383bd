// The Linux registry store's reader: arbitrary export texts, in memory and as a store file.
// A text that reads must serialise to a text that reads back to the same serialisation; a file
// that does not read must never be emptied or replaced by a write through the store.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/registry.h"
#include "posix/registry_hive.h"
#include "posix/registry_store.h"

namespace {

const std::string& RegistryFolder() {
    static const std::string folder = [] {
        std::string path = fuzz::FreshFolder("registry");
        setenv("MORAVEL_REGISTRY_DIR", path.c_str(), 1);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using platform::posix::RegistryHive;

    RegistryHive hive("HKEY_CURRENT_USER");
    const bool readable = hive.Parse(text);
    if (readable) {
        const std::string first = hive.Serialize();
        RegistryHive again("HKEY_CURRENT_USER");
        fuzz::Check(again.Parse(first), "a serialised hive does not read back", first);
        fuzz::Check(again.Serialize() == first, "serialising is not stable", first);
    }

    // The same text as the store's file for HKEY_CURRENT_USER.
    const std::string file = RegistryFolder() + "/HKEY_CURRENT_USER.reg";
    fuzz::Check(fuzz::WriteBytes(file, text), "cannot write the store file");
    platform::RegistryKey key;
    const bool created = key.Create(platform::RootKey::CurrentUser, "Software\\Fuzz\\App");
    const bool written = created && key.SetString("DIR", "C:\\App\\");
    key.Close();

    std::string after;
    fuzz::Check(fuzz::ReadBytes(file, after), "the store file is gone");
    if (!readable) {
        fuzz::Check(!created && !written, "a damaged store file accepted a write");
        fuzz::Check(after == text, "a damaged store file was changed");
    } else if (written) {
        platform::RegistryKey reader;
        std::string value;
        fuzz::Check(reader.Open(platform::RootKey::CurrentUser, "software\\fuzz\\app") && reader.QueryValue("dir", value),
                    "a written value cannot be read back");
        fuzz::Check(value == std::string("C:\\App\\", 8), "the value read back differs", value);
    }
    // Nothing but the store file and its lock.
    std::set<std::string> entries;
    fuzz::ListTree(RegistryFolder(), entries);
    for (const std::string& entry : entries) {
        fuzz::Check(entry == "HKEY_CURRENT_USER.reg" || entry == "HKEY_CURRENT_USER.reg.lock", "a stray file in the store", entry);
    }
    return 0;
}
