/*
 * Compares and joins saved records in memory, without touching the disk. MergedRecords takes the
 * earlier generation as its base and changes four of its lists: registry, kept, createdKeys and
 * folderTimes. SameRecords compares exactly these four, so a list added to one belongs in the
 * other too.
 */
#include "saving_record_merge.h"

#include <algorithm>

namespace moravel {

bool ChangesAnything(const SavedGeneration& generation) {
    return !generation.moved.empty() || !generation.kept.empty() || !generation.created.empty() ||
           !generation.folders.empty() || !generation.registry.empty() || generation.remembered.has_value();
}

SavedGeneration MergedRecords(SavedGeneration generation, const SavedGeneration& later) {
    // Replaced whole, not joined: an earlier value that the later plan no longer holds is dropped.
    generation.registry = later.registry;
    for (const std::string& name : later.kept) {
        if (std::find(generation.kept.begin(), generation.kept.end(), name) == generation.kept.end()) {
            generation.kept.push_back(name);
        }
    }
    for (const SavedRegistryKey& key : later.createdKeys) {
        const bool known = std::any_of(generation.createdKeys.begin(), generation.createdKeys.end(),
                                       [&](const SavedRegistryKey& k) { return k.root == key.root && k.key == key.key; });
        if (!known) generation.createdKeys.push_back(key);
    }
    // A folder in both lists keeps its first time, as the later one may already show the run's own
    // changes.
    for (const auto& time : later.folderTimes) {
        const bool known = std::any_of(generation.folderTimes.begin(), generation.folderTimes.end(),
                                       [&](const auto& t) { return t.first == time.first; });
        if (!known) generation.folderTimes.push_back(time);
    }
    // A path is longer than that of its parent, so longest first puts "a/b/c" before "a/b", and
    // each folder comes after those inside it.
    std::stable_sort(generation.folderTimes.begin(), generation.folderTimes.end(),
                     [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
    return generation;
}

bool SameRecords(const SavedGeneration& a, const SavedGeneration& b) {
    const auto sameValue = [](const SavedRegistryValue& x, const SavedRegistryValue& y) {
        return x.root == y.root && x.key == y.key && x.name == y.name && x.oldValue == y.oldValue;
    };
    const auto sameKey = [](const SavedRegistryKey& x, const SavedRegistryKey& y) {
        return x.root == y.root && x.key == y.key;
    };
    // Order counts here, and lists of different lengths are unequal.
    return a.kept == b.kept && a.folderTimes == b.folderTimes &&
           std::equal(a.createdKeys.begin(), a.createdKeys.end(), b.createdKeys.begin(), b.createdKeys.end(), sameKey) &&
           std::equal(a.registry.begin(), a.registry.end(), b.registry.begin(), b.registry.end(), sameValue);
}

}  // namespace moravel
