/*
 * Keeps each transcript event on one line: Quote escapes line breaks inside texts and passes other
 * bytes, UTF-8 included, through unchanged, and the writer adds the only real newline.
 */
#include "script/transcript.h"

#include <cstdio>

namespace ui::script {

std::string Quote(std::string_view text) {
    std::string quoted = "\"";
    for (char c : text) {
        switch (c) {
            case '"': quoted += "\\\""; break;
            case '\\': quoted += "\\\\"; break;
            case '\r': quoted += "\\r"; break;
            case '\n': quoted += "\\n"; break;
            case '\t': quoted += "\\t"; break;
            default: quoted += c; break;
        }
    }
    quoted += '"';
    return quoted;
}

void WriteLineToStdout(const std::string& line) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

}  // namespace ui::script
