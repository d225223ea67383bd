#pragma once
// The settings file "Tesslin.tbl": five marked sections, written in text mode.
#include <string>

#include "tesslin/split_settings.h"

namespace tesslin {

inline constexpr const char* kSettingsFileName = "Tesslin.tbl";

// Absolute path of the settings file in the current folder. Take it once at program start, so
// that a file-open dialog that changes the current folder cannot move the next save.
std::string SettingsFilePath();

// Sets the five settings to empty texts, then fills them from the file.
// False when the file cannot be opened; true otherwise, whatever it holds. inputPath is left alone.
bool LoadSettings(SplitSettings& settings, const std::string& settingsPath);
// Creates or empties the file and writes the five settings. False when it cannot be created or
// not be written whole.
bool SaveSettings(const SplitSettings& settings, const std::string& settingsPath);

}  // namespace tesslin
