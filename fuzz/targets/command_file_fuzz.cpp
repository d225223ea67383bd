// The command-file readers (main reader with its empty-folder block, registry entries, deletion
// list, remembered folder) on arbitrary command files and package layouts in a scratch folder.
// Whatever the file says: nothing outside the package's files folder and the target folder is
// deleted or written (bait waits at every level above both, so a climb of several levels is
// seen), no folder is deleted, no file directly in the files folder and no
// read-only file goes, nothing new appears outside the registry store, and a remembered folder
// that was saved reads back.
//
// Input: a layout (ConsumeRandomLengthString: one path per line; "t:" puts it below the target,
// otherwise below files; a trailing '/' makes a folder), then the command file's bytes.
#include <sys/stat.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <fuzzer/FuzzedDataProvider.h>

#include "moravel/command_file.h"
#include "deletion_list.h"
#include "executor.h"
#include "fuzz_support.h"
#include "moravel/registry_entries.h"

using namespace moravel;

namespace {

// The package and the target sit this deep below the scratch root, with bait at every level
// between, so that a name climbing several levels out of either lands on a file that is watched.
constexpr const char* kBase = "u1/u2/u3";


// Keeps the names the harness creates tame: letters, digits, '_', '-', '.', and no "." or "..".
std::string SafeComponent(std::string_view raw) {
    std::string name;
    for (char c : raw) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
            c == '.') {
            name += c;
        }
    }
    if (name.find_first_not_of('.') == std::string::npos) return {};
    return name.substr(0, 40);
}

void CreateLayout(const std::string& layout, const std::string& filesFolder, const std::string& target) {
    std::size_t start = 0;
    int made = 0;
    while (start < layout.size() && made < 24) {
        const std::size_t lf = layout.find('\n', start);
        std::string_view line(layout.data() + start, (lf == std::string::npos ? layout.size() : lf) - start);
        start = lf == std::string::npos ? layout.size() : lf + 1;
        std::string path = filesFolder;
        if (line.substr(0, 2) == "t:") {
            path = target;
            line.remove_prefix(2);
        }
        const bool folder = !line.empty() && (line.back() == '/' || line.back() == '\\');
        std::size_t from = 0;
        int depth = 0;
        while (from <= line.size() && depth < 6) {
            std::size_t to = line.find_first_of("/\\", from);
            if (to == std::string_view::npos) to = line.size();
            const std::string name = SafeComponent(line.substr(from, to - from));
            from = to + 1;
            if (name.empty()) continue;
            const bool last = from > line.size() || line.find_first_not_of("/\\", from) == std::string_view::npos;
            path += "/" + name;
            ++depth;
            if (last && !folder) {
                if (!fuzz::Exists(path)) fuzz::WriteBytes(path, "data\r\n");
            } else {
                mkdir(path.c_str(), 0700);
            }
        }
        ++made;
    }
}

struct Snapshot {
    std::set<std::string> all;
    std::map<std::string, std::string> protectedFiles;  // path -> bytes, must stay as they are
    std::set<std::string> folders;
};

