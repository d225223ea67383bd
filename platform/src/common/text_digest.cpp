#include "platform/text_digest.h"

#include "cpu_features.h"

// Header-only use of the library: the same code in every build, the Windows ones included. Its
// AVX2 variant is built beside the baseline one and used where the processor has it; both give
// the same digest.
#define XXH_INLINE_ALL
#if MT_HAVE_AVX2_CODE
#include <immintrin.h>
#define XXH_DISPATCH_AVX2 1
#if defined(_WIN32)
// The running sums stay in the state, which is aligned for any vector width: GCC cannot align a
// Windows stack to 32 bytes, so a copy on the stack would be aligned only for the baseline code.
#define XXH3_STREAM_USE_STACK 0
#else
// The running sums are copied to the stack for each update, where they stay in registers: half
// as fast again as updating them in the state. The copy is aligned for the AVX2 code.
#define XXH3_STREAM_USE_STACK 1
#define XXH_ACC_ALIGN 32
#endif
#define XXH_TARGET_AVX2 MT_TARGET_AVX2
#endif
#include "xxhash.h"

namespace platform {

namespace {

#if MT_HAVE_AVX2_CODE
MT_TARGET_AVX2 void UpdateAvx2(XXH3_state_t* state, const void* data, std::size_t size) {
    XXH3_update(state, static_cast<const xxh_u8*>(data), size, XXH3_accumulate_512_avx2, XXH3_scrambleAcc_avx2);
}
#endif

}  // namespace

struct TextDigest::State {
    XXH3_state_t xxh;
};

TextDigest::TextDigest() : state_(std::make_unique<State>()) { XXH3_128bits_reset(&state_->xxh); }

TextDigest::~TextDigest() = default;

void TextDigest::Add(std::string_view text) {
    if (text.empty()) return;
#if MT_HAVE_AVX2_CODE
    if (internal::HasAvx2()) {
        UpdateAvx2(&state_->xxh, text.data(), text.size());
        return;
    }
#endif
    XXH3_128bits_update(&state_->xxh, text.data(), text.size());
}

Digest TextDigest::Finish() const {
    const XXH128_hash_t hash = XXH3_128bits_digest(&state_->xxh);
    return Digest{hash.low64, hash.high64};
}

}  // namespace platform
