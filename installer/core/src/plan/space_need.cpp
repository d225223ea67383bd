/*
 * Walks the planned actions once, adding up file sizes read from disk at that moment, so the sum
 * holds only if it is taken before the run changes the package or the target. The total and the
 * volume's free bytes travel together in a SpaceNeed, which is then put into words. Names over the
 * path limit take a separate way: the planner stores the worded reason in the blocked action, and
 * the list made here repeats it.
 */
#include "space_need.h"

#include "platform/encoding.h"
#include "platform/file_system.h"
#include "platform/path.h"
#include "platform/volume_space.h"

namespace moravel {

namespace {

// A path that cannot be read, or a folder, counts as 0 instead of failing the sum.
std::uint64_t SizeOf(const std::string& path) {
    platform::FileStamp stamp;
    return platform::GetFileStamp(path, stamp) && !stamp.isDirectory ? stamp.size : 0;
}

}  // namespace

SpaceNeed SpaceTheRunNeeds(const std::vector<PlanAction>& actions, const std::string& packageFolder,
                           const std::string& targetFolder, bool saving) {
    const char sep = platform::PathSeparator();
    const std::string files = packageFolder + sep + "files" + sep;
    const std::string base = platform::WithTrailingSeparator(targetFolder);
    SpaceNeed need;
    for (const PlanAction& action : actions) {
        switch (action.kind) {
        case PlanActionKind::CopyNew: need.bytes += SizeOf(files + action.path); break;
        case PlanActionKind::CopySame:
            // Rewritten in place by a copy that runs; saved first (renamed aside) when it is.
            if (action.undo == UndoKind::RestoreMoved && saving) need.bytes += SizeOf(files + action.path);
            break;
        case PlanActionKind::CopyReplace: {
            const std::uint64_t size = SizeOf(files + action.path);
            const std::uint64_t old = saving ? 0 : SizeOf(base + action.path);
            // The sizes are unsigned, so a smaller new file must not be subtracted. Without
            // saving, 500 bytes over 300 add 200, and 300 over 500 add nothing; with saving, old
            // is 0 and the full size counts.
            if (size > old) need.bytes += size - old;
            break;
        }
        case PlanActionKind::ProtectedInstall: need.bytes += SizeOf(action.source); break;
        case PlanActionKind::ToolbarAdd:
        case PlanActionKind::Delete:
            // Kept as a copy before the step changes or deletes it.
            if (action.undo == UndoKind::RestoreKept && saving) {
                // A toolbar action's path holds an entry's name, not a file, so the layout is
                // named here. Only the first added line can carry RestoreKept, so the layout
                // counts once.
                need.bytes += SizeOf(base + platform::NativePath(action.kind == PlanActionKind::Delete
                                                                     ? action.path
                                                                     : "TOOLBARS\\BarInfo.txt"));
            }
            break;
        default: break;
        }
    }
    need.free = platform::FreeBytesOnVolume(targetFolder);
    return need;
}

std::string FormatSpaceNeed(const SpaceNeed& need) {
    std::string text = "space: " + std::to_string(need.bytes) + " bytes to write, ";
    // Tests whether a figure exists, not its value: a full volume prints "0 bytes free".
    text += need.free ? std::to_string(*need.free) + " bytes free" : std::string("free space unknown");
    if (!need.Fits()) text += ": not enough";
    return text;
}

std::string TooLongReason(std::size_t length) {
    return "too long (" + std::to_string(length) + " characters)";
}

std::vector<std::string> TooLongNames(const std::vector<PlanAction>& actions) {
    std::vector<std::string> names;
    for (const PlanAction& action : actions) {
        if (action.kind == PlanActionKind::Blocked && action.tooLong != 0) {
            names.push_back(platform::AnsiToUtf8(platform::NativePath(action.path)) + ": " + action.reason);
        }
    }
    return names;
}

}  // namespace moravel
