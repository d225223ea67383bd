// The Linux registry store's reader: arbitrary export texts, in memory and as a store file.
// A text that reads must serialise to a text that reads back to the same serialisation; a file
// that does not read must never be emptied or replaced by a write through the store; after a
// write the file reads as the former text plus the new value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/registry.h"
#include "posix/code_page.h"
#include "posix/registry_hive.h"
#include "posix/registry_store.h"

namespace {

const std::string& RegistryFolder() {
    static const std::string folder = [] {
        // Code page 932 whatever the locale: its double-byte characters are what the store's
        // quoting must get right.
        static const platform::posix::CodePage codePage932 = platform::posix::CodePageForCodeset("CP932");
        platform::posix::SelectCodePage(&codePage932);
        std::string path = fuzz::FreshFolder("registry");
        platform::NameRegistryStore("FUZZ_REGISTRY_DIR", "registry-fuzz");
        setenv("FUZZ_REGISTRY_DIR", path.c_str(), 1);
        return path;
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    using platform::posix::RegistryHive;

    RegistryHive hive("HKEY_CURRENT_USER");
    // An empty store file is an empty root; the reader itself wants the header.
    const bool readable = text.empty() || hive.Parse(text);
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
    } else if (!written) {
        fuzz::Check(after == text, "a refused write changed the store file");
    } else {
        // The file now holds what it held before plus the new value, nothing lost or added.
        RegistryHive expected = hive;
        expected.SetValue("Software\\Fuzz\\App", {"DIR", platform::posix::kRegSz, std::string("C:\\App\\", 8)});
        RegistryHive stored("HKEY_CURRENT_USER");
        fuzz::Check(stored.Parse(after), "the written store file does not read", after);
        fuzz::Check(stored.Serialize() == expected.Serialize(), "the written store differs from the former one plus the value",
                    after);
        platform::RegistryKey reader;
        std::string value;
        fuzz::Check(reader.Open(platform::RootKey::CurrentUser, "software\\fuzz\\app") && reader.QueryValue("dir", value),
                    "a written value cannot be read back");
        fuzz::Check(value == std::string("C:\\App\\", 8), "the value read back differs", value);
    }
    // The input's first bytes as a value text and name in an empty store: whatever they hold,
    // they read back from the file as written. The name ends at the first null or line feed
    // (no caller passes either) and is never "DIR".
    fuzz::Check(fuzz::WriteBytes(file, ""), "cannot empty the store file");
    const std::string bytes(text.substr(0, 64));
    const std::string name = "v" + bytes.substr(0, bytes.find_first_of(std::string_view("\0\n", 2)));
    {
        platform::RegistryKey own;
        fuzz::Check(own.Create(platform::RootKey::CurrentUser, "") && own.SetString(name, bytes),
                    "a value could not be written to an empty store", bytes);
        std::string back;
        fuzz::Check(own.QueryValue(name, back) && back == bytes + '\0', "a value did not read back as written", bytes);
    }

    // Nothing but the store file and its lock.
    std::set<std::string> entries;
    fuzz::ListTree(RegistryFolder(), entries);
    for (const std::string& entry : entries) {
        fuzz::Check(entry == "HKEY_CURRENT_USER.reg" || entry == "HKEY_CURRENT_USER.reg.lock", "a stray file in the store", entry);
    }
    return 0;
}
