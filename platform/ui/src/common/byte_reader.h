#pragma once
// Reads the little-endian words, double words and UTF-16 strings of compiled resources, never past
// the end of its bytes: a read that would go past fails, and every later read fails too.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace ui::res {

class ByteReader {
public:
    explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

    bool Ok() const { return ok_; }
    std::size_t Offset() const { return at_; }
    std::size_t Left() const { return ok_ ? bytes_.size() - at_ : 0; }

    std::uint16_t Word();
    std::uint32_t DWord();
    std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
    void Skip(std::size_t count);
    // To the next multiple of 4 from the start of the bytes.
    void AlignToDWord() { Skip((4 - at_ % 4) % 4); }
    // A zero-terminated UTF-16 string, as UTF-8.
    std::string String();
    // A string, or 0xFFFF and a number: the number as its decimal digits in `text`, and in `ordinal`.
    std::string StringOrOrdinal(int* ordinal = nullptr);
    // `count` UTF-16 units, as UTF-8.
    std::string Units(std::size_t count);

private:
    std::span<const std::uint8_t> bytes_;
    std::size_t at_ = 0;
    bool ok_ = true;
};

}  // namespace ui::res
