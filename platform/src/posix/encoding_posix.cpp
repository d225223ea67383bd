// Conversions between UTF-8 and the locale's codeset through iconv; the identity where the
// codeset is UTF-8 (or plain ASCII, whose locale leaves higher bytes undefined).
#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>

#include "posix/code_page.h"

namespace platform {
namespace {

std::size_t Utf8SequenceLength(unsigned char lead) {
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return 3;
    if (lead >= 0xC2 && lead <= 0xDF) return 2;
    return 1;
}

// Converts `text`; a character the target lacks, or an input byte that starts no character,
// becomes '?'.
std::string Convert(std::string_view text, const char* to, const char* from, bool fromUtf8) {
    iconv_t converter = iconv_open(to, from);
    if (converter == reinterpret_cast<iconv_t>(-1)) return std::string(text);
    std::string result;
    result.reserve(text.size() * 2);
    char* in = const_cast<char*>(text.data());
    std::size_t inLeft = text.size();
    char buffer[1024];
    while (inLeft > 0) {
        char* out = buffer;
        std::size_t outLeft = sizeof buffer;
        const std::size_t done = iconv(converter, &in, &inLeft, &out, &outLeft);
        result.append(buffer, static_cast<std::size_t>(out - buffer));
        if (done != static_cast<std::size_t>(-1) || errno == E2BIG) continue;
        // EILSEQ or EINVAL (cut short at the end): skip one character of the input.
        std::size_t skip = fromUtf8 ? Utf8SequenceLength(static_cast<unsigned char>(*in)) : 1;
        if (skip > inLeft) skip = inLeft;
        in += skip;
        inLeft -= skip;
        result += '?';
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
    }
    char* out = buffer;
    std::size_t outLeft = sizeof buffer;
    iconv(converter, nullptr, nullptr, &out, &outLeft);
    result.append(buffer, static_cast<std::size_t>(out - buffer));
    iconv_close(converter);
    return result;
}

}  // namespace

std::string AnsiToUtf8(std::string_view ansi) {
    const posix::CodePage& page = posix::ActiveCodePage();
    if (page.iconvName.empty()) return std::string(ansi);
    return Convert(ansi, "UTF-8", page.iconvName.c_str(), false);
}

std::string Utf8ToAnsi(std::string_view utf8) {
    const posix::CodePage& page = posix::ActiveCodePage();
    if (page.iconvName.empty()) return std::string(utf8);
    return Convert(utf8, page.iconvName.c_str(), "UTF-8", true);
}

}  // namespace platform
