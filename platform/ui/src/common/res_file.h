#pragma once
// The resource file the resource compiler writes (windres -O res): a run of entries, each a header
// naming the resource's type, name and language, then its bytes.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace ui::res {

constexpr int kTypeDialog = 5;  // RT_DIALOG
constexpr int kTypeString = 6;  // RT_STRING

struct ResourceEntry {
    int type = -1;  // the number, or -1 for a type given by name
    int name = -1;  // the number, or -1 for a resource given by name
    std::uint16_t language = 0;
    std::span<const std::uint8_t> data;
};

// The entries in file order, without the empty entry a resource file starts with. False with a
// message naming the offset when the file is cut short or an entry's sizes do not fit.
bool ReadResFile(std::span<const std::uint8_t> file, std::vector<ResourceEntry>& out, std::string& error);

}  // namespace ui::res
