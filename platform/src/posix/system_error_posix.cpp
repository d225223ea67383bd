// The system's error texts on Linux: errno in the C library's English words, whatever locale the
// program set for its texts.
#include "platform/system_error.h"

#include <locale.h>
#include <string.h>

#include <cerrno>

namespace platform {

void ClearLastError() { errno = 0; }

std::string LastErrorText() {
    const int code = errno;
    return code == 0 ? std::string() : ErrorText(code);
}

std::string ErrorText(long code) {
    const int saved = errno;  // asking for the text must not change what a caller sees next
    static const locale_t english = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    const char* text = english != static_cast<locale_t>(0) ? strerror_l(static_cast<int>(code), english) : nullptr;
    errno = saved;
    if (text == nullptr || *text == '\0') return "error " + std::to_string(code);
    return text;
}

}  // namespace platform