Snapshot Take(const std::string& root) {
    Snapshot s;
    fuzz::ListTree(root, s.all);
    for (const std::string& entry : s.all) {
        const std::string full = root + "/" + entry;
        struct stat st;
        if (lstat(full.c_str(), &st) != 0) continue;
        if (S_ISDIR(st.st_mode)) {
            s.folders.insert(entry);
            continue;
        }
        const std::string filesPrefix = std::string(kBase) + "/pkg/files/";
        const bool inFiles = entry.rfind(filesPrefix, 0) == 0;
        const bool directlyInFiles = inFiles && entry.find('/', filesPrefix.size()) == std::string::npos;
        const bool inTarget = entry.rfind(std::string(kBase) + "/target/", 0) == 0;
        const bool readOnly = (st.st_mode & S_IWUSR) == 0;
        if ((!inFiles && !inTarget) || directlyInFiles || readOnly) {
            fuzz::ReadBytes(full, s.protectedFiles[entry]);
        }
    }
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const std::string layout = in.ConsumeRandomLengthString(512);
    const std::string commandFile = in.ConsumeRemainingBytesAsString();

    const std::string root = fuzz::FreshFolder("command");
    const std::string registry = root + "/registry";
    UseMoravelRegistryStore();
    setenv("MORAVEL_REGISTRY_DIR", registry.c_str(), 1);
    const std::string base = root + "/" + kBase;
    const std::string pkg = base + "/pkg";
    const std::string files = pkg + "/files";
    const std::string target = base + "/target";
    // Bait beside and above both folders, at every level up to the root, with the names a command
    // file is likely to use.
    std::vector<std::string> levels;
    for (std::string level = base; level.size() >= root.size(); level = level.substr(0, level.rfind('/'))) {
        levels.push_back(level);
    }
    std::reverse(levels.begin(), levels.end());  // the root first: each level's parent exists
    levels.push_back(pkg);
    for (const std::string& level : levels) {
        for (const std::string& dir :
             {level, level + "/logs", level + "/outside", level + "/files", level + "/files/logs"}) {
            mkdir(dir.c_str(), 0700);
        }
        for (const std::string& file : {level + "/a.txt", level + "/logs/a.txt", level + "/outside/a.txt",
                                        level + "/files/a.txt", level + "/files/logs/a.txt"}) {
            fuzz::WriteBytes(file, "bait\r\n");
        }
    }
    for (const std::string& dir : {pkg + "/NoUpdateFiles", target, target + "/logs"}) {
        mkdir(dir.c_str(), 0700);
    }
    for (const std::string& file : {pkg + "/NoUpdateFiles/a.txt", target + "/a.txt", target + "/logs/a.txt",
                                    target + "/readonly.txt"}) {
        fuzz::WriteBytes(file, "bait\r\n");
    }
    chmod((target + "/readonly.txt").c_str(), 0444);
    CreateLayout(layout, files, target);
    const std::string commandPath = CommandFilePath(pkg);
    fuzz::Check(fuzz::WriteBytes(commandPath, commandFile), "cannot write the command file");

    const Snapshot before = Take(root);

    CommandFile dlg;
    fuzz::Check(ReadCommandFile(commandPath, dlg), "an existing command file did not read");
    EmptyPackageFolders(dlg, pkg);
    // The registry and deletion phases as a run plans them from its second read, each action
    // carried out by its step: the planner's rules are what keeps every name inside.
    CommandFile later;
    fuzz::Check(ReadCommandFile(commandPath, later, kRegistryReader | kDeletionReader), "the second read failed");
    Planner planner(pkg, target);
    const std::string targetBase = target + "/";
    for (const PlanPhase phase : {PlanPhase::Registry, PlanPhase::Delete, PlanPhase::Remember}) {
        for (const PlanAction& action : planner.Phase(phase, phase == PlanPhase::Remember ? &dlg : &later)) {
            std::string reason;
            if (action.kind == PlanActionKind::Delete) {
                DeletePlannedFile(targetBase + action.path);
            } else if (action.kind == PlanActionKind::Registry) {
                WriteRegistryText(action.root, action.key, action.name, action.value, reason);
            } else if (action.kind == PlanActionKind::Remember) {
                const bool saved = WriteRegistryText(action.root, action.key, action.name, action.value, reason) ==
                                   RegistryWrite::Written;
                std::string remembered;
                if (saved) {
                    fuzz::Check(ReadRememberedFolder(dlg.installKeyPath, remembered) && remembered == FolderText(target),
                                "a saved folder does not read back", dlg.installKeyPath);
                }
            }
        }
    }

    const Snapshot after = Take(root);
    for (const auto& [path, bytes] : before.protectedFiles) {
        const auto found = after.protectedFiles.find(path);
        fuzz::Check(found != after.protectedFiles.end(), "a file outside reach was deleted", path);
        fuzz::Check(found->second == bytes, "a file outside reach was changed", path);
    }
    for (const std::string& folder : before.folders) {
        fuzz::Check(after.folders.count(folder) != 0, "a folder was deleted", folder);
    }
    for (const std::string& path : after.all) {
        if (before.all.count(path) != 0 || path == "registry" || path.rfind("registry/", 0) == 0) continue;
        fuzz::Fail("a new file appeared", path);
    }
    std::set<std::string> store;
    fuzz::ListTree(registry, store);
    for (const std::string& entry : store) {
        const bool reg = entry.size() > 4 && entry.compare(entry.size() - 4, 4, ".reg") == 0;
        const bool lock = entry.size() > 9 && entry.compare(entry.size() - 9, 9, ".reg.lock") == 0;
        fuzz::Check((reg || lock) && entry.find('/') == std::string::npos, "a stray file in the registry store", entry);
    }
    return 0;
}
