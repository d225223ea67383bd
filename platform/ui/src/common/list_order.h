#pragma once
// The order of a sorted list box (LBS_SORT): letters compare without regard to case, everything
// else by its bytes. New items go after equal ones.
#include <algorithm>
#include <string>
#include <vector>

namespace ui {

inline bool ListSortsBefore(const std::string& a, const std::string& b) {
    const std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z') x = static_cast<unsigned char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<unsigned char>(y - 'A' + 'a');
        if (x != y) return x < y;
    }
    return a.size() < b.size();
}

// LB_ADDSTRING: a sorted list inserts `entry` in the list-box order (after equal entries), any
// other list appends it. Returns the entry's index.
inline int AddListEntry(std::vector<std::string>& entries, const std::string& entry, bool sorted) {
    const auto at = sorted ? std::upper_bound(entries.begin(), entries.end(), entry, ListSortsBefore) : entries.end();
    const auto index = at - entries.begin();
    entries.insert(at, entry);
    return static_cast<int>(index);
}

}  // namespace ui
