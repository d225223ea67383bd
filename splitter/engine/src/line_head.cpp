#include "line_head.h"

#include <algorithm>
#include <climits>
#include <cstring>

namespace tesslin {

namespace {

bool IsAtoiSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

}  // namespace

std::string_view TextLineHead(const char* start, std::size_t available, bool crLf, char* scratch) {
    if (!crLf) {
        available = std::min(available, kLineHeadSize);
        const void* lineEnd = std::memchr(start, '\n', available);
        return {start, lineEnd == nullptr
                           ? available
                           : static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start) + 1};
    }
    // A CR LF counts as one byte, so a line whose CR LF lies one byte behind the head still fits.
    available = std::min(available, kLineHeadSize + 1);
    const void* lineEnd = std::memchr(start, '\n', available);
    if (lineEnd == nullptr) return {start, std::min(available, kLineHeadSize)};
    const std::size_t textSize = static_cast<std::size_t>(static_cast<const char*>(lineEnd) - start);
    // Bytes as stored may end a line with a LF alone: that line reads as it is.
    if (textSize == 0 || start[textSize - 1] != '\r') return {start, std::min(textSize + 1, kLineHeadSize)};
    std::memcpy(scratch, start, textSize - 1);
    scratch[textSize - 1] = '\n';
    return {scratch, textSize};
}

char LeadByte(std::string_view head) {
    for (char c : head) {
        if (c == ' ' || c == '\t') continue;
        return c == '\n' ? '\0' : c;
    }
    return '\0';
}

int ProgramNumber(std::string_view head, char address) {
    // An empty address has no byte of its own to look for.
    if (address == '\0') return 0;
    std::size_t i = 0;
    while (i < head.size() && head[i] != address && head[i] != '\n') ++i;
    if (i == head.size() || head[i] != address) return 0;
    ++i;

    while (i < head.size() && IsAtoiSpace(head[i])) ++i;
    bool negative = false;
    if (i < head.size() && (head[i] == '+' || head[i] == '-')) {
        negative = head[i] == '-';
        ++i;
    }
    long long value = 0;
    for (; i < head.size() && head[i] >= '0' && head[i] <= '9'; ++i) {
        value = value * 10 + (head[i] - '0');
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

}  // namespace tesslin
