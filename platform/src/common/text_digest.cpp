#include "platform/text_digest.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <immintrin.h>
#define PLATFORM_DIGEST_AVX2 1
#endif

namespace platform {

namespace {

constexpr std::size_t kStripesPerScramble = 16;
constexpr std::uint64_t kScramblePrime = 0x9E3779B1ULL;  // under 2^32: two 32-bit products make it

// Keys: stripe s of the 16 takes kKeys[s .. s + 7]; the scramble takes kKeys[16 .. 23].
alignas(16) constexpr std::uint64_t kKeys[kStripesPerScramble + TextDigest::kLanes] = {
    0xBE4BA423396CFEB8ULL, 0x1CAD21F72C81017CULL, 0xDB979083E96DD4DEULL, 0x1F67B3B7A4A44072ULL,
    0x78E5C0CC4EE679CBULL, 0x2172FFCC7DD05A82ULL, 0x8E2443F7744608B8ULL, 0x4C263A81E69035E0ULL,
    0xCB00C391BB52283CULL, 0xA32E531B8B65D088ULL, 0x4EF90DA297486471ULL, 0xD8ACDEA946EF1938ULL,
    0x3F349CE33F76FAA8ULL, 0x1D4F0BC7C7BBDCF9ULL, 0x3159B4CD4BE0518AULL, 0x647378D9C97E9FC8ULL,
    0xC3EBD33483ACC5EAULL, 0xEB6313FAFFA081C5ULL, 0x49DAF0B751DD0D17ULL, 0x9E68D429265516D3ULL,
    0xFCA1477D58BE162BULL, 0xCE31D07AD1B8F88FULL, 0x280416958F3ACB45ULL, 0x7E404BBBCAFBD7AFULL,
};

constexpr std::uint64_t kPrime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t kPrime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t kPrime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t kPrime4 = 0x85EBCA77C2B2AE63ULL;

std::uint64_t RotateLeft(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

std::uint64_t Round(std::uint64_t state, std::uint64_t word) {
    state += word * kPrime2;
    state = RotateLeft(state, 31);
    return state * kPrime1;
}

std::uint64_t Avalanche(std::uint64_t value) {
    value ^= value >> 33;
    value *= kPrime2;
    value ^= value >> 29;
    value *= kPrime3;
    value ^= value >> 32;
    return value;
}

#if defined(PLATFORM_DIGEST_AVX2)
// The stripes with 256-bit vectors, on processors that have them; the same lanes as below.
__attribute__((target("avx2"))) void StripesAvx2(std::uint64_t* laneWords, std::size_t& stripe,
                                                 const unsigned char* data, std::size_t count) {
    __m256i lanes[2];
    for (std::size_t i = 0; i < 2; ++i) lanes[i] = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneWords) + i);
    for (; count > 0; --count, data += TextDigest::kStripe) {
        for (std::size_t i = 0; i < 2; ++i) {
            const __m256i words = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(data) + i);
            const __m256i keys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys + stripe) + i);
            const __m256i mixed = _mm256_xor_si256(words, keys);
            const __m256i product = _mm256_mul_epu32(mixed, _mm256_srli_epi64(mixed, 32));
            const __m256i neighbours = _mm256_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
            lanes[i] = _mm256_add_epi64(lanes[i], _mm256_add_epi64(product, neighbours));
        }
        if (++stripe < kStripesPerScramble) continue;
        stripe = 0;
        const __m256i prime = _mm256_set1_epi32(static_cast<int>(kScramblePrime));
        for (std::size_t i = 0; i < 2; ++i) {
            const __m256i keys = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(kKeys + kStripesPerScramble) + i);
            const __m256i lane = _mm256_xor_si256(_mm256_xor_si256(lanes[i], _mm256_srli_epi64(lanes[i], 47)), keys);
            const __m256i low = _mm256_mul_epu32(lane, prime);
            const __m256i high = _mm256_slli_epi64(_mm256_mul_epu32(_mm256_srli_epi64(lane, 32), prime), 32);
            lanes[i] = _mm256_add_epi64(low, high);
        }
    }
    for (std::size_t i = 0; i < 2; ++i) _mm256_storeu_si256(reinterpret_cast<__m256i*>(laneWords) + i, lanes[i]);
}

