/*
 * Turns the words of a batch into the list of files to split. AddWord first expands every word
 * into candidates, each remembering whether a wildcard found it. CollectBatchInputs then walks
 * them in order, using FolderFiles to see whether a matched file is the output of an input beside
 * it, and two FileSets to keep the taken and the left out files free of duplicates. The skipped
 * count comes last, since it depends on everything taken.
 */
#include "batch_inputs.h"

#include <algorithm>
#include <map>
#include <set>
#include <string_view>

#include "platform/file_system.h"
#include "platform/mbstring.h"
#include "platform/path.h"
#include "tesslin/output_path.h"

namespace {

struct Candidate {
    std::string path;
    bool matched = false;  // found by a wildcard, not named as it is
};

bool HasWildcard(std::string_view word) { return word.find_first_of("*?") != std::string_view::npos; }

std::string FolderOf(const std::string& path) {
    const std::size_t separator = platform::LastSeparatorPosition(path);
    // Keeps the separator, so folder plus name gives the path back and the folder's size is where
    // the name starts.
    return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

void AddWord(const std::string& word, std::vector<Candidate>& candidates) {
    // The existence test comes first so that a file whose real name contains '*' or '?' is taken
    // as it is.
    if (!HasWildcard(word) || platform::PathExists(word)) {
        candidates.push_back({word, false});
        return;
    }
    std::vector<std::string> names;
    platform::FileFinder finder;
    platform::FindEntry entry;
    for (bool found = finder.First(word, entry); found; found = finder.Next(entry)) {
        if (!entry.isDirectory) names.push_back(entry.name);
    }
    if (names.empty()) {
        candidates.push_back({word, false});
        return;
    }
    // Sorts within this word only; the words keep their own order.
    std::sort(names.begin(), names.end());
    const std::string folder = FolderOf(word);
    for (const std::string& name : names) candidates.push_back({folder + name, true});
}

// The files of each folder by their upper-case names, listed once: a wildcard matches letters in
// any case, so an output counts as one beside its input in any case as well.
class FolderFiles {
public:
    bool Holds(const std::string& path) {
        const std::string folder = FolderOf(path);
        auto [at, added] = folders_.try_emplace(folder);
        // Only the first question about a folder reads it from disk; later ones use the stored
        // names. An empty folder is the current one, listed as ".".
        if (added) {
            for (const platform::FindEntry& entry : platform::FolderEntries(folder.empty() ? "." : folder)) {
                if (!entry.isDirectory) at->second.insert(platform::ToUpper(entry.name));
            }
        }
        return at->second.contains(platform::ToUpper(path.substr(folder.size())));
    }

private:
    std::map<std::string, std::set<std::string>> folders_;
};

// Files by their identity; a name that names no file counts by its text.
class FileSet {
public:
    bool Insert(const std::string& path) {
        platform::FileIdentity identity;
        // Two spellings of one existing file share an identity, so the second insert returns
        // false.
        if (platform::GetFileIdentity(path, identity)) return identities_.insert(identity).second;
        return unknown_.insert(path).second;
    }
    bool Contains(const std::string& path) const {
        platform::FileIdentity identity;
        if (platform::GetFileIdentity(path, identity)) return identities_.contains(identity);
        return unknown_.contains(path);
    }

private:
    std::set<platform::FileIdentity> identities_;
    std::set<std::string> unknown_;
};

}  // namespace

BatchInputs CollectBatchInputs(const std::vector<std::string>& words) {
    std::vector<Candidate> candidates;
    for (const std::string& word : words) AddWord(word, candidates);

    BatchInputs inputs;
    FolderFiles folders;
    FileSet taken;
    FileSet left;
    std::vector<std::string> leftOut;
    for (const Candidate& candidate : candidates) {
        if (candidate.matched) {
            const std::string input = tesslin::InputPathOfOutput(candidate.path);
            if (!input.empty() && folders.Holds(input)) {
                // Skips the candidate without entering it in taken, so a later word that names the
                // file directly can still take it.
                if (left.Insert(candidate.path)) leftOut.push_back(candidate.path);
                continue;
            }
        }
        if (taken.Insert(candidate.path)) inputs.files.push_back(candidate.path);
    }
    // Counted after the loop because a later word may take a file left out earlier: for "*.NC
    // PART_O0010.NC" beside PART.NC, the wildcard leaves PART_O0010.NC out, the second word takes
    // it, and skipped is 0.
    inputs.skipped = std::count_if(leftOut.begin(), leftOut.end(),
                                   [&](const std::string& path) { return !taken.Contains(path); });
    return inputs;
}
