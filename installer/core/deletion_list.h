#pragma once
// The ":DEL_START" ... ":DEL_END" blocks of the command file: files of the previous release that
// the upgrade run deletes from the target folder. Every failure is silent.
#include <string>

#include "platform/text_file.h"

// Processes every deletion block of the command file in file order. False only when the command
// file cannot be opened.
bool ApplyDeletionList(const std::string& commandFilePath, const std::string& targetFolder);

// One block; `file` stands just behind its ":DEL_START" line. Reads up to and with the line that
// holds ":DEL_END" (upper case exactly), or to the end of the file. Each other line names one file
// relative to the target folder; lines that would reach outside it are skipped.
void DeleteListedFiles(platform::TextFile& file, const std::string& targetFolder);
