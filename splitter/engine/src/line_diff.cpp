#include "line_diff.h"

#include <algorithm>
#include <cstdint>

namespace tesslin {

std::uint64_t LineHash(std::string_view line) {
    std::uint64_t hash = 14695981039346656037ULL;  // FNV-1a
    for (const char c : line) {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

std::size_t DifferingLines(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                           std::size_t maxEdits) {
    // The common head and tail take no part in the search.
    std::size_t head = 0;
    while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
    std::size_t tail = 0;
    while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) {
        ++tail;
    }
    const std::uint64_t* x0 = a.data() + head;
    const std::uint64_t* y0 = b.data() + head;
    const long n = static_cast<long>(a.size() - head - tail);
    const long m = static_cast<long>(b.size() - head - tail);
    if (n == 0 || m == 0) return static_cast<std::size_t>(std::max(n, m));

    // The greedy shortest-edit search (Myers): v[k] is the furthest x on diagonal k = x - y.
    // Each step keeps the diagonals it started from, for the walk back; memory grows with the
    // square of the steps, hence the bound.
    const long limit = static_cast<long>(std::min<std::size_t>(maxEdits, static_cast<std::size_t>(n + m)));
    const long offset = limit + 1;
    std::vector<long> v(static_cast<std::size_t>(2 * offset + 1), 0);
    std::vector<long> trace;        // per step d >= 1: v[-(d-1) .. d-1] as it was before the step
    std::vector<std::size_t> start;  // where each step's slice begins in `trace`
    long steps = -1;
    for (long d = 0; d <= limit && steps < 0; ++d) {
        start.push_back(trace.size());
        if (d > 0) trace.insert(trace.end(), v.begin() + (offset - d + 1), v.begin() + (offset + d));
        for (long k = -d; k <= d; k += 2) {
            long x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                     : v[offset + k - 1] + 1;
            long y = x - k;
            while (x < n && y < m && x0[x] == y0[y]) {
                ++x;
                ++y;
            }
            v[offset + k] = x;
            if (x >= n && y >= m) {
                steps = d;
                break;
            }
        }
    }
    if (steps < 0) return static_cast<std::size_t>(std::max(n, m));

    // Back from the end: each step is one line removed or added, after it a run of equal lines
    // (walking back: before it) that closes the run of differences.
    std::size_t total = 0;
    std::size_t removed = 0;
    std::size_t added = 0;
    const auto closeRun = [&] {
        total += std::max(removed, added);
        removed = added = 0;
    };
    long x = n;
    long y = m;
    for (long d = steps; d > 0; --d) {
        const auto before = [&](long k) { return trace[start[static_cast<std::size_t>(d)] + static_cast<std::size_t>(k + d - 1)]; };
        const long k = x - y;
        const long previousK = (k == -d || (k != d && before(k - 1) < before(k + 1))) ? k + 1 : k - 1;
        const long previousX = before(previousK);
        const long stepX = previousK == k + 1 ? previousX : previousX + 1;  // where the step landed
        if (x > stepX) closeRun();  // equal lines after the step
        if (previousK == k + 1) {
            ++added;
        } else {
            ++removed;
        }
        x = previousX;
        y = previousX - previousK;
    }
    closeRun();
    return total;
}

}  // namespace tesslin
