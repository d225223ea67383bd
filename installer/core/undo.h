#pragma once
// "/undo": puts a target back to the release before its last upgrade, from the saved generation
// that upgrade left; or, for the preview, says what it would do.
#include <optional>
#include <string>
#include <vector>

namespace moravel {

struct UndoRequest {
    std::string packageFolder;
    std::optional<std::string> targetFolder;  // "/dir"; else the remembered folder of ":DIR"
    bool previewOnly = false;
};

struct UndoResult {
    int exitCode = 0;  // done; kExitBadUsage without a target or a generation; kExitFailed
    std::string text;  // the undo lines, or one line saying what happened (UTF-8)
    std::vector<std::string> restoredNames;
};

UndoResult Undo(const UndoRequest& request);

}  // namespace moravel
