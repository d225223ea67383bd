#pragma once
// The path texts of the file list: separately allocated, null-terminated copies.
#include <string_view>

namespace tesslin {

char* NewPathText(std::string_view path);

}  // namespace tesslin
