/*
 * Saves the split settings as marker lines, each followed by its value, and loads them back. One
 * table ties each marker to its member and drives both directions. Loading remembers the section
 * last marked and appends the pieces that follow to its member.
 */
#include "tesslin/settings_file.h"

#include <array>
#include <string_view>

#include "platform/path.h"
#include "platform/text_file.h"

namespace tesslin {

namespace {

// The sections in the order they are written, which is also the order the reader tests them.
struct Section {
    const char* marker;
    std::string SplitSettings::*value;
    bool multiLine;
};

constexpr std::array<Section, 5> kSections{{
    {"~~pm;edit-A", &SplitSettings::textBefore, true},
    {"~~pm;edit-B", &SplitSettings::textAfter, true},
    {"~~pm;edit-PrgNumAdrs", &SplitSettings::programAddress, false},
    {"~~pm;edit-RetCode", &SplitSettings::returnCode, false},
    {"~~pm;edit-EndCode", &SplitSettings::endCode, false},
}};

constexpr std::size_t kPieceBufferSize = 512;

}  // namespace

std::string SettingsFilePath() { return platform::AbsolutePath(kSettingsFileName); }

bool LoadSettings(SplitSettings& settings, const std::string& settingsPath) {
    // Cleared before the open, so a file that cannot be opened leaves these members empty instead
    // of at their old values.
    for (const Section& section : kSections) (settings.*section.value).clear();

    platform::TextFile file;
    if (!file.OpenForRead(settingsPath)) return false;

    const Section* current = nullptr;
    char buffer[kPieceBufferSize];
    std::size_t length = 0;
    while (file.ReadRawLine(buffer, sizeof buffer, length)) {
        const std::string_view piece(buffer, length);
        const Section* marked = nullptr;
        for (const Section& section : kSections) {
            if (piece.find(section.marker) != std::string_view::npos) {
                marked = &section;
                break;
            }
        }
        if (marked != nullptr) {
            current = marked;
            continue;
        }
        // Blank lines are skipped even inside multi-line texts, which also removes the one a save
        // adds before a marker: "M30\n" is written as "M30\n\n" and loads as "M30\n".
        if (piece.empty() || piece.front() == '\n' || current == nullptr) continue;
        std::string& value = settings.*current->value;
        if (current->multiLine) {
            value.append(piece);
        } else {
            value.append(piece.substr(0, piece.find('\n')));
        }
    }
    return true;
}

bool SaveSettings(const SplitSettings& settings, const std::string& settingsPath) {
    platform::TextFile file;
    if (!file.OpenForWrite(settingsPath)) return false;

    bool written = true;
    for (const Section& section : kSections) {
        // Ends the previous value, which may lack a line end, so that the marker gets its own
        // line. The call stands left of && so that it runs even after a failed write.
        written = file.WriteText("\n") && written;
        written = file.WriteText(section.marker) && written;
        written = file.WriteText("\n") && written;
        written = file.WriteText(settings.*section.value) && written;
    }
    // Whatever still sits in the buffer must reach the file for the save to count.
    written = file.FlushText() && written;
    return file.Close() && written;
}

}  // namespace tesslin
