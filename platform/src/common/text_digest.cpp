#include "platform/text_digest.h"

// Header-only use of the library: the same code in every build, the Windows ones included.
#define XXH_INLINE_ALL
#include "xxhash.h"

namespace platform {

struct TextDigest::State {
    XXH3_state_t xxh;
};

TextDigest::TextDigest() : state_(std::make_unique<State>()) { XXH3_128bits_reset(&state_->xxh); }

TextDigest::~TextDigest() = default;

void TextDigest::Add(std::string_view text) {
    if (!text.empty()) XXH3_128bits_update(&state_->xxh, text.data(), text.size());
}

Digest TextDigest::Finish() const {
    const XXH128_hash_t hash = XXH3_128bits_digest(&state_->xxh);
    return Digest{hash.low64, hash.high64};
}

}  // namespace platform
