/*
 * Copies a dialog template out of the executable's resources and clears WS_VISIBLE in the copy,
 * since the resource itself is not to be written to.
 */
#include "win32/dialog_resource.h"

#include <cstdint>
#include <cstring>
#include <span>

#include "common/dialog_template_binary.h"

namespace ui::win32 {

bool LoadDialogResource(int templateId, DialogResource& out) {
    HMODULE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(templateId), MAKEINTRESOURCEW(5) /* RT_DIALOG */);
    if (!found) return false;
    const DWORD size = SizeofResource(module, found);
    HGLOBAL loaded = LoadResource(module, found);
    const void* data = loaded ? LockResource(loaded) : nullptr;
    if (!data || size < sizeof(DLGTEMPLATE)) return false;

    // Rounded up to whole DWORDs, with zeros as padding: 30 bytes take 8 DWORDs, or 32 bytes.
    out.bytes.assign((size + sizeof(DWORD) - 1) / sizeof(DWORD), 0);
    auto* bytes = reinterpret_cast<unsigned char*>(out.bytes.data());
    std::memcpy(bytes, data, size);

    // The style's place depends on the template's format, so it is looked up and checked against
    // the size before use.
    const std::size_t styleOffset = res::DialogStyleOffset(std::span<const std::uint8_t>(bytes, size));
    if (styleOffset + sizeof(DWORD) > size) return false;
    DWORD style;
    std::memcpy(&style, bytes + styleOffset, sizeof style);
    style &= ~static_cast<DWORD>(WS_VISIBLE);
    std::memcpy(bytes + styleOffset, &style, sizeof style);
    return true;
}

}  // namespace ui::win32
