// Puts a folder's files on the disk the way a run that says "finished" must:
//   flush_bench filesystem|files FOLDER
// filesystem: FlushFileSystemOf(FOLDER), one call for the whole file system; files: every file
// below FOLDER listed and flushed one by one with FlushFiles (their folders included). Exits 0
// when the flush succeeded, 1 when it failed, 2 on bad usage.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/file_system.h"
#include "platform/flush.h"
#include "platform/path.h"

namespace {

void CollectFiles(const std::string& folder, std::vector<std::string>& files) {
    for (const platform::FindEntry& entry : platform::FolderEntries(folder)) {
        const std::string path = platform::WithTrailingSeparator(folder) + entry.name;
        if (entry.isDirectory && !platform::IsLink(path)) CollectFiles(path, files);
        else files.push_back(path);
    }
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc == 3 ? argv[1] : "";
    if (mode != "filesystem" && mode != "files") {
        std::fprintf(stderr, "usage: flush_bench filesystem|files FOLDER\n");
        return 2;
    }
    if (mode == "filesystem") return platform::FlushFileSystemOf(argv[2]) ? 0 : 1;
    std::vector<std::string> files;
    CollectFiles(argv[2], files);
    return platform::FlushFiles(files) ? 0 : 1;
}
