#pragma once
// Symbolic links for tests. POSIX: the standard library. Windows: CreateSymbolicLinkA, since
// MinGW's standard library makes none; the result is checked, because Wine's call reports
// success without making a link.
#include <filesystem>
#include <string>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#undef ReplaceFile  // windows.h maps it to ReplaceFileA, which would rename platform::ReplaceFile
#endif

namespace test_links {

// Makes `link` point at `target` (a folder when `folder` is set). False, with the reason in `why`,
// when this system makes no symbolic links (the test is then skipped).
inline bool MakeSymbolicLink(const std::string& target, const std::string& link, bool folder, std::string& why) {
#ifdef _WIN32
    const DWORD kind = folder ? SYMBOLIC_LINK_FLAG_DIRECTORY : 0;
    constexpr DWORD kAllowUnprivileged = 0x2;  // developer mode; unknown before Windows 10 1703
    if (!CreateSymbolicLinkA(link.c_str(), target.c_str(), kind | kAllowUnprivileged) &&
        !CreateSymbolicLinkA(link.c_str(), target.c_str(), kind)) {
        why = "CreateSymbolicLinkA failed with error " + std::to_string(GetLastError());
        return false;
    }
    const DWORD attributes = GetFileAttributesA(link.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        why = "CreateSymbolicLinkA reported success but made no link";
        return false;
    }
    return true;
#else
    std::error_code error;
    if (folder) {
        std::filesystem::create_directory_symlink(target, link, error);
    } else {
        std::filesystem::create_symlink(target, link, error);
    }
    why = error.message();
    return !error;
#endif
}

}  // namespace test_links