bool HasAvx2() {
    static const bool has = [] {
        __builtin_cpu_init();  // may run before the runtime's own start-up has asked the processor
        return __builtin_cpu_supports("avx2") != 0;
    }();
    return has;
}
#endif

}  // namespace

// `count` whole stripes. The vector and the plain forms compute the same lanes.
void TextDigest::Stripes(const unsigned char* data, std::size_t count) {
#if defined(PLATFORM_DIGEST_AVX2)
    if (HasAvx2()) {
        StripesAvx2(lanes_, stripe_, data, count);
        return;
    }
#endif
#if defined(__SSE2__)
    __m128i lanes[kLanes / 2];
    for (std::size_t i = 0; i < kLanes / 2; ++i) lanes[i] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(lanes_) + i);
    for (; count > 0; --count, data += kStripe) {
        for (std::size_t i = 0; i < kLanes / 2; ++i) {
            const __m128i words = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data) + i);
            const __m128i keys = _mm_loadu_si128(reinterpret_cast<const __m128i*>(kKeys + stripe_) + i);
            const __m128i mixed = _mm_xor_si128(words, keys);
            const __m128i product = _mm_mul_epu32(mixed, _mm_srli_epi64(mixed, 32));
            const __m128i neighbours = _mm_shuffle_epi32(words, _MM_SHUFFLE(1, 0, 3, 2));
            lanes[i] = _mm_add_epi64(lanes[i], _mm_add_epi64(product, neighbours));
        }
        if (++stripe_ < kStripesPerScramble) continue;
        stripe_ = 0;
        const __m128i prime = _mm_set1_epi32(static_cast<int>(kScramblePrime));
        for (std::size_t i = 0; i < kLanes / 2; ++i) {
            const __m128i keys = _mm_load_si128(reinterpret_cast<const __m128i*>(kKeys + kStripesPerScramble) + i);
            const __m128i lane = _mm_xor_si128(_mm_xor_si128(lanes[i], _mm_srli_epi64(lanes[i], 47)), keys);
            const __m128i low = _mm_mul_epu32(lane, prime);
            const __m128i high = _mm_slli_epi64(_mm_mul_epu32(_mm_srli_epi64(lane, 32), prime), 32);
            lanes[i] = _mm_add_epi64(low, high);
        }
    }
    for (std::size_t i = 0; i < kLanes / 2; ++i) _mm_storeu_si128(reinterpret_cast<__m128i*>(lanes_) + i, lanes[i]);
#else
    for (; count > 0; --count, data += kStripe) {
        std::uint64_t words[kLanes];
        std::memcpy(words, data, sizeof words);
        for (std::size_t i = 0; i < kLanes; ++i) {
            const std::uint64_t mixed = words[i] ^ kKeys[stripe_ + i];
            lanes_[i] += (mixed & 0xFFFFFFFFULL) * (mixed >> 32) + words[i ^ 1];
        }
        if (++stripe_ < kStripesPerScramble) continue;
        stripe_ = 0;
        for (std::size_t i = 0; i < kLanes; ++i) {
            const std::uint64_t lane = lanes_[i] ^ (lanes_[i] >> 47) ^ kKeys[kStripesPerScramble + i];
            lanes_[i] = lane * kScramblePrime;
        }
    }
#endif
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
        Stripes(held_, 1);
        heldSize_ = 0;
    }
    Stripes(data, size / kStripe);
    data += size / kStripe * kStripe;
    size %= kStripe;
    std::memcpy(held_, data, size);
    heldSize_ = size;
}

Digest TextDigest::Finish() const {
    // The last, partial stripe padded with zeros; the length tells it from a text with those zeros.
    TextDigest last = *this;
    unsigned char padded[kStripe] = {};
    std::memcpy(padded, held_, heldSize_);
    last.Stripes(padded, 1);

    // Two different mixes of the lanes, each with the length.
    std::uint64_t low = length_ * kPrime1;
    std::uint64_t high = length_ ^ kPrime4;
    for (std::size_t i = 0; i < kLanes; ++i) {
        low = Round(low, last.lanes_[i]);
        high = Round(high ^ kPrime3, last.lanes_[kLanes - 1 - i]);
    }
    return {Avalanche(low), Avalanche(high + kPrime3)};
}

}  // namespace platform
