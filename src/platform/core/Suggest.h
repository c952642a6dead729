#pragma once
// "did you mean 'amount'?": the known name closest to a misspelt one, for error messages.

#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The candidate nearest to word (letters swapped, missing, extra or wrong, case aside), if
// one is near enough to be what was meant; "" otherwise.
std::string NearestName(std::string_view word, const std::vector<std::string>& candidates);

// " (did you mean 'x'?)" for the nearest candidate, or "" when none is near.
std::string DidYouMean(std::string_view word, const std::vector<std::string>& candidates);

}  // namespace platform
