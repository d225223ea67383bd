#pragma once
// "/undo": puts a target back to the release before its last upgrade, from the saved generation
// that upgrade left; or, for the preview, says what it would do. An undo is exact or refused
// before it changes anything.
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
    // platform::kExitDone; platform::kExitBadUsage without a target or with nothing to undo; platform::kExitRefused for a saved
    // state this program did not write; platform::kExitFailed when the target changed since the upgrade
    // (nothing done) or something could not be put back.
    int exitCode = 0;
    std::string text;    // the undo lines, or the lines saying what happened (UTF-8)
    std::string target;  // the folder undone (active code page), empty when none was found
    std::vector<std::string> restoredNames;
    std::optional<std::string> recovered;  // a killed run put back first (its folder)
    std::string recoveryProblem;           // a killed run that could not be put back (UTF-8)
};

UndoResult Undo(const UndoRequest& request);

}  // namespace moravel
