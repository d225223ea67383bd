// Registry keys and REG_SZ values as the installer uses them. Each test works below a key of
// its own under HKEY_CURRENT_USER\Software\PlatformLayerTests.
#include "platform/registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>

namespace {

using platform::RegistryKey;
using platform::RootKey;

// The clock value keeps runs apart, and the counter keeps calls apart that read the same clock
// tick, so a test does not meet values left under another's key.
std::string UniqueKey() {
    static std::atomic<unsigned> counter{0};
    return "Software\\PlatformLayerTests\\Run" +
           std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + "_" +
           std::to_string(counter++);
}

TEST(Registry, CreatedKeyHoldsStringValues) {
    const std::string path = UniqueKey() + "\\Maker\\App";
    RegistryKey key;
    EXPECT_FALSE(key.Open(RootKey::CurrentUser, path));
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path));  // every missing level
    EXPECT_TRUE(key.SetString("DIR", "C:\\App\\"));
    // Closing first makes the checks below read through a newly opened key, not through the one
    // that wrote the value.
    key.Close();

    ASSERT_TRUE(key.Open(RootKey::CurrentUser, path));
    std::uint32_t size = 0;
    ASSERT_TRUE(key.QueryValueSize("DIR", size));
    EXPECT_EQ(size, 8u);  // with its terminating null
    std::string data;
    ASSERT_TRUE(key.QueryValue("DIR", data));
    EXPECT_EQ(data, std::string("C:\\App\\\0", 8));
    EXPECT_FALSE(key.QueryValue("Absent", data));
    EXPECT_FALSE(key.QueryValueSize("Absent", size));
}

// Every type comes back with its type and every byte: a DWORD, binary data with NULs, an
// expandable string, and a string holding a NUL before its end.
TEST(Registry, TypedValuesRoundTripExactly) {
    const std::string path = UniqueKey();
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path));
    const std::pair<std::string, platform::RegistryValue> cases[] = {
        {"Dword", {4, std::string("\x2a\0\0\0", 4)}},
        {"Binary", {3, std::string("\0\xff\0\n", 4)}},
        {"Expand", {2, std::string("%TEMP%\\x\0", 9)}},
        {"Cut", {1, std::string("a\0b\0", 4)}},
        {"Empty", {3, std::string()}},
    };
    for (const auto& [name, value] : cases) EXPECT_TRUE(key.SetTypedValue(name, value)) << name;
    key.Close();
    ASSERT_TRUE(key.Open(RootKey::CurrentUser, path));
    for (const auto& [name, value] : cases) {
        platform::RegistryValue read;
        ASSERT_TRUE(key.QueryTypedValue(name, read)) << name;
        EXPECT_EQ(read.type, value.type) << name;
        EXPECT_EQ(read.data, value.data) << name;
    }
    platform::RegistryValue absent;
    EXPECT_FALSE(key.QueryTypedValue("Absent", absent));
}

TEST(Registry, NamesCompareWithoutCase) {
    const std::string path = UniqueKey();
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path + "\\Maker\\App"));
    EXPECT_TRUE(key.SetString("Dir", "first"));
    EXPECT_TRUE(key.SetString("DIR", "second"));  // the same value
    key.Close();

    ASSERT_TRUE(key.Open(RootKey::CurrentUser, path + "\\MAKER\\app"));
    std::string data;
    ASSERT_TRUE(key.QueryValue("dir", data));
    EXPECT_EQ(data, std::string("second\0", 7));
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path + "\\maker\\APP"));  // opens the existing key
    // Create on an existing key must not clear it: the value written before is still there, its 6
    // letters and the null.
    ASSERT_TRUE(key.QueryValue("dIr", data));
    EXPECT_EQ(data, std::string("second\0", 7));
}

TEST(Registry, DefaultValueAndDoubleByteText) {
    const std::string path = UniqueKey();
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path));
    // 0x5C, the trail byte of both double-byte characters, is also the code of the backslash. The
    // bytes have to come back unchanged, so nothing on the way may treat that byte as a separator
    // or an escape.
    const std::string folder = "C:\\\x83\x5C\x95\x5C\\bin \"quoted\"";  // C:\ソ表\bin "quoted"
    EXPECT_TRUE(key.SetString("", folder));
    EXPECT_TRUE(key.SetString("Path", "x"));
    key.Close();
    ASSERT_TRUE(key.Open(RootKey::CurrentUser, path));
    std::string data;
    ASSERT_TRUE(key.QueryValue("", data));
    EXPECT_EQ(data, folder + '\0');
}

TEST(Registry, PerformanceAndDynDataRootsRefuseSubkeys) {
    for (RootKey root : {RootKey::PerformanceData, RootKey::PerformanceText, RootKey::PerformanceNlsText,
                         RootKey::DynData}) {
        RegistryKey key;
        EXPECT_FALSE(key.Create(root, "Software\\PlatformLayerTests")) << static_cast<int>(root);
        EXPECT_FALSE(key.Open(root, "Software")) << static_cast<int>(root);
    }
}

}  // namespace

// Only an empty key goes: one that holds a value or a key below it stays, and a parent becomes
// removable once its last child went. Names compare without case here too.
TEST(Registry, DeleteEmptyKeyRemovesOnlyEmptyKeys) {
    const std::string path = UniqueKey();
    RegistryKey key;
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path + "\\Made\\Deeper"));
    ASSERT_TRUE(key.Create(RootKey::CurrentUser, path + "\\Valued"));
    // The second Create has moved the key object on to Valued, so this default value lands there;
    // Made is left with nothing but its subkey.
    ASSERT_TRUE(key.SetString("", "default"));
    key.Close();

    EXPECT_FALSE(platform::DeleteEmptyKey(RootKey::CurrentUser, path + "\\Made"));   // a key below it
    EXPECT_FALSE(platform::DeleteEmptyKey(RootKey::CurrentUser, path + "\\Valued"));  // its default value
    EXPECT_FALSE(platform::DeleteEmptyKey(RootKey::CurrentUser, path + "\\Absent"));
    // An empty path names no key below the root, and the root itself must not go.
    EXPECT_FALSE(platform::DeleteEmptyKey(RootKey::CurrentUser, ""));
    EXPECT_TRUE(key.Open(RootKey::CurrentUser, path + "\\Made\\Deeper"));
    key.Close();

    // This deletes the last level of the path alone: Made remains and, now without a child, can go
    // in its turn below.
    EXPECT_TRUE(platform::DeleteEmptyKey(RootKey::CurrentUser, path + "\\MADE\\deeper"));
    EXPECT_FALSE(key.Open(RootKey::CurrentUser, path + "\\Made\\Deeper"));
    EXPECT_TRUE(key.Open(RootKey::CurrentUser, path + "\\Made"));
    key.Close();
    EXPECT_TRUE(platform::DeleteEmptyKey(RootKey::CurrentUser, path + "\\Made"));
    EXPECT_FALSE(key.Open(RootKey::CurrentUser, path + "\\Made"));
    ASSERT_TRUE(key.Open(RootKey::CurrentUser, path + "\\Valued"));
    std::string data;
    // The refused deletion above must have left the value as well as the key.
    EXPECT_TRUE(key.QueryValue("", data));
}
