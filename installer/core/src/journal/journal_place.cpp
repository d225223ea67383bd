/*
 * Decides where a journal is stored and how its times read. The folder lies under the program's
 * state folder, the file name comes from the start time, and both kinds of time text are in UTC.
 */
#include "moravel/journal_place.h"

#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/state_folder.h"

namespace moravel {

namespace {

std::string Format(std::time_t moment, const char* format) {
    const std::tm* utc = std::gmtime(&moment);
    char text[32] = {};
    if (utc == nullptr || std::strftime(text, sizeof text, format, utc) == 0) return "unknown";
    return text;
}

}  // namespace

std::string DefaultJournalFolder() {
    const std::string state = platform::ProgramStateFolder("Moravel");
    // An empty result means there is no place for a journal; Begin then opens no file and fails.
    if (state.empty()) return {};
    return platform::WithTrailingSeparator(state) + "logs";
}

std::string NewJournalPath(const std::string& folder, std::time_t start, std::string_view tag) {
    const std::string stem = platform::WithTrailingSeparator(folder) + Format(start, "%Y%m%d-%H%M%S") + std::string(tag);
    std::string path = stem + ".log";
    // Finds a free name by counting from 2: when stem.log and stem-2.log exist, the result is
    // stem-3.log.
    for (int n = 2; platform::PathExists(path); ++n) {
        path = stem + "-" + std::to_string(n) + ".log";
    }
    return path;
}

std::string JournalTime(std::time_t moment) { return Format(moment, "%Y-%m-%dT%H:%M:%SZ"); }

}  // namespace moravel
