/*
 * Builds comparable names for registry values and reason texts for failed system calls.
 */
#include "action_failures.h"

#include "platform/mbstring.h"
#include "platform/system_error.h"

namespace moravel {

// Upper case makes spellings that differ only in case equal.
std::string RegistryValueName(std::string_view root, const std::string& key, const std::string& name) {
    return std::string(root) + "\n" + platform::ToUpper(key) + "\n" + platform::ToUpper(name);
}

std::string SystemReason(std::string_view fallback) {
    std::string text = platform::LastErrorText();
    return text.empty() ? std::string(fallback) : text;
}

}  // namespace moravel
