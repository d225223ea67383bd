#pragma once
// The ":DEL_START" ... ":DEL_END" blocks of the command file: files of the previous release that
// the upgrade run deletes from the target folder.
#include <string>
#include <vector>

#include "action_failures.h"
#include "command_file.h"
#include "run_progress.h"

namespace moravel {

// Processes every deletion block of the command file in file order. The lines naming an existing
// file that stays (read-only, locked, a link, or reached through a folder link leading out of the
// target folder) are appended to `undeleted`, as written; missing names and folders are not.
// `failed` (when given) receives each of them with the system's reason; `progress` (when given)
// the count of names.
void ApplyDeletionList(const CommandFile& file, const std::string& targetFolder, std::vector<std::string>& undeleted,
                       const FailureSink& failed = {}, RunProgress* progress = nullptr);

// The same for the command file at `commandFilePath`, read afresh; false only when it cannot be
// opened.
bool ApplyDeletionList(const std::string& commandFilePath, const std::string& targetFolder,
                       std::vector<std::string>& undeleted, const FailureSink& failed = {},
                       RunProgress* progress = nullptr);

// One name of a block, relative to the target folder; a name that would reach outside it is
// skipped.
void DeleteListedFile(const std::string& line, const std::string& targetFolder, std::vector<std::string>& undeleted,
                      const FailureSink& failed = {});

}  // namespace moravel
