// The registry as other programs see it: reg.exe reads our values in code page 932, and a 32-bit
// program's HKEY_LOCAL_MACHINE\Software is the 32-bit view (Software\Wow6432Node).
#include <gtest/gtest.h>
#include <windows.h>

#include "platform/process.h"
#include "platform/registry.h"
#include "../test_folder.h"

namespace {

using platform::RegistryKey;
using platform::RootKey;
using platform_test::ReadBytes;
using platform_test::TestFolder;

// Both tests create this key and remove it again through DeleteTestKeys.
const char kKey[] = "Software\\PlatformLayerTests\\Win";

// The inner key goes first, because RegDeleteKeyExA does not delete a key that still has subkeys.
// Results are ignored, so a key that is already gone does no harm. The view must be the one the
// key was created in.
void DeleteTestKeys(HKEY root, REGSAM view) {
    RegDeleteKeyExA(root, kKey, view, 0);
    RegDeleteKeyExA(root, "Software\\PlatformLayerTests", view, 0);
}

// Every failure to open counts as absent, a refused access too.
bool KeyExists(HKEY root, const char* path, REGSAM view) {
    HKEY key = nullptr;
    if (RegOpenKeyExA(root, path, 0, KEY_READ | view, &key) != ERROR_SUCCESS) return false;
    RegCloseKey(key);
    return true;
}

TEST(RegistryWin, RegExeReadsOurValueInCodePage932) {
    const std::string folder = "C:\\\x83\x5C\x95\x5C\\bin";  // C:\ソ表\bin
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(RootKey::CurrentUser, kKey));
        ASSERT_TRUE(key.SetString("DIR", folder));
        std::uint32_t size = 0;
        ASSERT_TRUE(key.QueryValueSize("DIR", size));
        // The size includes the closing null: 3 bytes for "C:\", 4 for ソ表 and 4 for "\bin" make
        // 11, so 12 is expected.
        EXPECT_EQ(size, folder.size() + 1);
    }
    TestFolder scratch;
    const std::string out = scratch.Path("reg.txt");
    platform::Process reg;
    // The redirection with > is the work of cmd, so reg cannot be started directly here.
    ASSERT_TRUE(reg.Start("cmd /c reg query \"HKCU\\" + std::string(kKey) + "\" /v DIR > \"" + out + "\""));
    EXPECT_EQ(reg.Wait(), 0);
    const std::string text = ReadBytes(out);
    EXPECT_NE(text.find("DIR    REG_SZ    " + folder + "\r\n"), std::string::npos) << text;
    DeleteTestKeys(HKEY_CURRENT_USER, 0);
}

// Creating a key under HKEY_LOCAL_MACHINE normally needs elevated rights; without them the first
// ASSERT ends the test.
TEST(RegistryWin, LocalMachineSoftwareView) {
    {
        RegistryKey key;
        ASSERT_TRUE(key.Create(RootKey::LocalMachine, kKey));
        ASSERT_TRUE(key.SetString("View", "x"));
    }
    const std::string wow = "Software\\Wow6432Node\\PlatformLayerTests\\Win";
#ifdef _WIN64
    // A 64-bit build writes to the 64-bit view, and the 32-bit view must not show the key.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_32KEY));
    DeleteTestKeys(HKEY_LOCAL_MACHINE, KEY_WOW64_64KEY);
#else
    // Seen through the 64-bit view, a 32-bit build's key lies under Wow6432Node and not at the
    // path it asked for.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, wow.c_str(), KEY_WOW64_64KEY));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, kKey, KEY_WOW64_64KEY));
    DeleteTestKeys(HKEY_LOCAL_MACHINE, KEY_WOW64_32KEY);
#endif
}

}  // namespace
