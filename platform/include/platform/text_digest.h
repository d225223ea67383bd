#pragma once
// A running 128-bit digest of a text fed in pieces of any size: the same bytes give the same digest
// however they are cut. XXH3-128 (xxHash): fast, not cryptographic. It tells apart texts that
// differ by accident (a lost, doubled or changed stretch), with two different texts agreeing by
// chance about once in 2^64 or more rarely; it gives no protection against texts made on purpose
// to agree.
#include <cstdint>
#include <memory>
#include <string_view>

namespace platform {

struct Digest {
    std::uint64_t low = 0;
    std::uint64_t high = 0;
    bool operator==(const Digest&) const = default;
};

class TextDigest {
public:
    TextDigest();
    ~TextDigest();
    TextDigest(const TextDigest&) = delete;
    TextDigest& operator=(const TextDigest&) = delete;

    void Add(std::string_view text);
    Digest Finish() const;  // the digest of everything added so far; adding may go on

private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace platform
