/*
 * Finds the known name nearest to a misspelt one and phrases it as a hint to append to an error
 * message. DidYouMean wraps NearestName, which discards candidates by length first and runs the
 * costlier Distance only on the rest. Nothing is kept between calls.
 */
#include "platform/core/Suggest.h"

#include <algorithm>
#include <cctype>
#include <limits>

namespace platform {

namespace {

char Lower(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Edits between a and b, a swap of two neighbours counting as one (optimal string alignment).
size_t Distance(std::string_view a, std::string_view b) {
    const size_t n = a.size(), m = b.size();
    // Three rows are enough: the current one, the one above, and the one two above that a swap
    // looks back to.
    std::vector<size_t> rows(3 * (m + 1));
    size_t* before = rows.data();
    size_t* previous = before + (m + 1);
    size_t* current = previous + (m + 1);
    for (size_t j = 0; j <= m; ++j) previous[j] = j;
    for (size_t i = 1; i <= n; ++i) {
        current[0] = i;
        for (size_t j = 1; j <= m; ++j) {
            const size_t cost = Lower(a[i - 1]) == Lower(b[j - 1]) ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            if (i > 1 && j > 1 && Lower(a[i - 1]) == Lower(b[j - 2]) &&
                Lower(a[i - 2]) == Lower(b[j - 1]))
                current[j] = std::min(current[j], before[j - 2] + 1);
        }
        // Rotates the rows: previous becomes before, current becomes previous, and the oldest is
        // overwritten next.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    return previous[m];
}

}  // namespace

std::string NearestName(std::string_view word, const std::vector<std::string>& candidates) {
    // Names far longer than anything content uses are not worth the time.
    constexpr size_t kLongest = 256;
    if (word.empty() || word.size() > kLongest) return "";
    // One edit per three letters, and at least one: a 2-letter word allows 1, a 7-letter word 2.
    const size_t allowed = std::max<size_t>(1, word.size() / 3);
    size_t best = std::numeric_limits<size_t>::max();
    std::string nearest;
    for (const std::string& candidate : candidates) {
        if (candidate.size() > kLongest || candidate == word) continue;
        const size_t gap = candidate.size() > word.size() ? candidate.size() - word.size()
                                                          : word.size() - candidate.size();
        // Each extra or missing letter costs an edit, so the distance can't be below the length
        // gap.
        if (gap > allowed) continue;
        const size_t d = Distance(word, candidate);
        // Strictly less, so the earlier candidate wins a tie.
        if (d <= allowed && d < best) {
            best = d;
            nearest = candidate;
        }
    }
    return nearest;
}

std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates) {
    const std::string nearest = NearestName(word, candidates);
    return nearest.empty() ? "" : " (did you mean '" + nearest + "'?)";
}

}  // namespace platform
