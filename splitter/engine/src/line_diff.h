#pragma once
// How many lines two texts differ in, line by line, from one hash per line.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tesslin {

// The hash a line is compared by (its bytes, line end included).
std::uint64_t LineHash(std::string_view line);

// Beyond this many lines removed plus lines added, the differences are not traced one by one.
inline constexpr std::size_t kMaxTracedEdits = 1000;

// The lines that differ between `a` and `b` along a shortest edit (the lines outside a longest
// common subsequence): each run of differences counts its lines removed or its lines added,
// whichever are more, so an edited line counts once. Where a shortest edit needs more than
// maxEdits steps, the count is the larger stretch between the first and the last difference.
std::size_t DifferingLines(const std::vector<std::uint64_t>& a, const std::vector<std::uint64_t>& b,
                           std::size_t maxEdits = kMaxTracedEdits);

}  // namespace tesslin
