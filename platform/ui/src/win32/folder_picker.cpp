#include <cstring>

#include "platform/encoding.h"
#include "win32/shell_pickers.h"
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

// The picker's COM parts want the thread in an apartment; undone only when this call made it.
class ComApartment {
public:
    ComApartment() : initialised_(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED))) {}
    ~ComApartment() { if (initialised_) CoUninitialize(); }
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

private:
    bool initialised_;
};

}  // namespace

bool PickFolderWithShell(HWND owner, std::string_view utf8Title, std::string& ansiPath) {
    ComApartment apartment;
    char path[MAX_PATH] = "";
    // An initial path that does not fit simply selects nothing.
    if (ansiPath.size() < sizeof path) std::memcpy(path, ansiPath.c_str(), ansiPath.size() + 1);

    IMalloc* allocator = nullptr;
    if (FAILED(SHGetMalloc(&allocator)) || !allocator) return false;
    auto* displayName = static_cast<char*>(allocator->Alloc(MAX_PATH));
    if (!displayName) {
        allocator->Release();
        return false;
    }
    LPITEMIDLIST root = nullptr;
    if (FAILED(SHGetSpecialFolderLocation(owner, CSIDL_DESKTOP, &root))) {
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
    if (LPITEMIDLIST item = SHBrowseForFolderA(&info)) {
        if (SHGetPathFromIDListA(item, displayName) && strcpy_s(path, sizeof path, displayName) == 0) {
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
