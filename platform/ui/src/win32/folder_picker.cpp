#include <cstring>

#include "platform/encoding.h"
#include "win32/shell_pickers.h"
#include "win32/system_library.h"
#include "win32/wide_text.h"

#include <objbase.h>
#include <shlobj.h>

namespace ui::win32 {
namespace {

// The static control that shows the title in the shell's picker.
constexpr int kPickerTitleControl = 0x3742;

struct PickerStart {
    const char* initialPath;     // active code page, possibly empty
    const wchar_t* wideTitle;    // set when the code page cannot hold the title
};

int CALLBACK PickerCallback(HWND picker, UINT message, LPARAM, LPARAM data) {
    if (message == BFFM_INITIALIZED) {
        const auto* start = reinterpret_cast<const PickerStart*>(data);
        SendMessageA(picker, BFFM_SETSELECTIONA, TRUE, reinterpret_cast<LPARAM>(start->initialPath));
        if (start->wideTitle) SetDlgItemTextW(picker, kPickerTitleControl, start->wideTitle);
    }
    return 0;
}

// shell32 and ole32, loaded from the system folder when the picker is first used (see
// system_library.h): imported, their own imports would be looked for in the program's folder.
struct ShellFunctions {
    decltype(&::CoInitializeEx) coInitializeEx = SystemFunction<decltype(&::CoInitializeEx)>(L"ole32.dll", "CoInitializeEx");
    decltype(&::CoUninitialize) coUninitialize = SystemFunction<decltype(&::CoUninitialize)>(L"ole32.dll", "CoUninitialize");
    decltype(&::SHGetMalloc) getMalloc = SystemFunction<decltype(&::SHGetMalloc)>(L"shell32.dll", "SHGetMalloc");
    decltype(&::SHGetSpecialFolderLocation) getSpecialFolderLocation =
        SystemFunction<decltype(&::SHGetSpecialFolderLocation)>(L"shell32.dll", "SHGetSpecialFolderLocation");
    decltype(&::SHBrowseForFolderA) browseForFolder =
        SystemFunction<decltype(&::SHBrowseForFolderA)>(L"shell32.dll", "SHBrowseForFolderA");
    decltype(&::SHGetPathFromIDListA) getPathFromIDList =
        SystemFunction<decltype(&::SHGetPathFromIDListA)>(L"shell32.dll", "SHGetPathFromIDListA");

    bool Complete() const {
        return coInitializeEx && coUninitialize && getMalloc && getSpecialFolderLocation && browseForFolder &&
               getPathFromIDList;
    }
};

// The picker's COM parts want the thread in an apartment; undone only when this call made it.
class ComApartment {
public:
    explicit ComApartment(const ShellFunctions& shell)
        : shell_(shell), initialised_(SUCCEEDED(shell.coInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() { if (initialised_) shell_.coUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    const ShellFunctions& shell_;
    bool initialised_;
};

}  // namespace

bool PickFolderWithShell(HWND owner, std::string_view utf8Title, std::string& ansiPath) {
    PreloadShellDependencies();
    static const ShellFunctions shell;
    if (!shell.Complete()) return false;
    ComApartment apartment(shell);
    char path[MAX_PATH] = "";
    // An initial path that does not fit simply selects nothing.
    if (ansiPath.size() < sizeof path) std::memcpy(path, ansiPath.c_str(), ansiPath.size() + 1);

    IMalloc* allocator = nullptr;
    if (FAILED(shell.getMalloc(&allocator)) || !allocator) return false;
    auto* displayName = static_cast<char*>(allocator->Alloc(MAX_PATH));
    if (!displayName) {
        allocator->Release();
        return false;
    }
    LPITEMIDLIST root = nullptr;
    if (FAILED(shell.getSpecialFolderLocation(owner, CSIDL_DESKTOP, &root))) {
        allocator->Free(displayName);
        allocator->Release();
        return false;
    }

    // The A function takes the title in the active code page (right for the programs' 932); when
    // that code page lacks some of its characters, the callback puts the UTF-16 title in place.
    const std::string ansiTitle = platform::Utf8ToAnsi(utf8Title);
    const std::wstring wideTitle = Widen(utf8Title);
    const bool titleFits = platform::AnsiToUtf8(ansiTitle) == utf8Title;
    PickerStart start{path, titleFits ? nullptr : wideTitle.c_str()};

    BROWSEINFOA info{};
    info.hwndOwner = owner;
    info.pidlRoot = root;
    info.pszDisplayName = displayName;
    info.lpszTitle = ansiTitle.c_str();
    info.ulFlags = 0;
    info.lpfn = PickerCallback;
    info.lParam = reinterpret_cast<LPARAM>(&start);

    bool chosen = false;
    if (LPITEMIDLIST item = shell.browseForFolder(&info)) {
        if (shell.getPathFromIDList(item, displayName) && strcpy_s(path, sizeof path, displayName) == 0) {
            chosen = true;
        }
        allocator->Free(item);
    }
    allocator->Free(root);
    allocator->Free(displayName);
    allocator->Release();
    if (chosen) ansiPath = path;
    return chosen;
}

}  // namespace ui::win32
