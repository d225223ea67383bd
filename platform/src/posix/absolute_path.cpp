/*
 * Makes paths absolute in two ways. One works on the text alone, starting from the current folder
 * for a relative path; the other asks the system and needs the path to exist.
 */
#include "posix/absolute_path.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace platform::posix {

std::string CurrentFolder() {
    std::vector<char> buffer(4096);
    while (getcwd(buffer.data(), buffer.size()) == nullptr) {
        if (errno != ERANGE) return "/";
        // ERANGE means the buffer was too small; doubling it ends once the path fits.
        buffer.resize(buffer.size() * 2);
    }
    return buffer.data();
}

std::string LexicallyAbsolute(const std::string& path) {
    const std::string full = !path.empty() && path[0] == '/' ? path : CurrentFolder() + "/" + path;
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= full.size()) {
        std::size_t end = full.find('/', start);
        if (end == std::string::npos) end = full.size();
        const std::string part = full.substr(start, end - start);
        if (part == "..") {
            // A ".." at the root is dropped: "/a/../../b" gives "/b".
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    std::string absolute;
    for (const std::string& part : parts) absolute += "/" + part;
    return absolute;
}

std::string CanonicalPath(const std::string& path) {
    char* resolved = realpath(path.c_str(), nullptr);
    if (resolved == nullptr) return std::string();
    std::string result(resolved);
    // realpath allocated this buffer with malloc, so it must be freed here.
    std::free(resolved);
    return result;
}

}  // namespace platform::posix
