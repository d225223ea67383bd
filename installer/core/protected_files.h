#pragma once
// The package's "NoUpdateFiles" folder: files installed only where the target folder lacks them.
#include <string>
#include <vector>

#include "action_failures.h"
#include "run_progress.h"

namespace moravel {

// Appends the full path of every file below the folder of `pattern` ("<folder><sep>*.*"),
// depth first in find order: a subfolder's files come where the subfolder is met.
void CollectFiles(std::string pattern, std::vector<std::string>& list);

struct ProtectedFilesResult {
    bool allStarted = true;   // false: a copy could not be started; later files were not tried
    // A copy failed (what it left was removed), or a name lay behind a link leading out of the
    // target folder and was skipped.
    bool copyFailed = false;
};

// Copies each file of `packageFolder`\NoUpdateFiles into the same place below `targetFolder`
// unless a file or folder of that name exists there; one xcopy at a time. A copy is checked
// against its source afterwards, and one that differs is removed. `failed` (when given) receives
// each file that failed, relative to the target folder, with the copy's reason (the system's
// where the copy reports one, else what the check found). `progress` (when given) receives the
// count of files and keeps the window alive while each copy runs.
ProtectedFilesResult InstallProtectedFiles(const std::string& packageFolder, const std::string& targetFolder,
                                           const FailureSink& failed = {}, RunProgress* progress = nullptr);

}  // namespace moravel
