/*
 * Decodes the fields of compiled resources from a byte span and hands text out as UTF-8. Each read
 * moves one shared offset forward, and the first read that doesn't fit clears a flag that stays
 * cleared. From then on no bytes count as left, so callers can make a run of reads and check Ok()
 * once at the end.
 */
#include "common/byte_reader.h"

#include <vector>

namespace ui::res {
namespace {

// Picks the shortest form for the code point; U+20AC takes three bytes, E2 82 AC.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A lone surrogate becomes U+FFFD, as nothing in UTF-8 can stand for it.
std::string Utf8FromUnits(const std::vector<char16_t>& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
        const char16_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600; the low half is then
            // skipped.
            AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (units[i + 1] - 0xDC00));
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            AppendUtf8(out, 0xFFFD);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

std::uint16_t ByteReader::Word() {
    if (Left() < 2) {
        ok_ = false;
        return 0;
    }
    const std::uint16_t value = static_cast<std::uint16_t>(bytes_[at_] | (bytes_[at_ + 1] << 8));
    at_ += 2;
    return value;
}

// With just two bytes left the low half is consumed before the high half fails, so the value means
// nothing unless Ok() holds.
std::uint32_t ByteReader::DWord() {
    const std::uint32_t low = Word();
    const std::uint32_t high = Word();
    return low | (high << 16);
}

void ByteReader::Skip(std::size_t count) {
    if (Left() < count) {
        ok_ = false;
        return;
    }
    at_ += count;
}

std::string ByteReader::String() {
    std::vector<char16_t> units;
    // A missing terminator ends the loop through ok_, and the units read so far are still
    // returned.
    for (std::uint16_t u = Word(); ok_ && u != 0; u = Word()) units.push_back(u);
    return Utf8FromUnits(units);
}

std::string ByteReader::StringOrOrdinal(int* ordinal) {
    if (ordinal) *ordinal = -1;
    // Peeks without consuming, so a plain string is read from its first unit.
    if (Left() >= 2 && bytes_[at_] == 0xFF && bytes_[at_ + 1] == 0xFF) {
        Word();
        const int number = Word();
        if (ordinal) *ordinal = number;
        return std::to_string(number);
    }
    return String();
}

std::string ByteReader::Units(std::size_t count) {
    std::vector<char16_t> units;
    // Dividing what is left, rather than doubling `count`, keeps a huge count from overflowing.
    if (Left() / 2 < count) {
        ok_ = false;
        return {};
    }
    for (std::size_t i = 0; i < count; ++i) units.push_back(Word());
    return Utf8FromUnits(units);
}

}  // namespace ui::res
