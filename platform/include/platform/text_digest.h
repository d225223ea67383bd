#pragma once
// A running 128-bit digest of a text fed in pieces of any size: the same bytes give the same digest
// however they are cut. Fast, not cryptographic: it tells apart texts that differ by accident (a
// lost, doubled or changed stretch), with two different texts agreeing by chance about once in
// 2^64 or more rarely; it gives no protection against texts made on purpose to agree.
//
// Eight 64-bit lanes take 64-byte stripes: each word, mixed with a key that changes from stripe to
// stripe, adds the product of its two halves to its lane, and the word itself to its neighbour
// lane. After every 16 stripes the lanes are scrambled, so the order of the stripes counts. The
// steps are few and the same for every lane, so they run on vector instructions where there are.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace platform {

struct Digest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Digest&) const = default;
};

class TextDigest {
public:
    void Add(std::string_view text);
    Digest Finish() const;  // the digest of everything added so far; adding may go on

    static constexpr std::size_t kLanes = 8;
    static constexpr std::size_t kStripe = 8 * kLanes;

private:
    void Stripes(const unsigned char* data, std::size_t count);

    std::uint64_t lanes_[kLanes] = {
        0x9E3779B185EBCA87ULL, 0xC2B2AE3D27D4EB4FULL, 0x165667B19E3779F9ULL, 0x85EBCA77C2B2AE63ULL,
        0x27D4EB2F165667C5ULL, 0x9E3779B97F4A7C15ULL, 0xBF58476D1CE4E5B9ULL, 0x94D049BB133111EBULL,
    };
    std::size_t stripe_ = 0;  // of the current 16
    unsigned char held_[kStripe];
    std::size_t heldSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace platform
