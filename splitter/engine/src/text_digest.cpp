#include "text_digest.h"

#include <algorithm>
#include <cstring>

namespace tesslin {

namespace {

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t kPrime5 = 0x27D4EB2F165667C5ULL;

std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// One 8-byte word into a lane: a bijection of the lane for each word and of the word for each lane.
std::uint64_t Round(std::uint64_t lane, std::uint64_t word) {
    lane += word * kPrime2;
    lane = RotateLeft(lane, 31);
    return lane * kPrime1;
}

std::uint64_t Word(const unsigned char* data) {
    std::uint64_t word;
    std::memcpy(&word, data, sizeof word);
    return word;
}

std::uint64_t Avalanche(std::uint64_t value) {
    value ^= value >> 33;
    value *= kPrime2;
    value ^= value >> 29;
    value *= kPrime3;
    value ^= value >> 32;
    return value;
}

}  // namespace

TextDigest::TextDigest()
    : lanes_{kPrime1 + kPrime2, kPrime2, 0, 0 - kPrime1} {}

void TextDigest::Stripe(const unsigned char* data) {
    for (int i = 0; i < 4; ++i) lanes_[i] = Round(lanes_[i], Word(data + 8 * i));
}

void TextDigest::Add(std::string_view text) {
    const auto* data = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t size = text.size();
    length_ += size;
    if (heldSize_ > 0) {
        const std::size_t n = std::min(size, kStripe - heldSize_);
        std::memcpy(held_ + heldSize_, data, n);
        heldSize_ += n;
        data += n;
        size -= n;
        if (heldSize_ < kStripe) return;
        Stripe(held_);
        heldSize_ = 0;
    }
    for (; size >= kStripe; data += kStripe, size -= kStripe) Stripe(data);
    std::memcpy(held_, data, size);
    heldSize_ = size;
}

Digest TextDigest::Finish() const {
    // The last, partial stripe padded with zeros; the length tells it from a text with those zeros.
    unsigned char last[kStripe] = {};
    std::memcpy(last, held_, heldSize_);
    std::uint64_t lanes[4];
    for (int i = 0; i < 4; ++i) lanes[i] = Round(lanes_[i], Word(last + 8 * i));

    // Two different mixes of the four lanes, each with the length.
    std::uint64_t low = RotateLeft(lanes[0], 1) + RotateLeft(lanes[1], 7) + RotateLeft(lanes[2], 12) +
                        RotateLeft(lanes[3], 18);
    std::uint64_t high = RotateLeft(lanes[3], 5) + RotateLeft(lanes[2], 17) + RotateLeft(lanes[1], 29) +
                         RotateLeft(lanes[0], 41);
    for (int i = 0; i < 4; ++i) {
        low = (low ^ Round(0, lanes[i])) * kPrime1 + kPrime4;
        high = (high ^ Round(kPrime5, lanes[3 - i])) * kPrime4 + kPrime1;
    }
    return {Avalanche(low ^ length_ * kPrime5), Avalanche(high + (length_ ^ kPrime3))};
}

}  // namespace tesslin
