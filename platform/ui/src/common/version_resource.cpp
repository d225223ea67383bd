#include "common/version_resource.h"

#include <algorithm>
#include <vector>

#include "common/byte_reader.h"

namespace ui::res {
namespace {

constexpr std::uint32_t kFixedSignature = 0xFEEF04BD;

std::size_t AlignedToDWord(std::size_t offset) { return offset + (4 - offset % 4) % 4; }

// One block of the resource: its key, its value's bytes and the blocks inside it. Every block
// starts on a double word, so offsets inside it align as they do in the whole.
struct Block {
    std::string key;
    std::span<const std::uint8_t> value;
    bool text = false;
    std::vector<Block> children;
};

bool ReadBlock(std::span<const std::uint8_t> bytes, Block& out, int depth) {
    ByteReader reader(bytes);
    const std::size_t length = reader.Word();
    const std::size_t valueLength = reader.Word();
    out.text = reader.Word() == 1;
    out.key = reader.String();
    reader.AlignToDWord();
    if (!reader.Ok() || length > bytes.size() || length < reader.Offset() || depth > 4) return false;
    const std::span<const std::uint8_t> block = bytes.first(length);
    // A text value's length counts UTF-16 units; windres and others do not always agree, so the
    // value is cut at the block's end.
    const std::size_t start = reader.Offset();
    const std::size_t valueBytes = std::min(out.text ? valueLength * 2 : valueLength, length - start);
    out.value = block.subspan(start, valueBytes);
    for (std::size_t at = AlignedToDWord(start + valueBytes); at + 6 <= length;) {
        Block child;
        if (!ReadBlock(block.subspan(at), child, depth + 1)) return false;
        const std::size_t childLength = block[at] | (block[at + 1] << 8);
        out.children.push_back(std::move(child));
        at = AlignedToDWord(at + childLength);
    }
    return true;
}

std::string TextOf(const Block& block) {
    ByteReader reader(block.value);
    std::string text = reader.Units(block.value.size() / 2);
    const std::size_t end = text.find('\0');
    return end == std::string::npos ? text : text.substr(0, end);
}

}  // namespace

bool ReadVersionResource(std::span<const std::uint8_t> data, VersionInfo& out) {
    Block root;
    if (!ReadBlock(data, root, 0) || root.key != "VS_VERSION_INFO") return false;
    ByteReader fixed(root.value);
    const std::uint32_t signature = fixed.DWord();
    fixed.DWord();  // structure version
    const std::uint32_t high = fixed.DWord();
    const std::uint32_t low = fixed.DWord();
    if (!fixed.Ok() || signature != kFixedSignature) return false;
    out.fileVersion = std::to_string(high >> 16) + "." + std::to_string(high & 0xFFFF) + "." + std::to_string(low >> 16) +
                      "." + std::to_string(low & 0xFFFF);
    out.productName.clear();
    for (const Block& info : root.children) {
        if (info.key != "StringFileInfo" || info.children.empty()) continue;
        for (const Block& string : info.children.front().children) {
            if (string.key == "ProductName") out.productName = TextOf(string);
        }
    }
    return true;
}

}  // namespace ui::res
