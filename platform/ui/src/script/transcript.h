#pragma once
// The script backend's transcript: one line per event, texts quoted and escaped.
#include <functional>
#include <string>
#include <string_view>

namespace ui::script {

// `text` in double quotes with \" \\ \r \n \t escaped.
std::string Quote(std::string_view text);

using LineSink = std::function<void(const std::string& line)>;

// Writes each line to standard output as UTF-8 bytes and flushes it (readers follow it live).
void WriteLineToStdout(const std::string& line);

}  // namespace ui::script
