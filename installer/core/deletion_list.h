#pragma once
// The ":DEL_START" ... ":DEL_END" blocks of the command file: files of the previous release that
// the upgrade run deletes from the target folder.
#include <string>
#include <vector>

#include "platform/text_file.h"

// Processes every deletion block of the command file in file order. The lines naming an existing
// file that stays (read-only, locked, a link, or reached through a folder link leading out of the
// target folder) are appended to `undeleted`, as written; missing names and folders are not.
// False only when the command file cannot be opened.
bool ApplyDeletionList(const std::string& commandFilePath, const std::string& targetFolder,
                       std::vector<std::string>& undeleted);

// One block; `file` stands just behind its ":DEL_START" line. Reads up to and with the line that
// holds ":DEL_END" (upper case exactly), or to the end of the file. Each other line names one file
// relative to the target folder; lines that would reach outside it by name are skipped.
void DeleteListedFiles(platform::TextFile& file, const std::string& targetFolder, std::vector<std::string>& undeleted);

// The error message of a run that left listed files behind (UTF-8): the first line, then the
// names one per line, at most 20 of them, then "…" when there were more.
std::string UndeletedFilesMessage(const std::vector<std::string>& undeleted);
