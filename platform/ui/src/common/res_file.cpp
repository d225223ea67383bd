/*
 * Walks a compiled resource file entry by entry and lists type, name, language and data of each.
 * The data are views into `file`, which must outlive the list.
 */
#include "common/res_file.h"

#include "common/byte_reader.h"

namespace ui::res {

bool ReadResFile(std::span<const std::uint8_t> file, std::vector<ResourceEntry>& out, std::string& error) {
    out.clear();
    std::size_t at = 0;
    while (at < file.size()) {
        const std::span<const std::uint8_t> rest = file.subspan(at);
        ByteReader header(rest);
        const std::uint32_t dataSize = header.DWord();
        const std::uint32_t headerSize = header.DWord();
        ResourceEntry entry;
        header.StringOrOrdinal(&entry.type);
        header.StringOrOrdinal(&entry.name);
        // Type and name vary in length, so the fixed fields after them start at the next DWORD
        // boundary.
        header.AlignToDWord();
        header.DWord();  // data version
        header.Word();   // memory flags
        entry.language = header.Word();
        header.DWord();  // version
        header.DWord();  // characteristics
        // headerSize is compared with the rest first, so the subtraction after it cannot wrap
        // around.
        if (!header.Ok() || headerSize < header.Offset() || headerSize > rest.size() ||
            dataSize > rest.size() - headerSize) {
            error = "resource entry at offset " + std::to_string(at) + " is cut short";
            return false;
        }
        entry.data = rest.subspan(headerSize, dataSize);
        // The empty entry that opens every resource file carries type 0 and no data.
        if (!(entry.type == 0 && dataSize == 0)) out.push_back(entry);
        const std::size_t size = std::size_t{headerSize} + dataSize;
        // Entries are padded to four bytes: a size of 70 advances by 72, a size of 72 by 72.
        at += size + (4 - size % 4) % 4;
    }
    return true;
}

}  // namespace ui::res
