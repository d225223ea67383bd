#pragma once
// A running 128-bit digest of a text fed in pieces of any size: the same bytes give the same digest
// however they are cut. Fast, not cryptographic: it tells apart texts that differ by accident (a
// lost, doubled or changed stretch), with two different texts agreeing by chance about once in
// 2^64 or more rarely; it gives no protection against texts made on purpose to agree.
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tesslin {

struct Digest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Digest&) const = default;
};

class TextDigest {
public:
    TextDigest();
    void Add(std::string_view text);
    Digest Finish() const;  // the digest of everything added so far; adding may go on

private:
    void Stripe(const unsigned char* data);

    static constexpr std::size_t kStripe = 32;
    std::uint64_t lanes_[4];
    unsigned char held_[kStripe];
    std::size_t heldSize_ = 0;
    std::uint64_t length_ = 0;
};

}  // namespace tesslin
