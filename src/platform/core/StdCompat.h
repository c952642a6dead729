#pragma once
// The few C++20 library pieces the engine uses that an older standard library (the one the
// WebAssembly toolchain ships) lacks: <coroutine>, std::bit_cast and floating-point
// to_chars/from_chars. Where the library has them this header only includes them; where it
// does not, it supplies them under the standard names so the code using them stays as it is.

#include <charconv>
#include <cstdint>
#include <cstring>
#include <type_traits>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
namespace std {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace std
#endif

#if __has_include(<bit>)
#include <bit>
#endif

#if !defined(__cpp_lib_bit_cast)
namespace std {

template <class To, class From>
requires(sizeof(To) == sizeof(From) && is_trivially_copyable_v<To> &&
         is_trivially_copyable_v<From>) To bit_cast(const From& from)
noexcept {
    To to;
    memcpy(&to, &from, sizeof to);
    return to;
}

}  // namespace std
#endif

#if !defined(__cpp_lib_to_chars) && defined(_LIBCPP_VERSION)
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform::detail {

// Shortest digits that read back as the same value, laid out as the standard's plain form:
// fixed notation unless scientific is shorter.
template <class F>
std::to_chars_result ShortestToChars(char* first, char* last, F value) {
    constexpr int kMaxDigits = std::is_same_v<F, float> ? 9 : 17;
    char sci[40];
    int digits = 1;
    for (; digits < kMaxDigits; ++digits) {
        std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
        const F back = std::is_same_v<F, float> ? std::strtof(sci, nullptr)
                                                : static_cast<F>(std::strtod(sci, nullptr));
        if (back == value) break;
    }
    std::snprintf(sci, sizeof sci, "%.*e", digits - 1, static_cast<double>(value));
    // sci is [-]d[.ddd]e±XX: split it into its sign, digits and exponent.
    const char* p = sci;
    std::string sign = *p == '-' ? "-" : "";
    if (*p == '-') ++p;
    std::string mantissa;
    for (; *p != 'e'; ++p)
        if (*p != '.') mantissa += *p;
    const int exponent = std::atoi(p + 1);
    std::string fixed;
    const int count = static_cast<int>(mantissa.size());
    if (exponent >= count - 1) {
        fixed = mantissa + std::string(static_cast<size_t>(exponent - count + 1), '0');
    } else if (exponent >= 0) {
        fixed = mantissa.substr(0, static_cast<size_t>(exponent + 1)) + "." +
                mantissa.substr(static_cast<size_t>(exponent + 1));
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-exponent - 1), '0') + mantissa;
    }
    char expText[8];
    std::snprintf(expText, sizeof expText, "e%c%02d", exponent < 0 ? '-' : '+',
                  exponent < 0 ? -exponent : exponent);
    std::string scientific = mantissa.substr(0, 1);
    if (count > 1) scientific += "." + mantissa.substr(1);
    scientific += expText;
    const std::string& text = sign + (scientific.size() < fixed.size() ? scientific : fixed);
    if (static_cast<size_t>(last - first) < text.size()) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc()};
}

// Decimal only, no leading space or '+', as the standard's from_chars reads.
template <class F>
std::from_chars_result FloatFromChars(const char* first, const char* last, F& value) {
    const size_t length = static_cast<size_t>(last - first);
    const char* digits = first + (length > 0 && *first == '-' ? 1 : 0);
    if (digits == last || !(std::isdigit(static_cast<unsigned char>(*digits)) || *digits == '.' ||
                            *digits == 'i' || *digits == 'I' || *digits == 'n' || *digits == 'N')) {
        return {first, std::errc::invalid_argument};
    }
    const std::string text(first, length);
    char* end = nullptr;
    errno = 0;
    const double parsed = std::is_same_v<F, float> ? std::strtof(text.c_str(), &end)
                                                   : std::strtod(text.c_str(), &end);
    if (end == text.c_str()) return {first, std::errc::invalid_argument};
    const char* stop = first + (end - text.c_str());
    if (errno == ERANGE) return {stop, std::errc::result_out_of_range};
    value = static_cast<F>(parsed);
    return {stop, std::errc()};
}

}  // namespace platform::detail

namespace std {

inline to_chars_result to_chars(char* first, char* last, float value) {
    return platform::detail::ShortestToChars(first, last, value);
}
inline to_chars_result to_chars(char* first, char* last, double value) {
    return platform::detail::ShortestToChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, float& value) {
    return platform::detail::FloatFromChars(first, last, value);
}
inline from_chars_result from_chars(const char* first, const char* last, double& value) {
    return platform::detail::FloatFromChars(first, last, value);
}

}  // namespace std
#endif
